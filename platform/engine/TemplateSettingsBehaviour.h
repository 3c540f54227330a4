#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/runtime/NumberText.h"

namespace Platform::Engine
{

// Numbers of template settings: sizes, offsets, scales, times and slopes far beyond any effect's or
// layout's are refused, as is anything not finite.
inline constexpr float LargestTemplateNumber = 100000.0F;

inline bool ReadTemplateNumber(std::string_view text, float& value)
{
    float read = 0;
    if (!Runtime::TryParse(text, read) || !std::isfinite(read) || std::fabs(read) > LargestTemplateNumber)
    {
        return false;
    }
    value = read;
    return true;
}

// "1" or "0", or a boolean text.
inline bool ReadTemplateFlag(std::string_view text, bool& value)
{
    if (text == "1" || text == "0")
    {
        value = text == "1";
        return true;
    }
    return Runtime::TryParse(text, value);
}

// Reads every setting of a template behaviour's list into `settings`, whose `Rule(key, value)` takes
// one pair; false with the reason in `why` for an unknown key or value.
template <class Settings> bool ReadTemplateRules(std::string_view list, Settings& settings, std::string* why)
{
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    if (!ReadTemplateSettings(list, pairs, why))
    {
        return false;
    }
    for (const auto& [key, value] : pairs)
    {
        if (!settings.Rule(key, value))
        {
            if (why != nullptr)
            {
                *why =
                    "bad setting " + std::string(key.substr(0, 32)) + "=" + std::string(value.substr(0, 32));
            }
            return false;
        }
    }
    return true;
}

// Registers `Behaviour` under `name`: its settings are read by a fresh `Settings` when a bundle is
// checked and again when an object is made, then handed over by `Settings::Assign(object, behaviour)`.
template <class Behaviour, class Settings> void RegisterSettingsBehaviour(std::string name)
{
    RegisterTemplateBehaviour(std::move(name),
                              {[](std::string_view list, std::string* why)
                               {
                                   Settings settings;
                                   return ReadTemplateRules(list, settings, why);
                               },
                               [](SceneObject& object, std::string_view list)
                               {
                                   Settings settings;
                                   if (!ReadTemplateRules(list, settings, nullptr))
                                   {
                                       return;
                                   }
                                   if (Behaviour* behaviour = object.AddComponent<Behaviour>())
                                   {
                                       settings.Assign(object, *behaviour);
                                   }
                               }});
}

} // namespace Platform::Engine
