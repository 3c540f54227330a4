#include "framework/gui/UIEventTrigger.h"

#include "framework/gui/UIUtility.h"
#include "platform/engine/SceneObject.h"

#include <typeinfo>
#include <unordered_map>

namespace CorvaFramework
{

// --- one-event triggers ---

void BaseEventTrigger::Initialization(UCE eventType, Boxed key)
{
    m_Key = std::move(key);
    m_EventType = eventType;
}

void BaseEventTrigger::OnInvoke(const EventData* eventData)
{
    if (!CallDelegate.Empty())
    {
        CallDelegate.Invoke(m_EventType, m_Key, eventData);
    }
}

void BaseEventTrigger::OnEnableSwitch(bool bEnable)
{
    if (Enabled() != bEnable)
    {
        SetEnabled(bEnable);
    }
}

void BaseEventTrigger::Clear()
{
    CallDelegate.Clear();
    m_Key = Boxed();
    m_EventType = UCE::None;
}

// --- trigger classes by type ---

namespace
{

template <class T> BaseEventTrigger* FindExact(const Platform::Engine::SceneObject& object)
{
    for (T* component : object.GetComponents<T>())
    {
        if (typeid(*component) == typeid(T))
        {
            return component;
        }
    }
    return nullptr;
}

template <class T> BaseEventTrigger* AddTo(Platform::Engine::SceneObject& object)
{
    return object.AddComponent<T>();
}

template <class T> EventTriggerClass ClassOf()
{
    return EventTriggerClass{typeid(T), &FindExact<T>, &AddTo<T>};
}

// In trigger index order.
const std::array<EventTriggerClass, 18>& TriggerClasses()
{
    static const std::array<EventTriggerClass, 18> classes{
        ClassOf<PointerEnterTrigger>(),
        ClassOf<PointerExitTrigger>(),
        ClassOf<PointerDownTrigger>(),
        ClassOf<PointerUpTrigger>(),
        ClassOf<PointerClickTrigger>(),
        ClassOf<DragTrigger>(),
        ClassOf<DropTrigger>(),
        ClassOf<ScrollTrigger>(),
        ClassOf<UpdateSelectedTrigger>(),
        ClassOf<SelectTrigger>(),
        ClassOf<DeselectTrigger>(),
        ClassOf<MoveTrigger>(),
        ClassOf<InitializePotentialDragTrigger>(),
        ClassOf<BeginDragTrigger>(),
        ClassOf<EndDragTrigger>(),
        ClassOf<SubmitTrigger>(),
        ClassOf<CancelTrigger>(),
        ClassOf<EndEditTrigger>(),
    };
    return classes;
}

} // namespace

const EventTriggerClass* EventTriggerClass::Of(std::type_index type)
{
    static const std::unordered_map<std::type_index, const EventTriggerClass*> byType = []
    {
        std::unordered_map<std::type_index, const EventTriggerClass*> map;
        for (const EventTriggerClass& triggerClass : TriggerClasses())
        {
            map.emplace(triggerClass.type, &triggerClass);
        }
        return map;
    }();
    const auto found = byType.find(type);
    return found != byType.end() ? found->second : nullptr;
}

// --- the element utilities' trigger tables ---

bool UIUtility::GetTriggerType(UCE evt, int32_t& index)
{
    const auto value = static_cast<int32_t>(evt);
    if (value >= static_cast<int32_t>(UCE::PointerEnter) && value <= static_cast<int32_t>(UCE::EndEdit))
    {
        index = value - 1;
        return true;
    }
    return false;
}

bool UIUtility::GetTriggerType(ULE evt, int32_t& index)
{
    const auto value = static_cast<int32_t>(evt);
    if (value >= static_cast<int32_t>(ULE::ValueChange) && value <= static_cast<int32_t>(ULE::SliderUnlock))
    {
        index = value - 2;
        return true;
    }
    return false;
}

const std::array<std::optional<std::type_index>, 20>& UIUtility::EventTriggerTypes()
{
    static const std::array<std::optional<std::type_index>, 20> types = []
    {
        std::array<std::optional<std::type_index>, 20> table;
        for (std::size_t i = 0; i < TriggerClasses().size(); ++i)
        {
            table[i] = TriggerClasses()[i].type;
        }
        return table;
    }();
    return types;
}

const std::array<std::string_view, 24>& UIUtility::EventTriggerInvokeNames()
{
    static constexpr std::array<std::string_view, 24> names{
        "OnPointerEnter",
        "OnPointerExit",
        "OnPointerDown",
        "OnPointerUp",
        "OnPointerClick",
        "OnDrag",
        "OnDrop",
        "OnScroll",
        "OnUpdateSelected",
        "OnSelect",
        "OnDeselect",
        "OnMove",
        "OnInitializePotentialDrag",
        "OnBeginDrag",
        "OnEndDrag",
        "OnSubmit",
        "OnCancel",
        "OnEndEdit",
        "OnValueChange",
        "OnCreateFinsh",
        "OnInputStrLengthLimit",
        "OnAnimationCallBack",
        "OnTweenCallBack",
        "OnSliderUnlock",
    };
    return names;
}

// --- the all-events trigger ---

void GUIEventTrigger::RemoveListener(EventTriggerType kind, Token token)
{
    if (const auto found = m_OnEvents.find(kind); found != m_OnEvents.end())
    {
        found->second.Remove(token);
    }
}

void GUIEventTrigger::OnInvoke(EventTriggerType kind, const EventData* eventData)
{
    const auto found = m_OnEvents.find(kind);
    if (found != m_OnEvents.end() && !found->second.Empty())
    {
        found->second.Invoke(kind, eventData);
    }
}

void GUIEventTrigger::OnPointerEnter(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::PointerEnter, &eventData);
}
void GUIEventTrigger::OnPointerExit(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::PointerExit, &eventData);
}
void GUIEventTrigger::OnDrag(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::Drag, &eventData);
}
void GUIEventTrigger::OnDrop(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::Drop, &eventData);
}
void GUIEventTrigger::OnPointerDown(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::PointerDown, &eventData);
}
void GUIEventTrigger::OnPointerUp(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::PointerUp, &eventData);
}
void GUIEventTrigger::OnPointerClick(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::PointerClick, &eventData);
}
void GUIEventTrigger::OnSelect(Platform::Engine::BaseEventData& eventData)
{
    OnInvoke(EventTriggerType::Select, &eventData);
}
void GUIEventTrigger::OnDeselect(Platform::Engine::BaseEventData& eventData)
{
    OnInvoke(EventTriggerType::Deselect, &eventData);
}
void GUIEventTrigger::OnScroll(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::Scroll, &eventData);
}
void GUIEventTrigger::OnMove(Platform::Engine::AxisEventData& eventData)
{
    OnInvoke(EventTriggerType::Move, &eventData);
}
void GUIEventTrigger::OnUpdateSelected(Platform::Engine::BaseEventData& eventData)
{
    OnInvoke(EventTriggerType::UpdateSelected, &eventData);
}
void GUIEventTrigger::OnInitializePotentialDrag(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::InitializePotentialDrag, &eventData);
}
void GUIEventTrigger::OnBeginDrag(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::BeginDrag, &eventData);
}
void GUIEventTrigger::OnEndDrag(Platform::Engine::PointerEventData& eventData)
{
    OnInvoke(EventTriggerType::EndDrag, &eventData);
}
void GUIEventTrigger::OnSubmit(Platform::Engine::BaseEventData& eventData)
{
    OnInvoke(EventTriggerType::Submit, &eventData);
}
void GUIEventTrigger::OnCancel(Platform::Engine::BaseEventData& eventData)
{
    OnInvoke(EventTriggerType::Cancel, &eventData);
}

} // namespace CorvaFramework
