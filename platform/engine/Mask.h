#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Graphic.h"

namespace Platform::Engine
{

// Clips everything below it to the graphic on its own object (a sprite's shape; here its rectangle):
// ray casts outside it miss the children. The mask's own graphic may be hidden (showMaskGraphic false)
// and still takes ray casts, as a clipping shape does. Without a graphic it clips nothing.
class Mask final : public Behaviour, public ICanvasRaycastFilter
{
public:
    bool ShowMaskGraphic() const noexcept { return m_showMaskGraphic; }
    void SetShowMaskGraphic(bool show) noexcept { m_showMaskGraphic = show; }
    // Active, enabled and with a graphic to clip by.
    bool MaskEnabled() const;

    bool IsRaycastLocationValid(Vector2 screenPoint) const override;
    void DumpState(ComponentDump& out) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }

private:
    bool m_showMaskGraphic = true;
};

// Clips everything below it to its rectangle, without a graphic.
class RectMask2D final : public Behaviour, public ICanvasRaycastFilter
{
public:
    bool IsRaycastLocationValid(Vector2 screenPoint) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
};

} // namespace Platform::Engine
