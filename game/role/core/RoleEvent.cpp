/*
 * Makes a role's model answer pointer input. When the model is loaded, triggers are put on its
 * object; their events come in through OnEvent, which finds the handler by name. The handler first
 * passes the event on to the objects behind the one that was hit, and the roles reached that way
 * only add their ids to a shared list. The role that started the pass then reports itself and that
 * list on the bus, may walk the own role to a target, and empties the list. The pass flag, the ray
 * hits and the id list are shared between roles, so the order of pass, report and clear matters.
 */
#include "game/role/core/RoleEvent.h"

#include "framework/base/ClassStatic.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/gui/UIUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/CGameObject.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/ColliderRaycaster.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/NumberText.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace CorvaGame
{

namespace
{

using Platform::Engine::EventTriggerType;
using Platform::Engine::PointerEventData;

using FeatureSupport::Bus;

// Runs the trigger of the given trigger component kind: the four kinds the element installs.
template <class F> bool WithTriggerKind(UCE type, F&& f)
{
    // The null pointer only carries the trigger type into the generic callable, which reads the
    // type and must not dereference it. Another kind runs nothing and returns false.
    switch (type)
    {
    case UCE::PointerClick:
        f(static_cast<CorvaFramework::PointerClickTrigger*>(nullptr));
        return true;
    case UCE::PointerDown:
        f(static_cast<CorvaFramework::PointerDownTrigger*>(nullptr));
        return true;
    case UCE::PointerUp:
        f(static_cast<CorvaFramework::PointerUpTrigger*>(nullptr));
        return true;
    case UCE::Drag:
        f(static_cast<CorvaFramework::DragTrigger*>(nullptr));
        return true;
    default:
        return false;
    }
}

bool HasTriggerKind(UCE type)
{
    // The index is required by the call but unused here; only whether the kind is known counts.
    int32_t index = 0;
    return CorvaFramework::UIUtility::GetTriggerType(type, index);
}

// A whole entry of the list, not a part of a longer id.
bool Lists(std::string_view list, std::string_view id)
{
    // Compares entry by entry: in "112,12" the id "12" fails against "112", then start moves to 4
    // and the second entry matches. The last entry has no comma, so its end is capped at the
    // list's size.
    size_t start = 0;
    while (start <= list.size())
    {
        const size_t end = std::min(list.find(',', start), list.size());
        if (list.substr(start, end - start) == id)
        {
            return true;
        }
        start = end + 1;
    }
    return false;
}

float Distance(const RoleModel& a, const RoleModel& b)
{
    const Platform::Engine::Vector3 p = a.LocalPosition();
    const Platform::Engine::Vector3 q = b.LocalPosition();
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dz = p.z - q.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The engine hands an event to the nearest object from the hit up that takes it.
void ExecuteUp(Platform::Engine::SceneObject* object, PointerEventData& data, EventTriggerType kind)
{
    for (; object != nullptr; object = object->Parent())
    {
        // Stops at the first object that takes the event, so one hit does not reach several of its
        // ancestors.
        if (Platform::Engine::ExecuteEvents::Execute(object, data, kind))
        {
            return;
        }
    }
}

} // namespace

RoleEvent::State& RoleEvent::Shared()
{
    // One state serves the elements of different roles, since a role reached by a passed event has
    // to leave its id where the role that started the pass can read it.
    return CorvaFramework::ClassStatic<State>();
}

void RoleEvent::OnInitialization()
{
    // The keys have to equal the names in UIUtility::EventTriggerInvokeNames, because OnEvent
    // looks handlers up by them and silently drops an event whose name is not here. The callables
    // capture this element, so OnClear empties the table.
    m_EventMethods.clear();
    m_EventMethods["OnPointerClick"] = [this](const Boxed& key, PointerEventData* data)
    { return OnPointerClick(key, data); };
    m_EventMethods["OnPointerDown"] = [this](const Boxed& key, PointerEventData* data)
    { return OnPointerDown(key, data); };
    m_EventMethods["OnPointerUp"] = [this](const Boxed& key, PointerEventData* data)
    { return OnPointerUp(key, data); };
    m_EventMethods["OnDrag"] = [this](const Boxed& key, PointerEventData* data) { return OnDrag(key, data); };
    Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
}

void RoleEvent::OnClear()
{
    // The triggers hold this element as their listener, so they come off the model before the
    // element goes. Without a model object there is nothing to take off.
    if (CorvaFramework::CGameObject* object = ModelObject())
    {
        for (UCE type : eventTypeList)
        {
            RemoveEventTrigger(type, *object);
        }
    }
    m_EventMethods.clear();
    Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
}

void RoleEvent::OnInternalMessage(eRoleEleInternalMessage id, const std::string&)
{
    CorvaFramework::CGameObject* object = ModelObject();
    if (object == nullptr)
    {
        return;
    }
    if (id == eRoleEleInternalMessage::ModelLoadCompleted)
    {
        for (UCE type : eventTypeList)
        {
            // Removed first because AddEventTrigger merely re-enables a trigger it finds, keeping
            // that one's key and listener. The empty key makes the new trigger use its own
            // instance id.
            RemoveEventTrigger(type, *object);
            AddEventTrigger(type, *object, Boxed());
        }
    }
    else if (id == eRoleEleInternalMessage::DestroyModel)
    {
        for (UCE type : eventTypeList)
        {
            RemoveEventTrigger(type, *object);
        }
    }
}

CorvaFramework::CGameObject* RoleEvent::ModelObject() const
{
    // Null when any link is absent: host, model, wrapper object, or the engine object inside the
    // wrapper. Callers therefore need a single check.
    const RoleModel* model = Host() != nullptr ? Host()->Model() : nullptr;
    CorvaFramework::CGameObject* object = model != nullptr ? model->Go().get() : nullptr;
    return object != nullptr && object->Go() != nullptr ? object : nullptr;
}

bool RoleEvent::IsEnableEvent() const
{
    const bool actor = Host() != nullptr && Host()->RoleType() == eRoleType::Actor;
    // The two flags must agree: in a fight only actors react, outside a fight only the other role
    // types do. An element without a host counts as a non-actor.
    return FightState::IsFighting() == actor;
}

bool RoleEvent::OnPointerClick(const Boxed&, PointerEventData* data)
{
    // The event is passed on even when this role itself does not react. It has to happen before
    // the return, since OnEvent calls OnClickRole right afterwards and that reads the ids
    // collected during the pass.
    PassEvent(data, EventTriggerType::PointerClick);
    return IsEnableEvent();
}

bool RoleEvent::OnPointerDown(const Boxed&, PointerEventData* data)
{
    PassEvent(data, EventTriggerType::PointerDown);
    return IsEnableEvent();
}

bool RoleEvent::OnPointerUp(const Boxed&, PointerEventData* data)
{
    PassEvent(data, EventTriggerType::PointerUp);
    return IsEnableEvent();
}

bool RoleEvent::OnDrag(const Boxed&, PointerEventData* data)
{
    PassEvent(data, EventTriggerType::Drag);
    return IsEnableEvent();
}

bool RoleEvent::OnBeginDrag(const Boxed&, PointerEventData* data)
{
    PassEvent(data, EventTriggerType::BeginDrag);
    return IsEnableEvent();
}

void RoleEvent::PassEvent(PointerEventData* data, HandlerKind kind)
{
    State& shared = Shared();
    // A role reached by a passed event runs its own handler and lands here again. Returning at
    // once prevents endless passing and keeps the hit list that the outer call is still walking.
    if (shared.isPassEvent)
    {
        return;
    }
    shared.results.clear();
    if (data == nullptr)
    {
        return;
    }
    Platform::Engine::EventSystem::Current().RaycastAll(data->position, shared.results);
    const Platform::Engine::SceneObject* current = data->pointerCurrentRaycast.sceneObject.Get();
    const Role* self = IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
    const RoleCamera* camera = self != nullptr ? self->Camera() : nullptr;
    const Platform::Engine::BaseRaycaster* roleCaster = camera != nullptr ? camera->RoleCamRaycaster() : nullptr;
    shared.isPassEvent = true;
    // Lowers the flag on every way out of the scope, an exception included. A flag left raised
    // would stop later passes and make OnClickRole collect ids without reporting them.
    struct Done
    {
        State& shared;
        ~Done() { shared.isPassEvent = false; }
    } done{shared};
    // Starting at the list's size means nothing is passed on when the current object is not among
    // the hits. With hits A, B, C and B current, first becomes 1 and only C can receive the event.
    size_t first = shared.results.size();
    for (size_t i = 0; i < shared.results.size(); ++i)
    {
        if (shared.results[i].sceneObject.Get() == current)
        {
            first = i;
            break;
        }
    }
    // By index: a handler may start another ray cast, which leaves this list alone (the guard above).
    for (size_t i = first; i < shared.results.size(); ++i)
    {
        Platform::Engine::SceneObject* object = shared.results[i].sceneObject.Get();
        // Only hits made by the own role's camera raycaster qualify, so hits of other raycasters
        // are skipped. Without an own role or its camera, nobody receives the event. The current
        // object is left out because it is already handling it.
        if (object != nullptr && object != current && roleCaster != nullptr &&
            shared.results[i].module.Get() == roleCaster)
        {
            ExecuteUp(object, *data, kind);
        }
    }
}

void RoleEvent::OnEvent(UCE type, const Boxed& key, const Platform::Engine::BaseEventData* data)
{
    // The kind is turned into an index, the index into a name and the name into a handler; a
    // failure at any step ends the event quietly.
    int32_t index = 0;
    if (!CorvaFramework::UIUtility::GetTriggerType(type, index))
    {
        return;
    }
    const auto& names = CorvaFramework::UIUtility::EventTriggerInvokeNames();
    if (index < 0 || static_cast<size_t>(index) >= names.size())
    {
        return;
    }
    const auto found = m_EventMethods.find(std::string(names[static_cast<size_t>(index)]));
    if (found == m_EventMethods.end())
    {
        return;
    }
    // The four installed triggers are pointer triggers: their data is the event system's pointer data,
    // which it owns and hands on; the trigger only passes it as const.
    const bool pointerKind = std::find(eventTypeList.begin(), eventTypeList.end(), type) != eventTypeList.end();
    // Other kinds and missing data give null, which PassEvent takes as nothing to pass on.
    auto* pointer = pointerKind && data != nullptr
                        ? const_cast<PointerEventData*>(static_cast<const PointerEventData*>(data))
                        : nullptr;
    // A copy, so the callable stays alive while it runs even if the handler leads to OnClear,
    // which empties the table.
    const EventCallBack handler = found->second;
    if (handler(key, pointer))
    {
        OnClickRole(type);
        if (CorvaFramework::Kernels::Modules() != nullptr)
        {
            CorvaFramework::ProfilerModule::Instance().MarkUsing();
        }
    }
}

// Sends the own role to the spot in front of the target. True means that a walk was requested, not
// that the role arrived. False covers a missing part, a role that may not move, and a target
// already within clickDis; clicking the own role has distance 0.
bool RoleEvent::WalkToFront(const Role& target) const
{
    Role* self = IRoleRegistry::Find(IRoleRegistry::CurrentSelfID());
    const RoleModel* targetModel = target.Model();
    // The model checks must stay ahead of Distance, which dereferences both models.
    if (self == nullptr || targetModel == nullptr || self->Model() == nullptr ||
        Distance(*self->Model(), *targetModel) <= clickDis || self->Controller() == nullptr ||
        !self->Data()->IsMoveAble())
    {
        return false;
    }
    // The target's z goes through ChangeLogicPosZ before GetFrontPos and the result goes through
    // it again before Walk, so the two conversions belong together.
    int32_t frontX = 0;
    int32_t frontZ = 0;
    SceneTool::GetFrontPos(targetModel->LogicPosX(), SceneTool::ChangeLogicPosZ(targetModel->LogicPosZ(), 0),
                           static_cast<int32_t>(targetModel->CurrentDirection()), frontX, frontZ);
    if (GameSceneManager* scene = Managers::Scene())
    {
        scene->CancleAutoMoveFlagOnce();
    }
    self->Controller()->Walk(frontX, SceneTool::ChangeLogicPosZ(frontZ, 0));
    return true;
}

void RoleEvent::OnClickRole(UCE type)
{
    State& shared = Shared();
    const std::string id = std::to_string(Host()->ID());
    // While an event is being passed on, or in story mode, the role only records its id. Ids 7 and
    // 9 give "7,9", and a second 9 changes nothing. The report is left to a later call outside
    // both states.
    if (shared.isPassEvent || shared.StoryMode())
    {
        if (shared.clickHostId.empty())
        {
            shared.clickHostId = id;
        }
        else if (!Lists(shared.clickHostId, id))
        {
            shared.clickHostId += "," + id;
        }
        return;
    }
    const uint64_t selfId = IRoleRegistry::CurrentSelfID();
    // Reads the id list at the moment of sending, so the list may be cleared only after the last
    // send. Without a bus the message is dropped.
    auto send = [&](GM message, UCE kind)
    {
        if (CorvaFramework::MessageModule* bus = Bus())
        {
            bus->Send(message, id, shared.clickHostId, static_cast<int32_t>(kind));
        }
    };
    // An empty list means that no other role was recorded under the pointer, so a plain click can
    // go straight to this one.
    if (shared.clickHostId.empty())
    {
        // Looked up by id instead of using the host directly, so a role that is not registered
        // gets neither the effect nor the walk.
        const Role* role = IRoleRegistry::Find(Host()->ID());
        if (role != nullptr && role->ID() != selfId && role->Attribute() != nullptr &&
            role->Attribute()->Get(Logic_define::role_attr::role_job) != 0 && type == UCE::PointerClick &&
            !FightState::IsFighting())
        {
            if (GameSceneManager* scene = Managers::Scene(); scene != nullptr && role->Model() != nullptr)
            {
                scene->PlayClickModelEffect(role->Model()->LogicPosX(), role->Model()->LogicPosZ());
            }
            // When no walk starts, the code falls through to the general send below, so ClickRole
            // goes out once either way. The early return needs no clear, as the list is empty in
            // this branch.
            if (WalkToFront(*role))
            {
                // Gives the own role's pathfinding a SelectNpc action with the template id for the
                // end of the move; a template id of 0 gets none.
                if (role->RoleType() == eRoleType::Npc && role->TemplateID() != 0)
                {
                    Role* self = IRoleRegistry::Find(selfId);
                    if (RolePathfinding* path = self != nullptr ? self->Pathfinding() : nullptr)
                    {
                        path->SetMoveEndActon(MoveEndAction::SelectNpc, {std::any(role->TemplateID())},
                                              eDirection8::None);
                    }
                }
                send(GM::ClickRole, UCE::PointerClick);
                return;
            }
        }
    }
    send(type == UCE::PointerClick ? GM::ClickRole : GM::RoleUceEvent, type);
    // On release with other roles recorded, a walking target is chosen: this role, unless it is
    // the own role. Then the first other entry counts, so with own id 5 and the list "5,8,9" the
    // target is 8.
    if (type == UCE::PointerUp && !shared.clickHostId.empty())
    {
        uint64_t target = Host()->ID();
        if (target == selfId)
        {
            target = 0;
            const std::string selfText = std::to_string(selfId);
            size_t start = 0;
            const std::string& list = shared.clickHostId;
            while (start <= list.size())
            {
                const size_t end = std::min(list.find(',', start), list.size());
                const std::string part = list.substr(start, end - start);
                if (part != selfText)
                {
                    if (!Platform::Runtime::TryParse(part, target))
                    {
                        // An entry that does not parse leaves 0, which the check below treats as
                        // no target; later entries are not tried.
                        target = 0;
                    }
                    break;
                }
                start = end + 1;
            }
        }
        if (target != 0 && target != selfId && !FightState::IsFighting())
        {
            if (const Role* role = IRoleRegistry::Find(target))
            {
                WalkToFront(*role);
            }
        }
    }
    // Emptied after each report, or the ids of this event would be sent again with the next one
    // and would block the plain click branch above.
    shared.clickHostId.clear();
}

void RoleEvent::AddEventTrigger(UCE type)
{
    // Does nothing while the model has no object; the triggers are then installed when
    // ModelLoadCompleted arrives.
    if (CorvaFramework::CGameObject* object = ModelObject(); object != nullptr && HasTriggerKind(type))
    {
        AddEventTrigger(type, *object, Boxed());
    }
}

void RoleEvent::RemoveEventTrigger(UCE type)
{
    if (CorvaFramework::CGameObject* object = ModelObject(); object != nullptr && HasTriggerKind(type))
    {
        RemoveEventTrigger(type, *object);
    }
}

void RoleEvent::AddEventTrigger(UCE type, CorvaFramework::CGameObject& object, const Boxed& key)
{
    WithTriggerKind(type,
                    [&](auto* kind)
                    {
                        using Trigger = std::remove_pointer_t<decltype(kind)>;
                        // At most one trigger of a kind is kept per object. An existing one is
                        // switched back on and keeps its key and listener, so the key passed in is
                        // ignored.
                        if (object.HasComponent<Trigger>())
                        {
                            Trigger* trigger = object.GetComponent<Trigger>();
                            if (trigger != nullptr && !trigger->Enabled())
                            {
                                trigger->SetEnabled(true);
                            }
                            return;
                        }
                        Trigger* trigger = object.AddComponent<Trigger>();
                        if (trigger == nullptr)
                        {
                            return;
                        }
                        // The fallback key is the trigger's own instance id, which is available
                        // only once the component has been added.
                        trigger->Initialization(type, key.IsNull() ? Boxed(trigger->GetInstanceID()) : key);
                        trigger->AddListener(this, &RoleEvent::OnEvent);
                    });
}

void RoleEvent::RemoveEventTrigger(UCE type, CorvaFramework::CGameObject& object)
{
    WithTriggerKind(type,
                    [&](auto* kind)
                    {
                        using Trigger = std::remove_pointer_t<decltype(kind)>;
                        if (!object.HasComponent<Trigger>())
                        {
                            return;
                        }
                        if (Trigger* trigger = object.GetComponent<Trigger>())
                        {
                            // Clear has to come before RemoveComponent, while the trigger can
                            // still be reached through the object.
                            trigger->Clear();
                        }
                        object.RemoveComponent<Trigger>();
                    });
}

void RoleEvent::EnableEvent(CorvaFramework::CGameObject* object, UCE type, bool enabled)
{
    if (object == nullptr)
    {
        return;
    }
    WithTriggerKind(type,
                    [&](auto* kind)
                    {
                        using Trigger = std::remove_pointer_t<decltype(kind)>;
                        // Switches only a trigger that is already there; unlike AddEventTrigger,
                        // it does not install a missing one.
                        if (object->HasComponent<Trigger>())
                        {
                            if (Trigger* trigger = object->GetComponent<Trigger>())
                            {
                                trigger->OnEnableSwitch(enabled);
                            }
                        }
                    });
}

} // namespace CorvaGame
