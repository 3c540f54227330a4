#include "platform/engine/Renderer.h"

#include "platform/engine/ComponentDump.h"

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
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_materials = std::move(materials);
    m_instanced = false;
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

} // namespace Platform::Engine
