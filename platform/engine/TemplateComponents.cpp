/*
 * Turns the component list of a template line into components on an object, and checks parts of
 * such a list without needing one. AddTemplateComponents builds the engine's own names itself and
 * hands every other name to a registry of behaviours, which RegisterTemplateBehaviour must have
 * filled beforehand. The list parsers report failure through a bool and an optional reason, and
 * the same clip parser serves both a check and the building. The registry is shared by all threads
 * under a reader-writer lock, and entries are copied out so that their callbacks run unlocked.
 */
#include "platform/engine/TemplateComponents.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/SpriteMeshComponent.h"
#include "platform/engine/TrailRenderer.h"

namespace Platform::Engine
{

namespace
{

// Longest clip length in seconds that a list may give.
constexpr float MaxClipLength = 3600.0F;

// Stores the reason if the caller wants one and returns false, so that a parser can refuse in a
// single return statement.
bool Refuse(std::string* why, std::string reason)
{
    if (why)
    {
        *why = std::move(reason);
    }
    return false;
}

// Refuses the characters that separate parts of a template line, since a name holding one could
// not be split back out. The cast to unsigned char matters: bytes of UTF-8 text are 0x80 and above
// and would be negative as signed chars, failing the comparison with 0x20.
bool IsClipName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c)
                                        {
                                            return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                                                   c != ';' && c != '=' && c != ',' && c != '(' && c != ')' &&
                                                   c != '|' && c != '\\';
                                        });
}

// Adds the animation, then its clips. The component stays on the object even when the list turns
// out to be bad.
void AddAnimation(SceneObject& object, std::string_view list)
{
    Animation* animation = object.GetOrAddComponent<Animation>();
    // A bare "Animation" and "Animation()" both end here, as an animation without clips;
    // ReadTemplateClips would refuse an empty list.
    if (list.empty() || animation == nullptr)
    {
        return;
    }
    // Parsed completely before any clip is added, so a mistake in the last entry can't leave half
    // a list on the object.
    std::vector<TemplateClip> clips;
    std::string why;
    if (!ReadTemplateClips(list, &clips, &why))
    {
        // Bundles are checked when read; a list that gets here unchecked is dropped whole.
        EngineLog::LogError("Template animation on " + object.Name() + ": " + why);
        return;
    }
    for (const TemplateClip& listed : clips)
    {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = listed.name;
        clip->length = listed.length;
        // Only an animation without a main clip gets one, so the first listed clip wins and a clip
        // set earlier is kept. This must come before the move below, which empties the pointer.
        if (!animation->Clip())
        {
            animation->SetClip(clip);
        }
        animation->AddClip(std::move(clip), listed.name);
    }
}

// Behaviours by name. Lookups share the lock and registration takes it alone. The transparent
// std::less<> lets a string_view be looked up without building a string.
struct BehaviourRegistry
{
    std::shared_mutex lock;
    std::map<std::string, TemplateBehaviour, std::less<>> behaviours;
};

// Never reset between tests: registrations stand for classes, which do not go away.
BehaviourRegistry& Registry()
{
    static BehaviourRegistry registry;
    return registry;
}

// The name and the settings between its parentheses (empty for a bare name); false for a malformed text.
bool SplitBehaviour(std::string_view component, std::string_view& name, std::string_view& settings)
{
    const std::size_t open = component.find('(');
    if (open == std::string_view::npos)
    {
        name = component;
        settings = {};
        return true;
    }
    if (!component.ends_with(")"))
    {
        return false;
    }
    name = component.substr(0, open);
    // Leaves out both parentheses: in "Glow(size=2)" open is 4 and the size 12, so 12 - 4 - 2 = 6
    // characters remain, "size=2".
    settings = component.substr(open + 1, component.size() - open - 2);
    return true;
}

// A copy of the registered entry, so that it runs without the lock held.
std::optional<TemplateBehaviour> FindBehaviour(std::string_view name)
{
    BehaviourRegistry& registry = Registry();
    std::shared_lock guard(registry.lock);
    const auto found = registry.behaviours.find(name);
    if (found == registry.behaviours.end())
    {
        return std::nullopt;
    }
    return found->second;
}

// The cast is needed because isalnum is undefined for negative values other than EOF.
bool IsSettingKey(std::string_view key)
{
    return !key.empty() &&
           std::all_of(key.begin(), key.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; });
}

// Unlike a key, a value may hold blanks, signs and dots, but none of the characters that delimit
// settings.
bool IsSettingValue(std::string_view value)
{
    return !value.empty() && std::all_of(value.begin(), value.end(),
                                         [](char c)
                                         {
                                             return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F &&
                                                    c != ';' && c != '=' && c != '(' && c != ')';
                                         });
}

// Adds a registered behaviour. A malformed text or an unregistered name adds nothing and logs
// nothing.
void AddBehaviour(SceneObject& object, std::string_view component)
{
    std::string_view name;
    std::string_view settings;
    if (!SplitBehaviour(component, name, settings))
    {
        return;
    }
    const std::optional<TemplateBehaviour> behaviour = FindBehaviour(name);
    if (!behaviour || !behaviour->make)
    {
        return;
    }
    std::string why;
    // The check is repeated here because make expects settings that passed it. An entry without a
    // check accepts any settings.
    if (behaviour->check && !behaviour->check(settings, &why))
    {
        // Bundles are checked when read, and the check named the reason then; settings that get here
        // unchecked add nothing, told once: the text is the bundle's.
        static std::atomic<bool> s_told{false};
        // exchange returns the previous value, so exactly one caller logs, even when several
        // threads get here together.
        if (!s_told.exchange(true))
        {
            EngineLog::LogError("Template behaviour refused: its settings do not pass the check (told once)");
        }
        return;
    }
    behaviour->make(object, settings);
}

} // namespace

// An entry replaced while another thread runs its callbacks does no harm to that run, which works
// on its own copy.
void RegisterTemplateBehaviour(std::string name, TemplateBehaviour behaviour)
{
    BehaviourRegistry& registry = Registry();
    std::unique_lock guard(registry.lock);
    registry.behaviours[std::move(name)] = std::move(behaviour);
}

// Gives three outcomes: false for a malformed text or an unregistered name, true with accepted
// false for refused settings, and true with accepted true. The reason is written only in the
// second case, so a caller must not expect one when the result is false.
bool IsTemplateBehaviour(std::string_view component, bool& accepted, std::string* why)
{
    accepted = false;
    std::string_view name;
    std::string_view settings;
    if (!SplitBehaviour(component, name, settings))
    {
        return false;
    }
    const std::optional<TemplateBehaviour> behaviour = FindBehaviour(name);
    if (!behaviour)
    {
        return false;
    }
    std::string reason;
    accepted = !behaviour->check || behaviour->check(settings, &reason);
    if (!accepted)
    {
        Refuse(why, std::string(name) + ": " + reason);
    }
    return true;
}

// The pairs are views into the text behind list, which has to outlive them. After a failure,
// settings still holds the pairs read before the bad one.
bool ReadTemplateSettings(std::string_view list,
                          std::vector<std::pair<std::string_view, std::string_view>>& settings,
                          std::string* why)
{
    settings.clear();
    while (!list.empty())
    {
        const std::size_t semicolon = list.find(';');
        // Without a semicolon the count is npos, and substr then takes the whole rest.
        const std::string_view item = list.substr(0, semicolon);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos || !IsSettingKey(item.substr(0, equals)) ||
            !IsSettingValue(item.substr(equals + 1)))
        {
            // Quotes at most 64 characters, so an oversized item can't swell the message.
            return Refuse(why, "bad setting: " + std::string(item.substr(0, 64)));
        }
        // Tested before adding: the 16th pair is still taken and a 17th is refused.
        if (settings.size() == MaxTemplateSettings)
        {
            return Refuse(why, "more than " + std::to_string(MaxTemplateSettings) + " settings");
        }
        settings.emplace_back(item.substr(0, equals), item.substr(equals + 1));
        // A single trailing semicolon is accepted, since "a=1;" leaves an empty rest that ends the
        // loop.
        list = semicolon == std::string_view::npos ? std::string_view() : list.substr(semicolon + 1);
    }
    return true;
}

// With clips null the list is only checked. Otherwise clips are appended, without clearing what
// the vector held, and those read before an error stay in it.
bool ReadTemplateClips(std::string_view list, std::vector<TemplateClip>* clips, std::string* why)
{
    if (list.empty())
    {
        return Refuse(why, "an animation without clips in its list");
    }
    std::size_t count = 0;
    while (true)
    {
        const std::size_t semicolon = list.find(';');
        const std::string_view item = list.substr(0, semicolon);
        const std::size_t equals = item.find('=');
        TemplateClip clip;
        if (equals == std::string_view::npos || !IsClipName(item.substr(0, equals)) ||
            !ReadSettingNumber(item.substr(equals + 1), MaxClipLength, clip.length))
        {
            return Refuse(why, "bad animation clip: " + std::string(item.substr(0, 64)));
        }
        // Counted separately from the vector, so that the limit also holds when clips is null.
        if (++count > MaxTemplateClips)
        {
            return Refuse(why, "more than " + std::to_string(MaxTemplateClips) + " animation clips");
        }
        if (clips)
        {
            clip.name = std::string(item.substr(0, equals));
            clips->push_back(std::move(clip));
        }
        // The end is tested after an item, not before: "Idle=2;" goes round once more with an
        // empty item and is refused, unlike a trailing semicolon in settings.
        if (semicolon == std::string_view::npos)
        {
            return true;
        }
        list = list.substr(semicolon + 1);
    }
}

// Works through the names from left to right, so components are added in the order listed.
void AddTemplateComponents(SceneObject& object, std::string_view components)
{
    while (!components.empty())
    {
        const std::size_t comma = components.find(',');
        const std::string_view name = components.substr(0, comma);
        // Moves on before the name is handled; name stays valid because it views the original
        // text, not this variable.
        components = comma == std::string_view::npos ? std::string_view() : components.substr(comma + 1);
        if (name == "ParticleSystem")
        {
            object.GetOrAddComponent<ParticleSystem>();
        }
        else if (name == "RectTransform")
        {
            // UI objects of a template: what layout groups place.
            object.AddRectTransform();
        }
        else if (name == "MeshRenderer")
        {
            object.GetOrAddComponent<MeshRenderer>();
        }
        else if (name == "SkinnedMeshRenderer")
        {
            object.GetOrAddComponent<SkinnedMeshRenderer>();
        }
        else if (name == "SpriteMeshComponent")
        {
            object.GetOrAddComponent<SpriteMeshComponent>();
        }
        else if (name == "TrailRenderer")
        {
            object.GetOrAddComponent<TrailRenderer>();
        }
        else if (name == "BoxCollider")
        {
            object.GetOrAddComponent<BoxCollider>();
        }
        else if (name == "MeshCollider")
        {
            // Takes the mesh of a filter named before it.
            object.GetOrAddComponent<MeshCollider>();
        }
        else if (name == "Animation")
        {
            AddAnimation(object, {});
        }
        else if (name.starts_with("Animation(") && name.ends_with(")"))
        {
            // 10 is the length of "Animation(" and 11 adds the closing parenthesis:
            // "Animation(Idle=2)" has 17 characters, which leaves 6, "Idle=2".
            AddAnimation(object, name.substr(10, name.size() - 11));
        }
        else
        {
            // Names not matched above end here too, as does "Animation(" without its closing
            // parenthesis, which is dropped as malformed.
            AddBehaviour(object, name);
        }
    }
}

} // namespace Platform::Engine
