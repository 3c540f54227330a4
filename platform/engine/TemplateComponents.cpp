#include "platform/engine/TemplateComponents.h"

#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"

namespace Platform::Engine
{

void AddTemplateComponents(SceneObject& object, std::string_view components)
{
    while (!components.empty())
    {
        const std::size_t comma = components.find(',');
        const std::string_view name = components.substr(0, comma);
        components = comma == std::string_view::npos ? std::string_view() : components.substr(comma + 1);
        if (name == "ParticleSystem")
        {
            object.GetOrAddComponent<ParticleSystem>();
        }
        else if (name == "MeshRenderer")
        {
            object.GetOrAddComponent<MeshRenderer>();
        }
    }
}

} // namespace Platform::Engine
