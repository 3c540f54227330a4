/*
 * Defines a two-float value type whose arithmetic can run at compile time, while the functions
 * needing a square root, clamping or formatting live in the source file. The binary operators work
 * on by-value copies through the compound ones, and equality goes through subtraction and the
 * squared length.
 */
#pragma once

#include <string>

namespace Platform::Engine
{

// A forward declaration is enough for the reference below; Vector3.h includes this header, so
// including it here would be circular.
struct Vector3;

struct Vector2
{
    // Squared distance below which two vectors are equal (the engine's epsilon 1e-5, squared).
    static constexpr float kEpsilon = 0.00001f;
    static constexpr float kEpsilonSquared = kEpsilon * kEpsilon;

    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}
    explicit Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    // Compares lengths without a square root: (3, 4) gives 25, where magnitude() gives 5.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const;
    Vector2 normalized() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b);
    static Vector2 Lerp(Vector2 a, Vector2 b, float t);

    // "(x, y)" with one decimal each: "(1.0, 2.0)".
    std::string ToString() const;

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) { return x += o.x, y += o.y, *this; }
    constexpr Vector2& operator-=(Vector2 o) { return x -= o.x, y -= o.y, *this; }
    constexpr Vector2& operator*=(float d) { return x *= d, y *= d, *this; }
    // d is a copy, so v /= v.x divides both components by the old x.
    constexpr Vector2& operator/=(float d) { return x /= d, y /= d, *this; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b)
{
    return a += b;
}
constexpr Vector2 operator-(Vector2 a, Vector2 b)
{
    return a -= b;
}
constexpr Vector2 operator*(Vector2 a, float d)
{
    return a *= d;
}
constexpr Vector2 operator*(float d, Vector2 a)
{
    return a *= d;
}
constexpr Vector2 operator/(Vector2 a, float d)
{
    return a /= d;
}
// Approximate, as the engine compares vectors.
constexpr bool operator==(Vector2 a, Vector2 b)
{
    return (a - b).sqrMagnitude() < Vector2::kEpsilonSquared;
}

} // namespace Platform::Engine
