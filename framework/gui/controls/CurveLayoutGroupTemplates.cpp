/*
 * Reads the settings of the curve layout groups from template text and puts them on a group.
 * CurveGroupSettings works in two stages: Rule parses one key and value into an optional field,
 * and Assign later copies the fields that were set. Parsing needs no group, and a setting that was
 * never given leaves the group's own value alone. The readers return false for malformed text
 * instead of guessing a value.
 */
#include "framework/gui/controls/CurveLayoutGroupTemplates.h"

#include "framework/gui/controls/CurveHorizontalLayoutGroup.h"
#include "framework/gui/controls/CurveVerticalLayoutGroup.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TemplateComponents.h"
#include "platform/engine/TemplateSettingsBehaviour.h"
#include "platform/runtime/NumberText.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace CorvaFramework
{

namespace
{

using Platform::Engine::AnimationCurve;
using Platform::Engine::Keyframe;
using Platform::Engine::SceneObject;
using Platform::Engine::TextAnchor;

// Checked after splitting, so a curve with 17 keys is refused as a whole, not cut short.
constexpr std::size_t MaxCurveKeys = 16;

// The parts of `text` between `separator`s; none empty.
bool Split(std::string_view text, char separator, std::vector<std::string_view>& parts)
{
    // Callers may reuse one vector, as ReadCurve does for its keys. The parts are views into
    // `text`, so they are valid only while its characters are.
    parts.clear();
    while (true)
    {
        const std::size_t at = text.find(separator);
        const std::string_view part = text.substr(0, at);
        // Refuses empty text as well as a leading, trailing or doubled separator: "40  20" with
        // two spaces has an empty middle part. `parts` then holds whatever came before it.
        if (part.empty())
        {
            return false;
        }
        parts.push_back(part);
        if (at == std::string_view::npos)
        {
            return true;
        }
        text = text.substr(at + 1);
    }
}

// Needs exactly `count` numbers. On failure some of `values` may already be written, so callers
// read into locals and store only on success.
bool ReadNumbers(std::string_view text, std::size_t count, float* values)
{
    std::vector<std::string_view> parts;
    if (!Split(text, ' ', parts) || parts.size() != count)
    {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i)
    {
        if (!Platform::Engine::ReadTemplateNumber(parts[i], values[i]))
        {
            return false;
        }
    }
    return true;
}

bool ReadCurve(std::string_view text, AnimationCurve& curve)
{
    std::vector<std::string_view> keys;
    if (!Split(text, ' ', keys) || keys.size() > MaxCurveKeys)
    {
        return false;
    }
    std::vector<Keyframe> frames;
    std::vector<std::string_view> parts;
    for (std::string_view key : keys)
    {
        // Starts at zero for every key, so a key of two parts gets zero tangents: "0:0 1:1" makes
        // two keys that are flat at both ends.
        float v[4] = {0, 0, 0, 0};
        // Either both tangents are given or neither; three parts are refused.
        if (!Split(key, ':', parts) || (parts.size() != 2 && parts.size() != 4))
        {
            return false;
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
        {
            if (!Platform::Engine::ReadTemplateNumber(parts[i], v[i]))
            {
                return false;
            }
        }
        frames.emplace_back(v[0], v[1], v[2], v[3]);
    }
    // Reached only when every key was read, so a bad key leaves `curve` as it was.
    curve.SetKeys(std::move(frames));
    return true;
}

bool ReadAlignment(std::string_view text, TextAnchor& value)
{
    static constexpr std::pair<std::string_view, TextAnchor> Names[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    for (const auto& [name, anchor] : Names)
    {
        // Takes the exact name or the enumerator's plain decimal number. The comparison is on
        // text, so other letter case, spaces or a leading zero do not match.
        if (text == name || text == std::to_string(static_cast<int>(anchor)))
        {
            value = anchor;
            return true;
        }
    }
    return false;
}

// What a template sets on a group, read without an object; a setting left out keeps the class's default.
struct CurveGroupSettings
{
    // An empty optional means the setting was left out, which keeps it apart from a setting given
    // with the default's value.
    std::optional<Platform::Engine::Vector2> childSize;
    std::optional<float> positionFrom, scaleFrom, positionTo, scaleTo, End, spacing;
    std::optional<AnimationCurve> scaleCurve, positionCurve;
    std::optional<bool> childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight;
    std::optional<Platform::Engine::RectOffset> padding;
    std::optional<TextAnchor> childAlignment;

    // Stores one setting. False means an unknown key or an unreadable value, and the field then
    // keeps what it had. A key given again replaces the earlier value.
    bool Rule(std::string_view key, std::string_view value)
    {
        // The table points at this object's own fields, so it is built per call and cannot be made
        // static. A new number setting needs an entry here and a line in Assign.
        const std::pair<std::string_view, std::optional<float>*> numbers[] = {{"positionFrom", &positionFrom},
                                                                              {"scaleFrom", &scaleFrom},
                                                                              {"positionTo", &positionTo},
                                                                              {"scaleTo", &scaleTo},
                                                                              {"End", &End},
                                                                              {"spacing", &spacing}};
        for (const auto& [name, number] : numbers)
        {
            if (key == name)
            {
                float read = 0;
                // The comma expression stores the number and yields true, and runs only if the
                // read succeeded.
                return Platform::Engine::ReadTemplateNumber(value, read) && (*number = read, true);
            }
        }
        const std::pair<std::string_view, std::optional<bool>*> flags[] = {
            {"childForceExpandWidth", &childForceExpandWidth},
            {"childForceExpandHeight", &childForceExpandHeight},
            {"childControlWidth", &childControlWidth},
            {"childControlHeight", &childControlHeight}};
        for (const auto& [name, flag] : flags)
        {
            if (key == name)
            {
                bool read = false;
                return Platform::Engine::ReadTemplateFlag(value, read) && (*flag = read, true);
            }
        }
        const std::pair<std::string_view, std::optional<AnimationCurve>*> curves[] = {
            {"scaleCurve", &scaleCurve}, {"positionCurve", &positionCurve}};
        for (const auto& [name, curve] : curves)
        {
            if (key == name)
            {
                AnimationCurve read;
                // Parsed into a local first, so a curve with a bad key never reaches the settings.
                return ReadCurve(value, read) && (*curve = std::move(read), true);
            }
        }
        if (key == "childSize")
        {
            float v[2] = {0, 0};
            return ReadNumbers(value, 2, v) && (childSize = Platform::Engine::Vector2(v[0], v[1]), true);
        }
        if (key == "padding")
        {
            float v[4] = {0, 0, 0, 0};
            if (!ReadNumbers(value, 4, v))
            {
                return false;
            }
            for (float side : v)
            {
                // Padding is stored as integers, so a fraction is refused rather than cut off: 2.5
                // fails, while 2 and -3 pass.
                if (side != std::trunc(side))
                {
                    return false;
                }
            }
            // The four numbers go in the order left, right, top, bottom.
            padding = Platform::Engine::RectOffset{static_cast<int>(v[0]), static_cast<int>(v[1]),
                                                   static_cast<int>(v[2]), static_cast<int>(v[3])};
            return true;
        }
        if (key == "childAlignment")
        {
            // The starting value is only a placeholder; it is never stored unless ReadAlignment
            // has replaced it.
            TextAnchor read = TextAnchor::UpperLeft;
            return ReadAlignment(value, read) && (childAlignment = read, true);
        }
        return false;
    }

    // Copies the given settings and changes none of its own, so one settings object can serve
    // several groups. The scene object is not needed here.
    void Assign(SceneObject&, CurveHorizontalOrVerticalLayoutGroup& group) const
    {
        // One generic helper serves the group's public fields, whatever their type. The settings
        // below it have setters instead of public fields, so each is tested by itself.
        const auto set = [](auto& field, const auto& value)
        {
            if (value)
            {
                field = *value;
            }
        };
        set(group.childSize, childSize);
        set(group.positionFrom, positionFrom);
        set(group.scaleFrom, scaleFrom);
        set(group.positionTo, positionTo);
        set(group.scaleTo, scaleTo);
        set(group.End, End);
        set(group.scaleCurve, scaleCurve);
        set(group.positionCurve, positionCurve);
        if (spacing)
        {
            group.spacing(*spacing);
        }
        if (childForceExpandWidth)
        {
            group.childForceExpandWidth(*childForceExpandWidth);
        }
        if (childForceExpandHeight)
        {
            group.childForceExpandHeight(*childForceExpandHeight);
        }
        if (childControlWidth)
        {
            group.childControlWidth(*childControlWidth);
        }
        if (childControlHeight)
        {
            group.childControlHeight(*childControlHeight);
        }
        if (padding)
        {
            group.SetPadding(*padding);
        }
        if (childAlignment)
        {
            group.SetChildAlignment(*childAlignment);
        }
    }
};

} // namespace

// Both groups share one settings type, because Assign touches only their common base. A setting
// added there becomes available to rows and columns alike.
void RegisterCurveLayoutTemplates()
{
    using Platform::Engine::RegisterSettingsBehaviour;
    RegisterSettingsBehaviour<CurveHorizontalLayoutGroup, CurveGroupSettings>("CurveHorizontalLayoutGroup");
    RegisterSettingsBehaviour<CurveVerticalLayoutGroup, CurveGroupSettings>("CurveVerticalLayoutGroup");
}

} // namespace CorvaFramework
