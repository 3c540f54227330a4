#pragma once

#include "platform/engine/Microphone.h"

namespace Platform::Testkit
{

// The sound the current engine's microphones hear, for tests and tools: the platform's own input face
// (devices plugged in and out, mono samples heard, recorded at stage Animation of the next frame).
using MicrophoneFeed = Engine::MicrophoneInput;

} // namespace Platform::Testkit
