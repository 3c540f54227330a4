#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Mesh.h"

namespace Platform::Engine
{

// Hands a mesh to the object's mesh renderer.
class MeshFilter : public Component
{
public:
    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }

    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Mesh> m_mesh;
};

} // namespace Platform::Engine
