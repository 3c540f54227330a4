/*
 * Evaluates a curve through sorted keys: the time is wrapped into the keys' span if the mode asks
 * for it, KeyTimes::Locate finds the surrounding keys, and Hermite blends them. Locate depends on
 * the order that SetKeys establishes.
 */
#include "platform/engine/math/AnimationCurve.h"

#include <cmath>
#include <utility>

#include "platform/engine/math/KeyTimes.h"

namespace Platform::Engine
{
namespace
{

float Hermite(const Keyframe& from, const Keyframe& to, float t)
{
    // Locate returns the same key twice when there is nothing to blend.
    if (&from == &to)
        return from.value;
    const float dt = to.time - from.time;
    const float m0 = from.outTangent * dt;
    const float m1 = to.inTangent * dt;
    // Also catches the NaN from an infinite tangent times a zero interval.
    if (!std::isfinite(m0) || !std::isfinite(m1))
        return from.value;
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float a = 2.0f * t3 - 3.0f * t2 + 1.0f;
    const float b = t3 - 2.0f * t2 + t;
    const float c = t3 - t2;
    const float d = -2.0f * t3 + 3.0f * t2;
    return a * from.value + b * m0 + c * m1 + d * to.value;
}

// `time` brought into [start, start + span] by repeating or reflecting the span.
float Wrap(WrapMode mode, float time, float start, float span)
{
    const float offset = time - start;
    if (mode == WrapMode::Loop)
    {
        // With span 2, offset 6.5 gives 0.5, and offset -0.5 gives 1.5 because floor rounds down.
        return start + (offset - std::floor(offset / span) * span);
    }
    const float twice = 2.0f * span;
    const float repeated = offset - std::floor(offset / twice) * twice;
    // With span 2, offset 6.5 repeats to 2.5 and reflects to 1.5.
    return start + (span - std::fabs(repeated - span));
}

bool Wraps(WrapMode mode)
{
    return mode == WrapMode::Loop || mode == WrapMode::PingPong;
}

} // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys)
{
    SetKeys(std::move(keys));
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys)
{
    KeyTimes::SortByTime(keys);
    m_Keys = std::move(keys);
}

float AnimationCurve::Evaluate(float time) const
{
    if (m_Keys.empty())
        return 0.0f;
    const float start = m_Keys.front().time;
    const float span = m_Keys.back().time - start;
    // A single key or equal times give span 0, which Wrap would divide by; a NaN last key makes
    // the span NaN.
    if (std::isfinite(time) && std::isfinite(span) && span > 0.0f)
    {
        if (time < start && Wraps(preWrapMode))
            time = Wrap(preWrapMode, time, start, span);
        else if (time > start + span && Wraps(postWrapMode))
            time = Wrap(postWrapMode, time, start, span);
    }
    const KeyTimes::Segment<Keyframe> segment = KeyTimes::Locate(m_Keys, time);
    return Hermite(*segment.from, *segment.to, segment.fraction);
}

} // namespace Platform::Engine
