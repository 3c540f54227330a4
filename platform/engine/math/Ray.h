#pragma once

#include "platform/engine/math/Vector3.h"

#include <string>

namespace Platform::Engine
{

// A half-line from an origin along a direction (kept at unit length, so a distance along the ray is
// one in world units).
struct Ray
{
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin(origin), direction(direction.normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    // "Origin: (x, y, z), Dir: (x, y, z)" with one decimal each.
    std::string ToString() const;
};

} // namespace Platform::Engine
