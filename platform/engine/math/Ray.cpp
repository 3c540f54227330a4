/*
 * Builds a ray's text by joining the texts of its two vectors.
 */
#include "platform/engine/math/Ray.h"

namespace Platform::Engine
{

std::string Ray::ToString() const
{
    return "Origin: " + origin.ToString() + ", Dir: " + direction.ToString();
}

} // namespace Platform::Engine
