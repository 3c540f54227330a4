#pragma once
// The UI tween package: a tween component moves a factor from 0 to 1 over its duration, after its
// delay, once a frame (stage Animation), shapes it by its curve and style and hands it to the derived
// class. A once tween disables itself at the end and then calls its finish callbacks.

#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/AnimationCurve.h"

#include <functional>
#include <vector>

namespace Platform::Engine
{

enum class TweenStyle : int
{
    Once = 0,
    Loop = 1,
    PingPong = 2,
};

class UITweener : public Behaviour
{
public:
    using FinishCallback = std::function<void()>;

    // The default curve: a straight ramp from (0, 0) to (1, 1).
    static AnimationCurve LinearCurve();

    // The tween component T of the object (added when missing), restarted: duration and delay set,
    // factor 0, style once, the straight curve, enabled. Callbacks are kept.
    template <class T> static T* Begin(SceneObject& object, float duration, float delay)
    {
        T* tween = object.GetOrAddComponent<T>();
        tween->Restart(duration, delay);
        return tween;
    }

    AnimationCurve animationCurve = LinearCurve();
    TweenStyle style = TweenStyle::Once;
    float duration = 1.0f;
    float delay = 0.0f;

    // Where the drive stands, before the curve: 0 to 1.
    float TweenFactor() const noexcept { return m_factor; }

    const std::vector<FinishCallback>& OnFinished() const noexcept { return m_onFinished; }
    void AddOnFinished(FinishCallback callback);
    // Replaces every finish callback by this one (none: clears them).
    void SetOnFinished(FinishCallback callback);

    // Applies the factor (clamped to 0..1) through the curve at once.
    void Sample(float factor, bool isFinished);

    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The engine's drive, once a frame while active and enabled. A duration that is not finite or not
    // positive ends the tween at the first drive after its delay.
    void Advance(float delta);

protected:
    UITweener() = default;

    // The shaped factor; isFinished on the last call of a once tween.
    virtual void OnUpdate(float factor, bool isFinished) = 0;

private:
    void Restart(float newDuration, float newDelay);
    void Finish();

    float m_factor = 0.0f;
    // Ping-pong runs 0 to 2 and reads back down past 1.
    float m_phase = 0.0f;
    float m_delayLeft = 0.0f;
    std::vector<FinishCallback> m_onFinished;
};

} // namespace Platform::Engine
