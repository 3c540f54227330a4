/*
 * Holds a renderer's material slots and swaps shared materials for private copies the first time a
 * caller asks for its own. Two flags record how far that has gone, one for the first slot and one
 * for the whole list; both material setters clear them, so new materials are copied afresh. The
 * bounds code is separate and works from the mesh and the object's transform.
 */
#include "platform/engine/Renderer.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/MeshFilter.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>

namespace Platform::Engine
{

std::shared_ptr<Material> Renderer::SharedMaterial() const
{
    if (m_materials.empty() || !m_materials.front() || m_materials.front()->IsDestroyed())
    {
        return nullptr;
    }
    return m_materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (m_materials.empty())
    {
        m_materials.push_back(std::move(material));
    }
    else
    {
        m_materials.front() = std::move(material);
    }
    m_instanced = false;
    m_allInstanced = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_materials = std::move(materials);
    m_instanced = false;
    m_allInstanced = false;
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    std::shared_ptr<Material> shared = SharedMaterial();
    if (!shared)
    {
        return nullptr;
    }
    if (!m_instanced)
    {
        auto instance = std::make_shared<Material>(*shared);
        instance->SetName(shared->Name() + " (Instance)");
        // The copy takes the shared material's slot, so SharedMaterial returns the copy from here
        // on.
        m_materials.front() = instance;
        m_instanced = true;
        return instance;
    }
    return shared;
}

void Renderer::DumpState(ComponentDump& out) const
{
    out.Value("enabled", m_enabled);
    out.Value("sortingOrder", m_sortingOrder);
    if (std::shared_ptr<Material> material = SharedMaterial())
    {
        out.Text("material", material->Name());
    }
}

const std::vector<std::shared_ptr<Material>>& Renderer::GetMaterials()
{
    if (m_allInstanced)
    {
        return m_materials;
    }
    for (std::size_t i = 0; i < m_materials.size(); ++i)
    {
        std::shared_ptr<Material>& material = m_materials[i];
        // A first slot that GetMaterial has already copied is kept, so changes made through that
        // copy survive.
        if (!material || material->IsDestroyed() || (i == 0 && m_instanced))
        {
            continue;
        }
        auto instance = std::make_shared<Material>(*material);
        instance->SetName(material->Name() + " (Instance)");
        material = std::move(instance);
    }
    // Stays false when the first slot is empty or destroyed, as nothing was copied there.
    m_instanced = SharedMaterial() != nullptr;
    m_allInstanced = true;
    return m_materials;
}

Bounds Renderer::GetBounds() const
{
    const auto* filter = GetComponent<MeshFilter>();
    return WorldBoundsOf(filter != nullptr ? filter->SharedMesh().get() : nullptr);
}

Bounds Renderer::WorldBoundsOf(const Mesh* mesh) const
{
    const Transform& transform = GetSceneObject().GetTransform();
    if (mesh == nullptr || mesh->Vertices().empty())
    {
        return {transform.Position(), Vector3::zero()};
    }
    const Matrix4x4 matrix = LocalToWorldMatrix(transform);
    // Starts from a real vertex, not zero, so the world origin doesn't stretch the box.
    Vector3 low = matrix.MultiplyPoint3x4(mesh->Vertices().front());
    Vector3 high = low;
    for (const Vector3& vertex : mesh->Vertices())
    {
        // Each vertex is transformed before the comparison, so a rotated mesh gets a box fitted to
        // its rotated points.
        const Vector3 point = matrix.MultiplyPoint3x4(vertex);
        low = {std::min(low.x, point.x), std::min(low.y, point.y), std::min(low.z, point.z)};
        high = {std::max(high.x, point.x), std::max(high.y, point.y), std::max(high.z, point.z)};
    }
    // Centre and half size: a low of 2 and a high of 6 on one axis give 4 and 2.
    return {(low + high) * 0.5F, (high - low) * 0.5F};
}

} // namespace Platform::Engine
