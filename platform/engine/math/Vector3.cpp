/*
 * Supplies the square-root, interpolation and text functions of the three-component vector; the
 * arithmetic comes from the shared templates.
 */
#include "platform/engine/math/Vector3.h"

#include "platform/engine/math/VectorMath.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

float Vector3::magnitude() const
{
    return VectorMath::Magnitude(*this);
}

Vector3 Vector3::normalized() const
{
    return VectorMath::Normalized(*this);
}

float Vector3::Distance(Vector3 a, Vector3 b)
{
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    // t is clamped to 0..1, so 1.5 gives the same result as 1.
    return VectorMath::Lerp(a, b, t);
}

std::string Vector3::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1}, {2:F1})", x, y, z);
}

} // namespace Platform::Engine
