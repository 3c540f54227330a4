// The zip reader and the packed-bytes envelope on arbitrary bytes: an archive answers its entries or
// a reason, the envelope answers bytes or raises a std::exception; neither crashes, hangs or
// allocates beyond its cap.
#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "framework/utility/GZipUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    std::string error;
    if (auto entries = CorvaFramework::ZipArchive::Read(bytes, error, 16u * 1024u * 1024u))
    {
        for (const auto& entry : *entries)
        {
            (void)CorvaFramework::PathConfinement::RelativeName(entry.name);
        }
    }
    try
    {
        (void)CorvaFramework::GZipUtility::UnZipBytes(bytes);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
