#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/runtime/Event.h"

#include <array>
#include <type_traits>
#include <utility>

namespace Platform::Engine
{

// Listeners on an object for each kind of event the event system sends, 3D objects hit through the
// camera's ray caster included: an event of a kind runs that kind's listeners in the order they were
// added. The data is a PointerEventData for the pointer kinds and an AxisEventData for Move (a listener
// casts it down). As the engine's trigger, it handles every kind for its object, so presses, clicks and
// drags stop here rather than bubble further up.
class EventTrigger : public Behaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler
{
public:
    // A kind's listeners: run in the order added, removed again by token or by (receiver, method);
    // listeners may add and remove listeners while their kind runs.
    using Listeners = Runtime::Event<BaseEventData&>;

    // Any callable taking BaseEventData&; remove it again with the token.
    template <class F> Runtime::EventToken AddListener(EventTriggerType kind, F&& listener)
    {
        return Of(kind).Add(std::forward<F>(listener));
    }
    template <class C, class Method>
    Runtime::EventToken AddListener(EventTriggerType kind, C* receiver,
                                    Method method) requires std::is_member_function_pointer_v<Method>
    {
        return Of(kind).Add(receiver, method);
    }
    bool RemoveListener(EventTriggerType kind, Runtime::EventToken token) { return Of(kind).Remove(token); }
    template <class C, class Method>
    bool RemoveListener(EventTriggerType kind, C* receiver,
                        Method method) requires std::is_member_function_pointer_v<Method>
    {
        return Of(kind).Remove(receiver, method);
    }
    int ListenerCount(EventTriggerType kind) const { return Of(kind).Count(); }

    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnDrop(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnUpdateSelected(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;

    // The kinds that have listeners, with their counts.
    void DumpState(ComponentDump& out) const override;

private:
    // A kind outside the enumeration is refused (std::out_of_range).
    Listeners& Of(EventTriggerType kind);
    const Listeners& Of(EventTriggerType kind) const;

    std::array<Listeners, EventTriggerTypeCount> m_listeners;
};

} // namespace Platform::Engine
