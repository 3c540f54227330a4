#pragma once

#include "platform/engine/BaseRaycaster.h"

namespace Platform::Engine
{

class Canvas;

// The graphic ray caster of a world-space canvas (on the canvas's object): the ray through a screen
// point of the canvas's world camera, inside its viewport, meets the canvas's graphics that take ray
// casts (active and enabled ray-cast targets whose rectangle the ray crosses in front of the camera,
// within the far clip plane, inside every mask above them and under no canvas group that stops ray
// casts), topmost first. Each hit carries its canvas's sorting order, its place in the canvas's draw
// order as depth, and as distance the distance along the ray to the root canvas's plane, so that world
// canvases sort among themselves by sorting order, then distance. A graphic's own Raycast override is
// for screen points and is not asked here. A canvas that is not in world space or has no world camera
// gives no hits (screen-space canvases are the event system's own).
class CanvasRaycaster final : public BaseRaycaster
{
public:
    // The canvas's world camera.
    Camera* EventCamera() const override;
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& hits) override;

    void DumpState(ComponentDump& out) const override;

private:
    Canvas* WorldCanvas() const;
};

} // namespace Platform::Engine
