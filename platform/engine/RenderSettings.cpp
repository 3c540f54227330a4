/*
 * Reads and replaces the one skybox pointer in the engine's shared rendering state; setting null
 * leaves no skybox.
 */
#include "platform/engine/RenderSettings.h"

#include "platform/engine/Material.h"
#include "platform/engine/detail/RenderingSystem.h"

namespace Platform::Engine
{

std::shared_ptr<Material> RenderSettings::Skybox()
{
    return detail::Rendering().skybox;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material)
{
    detail::Rendering().skybox = std::move(material);
}

} // namespace Platform::Engine
