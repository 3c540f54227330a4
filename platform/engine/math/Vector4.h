/*
 * Defines a four-float value type that treats w like the other components: it counts in the
 * length, the dot product, scaling and equality. The free operators reuse the compound members on
 * copies, and length, normalizing and interpolation go through the shared templates.
 */
#pragma once

#include <string>

#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

struct Vector4
{
    // Squared distance below which two vectors are equal (the engine's epsilon 1e-5, squared).
    static constexpr float kEpsilon = 0.00001f;
    // The square, about 1e-10, lets equality skip the square root.
    static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // w defaults to 0, so three numbers give the same vector as converting a Vector3.
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    constexpr explicit Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const;
    Vector4 normalized() const;

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    static Vector4 Lerp(Vector4 a, Vector4 b, float t);

    // "(x, y, z, w)" with one decimal each: "(0.0, 0.0, 0.0, 0.0)".
    std::string ToString() const;

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(Vector4 o) { return x += o.x, y += o.y, z += o.z, w += o.w, *this; }
    constexpr Vector4& operator-=(Vector4 o) { return x -= o.x, y -= o.y, z -= o.z, w -= o.w, *this; }
    constexpr Vector4& operator*=(float d) { return x *= d, y *= d, z *= d, w *= d, *this; }
    // A zero d follows the float rules: non-zero components become infinite and zero ones NaN.
    constexpr Vector4& operator/=(float d) { return x /= d, y /= d, z /= d, w /= d, *this; }
};

constexpr Vector4 operator+(Vector4 a, Vector4 b)
{
    return a += b;
}
constexpr Vector4 operator-(Vector4 a, Vector4 b)
{
    return a -= b;
}
constexpr Vector4 operator*(Vector4 a, float d)
{
    return a *= d;
}
constexpr Vector4 operator*(float d, Vector4 a)
{
    return a *= d;
}
constexpr Vector4 operator/(Vector4 a, float d)
{
    return a /= d;
}
// Approximate, as the engine compares vectors.
constexpr bool operator==(Vector4 a, Vector4 b)
{
    // A difference in w alone is enough: (0, 0, 0, 0) and (0, 0, 0, 1) are a squared distance of 1
    // apart, so unequal.
    return (a - b).sqrMagnitude() < Vector4::kEpsilonSquared;
}

} // namespace Platform::Engine
