#pragma once

#include "platform/engine/Behaviour.h"

namespace Platform::Engine
{

// The root of a UI tree: a screen-space overlay canvas, whose rect transform covers the screen (pixels are
// its world units, the origin at the bottom-left corner) and follows Screen::SetResolution. A canvas below
// another canvas is part of that one's tree. Root canvases draw in increasing sorting order.
class Canvas final : public Behaviour
{
public:
    int SortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int order) noexcept { m_sortingOrder = order; }
    // No active and enabled canvas above it.
    bool IsRootCanvas() const;

    void DumpState(ComponentDump& out) const override;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    // A canvas that is (or becomes) a root covers the screen.
    void OnEnable() override;
    void OnTransformParentChanged() override;

private:
    friend class EventSystem;
    // Covers the screen when this is a root canvas.
    void Fit();

    int m_sortingOrder = 0;
};

} // namespace Platform::Engine
