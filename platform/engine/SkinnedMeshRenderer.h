#pragma once

#include <memory>

#include "platform/engine/Mesh.h"
#include "platform/engine/Renderer.h"

namespace Platform::Engine
{

class Transform;

// A renderer of a mesh bent by bones. No skinning is computed: the mesh's rest pose, placed by the
// object's transform, is what it draws and what its bounds cover.
class SkinnedMeshRenderer final : public Renderer
{
public:
    const std::shared_ptr<Mesh>& SharedMesh() const noexcept { return m_mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The bone the skin hangs from; none: the renderer's own object.
    Transform* RootBone() const noexcept { return m_rootBone; }
    void SetRootBone(Transform* bone) noexcept { m_rootBone = bone; }
    // Keeps animating while no camera sees it.
    bool UpdateWhenOffscreen() const noexcept { return m_updateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) noexcept { m_updateWhenOffscreen = update; }

    Bounds GetBounds() const override { return WorldBoundsOf(m_mesh.get()); }
    void DumpState(ComponentDump& out) const override;

private:
    std::shared_ptr<Mesh> m_mesh;
    Transform* m_rootBone = nullptr;
    bool m_updateWhenOffscreen = false;
};

} // namespace Platform::Engine
