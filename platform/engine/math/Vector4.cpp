#include "platform/engine/math/Vector4.h"

#include <cmath>

#include "platform/engine/math/Mathf.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

float Vector4::magnitude() const
{
    return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const
{
    const float length = magnitude();
    return length > kEpsilon ? *this / length : zero();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}

std::string Vector4::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

} // namespace Platform::Engine
