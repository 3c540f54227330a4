#pragma once

#include <cmath>

#include "platform/engine/math/Mathf.h"

// What the vector types share; each type's own functions forward here.
namespace Platform::Engine::VectorMath
{

template <class V> float Magnitude(const V& v)
{
    return std::sqrt(v.sqrMagnitude());
}

// The unit vector, or zero when the vector is shorter than the engine's epsilon.
template <class V> V Normalized(const V& v)
{
    const float length = Magnitude(v);
    return length > V::kEpsilon ? v / length : V::zero();
}

template <class V> V Lerp(const V& a, const V& b, float t)
{
    return a + (b - a) * Mathf::Clamp01(t);
}

} // namespace Platform::Engine::VectorMath
