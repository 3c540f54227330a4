/*
 * Builds audio clips either from a text of settings or as a buffer of samples, and models the time
 * audio data takes to load. Loading is polled: LoadAudioData starts a countdown in engine frames
 * and later calls notice its end, with no work done in between. Clips from Create start out
 * loaded, and they alone have samples for GetData and SetData.
 */
#include "platform/engine/AudioClip.h"

#include <cmath>
#include <string>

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
    AudioClip& target = *clip;
    ReadClipSettings("Audio clip", target.name, target.length, text,
                     [&target](std::string_view key, std::string_view value) {
                         float frames = 0;
                         // Accepts only the key loadFrames with a whole number: 2.5 differs from
                         // its floor, 2, and is refused.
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

// The steps fall through, so with loadFrames 0 the first call already returns true. With
// loadFrames 3 asked for at frame 100, calls return true from frame 103 on. Destruction overrides
// even a finished load.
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

// Works out the end of the countdown without storing it, and never starts a load.
AudioDataLoadState AudioClip::LoadState() const noexcept
{
    if (m_state == AudioDataLoadState::Loading && Time::FrameCount() >= m_readyFrame)
    {
        return AudioDataLoadState::Loaded;
    }
    return m_state;
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency)
{
    // Dividing the limit avoids overflow in lengthSamples * channels; channels is known to be at
    // least 1 by then. Stereo allows 16,777,216 / 2 = 8,388,608 frames.
    if (lengthSamples < 1 || channels < 1 || channels > 8 || frequency < 1 || frequency > 192'000 ||
        lengthSamples > MaxSamples / channels)
    {
        EngineLog::LogError("AudioClip.Create: " + std::to_string(lengthSamples) + " samples of " +
                            std::to_string(channels) + " channels at " + std::to_string(frequency) +
                            " Hz are out of range");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->m_lengthSamples = lengthSamples;
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    clip->m_data.assign(static_cast<std::size_t>(lengthSamples) * static_cast<std::size_t>(channels), 0.0F);
    clip->length = static_cast<float>(static_cast<double>(lengthSamples) / frequency);
    clip->m_state = AudioDataLoadState::Loaded;
    return clip;
}

// `count` is in single samples, `offsetSamples` in frames of all channels. Capping count at the
// clip's size means no sample is visited twice.
bool AudioClip::InRange(std::size_t count, int offsetSamples) const noexcept
{
    return !m_data.empty() && offsetSamples >= 0 && offsetSamples < m_lengthSamples && count <= m_data.size();
}

bool AudioClip::GetData(std::span<float> data, int offsetSamples) const
{
    if (!InRange(data.size(), offsetSamples))
    {
        return false;
    }
    // Turns frames into an index: in a stereo clip of 4 frames, offset 3 starts at 6, and four
    // samples come from 6, 7, 0 and 1.
    std::size_t from = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_channels);
    for (float& sample : data)
    {
        sample = m_data[from];
        from = from + 1 == m_data.size() ? 0 : from + 1;
    }
    return true;
}

bool AudioClip::SetData(std::span<const float> data, int offsetSamples)
{
    if (!InRange(data.size(), offsetSamples))
    {
        return false;
    }
    std::size_t to = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(m_channels);
    for (const float sample : data)
    {
        m_data[to] = sample;
        to = to + 1 == m_data.size() ? 0 : to + 1;
    }
    return true;
}

} // namespace Platform::Engine
