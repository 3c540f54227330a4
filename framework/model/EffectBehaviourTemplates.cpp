/*
 * Lets object templates set up the effect behaviours from key and value text. Each settings struct
 * parses one pair at a time in Rule, which returns false for an unknown key or a bad value, and
 * Assign later copies the gathered values onto the finished behaviour. The registration function
 * at the end ties each behaviour class and its settings struct to a template name; the two delay
 * switches share one struct.
 */
#include "framework/model/EffectBehaviourTemplates.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/model/DelayAnimation.h"
#include "framework/model/DelayDeActive.h"
#include "framework/model/DelayShowActive.h"
#include "framework/model/UVMoveLRUDScript.h"
#include "platform/engine/Animation.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/engine/TemplateSettingsBehaviour.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

using Platform::Engine::SceneObject;

// Parses into a local first, so a failed or negative number leaves the caller's default untouched;
// zero is accepted.
bool ReadTime(std::string_view text, float& value)
{
    float read = 0;
    if (!Platform::Engine::ReadTemplateNumber(text, read) || read < 0)
    {
        return false;
    }
    value = read;
    return true;
}

// Takes a name or its digit, matched exactly: "Up" and "2" both give Up, while "up" is refused and
// leaves the value as it was.
bool ReadDirection(std::string_view text, UVMoveDirection& value)
{
    static constexpr std::pair<std::string_view, UVMoveDirection> Names[] = {
        {"Left", UVMoveDirection::Left}, {"Right", UVMoveDirection::Right}, {"Up", UVMoveDirection::Up},
        {"Down", UVMoveDirection::Down}, {"0", UVMoveDirection::Left},      {"1", UVMoveDirection::Right},
        {"2", UVMoveDirection::Up},      {"3", UVMoveDirection::Down}};
    for (const auto& [name, direction] : Names)
    {
        if (text == name)
        {
            value = direction;
            return true;
        }
    }
    return false;
}

// The settings of each behaviour as a template gives them, read without an object and copied onto the
// behaviour once it is made; a setting left out keeps the class's default.
struct UVMoveSettings : UVMoveLRUDSettings
{
    bool Rule(std::string_view key, std::string_view value)
    {
        if (key == "type")
        {
            return ReadDirection(value, type);
        }
        if (key == "isLoop")
        {
            return Platform::Engine::ReadTemplateFlag(value, isLoop);
        }
        // Pairs each key with the address of this instance's own field, so the table is built per
        // call and cannot be static.
        const std::pair<std::string_view, float*> numbers[] = {
            {"direct", &direct},   {"spX", &spX},         {"spY", &spY},    {"spZero", &spZero},
            {"offsetx", &offsetx}, {"offsety", &offsety}, {"speed", &speed}};
        for (const auto& [name, number] : numbers)
        {
            if (key == name)
            {
                return Platform::Engine::ReadTemplateNumber(value, *number);
            }
        }
        return false;
    }

    void Assign(SceneObject&, UVMoveLRUDScript& script) const
    {
        // Assigns only the settings base of the script; its other state is not touched.
        static_cast<UVMoveLRUDSettings&>(script) = *this;
    }
};

struct DelayAnimationSettings
{
    float DelayTime = 0.0F;
    float LoopMin = 2.0F;
    float LoopMax = 3.0F;
    std::vector<std::string_view> clips;

    bool Rule(std::string_view key, std::string_view value)
    {
        if (key == "clip")
        {
            // Repeated clip keys add up in order, whereas the other keys overwrite. The views
            // point into the template text, which must therefore outlive the call to Assign.
            clips.push_back(value);
            return true;
        }
        if (key == "DelayTime")
        {
            return ReadTime(value, DelayTime);
        }
        if (key == "LoopMin")
        {
            return ReadTime(value, LoopMin);
        }
        return key == "LoopMax" && ReadTime(value, LoopMax);
    }

    // The clips are the object's own, named on its Animation earlier on the line; a name it lacks adds none.
    void Assign(SceneObject& object, DelayAnimation& behaviour) const
    {
        behaviour.DelayTime = DelayTime;
        behaviour.LoopMin = LoopMin;
        behaviour.LoopMax = LoopMax;
        Platform::Engine::Animation* animation = object.GetComponent<Platform::Engine::Animation>();
        for (std::string_view name : clips)
        {
            // A clip name given twice is added twice and so fills two of the slots PlayAnim picks
            // from. Without an Animation the list stays empty, and PlayAnim then plays nothing.
            const Platform::Engine::AnimationState* state =
                animation != nullptr ? animation->GetState(name) : nullptr;
            if (state != nullptr && state->Clip())
            {
                behaviour.Animations.push_back(state->Clip());
            }
        }
    }
};

struct DelaySwitchSettings
{
    static constexpr std::size_t LongestTargetPath = 256;

    float delayTime = 1.0F;
    std::string_view target;

    bool Rule(std::string_view key, std::string_view value)
    {
        if (key == "target")
        {
            target = value;
            // A path of 256 characters passes and one of 257 is refused.
            return !value.empty() && value.size() <= LongestTargetPath;
        }
        return key == "delayTime" && ReadTime(value, delayTime);
    }
    void Assign(SceneObject&, DelayActiveSwitch& behaviour) const
    {
        behaviour.delayTime = delayTime;
        // Copied into an owned string because the behaviour uses the path in Start, when the
        // template text may be gone. With no target key it stays empty, and the lookup by path is
        // skipped.
        behaviour.targetPath = std::string(target);
    }
};

} // namespace

void RegisterEffectBehaviourTemplates()
{
    using Platform::Engine::RegisterSettingsBehaviour;
    // These names are what a template has to write to get the behaviour, so changing one breaks
    // the templates that use it.
    RegisterSettingsBehaviour<UVMoveLRUDScript, UVMoveSettings>("UVMoveLRUDScript");
    RegisterSettingsBehaviour<DelayAnimation, DelayAnimationSettings>("DelayAnimation");
    RegisterSettingsBehaviour<DelayDeActive, DelaySwitchSettings>("DelayDeActive");
    RegisterSettingsBehaviour<DelayShowActive, DelaySwitchSettings>("DelayShowActive");
}

} // namespace CorvaFramework
