#pragma once
// The slide-to-unlock component: let go before the end, the handle keeps its speed, slows down and
// slides back; held at the end for StayTime it unlocks once and ignores all further input.

#include "platform/engine/EventHandlers.h"
#include "platform/engine/Slider.h"

#include <functional>

namespace CorvaFramework
{

class SliderLock : public Platform::Engine::Slider, public Platform::Engine::IPointerUpHandler
{
public:
    using OnUnlockCallback = std::function<void()>;

    OnUnlockCallback UnlockCallback;
    // Value units per second squared by which the speed falls after a release.
    float Acceleration = 3.0f;
    // Seconds the value must spend at the end before the unlock.
    float StayTime = 0.2f;

    bool IsFinished() const noexcept { return m_IsFinished; }
    bool IsDragging() const noexcept { return m_IsDragging; }
    float Speed() const noexcept { return m_Speed; }

    void OnPointerDown(Platform::Engine::PointerEventData& eventData) override;
    void OnPointerUp(Platform::Engine::PointerEventData& eventData) override;
    void OnDrag(Platform::Engine::PointerEventData& eventData) override;
    void Update() override;

private:
    bool m_IsFinished = false;
    float m_LastDragTime = 0;
    float m_LastValue = 0;
    float m_Speed = 0;
    bool m_IsDragging = false;
    float m_StayTime = 0;
};

} // namespace CorvaFramework
