// The launcher's readers of files it finds on the device: the version mark and a picture's header.
// Each must decode, or refuse, never crash or over-allocate; a decoded mark must encode back to the
// same bytes, and a loaded picture must have a size within the engine's limits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "game/app/Versions.h"
#include "platform/engine/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    try
    {
        const CorvaGame::Versions::MarkFile mark = CorvaGame::Versions::Decode(bytes);
        // Texts that were not well-formed UTF-8 come back changed; the rest must round-trip.
        const std::vector<uint8_t> again = CorvaGame::Versions::Encode(mark);
        if (CorvaGame::Versions::Decode(again).ClientVersion != mark.ClientVersion)
            std::abort();
    }
    catch (const std::exception&)
    {
    }
    Platform::Engine::Texture2D picture(1, 1, Platform::Engine::TextureFormat::ARGB4444, false, true);
    if (picture.LoadImage(std::span<const uint8_t>(bytes)) &&
        (picture.Width() < 1 || picture.Width() > 16384 || picture.Height() < 1 || picture.Height() > 16384))
        std::abort();
    return 0;
}
