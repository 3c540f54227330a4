#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math/Color32.h"
#include "platform/engine/math/Rect.h"

namespace Platform::Engine
{

class RenderTexture;

enum class TextureFormat : int
{
    ARGB4444 = 2,
    RGB24 = 3,
    RGBA32 = 4,
    ETC2_RGBA1 = 46, // compressed, one bit of alpha
};

enum class TextureWrapMode : int
{
    Repeat = 0,
    Clamp = 1,
};

enum class FilterMode : int
{
    Point = 0,
    Bilinear = 1,
    Trilinear = 2,
};

// A texture in memory. Its content stands for pixels: the cameras whose drawing was read into it. Pixel
// memory is taken only when pixels are set or read, and a texture that is not readable keeps none: a
// headless client draws nothing, so after decoding only the size matters to it.
class Texture2D
{
public:
    // Sizes below 1 are raised to 1.
    Texture2D(int width, int height, TextureFormat format, bool mipChain);
    Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear);

    const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    TextureFormat Format() const noexcept { return m_format; }
    bool MipChain() const noexcept { return m_mipChain; }
    const std::vector<std::string>& DrawnBy() const noexcept { return m_drawnBy; }
    bool Applied() const noexcept { return m_applied; }
    bool Linear() const noexcept { return m_linear; }
    // False for an image decoded with markNonReadable: its pixels were dropped after decoding.
    bool IsReadable() const noexcept { return m_readable; }

    // How the texture is sampled; kept for code and dumps, nothing is drawn. A new texture repeats,
    // filters bilinearly and has no mip bias; decoding an image keeps these settings.
    TextureWrapMode WrapMode() const noexcept { return m_wrapMode; }
    void SetWrapMode(TextureWrapMode mode) noexcept { m_wrapMode = mode; }
    FilterMode GetFilterMode() const noexcept { return m_filterMode; }
    void SetFilterMode(FilterMode mode) noexcept { m_filterMode = mode; }
    float MipMapBias() const noexcept { return m_mipMapBias; }
    void SetMipMapBias(float bias) noexcept { m_mipMapBias = bias; }

    // Takes a PNG or JPEG file's size from its image header without decoding it (pixels read transparent
    // black); ImageConversion::LoadImage decodes the pixels. False, changing nothing, for bytes that are
    // not a PNG image of a sane size or a JPEG image within ImageConversion's caps.
    bool LoadImage(std::span<const std::uint8_t> bytes);

    // Reads the source rectangle of the active render target (RenderTexture::Active) into the texture
    // at (destX, destY). Without an active target, or for a rectangle outside the target or the
    // texture, logs an error and reads nothing. Main thread.
    void ReadPixels(Rect source, int destX, int destY);
    // Reads the source rectangle of the screen itself, whatever render target is active: the headless
    // screen is solid opaque black of Screen's size. A rectangle outside the screen or the texture is
    // logged as an error and reads nothing. Main thread.
    void ReadScreenPixels(Rect source, int destX, int destY);
    // Uploads what was read; reads after the last Apply are not applied.
    void Apply() noexcept { m_applied = true; }

    // The pixels, row by row from the bottom; transparent black until set (made on first request, so a
    // large texture that nobody reads costs no pixel memory). Throws std::logic_error when the texture is
    // not readable.
    const std::vector<Color32>& GetPixels32() const;
    // Replaces every pixel; throws std::invalid_argument unless there is exactly one colour per pixel, and
    // std::logic_error when the texture is not readable.
    void SetPixels32(std::span<const Color32> colors);
    // New size and format, every pixel transparent black and not applied (image decoding resizes the
    // texture it decodes into). Sizes below 1 are raised to 1.
    void Reinitialize(int width, int height, TextureFormat format);

    // The pixels as a baseline JPEG file (quality 1..100, clamped), the same bytes for the same pixels
    // on every run; see ImageConversion::EncodeToJPG.
    std::vector<std::uint8_t> EncodeJpeg(int quality = 75) const;

private:
    friend class ImageConversion; // decides whether a decoded image stays readable

    void RequireReadable() const;
    void CopyPixels(const RenderTexture& target, Rect source, int destX, int destY);

    std::string m_name;
    int m_width;
    int m_height;
    TextureFormat m_format;
    bool m_mipChain;
    bool m_applied = false;
    bool m_linear = false;
    bool m_readable = true;
    TextureWrapMode m_wrapMode = TextureWrapMode::Repeat;
    FilterMode m_filterMode = FilterMode::Bilinear;
    float m_mipMapBias = 0.0F;
    std::vector<std::string> m_drawnBy;
    mutable std::vector<Color32> m_pixels;
};

} // namespace Platform::Engine
