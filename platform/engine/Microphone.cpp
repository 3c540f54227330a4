/*
 * Looks up a device by name in the current engine's microphone system and reads or changes its
 * recording fields. Start puts a new clip into the device and resets its position, and End
 * switches the recording off. The input side connects and disconnects devices and passes samples
 * on to the same system. Each call fetches the system anew, so no state is kept here.
 */
#include "platform/engine/Microphone.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/MicrophoneSystem.h"

#include <string>

namespace Platform::Engine
{

namespace
{

// Null both when there is no microphone system and when the system finds no such device; callers
// treat the two alike.
detail::MicrophoneSystem::Device* Find(std::string_view deviceName)
{
    detail::MicrophoneSystem* system = detail::MicrophonesOf(detail::State(), false);
    return system != nullptr ? system->Find(deviceName) : nullptr;
}

int Clamped(int value, int most, const char* what)
{
    if (value <= most)
    {
        return value;
    }
    EngineLog::LogWarning("Microphone.Start: a " + std::string(what) + " of " + std::to_string(value) +
                          " is above the most of " + std::to_string(most) + ", recording " +
                          std::to_string(most));
    return most;
}

} // namespace

std::vector<std::string> Microphone::Devices()
{
    std::vector<std::string> names;
    if (detail::MicrophoneSystem* system = detail::MicrophonesOf(detail::State(), false))
    {
        for (const auto& device : system->devices)
        {
            names.push_back(device.name);
        }
    }
    return names;
}

std::shared_ptr<AudioClip> Microphone::Start(std::string_view deviceName, bool loop, int lengthSec,
                                             int frequency)
{
    detail::MicrophoneSystem::Device* device = Find(deviceName);
    if (device == nullptr)
    {
        EngineLog::LogError("Microphone.Start: no microphone device '" + std::string(deviceName) + "'");
        return nullptr;
    }
    if (lengthSec < 1 || frequency < 1)
    {
        EngineLog::LogError("Microphone.Start: a recording needs a length and a frequency of at least 1");
        return nullptr;
    }
    // Clamping comes before the multiplication, so the product stays within an int: at most 40 *
    // 44100 = 1,764,000 samples. A request for 60 s at 48000 Hz logs two warnings and gets exactly
    // that size.
    lengthSec = Clamped(lengthSec, MaxLengthSeconds, "length in seconds");
    frequency = Clamped(frequency, MaxFrequency, "frequency");
    auto clip = AudioClip::Create("Microphone", lengthSec * frequency, 1, frequency);
    device->clip = clip;
    device->loop = loop;
    // Without a clip the device counts as not recording, and the caller gets null.
    device->recording = clip != nullptr;
    device->position = 0;
    // What was heard before the start is not part of the recording.
    device->heard.clear();
    return clip;
}

// An unknown name is ignored. The device's clip pointer is left as it is.
void Microphone::End(std::string_view deviceName)
{
    if (auto* device = Find(deviceName))
    {
        device->recording = false;
        device->position = 0;
        device->heard.clear();
    }
}

bool Microphone::IsRecording(std::string_view deviceName)
{
    const auto* device = Find(deviceName);
    return device != nullptr && device->recording;
}

int Microphone::GetPosition(std::string_view deviceName)
{
    const auto* device = Find(deviceName);
    return device != nullptr && device->recording ? device->position : 0;
}

void MicrophoneInput::Connect(std::string_view deviceName)
{
    // Passes true and uses the result unchecked, where the other calls pass false and take null as
    // having no devices.
    detail::MicrophonesOf(detail::State(), true)->Connect(deviceName);
}

void MicrophoneInput::Disconnect(std::string_view deviceName)
{
    if (auto* system = detail::MicrophonesOf(detail::State(), false))
    {
        system->Disconnect(deviceName);
    }
}

void MicrophoneInput::Hear(std::string_view deviceName, std::span<const float> samples)
{
    if (auto* system = detail::MicrophonesOf(detail::State(), false))
    {
        system->Hear(deviceName, samples);
    }
}

} // namespace Platform::Engine
