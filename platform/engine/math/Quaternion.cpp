/*
 * Builds rotations from angles or an axis, combines and inverts them, applies them to points and
 * reads the angles back. Angles are in degrees outside and radians inside. Euler and eulerAngles
 * must agree on the order Ry * Rx * Rz, and the matrix formulas expect unit quaternions.
 */
#include "platform/engine/math/Quaternion.h"

#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{
namespace
{

// The engine keeps angles within this much below zero instead of wrapping them to almost 360.
constexpr float kNegativeFlip = -0.0001f * Mathf::Rad2Deg;
// About 359.9943, so that 359.999 becomes roughly -0.001 instead of staying near a full turn.
constexpr float kPositiveFlip = 360.0f + kNegativeFlip;
// |sin x| above this is the gimbal lock at x = +-90 degrees. Float rounding leaves |sin x| about 1e-7
// short of 1 for an exact 90; much closer, y and z come from entries too small to hold their ratio.
constexpr float kGimbalLimit = 0.9999997f;

// Adds or subtracts one turn at most, which is enough for the output of asin and atan2: -90
// becomes 270, while -0.003 is left alone.
float MakePositive(float degrees)
{
    if (degrees < kNegativeFlip)
        return degrees + 360.0f;
    if (degrees > kPositiveFlip)
        return degrees - 360.0f;
    return degrees;
}

} // namespace

// A point is turned about z first, then x, then y. Half angles are used because a quaternion holds
// the sine and cosine of half the rotation.
Quaternion Quaternion::Euler(float x, float y, float z)
{
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // Ry * Rx * Rz
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz,
            cx * cy * cz + sx * sy * sz};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    // The axis may have any non-zero length, since only its direction is used.
    const Vector3 unit = axis.normalized();
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {unit.x * s, unit.y * s, unit.z * s, std::cos(half)};
}

Vector3 Quaternion::eulerAngles() const
{
    // Entries of the rotation matrix Ry * Rx * Rz that the three angles come from.
    const float m01 = 2.0f * (x * y - w * z);
    const float m00 = 1.0f - 2.0f * (y * y + z * z);
    const float m02 = 2.0f * (x * z + w * y);
    const float m10 = 2.0f * (x * y + w * z);
    const float m11 = 1.0f - 2.0f * (x * x + z * z);
    const float m12 = 2.0f * (y * z - w * x);
    const float m22 = 1.0f - 2.0f * (x * x + y * y);
    Vector3 radians;
    // m12 is minus the sine of x. At +-90 degrees y and z turn about the same line, so only their
    // difference or sum can be recovered; it all goes to y and z becomes 0. Euler(90, 50, 20)
    // reads back as about (90, 30, 0).
    if (m12 < -kGimbalLimit)
    {
        radians = {Mathf::PI * 0.5f, std::atan2(m01, m00), 0.0f};
    }
    else if (m12 > kGimbalLimit)
    {
        radians = {-Mathf::PI * 0.5f, std::atan2(-m01, m00), 0.0f};
    }
    else
    {
        // The branches above keep a finite m12 within the range asin accepts.
        radians = {std::asin(-m12), std::atan2(m02, m22), std::atan2(m10, m11)};
    }
    const Vector3 degrees = radians * Mathf::Rad2Deg;
    return {MakePositive(degrees.x), MakePositive(degrees.y), MakePositive(degrees.z)};
}

std::string Quaternion::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

// The product applies b first and then a, so the order of the operands matters.
Quaternion operator*(Quaternion a, Quaternion b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion rotation, Vector3 point)
{
    // To turn many points by one rotation, build the matrix once and call Rotate for each.
    return Rotate(RotationMatrix(rotation), point);
}

Quaternion Inverse(Quaternion q)
{
    // This is the squared length, so dividing the conjugate by it also inverts quaternions that
    // are not of unit length.
    const float norm = Quaternion::Dot(q, q);
    if (norm == 0.0f)
    {
        return Quaternion::identity();
    }
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

// Nine entries row by row, the layout Rotate reads. For 90 degrees about y, entry 2 is 1 and entry
// 0 is 0, so (0, 0, 1) turns into (1, 0, 0).
std::array<float, 9> RotationMatrix(Quaternion rotation)
{
    const float x = rotation.x * 2.0f;
    const float y = rotation.y * 2.0f;
    const float z = rotation.z * 2.0f;
    const float xx = rotation.x * x, yy = rotation.y * y, zz = rotation.z * z;
    const float xy = rotation.x * y, xz = rotation.x * z, yz = rotation.y * z;
    const float wx = rotation.w * x, wy = rotation.w * y, wz = rotation.w * z;
    return {1.0f - (yy + zz), xy - wz,          xz + wy, //
            xy + wz,          1.0f - (xx + zz), yz - wx, //
            xz - wy,          yz + wx,          1.0f - (xx + yy)};
}

Vector3 Rotate(const std::array<float, 9>& m, Vector3 p)
{
    return {m[0] * p.x + m[1] * p.y + m[2] * p.z, m[3] * p.x + m[4] * p.y + m[5] * p.z,
            m[6] * p.x + m[7] * p.y + m[8] * p.z};
}

} // namespace Platform::Engine
