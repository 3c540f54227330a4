#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AudioClip.h"

namespace Platform::Engine
{

// The current engine's microphones. A recording writes what the device hears into a mono clip of the
// length asked for, at stage Animation of each frame; without loop it ends when the clip is full, with
// loop it goes on at the clip's start. Devices come and go through the platform (in tests the testkit's
// MicrophoneFeed). An empty device name means the first device. Main thread.
class Microphone
{
public:
    // The longest recording: 40 s at 44.1 kHz. A longer length or a higher rate is clamped, with a
    // logged warning.
    static constexpr int MaxLengthSeconds = 40;
    static constexpr int MaxFrequency = 44'100;

    static std::vector<std::string> Devices();
    // Starts (or restarts) recording on the device into a new clip of lengthSec * frequency samples.
    // Null, with a logged error, for an unknown device or a length or rate below 1.
    static std::shared_ptr<AudioClip> Start(std::string_view deviceName, bool loop, int lengthSec,
                                            int frequency);
    static void End(std::string_view deviceName);
    static bool IsRecording(std::string_view deviceName);
    // The sample frame the recording writes next; 0 when the device is not recording.
    static int GetPosition(std::string_view deviceName);

    Microphone() = delete;
};

// The platform's side of the microphones: devices plugged in and out, and the mono samples a device
// hears, recorded (when it records) at stage Animation of the next frame. On a phone the OS audio input
// feeds it; in tests the testkit's MicrophoneFeed. Main thread, between frames or inside them.
class MicrophoneInput
{
public:
    // A device of that name appears in Microphone::Devices (after those already there).
    static void Connect(std::string_view deviceName);
    static void Disconnect(std::string_view deviceName);
    // Ignored for an unknown device. More than a 40 s recording holds between two frames is dropped.
    static void Hear(std::string_view deviceName, std::span<const float> samples);

    MicrophoneInput() = delete;
};

} // namespace Platform::Engine
