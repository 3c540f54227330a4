#pragma once

namespace Platform::Engine
{

// One key of an animation curve: its time and value and the slopes on either side.
struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : time(time), value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent)
    {
    }

    constexpr bool operator==(const Keyframe&) const = default;
};

} // namespace Platform::Engine
