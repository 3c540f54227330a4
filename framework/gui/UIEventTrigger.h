#pragma once
// Trigger components: each one-event trigger takes one kind of engine input event on its scene object and
// hands it, with the element event kind and a key, to its listeners. Elements add one per event kind that
// is registered on them instead of one handler for everything. GUIEventTrigger takes all seventeen kinds
// with a listener chain per kind. Main thread only.

#include "framework/gui/UIEventType.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/Event.h"

#include <cstdint>
#include <map>
#include <typeindex>

namespace CorvaFramework
{

class BaseEventTrigger : public Platform::Engine::Behaviour
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using EventData = Platform::Engine::BaseEventData;
    // (element event kind, key, engine event data or null).
    using OnEvent = Platform::Runtime::Event<UCE, const Boxed&, const EventData*>;
    using Token = Platform::Runtime::EventToken;

    void Initialization(UCE eventType, Boxed key);
    UCE EventType() const { return m_EventType; }
    const Boxed& Key() const { return m_Key; }

    // Appends to the chain; a callable added twice runs twice.
    template <class F> Token AddListener(F&& callback) { return CallDelegate.Add(std::forward<F>(callback)); }
    template <class C, class Method> Token AddListener(C* receiver, Method method)
    {
        return CallDelegate.Add(receiver, method);
    }
    // Takes away the last occurrence; an absent callback changes nothing.
    template <class C, class Method> void RemoveListener(C* receiver, Method method)
    {
        CallDelegate.Remove(receiver, method);
    }
    void RemoveListener(Token token) { CallDelegate.Remove(token); }
    int ListenerCount() const { return CallDelegate.Count(); }

    void OnInvoke(const EventData* eventData);
    // The engine delivers nothing to a trigger that is off; the state is written only when it changes.
    void OnEnableSwitch(bool bEnable);
    // No listeners, no key, kind None.
    void Clear();

protected:
    BaseEventTrigger() = default;

private:
    OnEvent CallDelegate;
    Boxed m_Key;
    UCE m_EventType = UCE::None;
};

class PointerEnterTrigger final : public BaseEventTrigger, public Platform::Engine::IPointerEnterHandler
{
public:
    void OnPointerEnter(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class PointerExitTrigger final : public BaseEventTrigger, public Platform::Engine::IPointerExitHandler
{
public:
    void OnPointerExit(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class PointerDownTrigger final : public BaseEventTrigger, public Platform::Engine::IPointerDownHandler
{
public:
    void OnPointerDown(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class PointerUpTrigger final : public BaseEventTrigger, public Platform::Engine::IPointerUpHandler
{
public:
    void OnPointerUp(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class PointerClickTrigger final : public BaseEventTrigger, public Platform::Engine::IPointerClickHandler
{
public:
    void OnPointerClick(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class DragTrigger final : public BaseEventTrigger, public Platform::Engine::IDragHandler
{
public:
    void OnDrag(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class DropTrigger final : public BaseEventTrigger, public Platform::Engine::IDropHandler
{
public:
    void OnDrop(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class ScrollTrigger final : public BaseEventTrigger, public Platform::Engine::IScrollHandler
{
public:
    void OnScroll(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class UpdateSelectedTrigger final : public BaseEventTrigger, public Platform::Engine::IUpdateSelectedHandler
{
public:
    void OnUpdateSelected(Platform::Engine::BaseEventData& eventData) override { OnInvoke(&eventData); }
};

class SelectTrigger final : public BaseEventTrigger, public Platform::Engine::ISelectHandler
{
public:
    void OnSelect(Platform::Engine::BaseEventData& eventData) override { OnInvoke(&eventData); }
};

class DeselectTrigger final : public BaseEventTrigger, public Platform::Engine::IDeselectHandler
{
public:
    void OnDeselect(Platform::Engine::BaseEventData& eventData) override { OnInvoke(&eventData); }
};

class MoveTrigger final : public BaseEventTrigger, public Platform::Engine::IMoveHandler
{
public:
    void OnMove(Platform::Engine::AxisEventData& eventData) override { OnInvoke(&eventData); }
};

class InitializePotentialDragTrigger final : public BaseEventTrigger,
                                             public Platform::Engine::IInitializePotentialDragHandler
{
public:
    void OnInitializePotentialDrag(Platform::Engine::PointerEventData& eventData) override
    {
        OnInvoke(&eventData);
    }
};

class BeginDragTrigger final : public BaseEventTrigger, public Platform::Engine::IBeginDragHandler
{
public:
    void OnBeginDrag(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class EndDragTrigger final : public BaseEventTrigger, public Platform::Engine::IEndDragHandler
{
public:
    void OnEndDrag(Platform::Engine::PointerEventData& eventData) override { OnInvoke(&eventData); }
};

class SubmitTrigger final : public BaseEventTrigger, public Platform::Engine::ISubmitHandler
{
public:
    void OnSubmit(Platform::Engine::BaseEventData& eventData) override { OnInvoke(&eventData); }
};

class CancelTrigger final : public BaseEventTrigger, public Platform::Engine::ICancelHandler
{
public:
    void OnCancel(Platform::Engine::BaseEventData& eventData) override { OnInvoke(&eventData); }
};

// No engine event: the input field raises it when editing ends, without event data.
class EndEditTrigger final : public BaseEventTrigger
{
public:
    void OnEndEdit() { OnInvoke(nullptr); }
};

// How an element finds, adds and recognises the trigger component of a class it knows only by type.
struct EventTriggerClass
{
    std::type_index type;
    // The component of exactly this class on the object, or null.
    BaseEventTrigger* (*find)(const Platform::Engine::SceneObject& object);
    BaseEventTrigger* (*add)(Platform::Engine::SceneObject& object);

    // The one-event trigger class of that type; null for any other type.
    static const EventTriggerClass* Of(std::type_index type);
};

// One component for all seventeen engine events, with a listener chain per engine trigger kind.
class GUIEventTrigger final : public Platform::Engine::Behaviour,
                              public Platform::Engine::IPointerEnterHandler,
                              public Platform::Engine::IPointerExitHandler,
                              public Platform::Engine::IDragHandler,
                              public Platform::Engine::IDropHandler,
                              public Platform::Engine::IPointerDownHandler,
                              public Platform::Engine::IPointerUpHandler,
                              public Platform::Engine::IPointerClickHandler,
                              public Platform::Engine::ISelectHandler,
                              public Platform::Engine::IDeselectHandler,
                              public Platform::Engine::IScrollHandler,
                              public Platform::Engine::IMoveHandler,
                              public Platform::Engine::IUpdateSelectedHandler,
                              public Platform::Engine::IInitializePotentialDragHandler,
                              public Platform::Engine::IBeginDragHandler,
                              public Platform::Engine::IEndDragHandler,
                              public Platform::Engine::ISubmitHandler,
                              public Platform::Engine::ICancelHandler
{
public:
    // The engine's trigger kinds.
    using EventTriggerType = Platform::Engine::EventTriggerType;
    using EventData = Platform::Engine::BaseEventData;
    using OnEvent = Platform::Runtime::Event<EventTriggerType, const EventData*>;
    using Token = Platform::Runtime::EventToken;

    template <class F> Token AddListener(EventTriggerType kind, F&& callback)
    {
        return m_OnEvents[kind].Add(std::forward<F>(callback));
    }
    template <class C, class Method> Token AddListener(EventTriggerType kind, C* receiver, Method method)
    {
        return m_OnEvents[kind].Add(receiver, method);
    }
    // The last occurrence goes; an emptied chain stays as the kind's entry.
    template <class C, class Method> void RemoveListener(EventTriggerType kind, C* receiver, Method method)
    {
        if (const auto found = m_OnEvents.find(kind); found != m_OnEvents.end())
        {
            found->second.Remove(receiver, method);
        }
    }
    void RemoveListener(EventTriggerType kind, Token token);
    bool HasChain(EventTriggerType kind) const { return m_OnEvents.count(kind) != 0; }

    void OnInvoke(EventTriggerType kind, const EventData* eventData);

    void OnPointerEnter(Platform::Engine::PointerEventData& eventData) override;
    void OnPointerExit(Platform::Engine::PointerEventData& eventData) override;
    void OnDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnDrop(Platform::Engine::PointerEventData& eventData) override;
    void OnPointerDown(Platform::Engine::PointerEventData& eventData) override;
    void OnPointerUp(Platform::Engine::PointerEventData& eventData) override;
    void OnPointerClick(Platform::Engine::PointerEventData& eventData) override;
    void OnSelect(Platform::Engine::BaseEventData& eventData) override;
    void OnDeselect(Platform::Engine::BaseEventData& eventData) override;
    void OnScroll(Platform::Engine::PointerEventData& eventData) override;
    void OnMove(Platform::Engine::AxisEventData& eventData) override;
    void OnUpdateSelected(Platform::Engine::BaseEventData& eventData) override;
    void OnInitializePotentialDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnBeginDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnEndDrag(Platform::Engine::PointerEventData& eventData) override;
    void OnSubmit(Platform::Engine::BaseEventData& eventData) override;
    void OnCancel(Platform::Engine::BaseEventData& eventData) override;

private:
    std::map<EventTriggerType, OnEvent> m_OnEvents;
};

} // namespace CorvaFramework
