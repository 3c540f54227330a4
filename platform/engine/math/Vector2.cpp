/*
 * Forwards length, normalizing and interpolation to the VectorMath templates, so the two-component
 * vector follows the same rules as the larger ones.
 */
#include "platform/engine/math/Vector2.h"

#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/VectorMath.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

// Defined here because the header only declares Vector3, whose members this needs.
Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::magnitude() const
{
    return VectorMath::Magnitude(*this);
}

Vector2 Vector2::normalized() const
{
    return VectorMath::Normalized(*this);
}

float Vector2::Distance(Vector2 a, Vector2 b)
{
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    return VectorMath::Lerp(a, b, t);
}

std::string Vector2::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1})", x, y);
}

} // namespace Platform::Engine
