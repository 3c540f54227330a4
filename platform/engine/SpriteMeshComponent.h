#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"

namespace Platform::Engine
{

// A 2D skeletal sprite mesh: a sprite bent over bones, drawn with its own shared materials. It is not a
// renderer; nothing is drawn, the materials are what shader walks and tests see.
class SpriteMeshComponent final : public Component
{
public:
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const noexcept { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) noexcept
    {
        m_materials = std::move(materials);
    }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
};

} // namespace Platform::Engine
