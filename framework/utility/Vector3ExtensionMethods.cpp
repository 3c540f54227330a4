/*
 * Compares the distance of two points with a limit and blends between points along an eased curve.
 */
#include "framework/utility/Vector3ExtensionMethods.h"

#include "platform/engine/math/Mathf.h"

bool Vector3ExtensionMethods::Near(Vector3 origin, Vector3 test, float maxDistance)
{
    return Vector3::Distance(origin, test) < maxDistance;
}

Vector3ExtensionMethods::Vector3 Vector3ExtensionMethods::SmoothStep(Vector3 from, Vector3 to, float t)
{
    const float c = Platform::Engine::Mathf::Clamp01(t);
    // Flat at both ends: c = 0.25 gives 0.1875 - 0.03125 = 0.15625, and 0.5 stays 0.5.
    const float eased = 3.0f * c * c - 2.0f * c * c * c;
    return from + (to - from) * eased;
}
