#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Texture2D.h"

namespace Platform::Engine
{

// Decoding of image files into textures (the engine's image conversion). PNG and JPEG; the texture takes
// the image's size and pixels (RGBA32 for PNG, RGB24 for JPEG), rows from the bottom as textures keep
// them. Main thread (failures go to the engine log).
class ImageConversion
{
public:
    // The largest side and pixel count an image may declare; larger ones are refused before any pixel
    // memory is taken.
    static constexpr int MaxSide = 8192;
    static constexpr std::int64_t MaxPixels = std::int64_t{4096} * 4096;

    // False (one engine log line naming the reason) for bytes that are no whole PNG or JPEG image or
    // declare a size above the limits; the texture is then left as it was. With `markNonReadable` the
    // whole image is still decoded (so a broken one fails the same way), but the texture keeps only its
    // size and format and is no longer readable.
    static bool LoadImage(Texture2D& texture, std::span<const std::uint8_t> data, bool markNonReadable = false);

    // The texture's pixels as a baseline JPEG file through libjpeg-turbo (colour only, alpha dropped;
    // quality clamped to 1..100, fixed encoder settings, so the same pixels give the same bytes on every
    // run). Empty (one engine log line) for a texture that is not readable, one above the image caps, or
    // an encoder failure.
    static std::vector<std::uint8_t> EncodeToJPG(const Texture2D& texture, int quality = 75);

    ImageConversion() = delete;
};

} // namespace Platform::Engine
