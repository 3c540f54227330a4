#pragma once

#include <cmath>

namespace Platform::Engine
{

// The engine's single-precision helpers that the value types share.
struct Mathf
{
    static constexpr float PI = 3.14159274f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;

    static constexpr float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

    // Nearest integer with halves to even, as the engine's Round does.
    static float Round(float value)
    {
        const float nearest = std::round(value);
        if (std::fabs(value - std::trunc(value)) == 0.5f)
            return 2.0f * std::round(value * 0.5f);
        return nearest;
    }
};

} // namespace Platform::Engine
