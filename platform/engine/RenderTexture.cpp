/*
 * Keeps render targets as plain sizes plus an optional pixel array, while the active target and
 * the list of live temporaries sit in engine state outside them. That list shares ownership, so a
 * temporary stays alive at least until ReleaseTemporary takes it out. Pixels first appear through
 * Fill; FillRows only recolours what Fill has allocated.
 */
#include "platform/engine/RenderTexture.h"

#include <algorithm>

#include "platform/engine/EngineLog.h"
#include "platform/engine/ImageConversion.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/RenderingSystem.h"

namespace Platform::Engine
{

RenderTexture::RenderTexture(int width, int height, int depth)
    : m_width(std::max(width, 1)), m_height(std::max(height, 1)), m_depth(std::max(depth, 0))
{
}

std::shared_ptr<RenderTexture> RenderTexture::Active()
{
    return detail::State().activeRenderTexture;
}

void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target)
{
    detail::State().activeRenderTexture = std::move(target);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth)
{
    // Only the upper limit is applied here, as the constructor raises small sizes: a width of 5000
    // becomes 4096, and -3 becomes 1.
    auto target = std::make_shared<RenderTexture>(std::min(width, MaxTemporarySide),
                                                  std::min(height, MaxTemporarySide), depth);
    detail::Rendering().temporaries.push_back(target);
    return target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target)
{
    auto& live = detail::Rendering().temporaries;
    const auto found = std::find(live.begin(), live.end(), target);
    if (!target || found == live.end())
    {
        EngineLog::LogWarning("RenderTexture.ReleaseTemporary: not a live temporary render target");
        return;
    }
    live.erase(found);
}

int RenderTexture::TemporaryCount()
{
    return static_cast<int>(detail::Rendering().temporaries.size());
}

bool RenderTexture::Fill(Color32 color)
{
    // Widened before multiplying, since 65536 by 65536 would overflow an int.
    const std::int64_t count = std::int64_t{m_width} * m_height;
    if (count > ImageConversion::MaxPixels)
    {
        return false;
    }
    m_pixels.assign(static_cast<std::size_t>(count), color);
    return true;
}

void RenderTexture::FillRows(int row, int count, Color32 color)
{
    if (m_pixels.empty())
    {
        return;
    }
    const int first = std::clamp(row, 0, m_height);
    // Trims rows outside the target: with height 10, row -2 and count 5 give first 0 and last 3.
    const int last = std::clamp(row + std::max(count, 0), first, m_height);
    std::fill(m_pixels.begin() + static_cast<std::ptrdiff_t>(first) * m_width,
              m_pixels.begin() + static_cast<std::ptrdiff_t>(last) * m_width, color);
}

} // namespace Platform::Engine
