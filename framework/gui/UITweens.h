#pragma once
// The four UI tweens that drive a GUI element rather than a bare scene object. A tween finds its
// element again by guid on every access, so one that outlives its element reads its target value and
// writes nothing. Main thread only.

#include "platform/engine/UITweener.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace CorvaFramework
{

class UIElement;

class GUITween : public Platform::Engine::UITweener
{
public:
    using Vector3 = Platform::Engine::Vector3;

    uint64_t cachedGuid = 0;
    // The live element of cachedGuid, or none.
    std::shared_ptr<UIElement> cached() const;

    virtual void SetCurrentValueToStart() = 0;
    virtual void SetCurrentValueToEnd() = 0;

    // The finish callback Begin installs; it does nothing.
    void TweenEndCallBack() {}
    // Writes the curve in its text form to the log.
    void LogAnimationCurve() const;

protected:
    // The shared first step of every Begin: the kind's component on the object, restarted, bound to the
    // element, with TweenEndCallBack as its only finish callback.
    template <class T>
    static T* BeginTween(const UIElement* element, Platform::Engine::SceneObject& object, float duration,
                         float delay)
    {
        T* tween = UITweener::Begin<T>(object, duration, delay);
        tween->Bind(element);
        return tween;
    }
    // A duration that is not finite or not positive shows the end value now and disables the tween.
    void EndAtOnceWhenInstant();

private:
    void Bind(const UIElement* element);
};

class GUIScaleTween final : public GUITween
{
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

    static GUIScaleTween* Begin(const UIElement* element, Platform::Engine::SceneObject& object,
                                float duration, std::optional<Vector3> from, Vector3 to, float delay);

    Vector3 value() const;
    void value(Vector3 scale);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { value(from); }
    void SetCurrentValueToEnd() override { value(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class GUIPostionTween final : public GUITween
{
public:
    Vector3 from;
    Vector3 to;
    Vector3 cur;

    // Without a start the target is an offset from the current position.
    static GUIPostionTween* Begin(const UIElement* element, Platform::Engine::SceneObject& object,
                                  float duration, std::optional<Vector3> from, Vector3 to, float delay);

    Vector3 value() const;
    // Writes X and Y only, each truncated toward zero.
    void value(Vector3 position);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { value(from); }
    void SetCurrentValueToEnd() override { value(to); }

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class GUIRotationTween final : public GUITween
{
public:
    // Euler angles in degrees.
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};
    bool quaternionLerp = false;

    static GUIRotationTween* Begin(const UIElement* element, Platform::Engine::SceneObject& object,
                                   float duration, std::optional<Vector3> from, Vector3 to, float delay);

    Platform::Engine::Quaternion value() const;
    void value(Platform::Engine::Quaternion rotation);

    void SetStartToCurrentValue() override { from = value().eulerAngles(); }
    void SetEndToCurrentValue() override { to = value().eulerAngles(); }
    void SetCurrentValueToStart() override { value(Platform::Engine::Quaternion::Euler(from)); }
    void SetCurrentValueToEnd() override { value(Platform::Engine::Quaternion::Euler(to)); }

protected:
    // The factor is clamped, so an overshooting curve stops at the target angles.
    void OnUpdate(float factor, bool isFinished) override;
};

class GUIGroupAlphaTween final : public GUITween
{
public:
    float from = 1;
    float to = 1;

    static GUIGroupAlphaTween* Begin(const UIElement* element, Platform::Engine::SceneObject& object,
                                     float duration, std::optional<float> from, float to, float delay);

    float value() const;
    void value(float alpha);

    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    void SetCurrentValueToStart() override { value(from); }
    void SetCurrentValueToEnd() override { value(to); }

protected:
    // The element is shown while the alpha is above 0.
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace CorvaFramework
