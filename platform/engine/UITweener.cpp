/*
 * Drives one tween from its delay to its end. Advance uses up the delay, moves the factor by the
 * style's rule and passes it to Sample, which shapes it by the curve for OnUpdate. Only a once
 * style or an unusable duration reaches Finish.
 */
#include "platform/engine/UITweener.h"

#include <algorithm>
#include <cmath>

namespace Platform::Engine
{

AnimationCurve UITweener::LinearCurve()
{
    return AnimationCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
}

void UITweener::AddOnFinished(FinishCallback callback)
{
    // An empty std::function would throw when Finish calls it, so it is never stored.
    if (callback)
    {
        m_onFinished.push_back(std::move(callback));
    }
}

void UITweener::SetOnFinished(FinishCallback callback)
{
    m_onFinished.clear();
    AddOnFinished(std::move(callback));
}

void UITweener::Sample(float factor, bool isFinished)
{
    // std::clamp lets NaN through, so NaN is turned into 0 first.
    const float clamped = std::isnan(factor) ? 0.0f : std::clamp(factor, 0.0f, 1.0f);
    OnUpdate(animationCurve.Evaluate(clamped), isFinished);
}

void UITweener::Restart(float newDuration, float newDelay)
{
    duration = newDuration;
    delay = newDelay;
    style = TweenStyle::Once;
    animationCurve = LinearCurve();
    m_factor = 0.0f;
    m_phase = 0.0f;
    m_delayLeft = std::isfinite(newDelay) ? std::max(newDelay, 0.0f) : 0.0f;
    SetEnabled(true);
}

void UITweener::Advance(float delta)
{
    if (m_delayLeft > 0.0f)
    {
        m_delayLeft -= delta;
        if (m_delayLeft > 0.0f)
        {
            return;
        }
        // The time past the delay counts toward the tween: 0.1 left and a delta of 0.25 give 0.15
        // here.
        delta = -m_delayLeft;
        m_delayLeft = 0.0f;
    }
    if (!std::isfinite(duration) || duration <= 0.0f)
    {
        m_factor = 1.0f;
        Finish();
        return;
    }
    const float step = delta / duration;
    switch (style)
    {
    case TweenStyle::Loop:
        m_phase = std::fmod(m_phase + step, 1.0f);
        m_factor = m_phase;
        Sample(m_factor, false);
        break;
    case TweenStyle::PingPong:
        m_phase = std::fmod(m_phase + step, 2.0f);
        // A phase of 1.25 reads back as 0.75.
        m_factor = m_phase <= 1.0f ? m_phase : 2.0f - m_phase;
        Sample(m_factor, false);
        break;
    case TweenStyle::Once:
    default:
        m_factor = std::min(m_factor + step, 1.0f);
        if (m_factor >= 1.0f)
        {
            Finish();
        }
        else
        {
            Sample(m_factor, false);
        }
        break;
    }
}

void UITweener::Finish()
{
    Sample(1.0f, true);
    // Disabled before the callbacks run; otherwise a restart made by one of them would be undone.
    SetEnabled(false);
    // A callback may restart this tween and replace the list.
    const std::vector<FinishCallback> callbacks = m_onFinished;
    for (const FinishCallback& callback : callbacks)
    {
        callback();
    }
}

} // namespace Platform::Engine
