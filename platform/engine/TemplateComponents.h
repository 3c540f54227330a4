#pragma once

#include <string_view>

namespace Platform::Engine
{

class SceneObject;

// Adds to `object` the components of one template line's comma-separated list that the engine builds
// from a template: particle systems (with their renderers) and mesh renderers, with default settings.
// Transforms are part of every object; the other allowed names add nothing yet.
void AddTemplateComponents(SceneObject& object, std::string_view components);

} // namespace Platform::Engine
