#include "platform/engine/AudioClip.h"

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Time.h"

namespace Platform::Engine
{

AudioClip::AudioClip() : m_instanceId(NextInstanceId()) {}

std::shared_ptr<AudioClip> AudioClip::FromAsset(const BundleAsset& asset)
{
    return FromText(asset.Name(), asset.Text());
}

std::shared_ptr<AudioClip> AudioClip::FromText(std::string name, std::string_view text)
{
    auto clip = std::make_shared<AudioClip>();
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
        else if (key == "loadFrames")
        {
            ok = ParseSettingNumber(value, 1e6F, number) && number == static_cast<float>(static_cast<int>(number));
            clip->loadFrames = ok ? static_cast<int>(number) : clip->loadFrames;
        }
        else
        {
            ok = false;
        }
        if (!ok)
        {
            EngineLog::LogError("Audio clip '" + clip->name + "': unreadable setting '" + std::string(key) + "'");
        }
    });
    return clip;
}

bool AudioClip::LoadAudioData()
{
    if (!m_alive)
    {
        m_state = AudioDataLoadState::Failed;
        return false;
    }
    if (m_state == AudioDataLoadState::Unloaded)
    {
        m_state = AudioDataLoadState::Loading;
        m_readyFrame = Time::FrameCount() + loadFrames;
    }
    if (m_state == AudioDataLoadState::Loading && Time::FrameCount() >= m_readyFrame)
    {
        m_state = AudioDataLoadState::Loaded;
    }
    return m_state == AudioDataLoadState::Loaded;
}

AudioDataLoadState AudioClip::LoadState() const noexcept
{
    if (m_state == AudioDataLoadState::Loading && Time::FrameCount() >= m_readyFrame)
    {
        return AudioDataLoadState::Loaded;
    }
    return m_state;
}

} // namespace Platform::Engine
