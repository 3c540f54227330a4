#pragma once

#include <array>
#include <string>

#include "platform/engine/math/Vector3.h"

namespace Platform::Engine
{

// A rotation. Euler angles are in degrees and apply in the engine's order: about z, then x, then y.
struct Quaternion
{
    // Two rotations are equal when their dot product exceeds 1 - kEpsilon.
    static constexpr float kEpsilon = 0.000001f;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    static Quaternion AngleAxis(float angle, Vector3 axis);

    // Angles in degrees, each in [0, 360) (a value a hair below zero stays as it is, as in the engine);
    // x lies in [0, 90] or [270, 360).
    Vector3 eulerAngles() const;

    static constexpr float Dot(Quaternion a, Quaternion b)
    {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }

    // "(x, y, z, w)" with one decimal each: "(0.0, 0.0, 0.0, 1.0)".
    std::string ToString() const;
};

// The rotation b followed by a.
Quaternion operator*(Quaternion a, Quaternion b);
Vector3 operator*(Quaternion rotation, Vector3 point);
// The inverse rotation (the identity for a zero quaternion), as the engine's transforms work it out.
Quaternion Inverse(Quaternion q);
// `rotation * point` in two steps, for rotating many points by one rotation with the same arithmetic:
// the rotation as a row-major 3 by 3 matrix, and a point rotated by that matrix.
std::array<float, 9> RotationMatrix(Quaternion rotation);
Vector3 Rotate(const std::array<float, 9>& matrix, Vector3 point);
// Approximate, as the engine compares rotations; q and -q are not equal.
constexpr bool operator==(Quaternion a, Quaternion b)
{
    return Quaternion::Dot(a, b) > 1.0f - Quaternion::kEpsilon;
}

} // namespace Platform::Engine
