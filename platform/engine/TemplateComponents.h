#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine
{

class SceneObject;

// Adds to `object` the components of one template line's comma-separated list that the engine builds
// from a template: particle systems (with their renderers), mesh, skinned mesh and trail renderers, with
// default settings, and animation components with their clips. Transforms are part of every object; the
// other allowed names add nothing yet.
//
// An animation may list its clips, "Animation(<name>=<length>;...)": each a clip of that length in
// seconds under its name, the first one also the animation's clip.
void AddTemplateComponents(SceneObject& object, std::string_view components);

// A clip an animation of a template lists.
struct TemplateClip
{
    std::string name;
    float length = 0;
};

// At most this many clips on one animation of a template.
inline constexpr std::size_t MaxTemplateClips = 32;

// Reads the list between an animation's parentheses: "<name>=<length>;..." with plain names (no
// separators, control characters or parentheses) and lengths in [0, 3600]. False with the reason in
// `why` for anything else, an empty list or more than MaxTemplateClips clips.
bool ReadTemplateClips(std::string_view list, std::vector<TemplateClip>* clips, std::string* why = nullptr);

} // namespace Platform::Engine
