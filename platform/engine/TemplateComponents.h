#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Engine
{

class SceneObject;

// Adds to `object` the components of one template line's comma-separated list that the engine builds
// from a template: particle systems (with their renderers), mesh, skinned mesh and trail renderers, with
// default settings, animation components with their clips, and rect transforms. Transforms are part of
// every object; the other allowed names add nothing yet.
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

// A behaviour that a layer above the engine defines and a template line may name, bare ("<name>") or
// with settings ("<name>(<key>=<value>;...)"). `check` tells whether settings are acceptable (any
// thread, no object: bundles are checked when read); `make` adds the behaviour to an object with
// settings that passed the check.
struct TemplateBehaviour
{
    std::function<bool(std::string_view settings, std::string* why)> check;
    std::function<void(SceneObject& object, std::string_view settings)> make;
};

// Registered at start-up, before bundles are read; a name registered again is replaced. Registrations
// outlive the engine, like the classes they name.
void RegisterTemplateBehaviour(std::string name, TemplateBehaviour behaviour);

// Whether `component` (a name with or without its settings) names a registered behaviour; when it does,
// `accepted` tells whether its settings passed the check (the reason in `why` when not).
bool IsTemplateBehaviour(std::string_view component, bool& accepted, std::string* why = nullptr);

// At most this many settings in one behaviour's list.
inline constexpr std::size_t MaxTemplateSettings = 16;

// Splits "<key>=<value>;..." into its pairs: plain keys (letters, digits, '_'), non-empty values without
// control characters. An empty list gives no pairs. False with the reason in `why` otherwise.
bool ReadTemplateSettings(std::string_view list,
                          std::vector<std::pair<std::string_view, std::string_view>>& settings,
                          std::string* why = nullptr);

} // namespace Platform::Engine
