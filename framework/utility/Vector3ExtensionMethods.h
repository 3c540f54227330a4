#pragma once

#include "platform/engine/math/Vector3.h"

// Nearness of points and smooth interpolation between them.
class Vector3ExtensionMethods
{
public:
    using Vector3 = Platform::Engine::Vector3;

    // Closer than `maxDistance` (strictly).
    static bool Near(Vector3 origin, Vector3 test, float maxDistance);
    // from + (to - from) * (3c^2 - 2c^3), c being t clamped to 0..1.
    static Vector3 SmoothStep(Vector3 from, Vector3 to, float t);

    Vector3ExtensionMethods() = delete;
};
