// Image file decoding into a texture on arbitrary bytes: a texture of the declared size or a refusal that
// leaves the texture alone, never a crash or an allocation past the size limits.
#include <cstdint>
#include <span>

#include "platform/engine/EngineLog.h"
#include "platform/engine/ImageConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        Platform::Engine::EngineLog::SetConsoleEnabled(false);
        return true;
    }();
    (void)quiet;
    using namespace Platform::Engine;
    Texture2D texture(2, 2, TextureFormat::ARGB4444, false);
    if (ImageConversion::LoadImage(texture, std::span<const uint8_t>(data, size)))
    {
        const auto pixels = static_cast<std::int64_t>(texture.Width()) * texture.Height();
        if (texture.Width() > ImageConversion::MaxSide || texture.Height() > ImageConversion::MaxSide ||
            pixels > ImageConversion::MaxPixels || texture.GetPixels32().size() != static_cast<std::size_t>(pixels))
        {
            __builtin_trap();
        }
    }
    else if (texture.Width() != 2 || texture.Format() != TextureFormat::ARGB4444)
    {
        __builtin_trap();
    }
    return 0;
}
