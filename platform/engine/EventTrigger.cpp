#include "platform/engine/EventTrigger.h"

#include "platform/engine/ComponentDump.h"

namespace Platform::Engine
{

EventTrigger::Listeners& EventTrigger::Of(EventTriggerType kind)
{
    return m_listeners.at(static_cast<std::size_t>(kind));
}

const EventTrigger::Listeners& EventTrigger::Of(EventTriggerType kind) const
{
    return m_listeners.at(static_cast<std::size_t>(kind));
}

void EventTrigger::OnPointerEnter(PointerEventData& eventData)
{
    Of(EventTriggerType::PointerEnter).Invoke(eventData);
}

void EventTrigger::OnPointerExit(PointerEventData& eventData)
{
    Of(EventTriggerType::PointerExit).Invoke(eventData);
}

void EventTrigger::OnPointerDown(PointerEventData& eventData)
{
    Of(EventTriggerType::PointerDown).Invoke(eventData);
}

void EventTrigger::OnPointerUp(PointerEventData& eventData)
{
    Of(EventTriggerType::PointerUp).Invoke(eventData);
}

void EventTrigger::OnPointerClick(PointerEventData& eventData)
{
    Of(EventTriggerType::PointerClick).Invoke(eventData);
}

void EventTrigger::OnInitializePotentialDrag(PointerEventData& eventData)
{
    Of(EventTriggerType::InitializePotentialDrag).Invoke(eventData);
}

void EventTrigger::OnBeginDrag(PointerEventData& eventData)
{
    Of(EventTriggerType::BeginDrag).Invoke(eventData);
}

void EventTrigger::OnDrag(PointerEventData& eventData)
{
    Of(EventTriggerType::Drag).Invoke(eventData);
}

void EventTrigger::OnEndDrag(PointerEventData& eventData)
{
    Of(EventTriggerType::EndDrag).Invoke(eventData);
}

void EventTrigger::OnDrop(PointerEventData& eventData)
{
    Of(EventTriggerType::Drop).Invoke(eventData);
}

void EventTrigger::OnScroll(PointerEventData& eventData)
{
    Of(EventTriggerType::Scroll).Invoke(eventData);
}

void EventTrigger::OnUpdateSelected(BaseEventData& eventData)
{
    Of(EventTriggerType::UpdateSelected).Invoke(eventData);
}

void EventTrigger::OnSelect(BaseEventData& eventData)
{
    Of(EventTriggerType::Select).Invoke(eventData);
}

void EventTrigger::OnDeselect(BaseEventData& eventData)
{
    Of(EventTriggerType::Deselect).Invoke(eventData);
}

void EventTrigger::OnMove(AxisEventData& eventData)
{
    Of(EventTriggerType::Move).Invoke(eventData);
}

void EventTrigger::OnSubmit(BaseEventData& eventData)
{
    Of(EventTriggerType::Submit).Invoke(eventData);
}

void EventTrigger::OnCancel(BaseEventData& eventData)
{
    Of(EventTriggerType::Cancel).Invoke(eventData);
}

void EventTrigger::DumpState(ComponentDump& out) const
{
    for (std::size_t i = 0; i < m_listeners.size(); ++i)
    {
        if (!m_listeners[i].Empty())
        {
            out.Value(ToString(static_cast<EventTriggerType>(i)), m_listeners[i].Count());
        }
    }
}

} // namespace Platform::Engine
