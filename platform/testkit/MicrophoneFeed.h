#pragma once

#include <span>
#include <string_view>

namespace Platform::Testkit
{

// The sound the current engine's microphones hear, for tests and tools: devices plugged in and out, and
// mono samples a device hears, recorded (when it records) at stage Animation of the next frame. Main
// thread, between frames or inside them.
class MicrophoneFeed
{
public:
    // A device of that name appears in Microphone::Devices (after those already there).
    static void Connect(std::string_view device);
    static void Disconnect(std::string_view device);
    // Ignored for an unknown device. More than a 40 s recording holds between two frames is dropped.
    static void Hear(std::string_view device, std::span<const float> samples);

    MicrophoneFeed() = delete;
};

} // namespace Platform::Testkit
