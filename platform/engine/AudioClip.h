#pragma once
// Audio clips. A clip made from a bundle entry (AssetKind::Audio) reads its properties from the
// entry's text, one "key=value" a line: name, length (seconds), loadFrames (frames its audio data
// takes to load once asked for, default 0: at once).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/HideFlags.h"

namespace Platform::Engine
{

class BundleAsset;

enum class AudioDataLoadState : int
{
    Unloaded = 0,
    Loading = 1,
    Loaded = 2,
    Failed = 3,
};

// Shared between the objects that hold it; destroyed explicitly. Main thread.
class AudioClip
{
public:
    AudioClip();
    static std::shared_ptr<AudioClip> FromAsset(const BundleAsset& asset);
    static std::shared_ptr<AudioClip> FromText(std::string name, std::string_view text);

    int GetInstanceID() const noexcept { return m_instanceId; }
    bool IsAlive() const noexcept { return m_alive; }
    void Destroy() noexcept { m_alive = false; }
    HideFlags GetHideFlags() const noexcept { return m_hideFlags; }
    void SetHideFlags(HideFlags flags) noexcept { m_hideFlags = flags; }

    // True once the audio data is there. The first call starts the load, which ends `loadFrames`
    // frames later; a destroyed clip's data never loads.
    bool LoadAudioData();
    AudioDataLoadState LoadState() const noexcept;

    std::string name;
    float length = 0;
    int loadFrames = 0;

    // A clip of sample data (all zero at first): `lengthSamples` frames of `channels` interleaved
    // samples at `frequency` Hz. Null, with a logged error, for a count or rate out of range (more than
    // MaxSamples samples in all, 1 to 8 channels, 1 Hz to 192 kHz).
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
    static constexpr int MaxSamples = 1 << 24;

    int Samples() const noexcept { return m_lengthSamples; }
    int Channels() const noexcept { return m_channels; }
    int Frequency() const noexcept { return m_frequency; }
    // Copies interleaved samples out of (GetData) or into (SetData) the clip from sample frame
    // `offsetSamples` on, going on at the clip's start when the end is reached. False (nothing copied)
    // for a clip without sample data, an offset outside it, or more data than the clip holds.
    bool GetData(std::span<float> data, int offsetSamples) const;
    bool SetData(std::span<const float> data, int offsetSamples);

private:
    bool InRange(std::size_t count, int offsetSamples) const noexcept;

    std::vector<float> m_data;
    int m_lengthSamples = 0;
    int m_channels = 0;
    int m_frequency = 0;

    int m_instanceId;
    bool m_alive = true;
    HideFlags m_hideFlags = HideFlags::None;
    AudioDataLoadState m_state = AudioDataLoadState::Unloaded;
    std::int64_t m_readyFrame = 0;
};

} // namespace Platform::Engine
