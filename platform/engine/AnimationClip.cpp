#include "platform/engine/AnimationClip.h"

#include <charconv>
#include <cmath>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

namespace Platform::Engine
{

int NextInstanceId()
{
    return detail::State().nextInstanceId++;
}

bool ParseSettingNumber(std::string_view text, float max, float& out)
{
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
        value > max)
    {
        return false;
    }
    out = value;
    return true;
}

AnimationClip::AnimationClip() : m_instanceId(NextInstanceId()) {}

std::shared_ptr<AnimationClip> AnimationClip::FromAsset(const BundleAsset& asset)
{
    return FromText(asset.Name(), asset.Text());
}

std::shared_ptr<AnimationClip> AnimationClip::FromText(std::string name, std::string_view text)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    ForEachSetting(text, [&](std::string_view key, std::string_view value) {
        float number = 0;
        bool ok = true;
        if (key == "name")
        {
            clip->name = std::string(value);
        }
        else if (key == "length")
        {
            ok = ParseSettingNumber(value, 1e6F, number);
            clip->length = ok ? number : clip->length;
        }
        else if (key == "frameRate")
        {
            ok = ParseSettingNumber(value, 1e4F, number);
            clip->frameRate = ok ? number : clip->frameRate;
        }
        else if (key == "legacy")
        {
            ok = value == "0" || value == "1";
            clip->legacy = ok ? value == "1" : clip->legacy;
        }
        else if (key == "wrapMode")
        {
            ok = value == "0" || value == "1" || value == "2" || value == "4" || value == "8";
            clip->wrapMode = ok ? static_cast<WrapMode>(value[0] - '0') : clip->wrapMode;
        }
        else
        {
            ok = false;
        }
        if (!ok)
        {
            EngineLog::LogError("Animation clip '" + clip->name + "': unreadable setting '" + std::string(key) + "'");
        }
    });
    return clip;
}

} // namespace Platform::Engine
