#pragma once

#include <limits>

#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

// A value eased towards a moving target like a damped spring that never overshoots (the engine's
// smooth damp): reaches it in about `smoothTime` seconds, at most `maxSpeed` units a second. `velocity`
// is the caller's state between frames. The short forms step by the frame's scaled delta
// (Time::DeltaTime), so under the manual clock a run repeats exactly.
float DampedFollow(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);
float DampedFollow(float current, float target, float& velocity, float smoothTime);
Vector3 DampedFollow(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                     float deltaTime);
Vector3 DampedFollow(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime);

} // namespace Platform::Engine
