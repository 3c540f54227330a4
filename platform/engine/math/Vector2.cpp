#include "platform/engine/math/Vector2.h"

#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const
{
    const float length = magnitude();
    return length > kEpsilon ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b)
{
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}

std::string Vector2::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1})", x, y);
}

} // namespace Platform::Engine
