#pragma once

#include "platform/engine/Collider.h"

#include <memory>

namespace Platform::Engine
{

class Mesh;

// A collider shaped by a mesh's triangles (both faces of each, so a quad is met from either side), or,
// for a mesh that holds vertices but no triangles, by the box that bounds its vertices. Added to an
// object with a mesh filter, it takes the filter's mesh: a quad primitive gets its collider with
// AddComponent<MeshCollider>() once its filter holds the quad mesh (a copy keeps the original's mesh).
// Destroying it (Object::Destroy) takes it out of ray casts.
class MeshCollider final : public Collider
{
public:
    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) noexcept { m_mesh = std::move(mesh); }

    void DumpState(ComponentDump& out) const override;

protected:
    void Awake() override;
    bool RaycastShape(const Ray& ray, RaycastHit& hit, float maxDistance) const override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace Platform::Engine
