#pragma once

#include "platform/engine/math/AnimationCurve.h"
#include "platform/engine/math/Keyframe.h"

#include <utility>
#include <vector>

namespace CorvaFramework
{

// The framework's own curve value: its keys in the order they were given. It converts both ways to
// the engine's curve, which keeps its keys sorted by time. Shape: the constructor from a key array
// takes the array over (moved in) rather than sharing it, as C++ vectors are values.
class Curve
{
public:
    std::vector<Platform::Engine::Keyframe> keys;

    Curve() = default;
    explicit Curve(std::vector<Platform::Engine::Keyframe> keys) : keys(std::move(keys)) {}
    // The engine curve's keys.
    Curve(const Platform::Engine::AnimationCurve& curve) : keys(curve.keys()) {}

    // A new engine curve with these keys.
    operator Platform::Engine::AnimationCurve() const { return Platform::Engine::AnimationCurve(keys); }

    bool operator==(const Curve&) const = default;
};

} // namespace CorvaFramework
