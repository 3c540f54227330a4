#pragma once

#include "platform/engine/EventHandlers.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Selectable.h"
#include "platform/runtime/Event.h"

namespace Platform::Engine
{

class RectTransform;
class SceneObject;

// A value between a minimum and a maximum, shown by a fill and a handle that stretch and move along the
// slider's direction inside their parents' rectangles. A press or drag inside the handle's area writes
// the value at the pointer. Every write, the player's included, goes through SetValue, which a subclass
// may override; the value is kept within the range and onValueChanged hears a change.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler
{
public:
    enum class Direction : int
    {
        LeftToRight = 0,
        RightToLeft = 1,
        BottomToTop = 2,
        TopToBottom = 3,
    };

    virtual float Value() const;
    virtual void SetValue(float value);
    float MinValue() const noexcept { return m_minValue; }
    void SetMinValue(float value);
    float MaxValue() const noexcept { return m_maxValue; }
    void SetMaxValue(float value);
    // The value's place in the range, 0 to 1.
    float NormalizedValue() const noexcept;
    Direction GetDirection() const noexcept { return m_direction; }
    void SetDirection(Direction direction);

    RectTransform* FillRect() const;
    void SetFillRect(RectTransform* rect);
    RectTransform* HandleRect() const;
    void SetHandleRect(RectTransform* rect);

    Runtime::Event<float> onValueChanged;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void DumpState(ComponentDump& out) const override;

protected:
    // Stores the value within the range without the override.
    void StoreValue(float value);

private:
    bool Horizontal() const noexcept;
    bool Reversed() const noexcept;
    void UpdateVisuals();
    void ValueAtPointer(const PointerEventData& eventData);

    float m_value = 0.0f;
    float m_minValue = 0.0f;
    float m_maxValue = 1.0f;
    Direction m_direction = Direction::LeftToRight;
    ObjectRef<SceneObject> m_fill;
    ObjectRef<SceneObject> m_handle;
};

} // namespace Platform::Engine
