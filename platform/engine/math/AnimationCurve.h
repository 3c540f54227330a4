#pragma once

#include <vector>

#include "platform/engine/math/Keyframe.h"

namespace Platform::Engine
{

// Keys kept in time order (equal times keep their given order; NaN times sort last).
class AnimationCurve
{
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return m_Keys; }
    void SetKeys(std::vector<Keyframe> keys);
    int length() const { return static_cast<int>(m_Keys.size()); }
    const Keyframe& operator[](int index) const { return m_Keys.at(static_cast<std::size_t>(index)); }

    // Cubic Hermite between the keys around `time`; the first and last values outside them; 0 without
    // keys. An infinite tangent on either side holds the earlier key's value (a step).
    float Evaluate(float time) const;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace Platform::Engine
