#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/RenderTexture.h"

namespace Platform::Engine
{

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format), m_mipChain(mipChain)
{
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain, bool linear)
    : Texture2D(width, height, format, mipChain)
{
    m_linear = linear;
}

namespace
{
// The engine's largest texture side.
constexpr std::uint32_t kMaxSide = 16384;

std::uint32_t BigEndian32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
}
} // namespace

bool Texture2D::LoadImage(std::span<const std::uint8_t> bytes)
{
    // Signature, then the IHDR chunk first: length 13, type, width, height.
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 8 + 8 + 13 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()) ||
        BigEndian32(bytes, 8) != 13 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
    {
        return false;
    }
    const std::uint32_t width = BigEndian32(bytes, 16);
    const std::uint32_t height = BigEndian32(bytes, 20);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
    {
        return false;
    }
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(height);
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_applied = false;
    m_readable = true;
    return true;
}

void Texture2D::RequireReadable() const
{
    if (!m_readable)
    {
        throw std::logic_error("Texture '" + m_name + "' is not readable: its pixels were dropped after decoding");
    }
}

const std::vector<Color32>& Texture2D::GetPixels32() const
{
    RequireReadable();
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (m_pixels.size() != count)
    {
        m_pixels.assign(count, Color32{});
    }
    return m_pixels;
}

void Texture2D::SetPixels32(std::span<const Color32> colors)
{
    RequireReadable();
    const std::size_t count = static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height);
    if (colors.size() != count)
    {
        throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(colors.size()) +
                                    " colours for a texture of " + std::to_string(count) + " pixels");
    }
    m_pixels.assign(colors.begin(), colors.end());
    m_applied = false;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_format = format;
    m_pixels.clear();
    m_pixels.shrink_to_fit();
    m_applied = false;
}

void Texture2D::ReadPixels(Rect source, int destX, int destY)
{
    const auto target = RenderTexture::Active();
    if (!target)
    {
        EngineLog::LogError("ReadPixels needs an active render target");
        return;
    }
    const bool insideTarget = source.x >= 0 && source.y >= 0 && source.width >= 0 && source.height >= 0 &&
                              source.x + source.width <= static_cast<float>(target->Width()) &&
                              source.y + source.height <= static_cast<float>(target->Height());
    const bool insideTexture = destX >= 0 && destY >= 0 &&
                               destX + source.width <= static_cast<float>(m_width) &&
                               destY + source.height <= static_cast<float>(m_height);
    if (!insideTarget || !insideTexture)
    {
        EngineLog::LogError("Trying to read pixels out of bounds");
        return;
    }
    m_drawnBy = target->DrawnBy();
    m_applied = false;
}

} // namespace Platform::Engine
