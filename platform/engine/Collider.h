#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/math/Ray.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>

namespace Platform::Engine
{

class Collider;
class Transform;

// Where a ray met a collider: the world point, the surface's unit normal there (facing the ray), the
// distance along the ray and the collider (valid while it is alive).
struct RaycastHit
{
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
};

// A shape on a scene object that rays meet (the camera's ray caster looks for them). Only colliders that
// are active and enabled take part; the object's layer decides which ray casters see it. A trigger is
// met like any other collider (ray casts include triggers, as the engine's queries do by default): the
// flag is the game's to read. A ray that starts inside a shape does not meet it.
class Collider : public Behaviour
{
public:
    bool IsTrigger() const noexcept { return m_isTrigger; }
    void SetIsTrigger(bool trigger) noexcept { m_isTrigger = trigger; }

    // The nearest point where the ray meets the shape, no farther than maxDistance along it.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    void DumpState(ComponentDump& out) const override;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The shape's own test; hit.collider is filled in by Raycast.
    virtual bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;
    // The ray against a box given in the transform's local space (centre and full size), placed in the
    // world by the transform: position, rotation and scale, a parent's skew included. A box flat on some
    // axis is never met.
    static bool RaycastLocalBox(const Transform& transform, Vector3 centre, Vector3 size, const Ray& ray,
                                float maxDistance, RaycastHit& hit);

private:
    bool m_isTrigger = false;
    // The engine's enable count when this became enabled: the colliders list is in this order, so a
    // disable finds its place by search instead of a scan.
    uint64_t m_enabledAt = 0;
};

} // namespace Platform::Engine
