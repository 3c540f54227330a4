#pragma once

#include "platform/engine/AudioClip.h"
#include "platform/engine/EngineSystem.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Engine::detail
{

struct EngineState;

// One engine's microphone devices and their recordings. Stage Animation: the samples a device heard
// since the last frame go into its recording's clip. Added to the engine with the first device.
class MicrophoneSystem final : public EngineSystem
{
public:
    // What a device may hold unrecorded between two frames; more is dropped (one log line a frame).
    static constexpr std::size_t MaxQueuedSamples = std::size_t{40} * 44'100;

    struct Device
    {
        std::string name;
        std::vector<float> heard;
        std::shared_ptr<AudioClip> clip;
        bool loop = false;
        bool recording = false;
        int position = 0;
        bool overflowLogged = false;
    };

    void RunStage(FrameStage stage) override;

    // Null without such a device (empty name: the first one).
    Device* Find(std::string_view name);
    void Connect(std::string_view name);
    void Disconnect(std::string_view name);
    void Hear(std::string_view name, std::span<const float> samples);

    std::vector<Device> devices;

private:
    static void Record(Device& device);
};

// The engine's microphone system; added when `create` and there is none yet (else null).
MicrophoneSystem* MicrophonesOf(EngineState& state, bool create);

} // namespace Platform::Engine::detail
