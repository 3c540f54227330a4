/*
 * Blends colours through VectorMath::Lerp and formats them as text with three decimals per
 * channel.
 */
#include "platform/engine/math/Color.h"

#include "platform/engine/math/VectorMath.h"
#include "platform/runtime/Format.h"

namespace Platform::Engine
{

Color Color::Lerp(Color from, Color to, float t)
{
    return VectorMath::Lerp(from, to, t);
}

std::string Color::ToString() const
{
    return Runtime::Format("RGBA({0:F3}, {1:F3}, {2:F3}, {3:F3})", r, g, b, a);
}

} // namespace Platform::Engine
