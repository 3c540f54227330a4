#include "platform/engine/TemplateComponents.h"

#include <algorithm>

#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SkinnedMeshRenderer.h"
#include "platform/engine/TrailRenderer.h"

namespace Platform::Engine
{

namespace
{

constexpr float MaxClipLength = 3600.0F;

bool Refuse(std::string* why, std::string reason)
{
    if (why)
    {
        *why = std::move(reason);
    }
    return false;
}

bool IsClipName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c)
                                        {
                                            return static_cast<unsigned char>(c) >= 0x20 && c != ';' &&
                                                   c != '=' && c != ',' && c != '(' && c != ')' && c != '|' &&
                                                   c != '\\';
                                        });
}

void AddAnimation(SceneObject& object, std::string_view list)
{
    Animation* animation = object.GetOrAddComponent<Animation>();
    if (list.empty() || animation == nullptr)
    {
        return;
    }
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
        if (!animation->Clip())
        {
            animation->SetClip(clip);
        }
        animation->AddClip(std::move(clip), listed.name);
    }
}

} // namespace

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
        if (++count > MaxTemplateClips)
        {
            return Refuse(why, "more than " + std::to_string(MaxTemplateClips) + " animation clips");
        }
        if (clips)
        {
            clip.name = std::string(item.substr(0, equals));
            clips->push_back(std::move(clip));
        }
        if (semicolon == std::string_view::npos)
        {
            return true;
        }
        list = list.substr(semicolon + 1);
    }
}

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
        else if (name == "SkinnedMeshRenderer")
        {
            object.GetOrAddComponent<SkinnedMeshRenderer>();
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
            AddAnimation(object, name.substr(10, name.size() - 11));
        }
    }
}

} // namespace Platform::Engine
