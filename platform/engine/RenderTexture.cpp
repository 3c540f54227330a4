#include "platform/engine/RenderTexture.h"

#include <algorithm>

#include "platform/engine/detail/EngineState.h"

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

} // namespace Platform::Engine
