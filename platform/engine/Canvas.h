#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace Platform::Engine
{

class Camera;

// The root of a UI tree: a screen-space overlay canvas, whose rect transform covers the screen (pixels are
// its world units, the origin at the bottom-left corner) and follows Screen::SetResolution; with a canvas
// scaler on its object, it is scaled by the scaler's factor and covers the screen divided by it. A canvas
// below another canvas is part of that one's tree, unless it overrides the sorting: then it draws apart
// by its own sorting order. Root canvases and overriding ones draw in increasing sorting order.
class Canvas final : public Behaviour
{
public:
    // Where the canvas draws: over the screen (the default) or as a plane in the world, which keeps its
    // own rectangle and is not fitted to the screen.
    enum class RenderMode : int
    {
        ScreenSpaceOverlay = 0,
        ScreenSpaceCamera = 1,
        WorldSpace = 2,
    };
    RenderMode GetRenderMode() const noexcept { return m_renderMode; }
    // A world-space canvas is left out of the screen's ray casts (its CanvasRaycaster casts through its
    // world camera instead).
    void SetRenderMode(RenderMode mode) noexcept;
    int SortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int order) noexcept;
    // A nested canvas with its own place in the draw order (root canvases always have one).
    bool OverrideSorting() const noexcept { return m_overrideSorting; }
    void SetOverrideSorting(bool override) noexcept;
    // The scale of a root canvas: its scaler's factor, or 1.
    float ScaleFactor() const;
    // No active and enabled canvas above it.
    bool IsRootCanvas() const;

    void DumpState(ComponentDump& out) const override;

    // The camera a world-space canvas is seen through: its CanvasRaycaster casts through it, and its
    // elements' screen points are this camera's (RectTransformUtility). nullptr: none.
    Camera* WorldCamera() const noexcept { return m_worldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    // The topmost active and enabled canvas from this one up (this one for a root canvas).
    Canvas* RootCanvas();
    const Canvas* RootCanvas() const;
    // Drawn in the world: this canvas's root canvas is in world space.
    bool InWorldSpace() const;

protected:
    bool UsesRectTransform() const noexcept override { return true; }
    // A canvas that is (or becomes) a root covers the screen.
    void OnEnable() override;
    void OnTransformParentChanged() override;

private:
    friend class EventSystem;
    friend class CanvasScaler;
    // Covers the screen when this is a root canvas.
    void Fit();

    int m_sortingOrder = 0;
    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
    bool m_overrideSorting = false;
    ObjectRef<Camera> m_worldCamera;
};

} // namespace Platform::Engine
