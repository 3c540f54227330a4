/*
 * Forwards device and sample input to the microphone system found through the current engine
 * state.
 */
#include "platform/testkit/MicrophoneFeed.h"

#include "platform/engine/detail/EngineState.h"
#include "platform/engine/detail/MicrophoneSystem.h"

namespace Platform::Testkit
{

void MicrophoneFeed::Connect(std::string_view device)
{
    // Passes true and uses the result unchecked, while Disconnect and Hear pass false and do
    // nothing when they get null back.
    Engine::detail::MicrophonesOf(Engine::detail::State(), true)->Connect(device);
}

void MicrophoneFeed::Disconnect(std::string_view device)
{
    if (auto* system = Engine::detail::MicrophonesOf(Engine::detail::State(), false))
    {
        system->Disconnect(device);
    }
}

void MicrophoneFeed::Hear(std::string_view device, std::span<const float> samples)
{
    if (auto* system = Engine::detail::MicrophonesOf(Engine::detail::State(), false))
    {
        system->Hear(device, samples);
    }
}

} // namespace Platform::Testkit
