#pragma once

#include "platform/engine/Collider.h"

namespace Platform::Engine
{

// A box in the object's local space (centre and size, a negative size counting as its length), placed
// in the world by the object's transform: position, rotation and scale.
class BoxCollider final : public Collider
{
public:
    Vector3 Center() const noexcept { return m_center; }
    void SetCenter(Vector3 center) noexcept { m_center = center; }
    Vector3 Size() const noexcept { return m_size; }
    void SetSize(Vector3 size) noexcept { m_size = size; }

    void DumpState(ComponentDump& out) const override;

protected:
    bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    Vector3 m_center = Vector3::zero();
    Vector3 m_size = Vector3::one();
};

} // namespace Platform::Engine
