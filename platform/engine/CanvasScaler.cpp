/*
 * Works out a canvas's scale and applies each change of settings at once. The setters store first
 * and then call Handle, because the canvas's Fit reads the settings back through ScaleFactor and
 * ComputeScaleFactor.
 */
#include "platform/engine/CanvasScaler.h"

#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentDump.h"
#include "platform/engine/Screen.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine
{

void CanvasScaler::SetUiScaleMode(ScaleMode mode)
{
    m_mode = mode;
    Handle();
}

void CanvasScaler::SetScaleFactor(float factor)
{
    // Canvas::Fit divides the screen size by this factor, so zero, negative, infinite and NaN
    // values are dropped without a refit.
    if (factor > 0 && std::isfinite(factor))
    {
        m_scaleFactor = factor;
        Handle();
    }
}

void CanvasScaler::SetReferenceResolution(Vector2 resolution)
{
    constexpr float smallest = 0.00001f;
    // The floor keeps the later divisions away from zero. Infinity and NaN also become the
    // smallest value.
    m_referenceResolution = {std::isfinite(resolution.x) ? std::max(resolution.x, smallest) : smallest,
                             std::isfinite(resolution.y) ? std::max(resolution.y, smallest) : smallest};
    Handle();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode)
{
    m_matchMode = mode;
    Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float match)
{
    // NaN is tested first because std::clamp would let it through.
    m_match = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
    Handle();
}

float CanvasScaler::ComputeScaleFactor() const
{
    if (m_mode == ScaleMode::ConstantPixelSize)
    {
        return m_scaleFactor;
    }
    const float width = static_cast<float>(Screen::Width()) / m_referenceResolution.x;
    const float height = static_cast<float>(Screen::Height()) / m_referenceResolution.y;
    switch (m_matchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(width, height);
    case ScreenMatchMode::Shrink:
        return std::max(width, height);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float logWidth = std::log2(width);
    const float logHeight = std::log2(height);
    // With reference 800x600 on a 1600x600 screen the ratios are 2 and 1; a match of 0.5 gives
    // 2^0.5, about 1.41. In log space, ratios of 2 and 0.5 balance to exactly 1.
    return std::exp2(logWidth + (logHeight - logWidth) * m_match);
}

void CanvasScaler::Handle()
{
    if (auto* canvas = GetSceneObject().GetComponent<Canvas>())
    {
        canvas->Fit();
    }
}

void CanvasScaler::DumpState(ComponentDump& out) const
{
    out.Value("scaleFactor", IsActiveAndEnabled() ? ComputeScaleFactor() : 1.0f);
}

} // namespace Platform::Engine
