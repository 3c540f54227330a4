/*
 * Defines a three-float value type for points and directions, with arithmetic that can run at
 * compile time. The free operators change their own copy of the left operand through the compound
 * members, so the caller's vectors stay untouched. Equality subtracts and tests the squared
 * length, so it tolerates tiny differences.
 */
#pragma once

#include <string>

#include "platform/engine/math/Vector2.h"

namespace Platform::Engine
{

struct Vector3
{
    // Squared distance below which two vectors are equal (the engine's epsilon 1e-5, squared).
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // z stays 0 from its initializer; explicit, so a Vector2 does not turn into a Vector3 unasked.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const;
    Vector3 normalized() const;

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: right() crossed with up() gives forward(), (0, 0, 1), while up() crossed
    // with right() gives (0, 0, -1).
    static constexpr Vector3 Cross(Vector3 a, Vector3 b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b);
    static Vector3 Lerp(Vector3 a, Vector3 b, float t);

    // "(x, y, z)" with one decimal each: "(1.0, 2.0, 3.0)".
    std::string ToString() const;

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) { return x += o.x, y += o.y, z += o.z, *this; }
    constexpr Vector3& operator-=(Vector3 o) { return x -= o.x, y -= o.y, z -= o.z, *this; }
    constexpr Vector3& operator*=(float d) { return x *= d, y *= d, z *= d, *this; }
    constexpr Vector3& operator/=(float d) { return x /= d, y /= d, z /= d, *this; }
};

constexpr Vector3 operator+(Vector3 a, Vector3 b)
{
    return a += b;
}
constexpr Vector3 operator-(Vector3 a, Vector3 b)
{
    return a -= b;
}
constexpr Vector3 operator*(Vector3 a, float d)
{
    return a *= d;
}
constexpr Vector3 operator*(float d, Vector3 a)
{
    return a *= d;
}
constexpr Vector3 operator/(Vector3 a, float d)
{
    return a /= d;
}
// Approximate, as the engine compares vectors.
constexpr bool operator==(Vector3 a, Vector3 b)
{
    // (0, 0, 0) equals (0.000005, 0, 0), since 2.5e-11 is below 1e-10. Not transitive: small steps
    // can add up to an unequal pair, and a NaN component makes a vector unequal to itself.
    return (a - b).sqrMagnitude() < Vector3::kEpsilonSquared;
}

} // namespace Platform::Engine
