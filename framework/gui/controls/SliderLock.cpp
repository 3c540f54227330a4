/*
 * Pointer events record the value and its speed, and Update acts on them: at the end it adds up
 * the stay time, and below the end, with no drag going on, it moves the value by the speed. Once
 * m_IsFinished is set, the handlers and Update return at once.
 */
#include "framework/gui/controls/SliderLock.h"

#include "platform/engine/Time.h"

namespace CorvaFramework
{

using Platform::Engine::PointerEventData;
using Platform::Engine::Time;

namespace
{
float Now()
{
    return static_cast<float>(Time::GameTime());
}
} // namespace

void SliderLock::OnPointerDown(PointerEventData& eventData)
{
    if (m_IsFinished)
    {
        return;
    }
    Slider::OnPointerDown(eventData);
    m_LastDragTime = Now();
    m_LastValue = Value();
    m_IsDragging = true;
}

void SliderLock::OnPointerUp(PointerEventData&)
{
    if (m_IsFinished)
    {
        return;
    }
    // The speed stays: it drives the slide after the release.
    m_LastDragTime = 0;
    m_LastValue = 0;
    m_IsDragging = false;
}

void SliderLock::OnDrag(PointerEventData& eventData)
{
    if (m_IsFinished)
    {
        return;
    }
    Slider::OnDrag(eventData);
    const float now = Now();
    const float dt = now - m_LastDragTime;
    // Going from 0.2 to 0.5 within 0.1 s gives a speed of 3. Two events at the same game time
    // would divide by zero, so the speed is then set to 1.
    m_Speed = dt == 0 ? 1.0f : (Value() - m_LastValue) / dt;
    m_LastDragTime = now;
    m_LastValue = Value();
}

void SliderLock::Update()
{
    if (m_IsFinished)
    {
        return;
    }
    const float delta = Time::DeltaTime();
    const float value = Value();
    if (value >= 1.0f)
    {
        // Time at the end adds up over the visits of one drag; only a slide resets it.
        m_StayTime += delta;
        if (m_StayTime >= StayTime)
        {
            if (UnlockCallback)
            {
                UnlockCallback();
            }
            // Set after the callback, so IsFinished() is still false while the callback runs.
            m_IsFinished = true;
        }
    }
    else if (!m_IsDragging && value > 0.0f)
    {
        m_StayTime = 0;
        SetValue(value + m_Speed * delta);
        m_Speed -= Acceleration * delta;
    }
}

} // namespace CorvaFramework
