/*
 * Moves a float or a Vector3 one time step closer to a goal. Both long forms follow the same path:
 * MakeSpring derives the coefficients, the distance is limited for the speed cap, velocity and
 * position are advanced together, and a result past the goal is put back onto it. Nothing is
 * stored between calls, so the caller must pass the same velocity variable at each step.
 */
#include "platform/engine/DampedFollow.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Time.h"

namespace Platform::Engine
{

namespace
{

constexpr float Unlimited = std::numeric_limits<float>::infinity();

// One step of the critically damped spring: its stiffness, its decay over the step (a cheap close fit
// of e^-x) and the farthest the goal may be for the speed cap.
struct Spring
{
    float omega;
    float decay;
    float maxChange;
};

// With smoothTime 0.5 and deltaTime 0.25, omega is 4, x is 1 and decay is 1 / 2.715, about 0.368.
Spring MakeSpring(float smoothTime, float maxSpeed, float deltaTime)
{
    // The floor keeps omega finite and positive when smoothTime is zero or negative.
    smoothTime = std::max(0.0001F, smoothTime);
    const float omega = 2.0F / smoothTime;
    const float x = omega * deltaTime;
    return {omega, 1.0F / (1.0F + x + 0.48F * x * x + 0.235F * x * x * x), maxSpeed * smoothTime};
}

} // namespace

float DampedFollow(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                   float deltaTime)
{
    // Written as a negation so that a NaN delta returns here too; velocity is left as it was, and
    // the division by deltaTime further down never sees zero.
    if (!(deltaTime > 0.0F))
    {
        return current;
    }
    const auto [omega, decay, maxChange] = MakeSpring(smoothTime, maxSpeed, deltaTime);
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float goal = target;
    // After clamping, the spring aims at this nearer point, while goal keeps the real target for
    // the overshoot test.
    target = current - change;
    const float step = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * step) * decay;
    float output = target + (change + step) * decay;
    // Never past the goal.
    if ((goal - current > 0.0F) == (output > goal))
    {
        output = goal;
        velocity = (output - goal) / deltaTime;
    }
    return output;
}

float DampedFollow(float current, float target, float& velocity, float smoothTime)
{
    return DampedFollow(current, target, velocity, smoothTime, Unlimited, Time::DeltaTime());
}

Vector3 DampedFollow(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                     float deltaTime)
{
    if (!(deltaTime > 0.0F))
    {
        return current;
    }
    const auto [omega, decay, maxChange] = MakeSpring(smoothTime, maxSpeed, deltaTime);
    Vector3 change = current - target;
    const float length = std::sqrt(Vector3::Dot(change, change));
    // The cap applies to the length rather than to each axis, so the direction of travel is kept.
    if (length > maxChange)
    {
        change = change * (maxChange / length);
    }
    const Vector3 goal = target;
    target = current - change;
    const Vector3 step = (velocity + change * omega) * deltaTime;
    velocity = (velocity - step * omega) * decay;
    Vector3 output = target + (change + step) * decay;
    // Never past the goal.
    if (Vector3::Dot(goal - current, output - goal) > 0.0F)
    {
        output = goal;
        velocity = (output - goal) * (1.0F / deltaTime);
    }
    return output;
}

Vector3 DampedFollow(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime)
{
    return DampedFollow(current, target, velocity, smoothTime, Unlimited, Time::DeltaTime());
}

} // namespace Platform::Engine
