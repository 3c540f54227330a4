// The LZMA-alone reader on arbitrary bytes: bytes within the cap or a std::exception.
#include <cstdint>
#include <exception>
#include <span>

#include "framework/utility/LzmaUtility.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try
    {
        (void)CorvaFramework::LzmaUtility::DeCompress(std::span<const uint8_t>(data, size), nullptr,
                                                      4u << 20);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
