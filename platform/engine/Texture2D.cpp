#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/RenderTexture.h"

namespace Platform::Engine
{

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_format(format), m_mipChain(mipChain),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height))
{
}

void Texture2D::SetPixels32(std::span<const Color32> colors)
{
    if (colors.size() != m_pixels.size())
    {
        throw std::invalid_argument("Texture2D.SetPixels32: " + std::to_string(colors.size()) +
                                    " colours for a texture of " + std::to_string(m_pixels.size()) +
                                    " pixels");
    }
    std::copy(colors.begin(), colors.end(), m_pixels.begin());
    m_applied = false;
}

void Texture2D::Reinitialize(int width, int height, TextureFormat format)
{
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_format = format;
    m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Color32{});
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
