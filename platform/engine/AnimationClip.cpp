/*
 * Builds animation clips from "key=value" text and hands out their instance ids. FromAsset passes
 * an entry's name and text to FromText, which creates the clip with its defaults and lets
 * ReadClipSettings walk the lines. That reader handles name and length itself and gives other keys
 * to a callback, here the one that knows the clip's own fields. A bad line is logged and the walk
 * goes on, so a clip is returned even when none of its settings could be read.
 */
#include "platform/engine/AnimationClip.h"

#include <charconv>
#include <cmath>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

// The counter lives in the engine state, so an engine must be current before a clip is
// constructed.
int NextInstanceId()
{
    return detail::State().nextInstanceId++;
}

bool ReadSettingNumber(std::string_view text, float max, float& target)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "1.5s" stops at the "s" and is refused, as are empty text
    // and a leading space. from_chars also accepts "inf" and "nan", hence the finite check.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > max)
    {
        return false;
    }
    target = value;
    return true;
}

// When a key is repeated, the last readable value wins. `field` must be callable, as it is invoked
// without a check.
void ReadClipSettings(std::string_view kind, std::string& name, float& length, std::string_view text,
                      const std::function<bool(std::string_view key, std::string_view value)>& field)
{
    while (!text.empty())
    {
        const auto cut = text.find('\n');
        std::string_view line = text.substr(0, cut);
        // Without a further newline this was the last line, and the empty rest ends the loop.
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (!line.empty() && line.back() == '\r')
        {
            line.remove_suffix(1);
        }
        // The first "=" splits the line, so a value may itself contain "=".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos)
        {
            continue;
        }
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        bool ok = true;
        if (key == "name")
        {
            name = std::string(value);
        }
        else if (key == "length")
        {
            ok = ReadSettingNumber(value, 1e6F, length);
        }
        else
        {
            ok = field(key, value);
        }
        if (!ok)
        {
            // `name` is read at this moment, so errors above a "name" line carry the name passed
            // in.
            EngineLog::LogError(std::string(kind) + " '" + name + "': unreadable setting '" + std::string(key) + "'");
        }
    }
}

AnimationClip::AnimationClip() : m_instanceId(NextInstanceId()) {}

std::shared_ptr<AnimationClip> AnimationClip::FromAsset(const BundleAsset& asset)
{
    return FromText(asset.Name(), asset.Text());
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string name, std::string_view text)
{
    auto clip = std::make_shared<AnimationClip>();
    // The given name is a starting value that a "name" line in the text replaces.
    clip->name = std::move(name);
    AnimationClip& target = *clip;
    ReadClipSettings("Animation clip", target.name, target.length, text,
                     [&target](std::string_view key, std::string_view value) {
                         if (key == "frameRate")
                         {
                             return ReadSettingNumber(value, 1e4F, target.frameRate);
                         }
                         if (key == "legacy" && (value == "0" || value == "1"))
                         {
                             target.legacy = value == "1";
                             return true;
                         }
                         if (key == "wrapMode" &&
                             (value == "0" || value == "1" || value == "2" || value == "4" || value == "8"))
                         {
                             // The check above leaves a single digit, so subtracting '0' gives the
                             // number: "4" becomes 4.
                             target.wrapMode = static_cast<WrapMode>(value[0] - '0');
                             return true;
                         }
                         // A known key with a bad value ends here too and is logged just like an
                         // unknown key.
                         return false;
                     });
    return clip;
}

} // namespace Platform::Engine
