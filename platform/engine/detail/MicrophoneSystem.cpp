/*
 * Queues the samples each microphone hears and, once a frame in the Animation stage, copies them
 * into the clip being recorded. Hear fills a device's queue up to a fixed limit, and Record
 * empties it whether or not a recording is running. Devices are found by name, with the empty name
 * standing for the first one.
 */
#include "platform/engine/detail/MicrophoneSystem.h"

#include "platform/engine/EngineLog.h"
#include "platform/engine/detail/EngineState.h"

#include <algorithm>

namespace Platform::Engine::detail
{

void MicrophoneSystem::RunStage(FrameStage stage)
{
    if (stage != FrameStage::Animation)
    {
        return;
    }
    for (Device& device : devices)
    {
        Record(device);
        device.overflowLogged = false;
    }
}

void MicrophoneSystem::Record(Device& device)
{
    std::vector<float> heard = std::move(device.heard);
    device.heard.clear();
    // The queue is already emptied here, so sound heard while nothing records does not turn up in
    // a later recording.
    if (!device.recording || !device.clip)
    {
        return;
    }
    const int length = device.clip->Samples();
    std::size_t at = 0;
    while (at < heard.size() && device.recording)
    {
        const std::size_t room = static_cast<std::size_t>(length - device.position);
        const std::size_t count = std::min(room, heard.size() - at);
        device.clip->SetData(std::span<const float>(heard).subspan(at, count), device.position);
        at += count;
        device.position += static_cast<int>(count);
        // With length 100, position 90 and 25 samples, the first 10 fill 90 to 99 and the position
        // returns to 0. A looping recording then writes the other 15 from 0; otherwise recording
        // stops and they are dropped.
        if (device.position == length)
        {
            device.position = 0;
            device.recording = device.loop;
        }
    }
}

MicrophoneSystem::Device* MicrophoneSystem::Find(std::string_view name)
{
    if (name.empty())
    {
        return devices.empty() ? nullptr : &devices.front();
    }
    const auto found =
        std::find_if(devices.begin(), devices.end(), [name](const Device& d) { return d.name == name; });
    // Points into the vector, so Connect or Disconnect may invalidate it.
    return found == devices.end() ? nullptr : &*found;
}

void MicrophoneSystem::Connect(std::string_view name)
{
    // An empty name is refused because Find could not tell it from a request for the first device.
    if (name.empty() || Find(name) != nullptr)
    {
        return;
    }
    devices.push_back(Device{std::string(name), {}, nullptr, false, false, 0, false});
}

void MicrophoneSystem::Disconnect(std::string_view name)
{
    std::erase_if(devices, [name](const Device& d) { return d.name == name; });
}

void MicrophoneSystem::Hear(std::string_view name, std::span<const float> samples)
{
    Device* device = Find(name);
    if (device == nullptr)
    {
        return;
    }
    // Cannot wrap below zero, as each insert here is cut to the room left.
    const std::size_t room = MaxQueuedSamples - device->heard.size();
    if (samples.size() > room)
    {
        if (!device->overflowLogged)
        {
            EngineLog::LogWarning("Microphone '" + device->name +
                                  "': more samples than a recording holds "
                                  "arrived in one frame; the rest is dropped");
            device->overflowLogged = true;
        }
        samples = samples.first(room);
    }
    device->heard.insert(device->heard.end(), samples.begin(), samples.end());
}

MicrophoneSystem* MicrophonesOf(EngineState& state, bool create)
{
    if (state.microphoneSystem == nullptr && create)
    {
        state.microphoneSystem =
            &EngineInstance::Get().AddSystem(std::make_unique<MicrophoneSystem>(), {FrameStage::Animation});
    }
    return state.microphoneSystem;
}

} // namespace Platform::Engine::detail
