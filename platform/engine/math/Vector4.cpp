/*
 * Runs the four-component vector's length, normalizing and interpolation through the shared
 * templates.
 */
#include "platform/engine/math/Vector4.h"

#include "platform/engine/math/VectorMath.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

float Vector4::magnitude() const
{
    return VectorMath::Magnitude(*this);
}

Vector4 Vector4::normalized() const
{
    // A length of 0.00001 or less gives zero, which avoids dividing by zero; w counts towards the
    // length.
    return VectorMath::Normalized(*this);
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t)
{
    return VectorMath::Lerp(a, b, t);
}

std::string Vector4::ToString() const
{
    return Runtime::Format("({0:F1}, {1:F1}, {2:F1}, {3:F1})", x, y, z, w);
}

} // namespace Platform::Engine
