/*
 * Defines a float colour with channel-wise arithmetic that converts to and from Vector4, which
 * also supplies its comparison. Results are not clamped, so sums and products may leave the normal
 * range.
 */
#pragma once

#include <string>

#include "platform/engine/math/Vector4.h"

namespace Platform::Engine
{

// A colour of four floats, each normally in [0, 1].
struct Color
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // A default colour is transparent black, the same as clear(), whereas the constructor taking
    // three channels makes an opaque one.
    float a = 0.0f;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
    // Explicit in both directions, so a vector never turns into a colour unnoticed; x, y, z, w map
    // to r, g, b, a.
    constexpr explicit Color(Vector4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
    constexpr explicit operator Vector4() const { return {r, g, b, a}; }

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Channel-wise, t clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);

    // "RGBA(1.000, 0.500, 0.000, 1.000)"
    std::string ToString() const;
};

constexpr Color operator+(Color p, Color q)
{
    // Alpha is added like the other channels: two opaque colours sum to alpha 2.
    return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
}
constexpr Color operator-(Color p, Color q)
{
    return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
}
constexpr Color operator*(Color p, Color q)
{
    return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}
constexpr Color operator*(Color p, float d)
{
    // Scales alpha too, so halving an opaque colour also makes it half transparent.
    return {p.r * d, p.g * d, p.b * d, p.a * d};
}
constexpr Color operator/(Color p, float d)
{
    return {p.r / d, p.g / d, p.b / d, p.a / d};
}
// The engine compares colours as 4-vectors, so this is approximate too.
constexpr bool operator==(Color p, Color q)
{
    return static_cast<Vector4>(p) == static_cast<Vector4>(q);
}

} // namespace Platform::Engine
