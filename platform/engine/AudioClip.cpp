#include "platform/engine/AudioClip.h"

#include <cmath>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/AssetBundle.h"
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
    AudioClip& target = *clip;
    ReadClipSettings("Audio clip", target.name, target.length, text,
                     [&target](std::string_view key, std::string_view value) {
                         float frames = 0;
                         if (key != "loadFrames" || !ReadSettingNumber(value, 1e6F, frames) ||
                             frames != std::floor(frames))
                         {
                             return false;
                         }
                         target.loadFrames = static_cast<int>(frames);
                         return true;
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
