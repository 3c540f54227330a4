#pragma once

#include <memory>
#include <vector>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace Platform::Engine
{

class Mesh;

// What draws an object: its materials and its place in the draw order. Nothing is drawn.
class Renderer : public Component
{
public:
    bool Enabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    int SortingOrder() const noexcept { return m_sortingOrder; }
    void SetSortingOrder(int order) noexcept { m_sortingOrder = order; }

    // The first shared material; none when there is none or it was destroyed.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const noexcept { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // The renderer's own instance of its first material, copied from the shared one on first use, so
    // changes reach this renderer only; none without a material.
    std::shared_ptr<Material> GetMaterial();

    void DumpState(ComponentDump& out) const override;

    // The renderer's own instances of all its materials, each copied from its shared one on first use
    // (the first one kept when GetMaterial made it already); destroyed materials stay out of the copy.
    const std::vector<std::shared_ptr<Material>>& GetMaterials();
    // The box in world space around what it draws: its mesh's vertices placed by the object's
    // transform; a box of no size at the object's position without a mesh.
    virtual Bounds GetBounds() const;

protected:
    // The box around the mesh's vertices placed by the object's transform (no size, at the object's
    // position, for no mesh or no vertices).
    Bounds WorldBoundsOf(const Mesh* mesh) const;

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_allInstanced = false;
    bool m_instanced = false;
    bool m_enabled = true;
    int m_sortingOrder = 0;
};

class MeshRenderer : public Renderer
{
};

} // namespace Platform::Engine
