#include "platform/engine/math/Vector3.h"

#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

float Vector3::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const
{
    const float length = magnitude();
    return length > kEpsilon ? *this / length : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}

std::string Vector3::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
}

} // namespace Platform::Engine
