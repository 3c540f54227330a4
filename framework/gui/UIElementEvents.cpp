/*
 * Carries events of an element to its own handlers and on to script functions. RegisterEvent puts
 * a trigger component on the main scene object; when it fires, OnEvent looks up a handler by name
 * in m_EventMethods, and if that returns true, NotifyScriptUIEvent calls the registered script
 * functions through NotifyPairs. ULE events enter OnEvent directly, without a trigger's data. A
 * click or drag first closes queued tips and elements marked for removal, sparing those that
 * whitelist the element hit. Handlers and scripts may release elements or change the lists being
 * walked, which is why strong references, copies and repeated lookups appear throughout.
 */
#include "framework/gui/UIElement.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/GUIModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/lua/LuaModule.h"
#include "framework/model/CGameObject.h"

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/NumberText.h"
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

namespace CorvaFramework
{

using Platform::Engine::BaseEventData;
using Platform::Engine::PointerEventData;
using Platform::Engine::SceneObject;

namespace
{

// The UI message that tells scripts a tip or a remove-when-click element was closed by a click.
constexpr int32_t kTipsClosed = 1000003;

// One instance serves all elements, reached through ClassStatic instead of being held per element.
struct EventsState
{
    // Set by SetTipsQueue and not deleted here. While it is null, clicks and drags close no tips.
    UIElement::ITipsQueue* tips = nullptr;
};

EventsState& Events()
{
    return ClassStatic<EventsState>();
}

// Both enums become the plain number that keys m_ScriptUIEvents, so a UCE and a ULE value of equal
// number would share one list of script functions.
int32_t Id(UCE evt)
{
    return static_cast<int32_t>(evt);
}

int32_t Id(ULE evt)
{
    return static_cast<int32_t>(evt);
}

// Null covers two cases: the event has no trigger type, or its slot in the type table is empty.
// The callers treat both as nothing to do.
const EventTriggerClass* TriggerClassOf(UCE evt)
{
    int32_t index = 0;
    if (!UIUtility::GetTriggerType(evt, index))
    {
        return nullptr;
    }
    // The same index picks the handler name from EventTriggerInvokeNames in OnEvent, so the two
    // tables must keep the same order.
    const auto& type = UIUtility::EventTriggerTypes()[static_cast<std::size_t>(index)];
    return type ? EventTriggerClass::Of(*type) : nullptr;
}

// The element of a guid while it lives and is not released, as the script API's guid lookup sees it.
UIElement::ElementPtr LiveElement(uint64_t guid)
{
    const UIElement::ElementTable& elements = UIElement::Elements();
    const auto found = elements.find(guid);
    if (found == elements.end() || !found->second || found->second->IsDestroy())
    {
        return nullptr;
    }
    return found->second;
}

void SendTipsClosed(uint64_t guid)
{
    // Without a script module the message is dropped and the closing goes on.
    if (LuaModule* script = Modules::Script())
    {
        const LuaModule::Args args{Platform::Runtime::Boxed(guid)};
        script->SendScriptMessage(kTipsClosed, &args);
    }
}

bool Holds(const std::vector<uint64_t>& list, uint64_t guid)
{
    return std::find(list.begin(), list.end(), guid) != list.end();
}

void MarkUsing()
{
    ProfilerModule::Instance().MarkUsing();
}

} // namespace

void UIElement::SetTipsQueue(ITipsQueue* queue)
{
    Events().tips = queue;
}

// --- handlers of the class ---

void UIElement::CollectEventMethods()
{
    // The string is a lookup key: OnEvent searches by the names in EventTriggerInvokeNames, so the
    // spelling has to match that table exactly. Capturing this works because OnEvent holds the
    // element for as long as a handler runs.
    DeclareEventMethod("OnCreateFinsh",
                       [this](const Boxed& value, const BaseEventData*) { return OnCreateFinsh(value); });
    DeclareEventMethod("OnTweenCallBack",
                       [this](const Boxed& value, const BaseEventData*) { return OnTweenCallBack(value); });
}

void UIElement::DeclareEventMethod(std::string_view name, EventMethod method)
{
    const auto& names = UIUtility::EventTriggerInvokeNames();
    // Fails at declaration, because OnEvent looks up only names from this table and a handler
    // under another name would silently never run.
    if (std::find(names.begin(), names.end(), name) == names.end())
    {
        throw std::invalid_argument("not an element event handler: " + std::string(name));
    }
    // A second declaration under the same name replaces the first handler.
    m_EventMethods[std::string(name)] = std::move(method);
}

// --- trigger components ---

bool UIElement::RegisterEvent(UCE evt)
{
    if (!IsDestroy())
    {
        if (const EventTriggerClass* triggerClass = TriggerClassOf(evt))
        {
            OnRegisterEvent(evt, triggerClass->type);
        }
    }
    // True also comes back for a destroyed element or an event with no trigger class, so the
    // result does not tell whether a trigger was added.
    return true;
}

bool UIElement::UnRegisterEvent(UCE evt)
{
    if (!IsDestroy())
    {
        if (const EventTriggerClass* triggerClass = TriggerClassOf(evt))
        {
            OnUnRegisterEvent(evt, triggerClass->type);
        }
    }
    return true;
}

void UIElement::OnRegisterEvent(UCE evt, std::type_index triggerClass)
{
    const auto go = MainGo();
    AddEventTrigger(evt, triggerClass, go ? go->Go() : nullptr, Boxed());
}

void UIElement::OnUnRegisterEvent(UCE /*evt*/, std::type_index triggerClass)
{
    const auto go = MainGo();
    // RemoveEventTrigger picks the trigger by class and object alone, so the event and the key
    // passed here have no effect.
    RemoveEventTrigger(UCE::None, triggerClass, go ? go->Go() : nullptr, Boxed());
}

void UIElement::AddEventTrigger(UCE evt, std::type_index triggerClass, SceneObject* object, const Boxed& key)
{
    const EventTriggerClass* kind = EventTriggerClass::Of(triggerClass);
    if (object == nullptr || kind == nullptr)
    {
        return;
    }
    // An object gets at most one trigger of a class through here. One that already exists is only
    // switched back on: its event, key and listeners stay as they are, and it does not join this
    // element's list.
    if (BaseEventTrigger* existing = kind->find(*object))
    {
        if (!existing->Enabled())
        {
            existing->OnEnableSwitch(true);
        }
        return;
    }
    BaseEventTrigger* trigger = kind->add(*object);
    if (trigger == nullptr)
    {
        return;
    }
    // With no key given, the trigger's instance id stands in, so the listener still receives a
    // value that tells triggers apart.
    trigger->Initialization(evt, key.IsNull() ? Boxed(static_cast<int32_t>(trigger->GetInstanceID())) : key);
    // The trigger can outlive the element (it may sit on another element's object): it holds it weakly.
    trigger->AddListener(
        [element = weak_from_this()](UCE kindOfEvent, const Boxed& triggerKey, const BaseEventData* data)
        {
            if (const ElementPtr self = element.lock())
            {
                self->OnEvent(kindOfEvent, triggerKey, data);
            }
        });
    m_EventTriggers.emplace_back(trigger);
    // The switch is set only once there is a trigger to switch, and RemoveEventTrigger clears it
    // with the last one. Visible(bool) tests it before calling.
    if (!m_EventTriggerSwitch)
    {
        m_EventTriggerSwitch = [this](bool enabled) { SwitchEventTriggers(enabled); };
    }
}

void UIElement::RemoveEventTrigger(UCE /*evt*/, std::type_index triggerClass, SceneObject* object,
                                   const Boxed& /*key*/)
{
    const EventTriggerClass* kind = EventTriggerClass::Of(triggerClass);
    if (object == nullptr || kind == nullptr)
    {
        return;
    }
    BaseEventTrigger* trigger = kind->find(*object);
    if (trigger == nullptr)
    {
        return;
    }
    trigger->Clear();
    // The match is by pointer, so it has to happen before DestroyImmediate below. Handles whose
    // trigger is already gone are swept out in the same pass.
    std::erase_if(m_EventTriggers, [trigger](const auto& held) { return !held || held.Get() == trigger; });
    Platform::Engine::Object::DestroyImmediate(trigger);
    if (m_EventTriggers.empty())
    {
        m_EventTriggerSwitch = nullptr;
    }
}

void UIElement::SwitchEventTriggers(bool enabled)
{
    // A switch may run scene hooks; the list is walked as it stood.
    const auto triggers = m_EventTriggers;
    for (const auto& trigger : triggers)
    {
        // Null for a trigger destroyed since it was added, perhaps by a hook that ran earlier in
        // this same walk.
        if (BaseEventTrigger* live = trigger.Get())
        {
            live->OnEnableSwitch(enabled);
        }
    }
}

void UIElement::EnableEvent(SceneObject* object, UCE evt, bool enabled)
{
    const EventTriggerClass* kind = TriggerClassOf(evt);
    if (object == nullptr || kind == nullptr)
    {
        return;
    }
    // Touches only a trigger that is already there; unlike AddEventTrigger, it never creates one.
    if (BaseEventTrigger* trigger = kind->find(*object))
    {
        trigger->OnEnableSwitch(enabled);
    }
}

void UIElement::OnEnableEvent(UCE evt, bool enabled)
{
    const auto go = MainGo();
    EnableEvent(go ? go->Go() : nullptr, evt, enabled);
}

void UIElement::OnEnableEventWithChild(UCE evt, bool enabled, bool withChild)
{
    OnEnableEvent(evt, enabled);
    if (withChild)
    {
        // A copy, so a child that joins or leaves during a switch does not disturb the loop. The
        // recursion passes true on, which reaches the whole subtree.
        const std::vector<ElementPtr> children = m_Childrens.Items();
        for (const ElementPtr& child : children)
        {
            child->OnEnableEventWithChild(evt, enabled, true);
        }
    }
}

// --- the two entries ---

void UIElement::OnEvent(UCE evt, const Boxed& key, const BaseEventData* data)
{
    // Keeps the element alive to the end of the call, since closing tips, the handler or a script
    // may release it. The element must be owned by a shared_ptr, or shared_from_this throws
    // std::bad_weak_ptr.
    const ElementPtr self = shared_from_this();
    if (GUIModule* gui = Modules::GUI(); gui != nullptr && gui->isListenUIEvt)
    {
        CDebug::Log(Path());
    }
    int32_t index = 0;
    // GetTriggerType comes last and fills index, which is used only after all three checks have
    // passed.
    if (IsDestroy() || !Visible() || !UIUtility::GetTriggerType(evt, index))
    {
        return;
    }
    const std::string_view name = UIUtility::EventTriggerInvokeNames()[static_cast<std::size_t>(index)];
    if (evt == UCE::PointerClick || evt == UCE::Drag)
    {
        // Runs before the handler lookup, so a click closes tips even when the element has no
        // handler for it. The element hit can itself be marked for removal; self keeps it usable
        // afterwards.
        CloseTipsFor(Guid());
        CloseRemoveWhenClickFor(Guid());
    }
    const auto method = m_EventMethods.find(std::string(name));
    if (method == m_EventMethods.end())
    {
        return;
    }
    // A copy: the handler may replace the class's handlers.
    const EventMethod handler = method->second;
    // A handler that returns false keeps the event from the scripts.
    if (!handler(key, data))
    {
        return;
    }
    if (evt == UCE::Drag && data != nullptr)
    {
        // Drag events come from the drag trigger, whose data is always the pointer's.
        const auto& pointer = static_cast<const PointerEventData&>(*data);
        auto& types = Platform::Runtime::TypeRegistry::Instance();
        // The two deltas travel as one list argument: a drag by (3, -2) reaches a script as key,
        // guid and the list [3, -2].
        auto delta = std::make_shared<Platform::Runtime::BoxedList>(
            types.ArrayOf(types.Builtin(Platform::Runtime::TypeKind::Object)),
            std::vector<Boxed>{Boxed(pointer.delta.x), Boxed(pointer.delta.y)});
        NotifyScriptUIEvent(evt, Boxed::List(std::move(delta)));
    }
    else
    {
        NotifyScriptUIEvent(evt);
    }
}

void UIElement::OnEvent(ULE evt, const Boxed& value)
{
    const ElementPtr self = shared_from_this();
    int32_t index = 0;
    // Visible is not asked here, unlike in the UCE entry, so an element that finishes creation
    // while hidden still reports it.
    if (IsDestroy() || !UIUtility::GetTriggerType(evt, index))
    {
        return;
    }
    const auto method = m_EventMethods.find(
        std::string(UIUtility::EventTriggerInvokeNames()[static_cast<std::size_t>(index)]));
    if (method == m_EventMethods.end())
    {
        return;
    }
    const EventMethod handler = method->second;
    if (handler(value, nullptr))
    {
        NotifyScriptUIEvent(evt, Boxed(), value);
    }
}

// --- what a click or drag closes ---

void UIElement::CloseTipsFor(uint64_t clicked)
{
    ITipsQueue* tips = Events().tips;
    if (tips == nullptr)
    {
        return;
    }
    // With tips A, B, C queued and a click on a child of B, A is closed, the loop returns at B,
    // and C stays although the click was not in it. The count is read anew each round, so tips
    // queued by scripts meanwhile are considered too.
    while (tips->Count() > 0)
    {
        const ElementPtr tip = tips->Peek();
        if (tip && (tips->HasTipsChild(*tip, clicked) || Holds(tip->whiteList(), clicked)))
        {
            // The front tip stays, and so do the ones behind it.
            return;
        }
        CDebug::Test("删除Tips");
        // Removed before scripts are told, so a script looking at the queue no longer meets this
        // tip. A null entry is dropped as well, without a message.
        tips->Dequeue();
        if (tip)
        {
            // Sent before Release, so the guid still leads to a live element while the script
            // handles the message.
            SendTipsClosed(tip->Guid());
            tip->Release();
        }
    }
}

void UIElement::CloseRemoveWhenClickFor(uint64_t clicked)
{
    // By index from the back, reading the list again each step: scripts told of a closing may mark or
    // unmark elements.
    std::vector<uint64_t>& list = RemoveWhenClickList();
    for (std::size_t at = list.size(); at-- > 0;)
    {
        if (at >= list.size())
        {
            // The loop condition lowers this to the last valid index. For example, a list of 5
            // starts at index 4; if that step leaves 2 entries, the next index 3 is out of range,
            // is reset to 2, and the walk resumes at 1.
            at = list.size();
            continue;
        }
        const uint64_t guid = list[at];
        const ElementPtr element = LiveElement(guid);
        if (element && Holds(element->whiteList(), clicked))
        {
            // A spared element stays marked and is tested again at the next click or drag.
            continue;
        }
        if (element)
        {
            SendTipsClosed(guid);
            element->Release();
        }
        // Closed, or dead (released or destroyed while still marked): the id goes either way.
        if (const auto found = std::find(list.begin(), list.end(), guid); found != list.end())
        {
            // Looked up by value again, because scripts told above may have moved or removed the
            // entry, and then the old index would hit another id.
            list.erase(found);
        }
    }
}

// --- script functions per event ---

void UIElement::RegisterScriptUIEvent(UCE evt, const std::string& scriptName, const std::string& functionName)
{
    auto& pairs = m_ScriptUIEvents[Id(evt)];
    const ScriptFunction pair{scriptName, functionName};
    // A pair is listed once per event, so registering it twice does not call the function twice.
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
    {
        pairs.push_back(pair);
    }
}

void UIElement::RegisterScriptUIEvent(ULE evt, const std::string& scriptName, const std::string& functionName)
{
    auto& pairs = m_ScriptUIEvents[Id(evt)];
    const ScriptFunction pair{scriptName, functionName};
    if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
    {
        pairs.push_back(pair);
    }
    // Creation already finished: the new function hears of it now.
    if (evt == ULE::CreateFinsh && IsInitialize())
    {
        NotifyScriptUIEvent(ULE::CreateFinsh, Boxed(), Boxed(true));
    }
}

void UIElement::UnRegisterScriptUIEvent(UCE evt, const std::string& scriptName,
                                        const std::string& functionName)
{
    if (const auto found = m_ScriptUIEvents.find(Id(evt)); found != m_ScriptUIEvents.end())
    {
        // The map entry stays even when its list becomes empty, and NotifyScriptUIEvent tests only
        // for the entry.
        std::erase(found->second, ScriptFunction{scriptName, functionName});
    }
}

void UIElement::UnRegisterScriptUIEvent(ULE evt, const std::string& scriptName,
                                        const std::string& functionName)
{
    if (const auto found = m_ScriptUIEvents.find(Id(evt)); found != m_ScriptUIEvents.end())
    {
        std::erase(found->second, ScriptFunction{scriptName, functionName});
    }
}

void UIElement::NotifyPairs(int32_t evt, const std::vector<Boxed>& args)
{
    LuaModule* script = Modules::Script();
    // By index, reading the list again each step: a called function may register or unregister.
    for (std::size_t at = 0;; ++at)
    {
        const auto found = m_ScriptUIEvents.find(evt);
        if (found == m_ScriptUIEvents.end() || at >= found->second.size())
        {
            return;
        }
        // Copied, because the called function may change the vector and a reference into it would
        // dangle. A function appended during the walk is still reached in the same walk.
        const ScriptFunction pair = found->second[at];
        if (script != nullptr)
        {
            // Kept: a function that fails does not stop the later pairs. The script module owns what a
            // Lua error does to its caller: its protected call reports the error and the caller goes on.
            script->CallFunctionEx(pair.first, pair.second, false, &args);
        }
    }
}

void UIElement::NotifyScriptUIEvent(ULE evt, const Boxed& /*key*/, const Boxed& value)
{
    const auto found = m_ScriptUIEvents.find(Id(evt));
    if (found == m_ScriptUIEvents.end())
    {
        return;
    }
    const ElementPtr self = shared_from_this();
    // Scripts receive the element's key, its guid and the event's value, in that order; the
    // trigger key is not passed on.
    NotifyPairs(Id(evt), {Boxed(Key()), Boxed(GetGuid()), value});
    // Of the ULE events only these two mark use, while both UCE forms below mark it whenever the
    // event has an entry.
    if (evt == ULE::InputStrLengthLimit || evt == ULE::SliderUnlock)
    {
        MarkUsing();
    }
}

void UIElement::NotifyScriptUIEvent(UCE evt, const Boxed& parameter)
{
    const auto found = m_ScriptUIEvents.find(Id(evt));
    if (found == m_ScriptUIEvents.end())
    {
        return;
    }
    const ElementPtr self = shared_from_this();
    NotifyPairs(Id(evt), {Boxed(Key()), Boxed(GetGuid()), parameter});
    MarkUsing();
}

void UIElement::NotifyScriptUIEvent(UCE evt)
{
    const auto found = m_ScriptUIEvents.find(Id(evt));
    if (found == m_ScriptUIEvents.end())
    {
        return;
    }
    const ElementPtr self = shared_from_this();
    // This form sends two arguments only, so a script function for such an event gets no third
    // parameter.
    NotifyPairs(Id(evt), {Boxed(Key()), Boxed(GetGuid())});
    MarkUsing();
}

void UIElement::AddWhiteName(const std::string& guid)
{
    const auto value = Platform::Runtime::Parse<uint64_t>(guid);
    // The list is compared with clicked guids in CloseTipsFor and CloseRemoveWhenClickFor, so one
    // entry per guid is enough.
    if (!Holds(mWhiteList, value))
    {
        mWhiteList.push_back(value);
    }
}

} // namespace CorvaFramework
