#pragma once

#include <vector>

#include "platform/engine/math/Keyframe.h"
#include "platform/engine/math/WrapMode.h"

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

    // Cubic Hermite between the keys around `time`; 0 without keys. An infinite tangent on either side
    // holds the earlier key's value (a step). Before the first key and after the last, Loop and PingPong
    // bring the time back into the keys' span first; the other modes hold the end value.
    float Evaluate(float time) const;

    WrapMode preWrapMode = WrapMode::Default;
    WrapMode postWrapMode = WrapMode::Default;

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> m_Keys;
};

} // namespace Platform::Engine
