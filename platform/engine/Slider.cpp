/*
 * Maps a pointer position to a value, and the value to the anchors of the fill and the handle.
 * Player input goes through the virtual SetValue, while a changed range goes straight to
 * StoreValue, which clamps, updates the visuals and then raises onValueChanged if the value
 * differs. The fill and handle are looked up through their scene objects at each use, so either
 * may be absent.
 */
#include "platform/engine/Slider.h"

#include "platform/engine/ComponentDump.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/RectTransformUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>

namespace Platform::Engine
{

float Slider::Value() const
{
    return m_value;
}

void Slider::SetValue(float value)
{
    StoreValue(value);
}

void Slider::StoreValue(float value)
{
    // The ends are put in order first, since std::clamp needs low <= high and the minimum may be
    // set above the maximum.
    const float kept = std::clamp(value, std::min(m_minValue, m_maxValue), std::max(m_minValue, m_maxValue));
    const bool changed = kept != m_value;
    m_value = kept;
    // Runs even for an unchanged value, because a new range moves it: 5 sits at 0.5 in 0..10 but
    // at 0.25 in 0..20. It comes before the event, so listeners find the anchors up to date.
    UpdateVisuals();
    if (changed)
    {
        onValueChanged.Invoke(m_value);
    }
}

void Slider::SetMinValue(float value)
{
    m_minValue = value;
    // Storing the value again pulls it into the new range, and listeners hear of it if that
    // changes it.
    StoreValue(m_value);
}

void Slider::SetMaxValue(float value)
{
    m_maxValue = value;
    StoreValue(m_value);
}

float Slider::NormalizedValue() const noexcept
{
    if (m_maxValue == m_minValue)
    {
        return 0.0f;
    }
    // Also works with the ends swapped: 8 in a range from 10 to 0 gives -2 / -10 = 0.2.
    return std::clamp((m_value - m_minValue) / (m_maxValue - m_minValue), 0.0f, 1.0f);
}

void Slider::SetDirection(Direction direction)
{
    m_direction = direction;
    UpdateVisuals();
}

RectTransform* Slider::FillRect() const
{
    SceneObject* object = m_fill.Get();
    return object != nullptr ? object->GetRectTransform() : nullptr;
}

void Slider::SetFillRect(RectTransform* rect)
{
    m_fill = ObjectRef<SceneObject>(rect != nullptr ? &rect->GetSceneObject() : nullptr);
    UpdateVisuals();
}

RectTransform* Slider::HandleRect() const
{
    SceneObject* object = m_handle.Get();
    return object != nullptr ? object->GetRectTransform() : nullptr;
}

void Slider::SetHandleRect(RectTransform* rect)
{
    m_handle = ObjectRef<SceneObject>(rect != nullptr ? &rect->GetSceneObject() : nullptr);
    UpdateVisuals();
}

bool Slider::Horizontal() const noexcept
{
    return m_direction == Direction::LeftToRight || m_direction == Direction::RightToLeft;
}

bool Slider::Reversed() const noexcept
{
    return m_direction == Direction::RightToLeft || m_direction == Direction::TopToBottom;
}

void Slider::UpdateVisuals()
{
    const int axis = Horizontal() ? 0 : 1;
    // Anchors count from the left or bottom, so a reversed direction mirrors the place: 0.3
    // becomes 0.7.
    const float at = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
    if (RectTransform* fill = FillRect())
    {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        // The fill grows from the end where the minimum lies: at 0.3 it spans 0..0.3, or 0.7..1
        // when reversed.
        if (Reversed())
        {
            (axis == 0 ? min.x : min.y) = at;
        }
        else
        {
            (axis == 0 ? max.x : max.y) = at;
        }
        fill->SetAnchorMin(min);
        fill->SetAnchorMax(max);
    }
    // Both anchors meet at one point along the axis, so the handle moves without stretching;
    // across it they span the whole parent.
    if (RectTransform* handle = HandleRect())
    {
        Vector2 min{0, 0};
        Vector2 max{1, 1};
        (axis == 0 ? min.x : min.y) = at;
        (axis == 0 ? max.x : max.y) = at;
        handle->SetAnchorMin(min);
        handle->SetAnchorMax(max);
    }
}

void Slider::ValueAtPointer(const PointerEventData& eventData)
{
    RectTransform* handle = HandleRect();
    // The handle's anchors are fractions of its parent, so the pointer is measured in that same
    // rectangle. Without a handle the pointer sets nothing.
    SceneObject* area = handle != nullptr ? handle->GetSceneObject().Parent() : nullptr;
    RectTransform* areaRect = area != nullptr ? area->GetRectTransform() : nullptr;
    if (areaRect == nullptr || !IsInteractable())
    {
        return;
    }
    // Through the camera of the press: under a perspective camera the screen point is a ray, met with
    // the area's plane.
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*areaRect, eventData.position,
                                                                  eventData.pressEventCamera(), local))
    {
        return;
    }
    const Rect rect = areaRect->GetRect();
    const float size = Horizontal() ? rect.width : rect.height;
    if (size <= 0.0f)
    {
        return;
    }
    // Subtracting the rectangle's low edge makes the point a share of its size: with x -100 and
    // width 200, local 50 gives 0.75.
    float at = std::clamp(((Horizontal() ? local.x - rect.x : local.y - rect.y)) / size, 0.0f, 1.0f);
    if (Reversed())
    {
        at = 1.0f - at;
    }
    SetValue(m_minValue + (m_maxValue - m_minValue) * at);
}

void Slider::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (eventData.button == PointerButton::Left)
    {
        ValueAtPointer(eventData);
    }
}

void Slider::OnDrag(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left)
    {
        ValueAtPointer(eventData);
    }
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData)
{
    // Without the threshold, small movements of the pointer also reach OnDrag.
    eventData.useDragThreshold = false;
}

void Slider::DumpState(ComponentDump& out) const
{
    Selectable::DumpState(out);
    out.Value("value", m_value);
    out.Value("min", m_minValue);
    out.Value("max", m_maxValue);
    out.Value("direction", static_cast<int>(m_direction));
}

} // namespace Platform::Engine
