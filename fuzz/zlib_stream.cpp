// The capped zlib stream inflation on arbitrary bytes: bytes within the cap or a std::exception.
#include <cstdint>
#include <exception>
#include <span>

#include "framework/utility/GZipUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        (void)CorvaFramework::GZipUtility::DeCompression(std::span<const uint8_t>(data, size),
                                                         size_t{4u << 20});
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
