#pragma once

#include "platform/engine/BaseRaycaster.h"

namespace Platform::Engine
{

// The camera's ray caster into the 3D scene (on the camera's object): the ray through a screen point
// inside the camera's viewport meets the active and enabled colliders whose object's layer is in both
// the event mask and the camera's culling mask, between the near and the far clip plane; the hits go
// front to back by distance (ties in the order the colliders were enabled), each collider once. Without
// a camera on its object it hits nothing.
class ColliderRaycaster final : public BaseRaycaster
{
public:
    // Bit n set: colliders on layer n are hit. Every layer by default.
    int EventMask() const noexcept { return m_eventMask; }
    void SetEventMask(int mask) noexcept { m_eventMask = mask; }
    // The event mask within the camera's culling mask (0 without a camera).
    int FinalEventMask() const;

    Camera* EventCamera() const override;
    void Raycast(Vector2 screenPosition, std::vector<RaycastResult>& hits) override;

    void DumpState(ComponentDump& out) const override;

private:
    int m_eventMask = -1;
};

} // namespace Platform::Engine
