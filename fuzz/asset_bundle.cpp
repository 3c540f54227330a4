// The asset bundle container reader on arbitrary bytes: contents or a refusal, never a crash.
#include <algorithm>
#include <cstdint>
#include <string>
#include <span>

#include "platform/engine/AssetBundle.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string why;
    auto contents = Platform::Engine::AssetBundleFormat::Read(std::span<const uint8_t>(data, size), &why);
    if (contents)
    {
        // What was read writes back to the same bytes.
        auto again = Platform::Engine::AssetBundleFormat::Write(*contents);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        {
            __builtin_trap();
        }
    }
    return 0;
}
