/*
 * Builds a role from elements chosen by its type, ticks them, passes messages between them and
 * hands them the server's appearance data. An element's place in m_Elements fixes its tick order;
 * m_TickList is a compact copy, sorted by place, that Attach, Detach and SyncTickList keep in step
 * and Update walks. Ticks and handlers may change these lists while a loop runs, so the loops rely
 * on indexes, a list version and deferred removal. Appearance messages are converted in place
 * before the elements see them. Create and Delete frame a role's life.
 */
#include "game/role/core/Role.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/base/RoleUtility.h"
#include "game/role/core/RoleActionKinds.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleActionPlay.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleEvent.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleMoveTo.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/RoleSceneCollider.h"
#include "game/role/core/RoleWeapon.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace CorvaGame
{
namespace
{

constexpr std::string_view kElementNamespace = "CorvaGame.";

// The element classes a name can resolve to, with their bare names.
struct ElementClass
{
    std::string_view name;
    // A type_info cannot be copied and lives as long as the program, so a reference is enough.
    const std::type_info& type;
};

// A class without a row here cannot be found by name, even when the role carries such an element.
// Being listed does not mean that a role has one.
const ElementClass kElementClasses[] = {
    {"RoleAttribute", typeid(RoleAttribute)},
    {"RoleFight", typeid(RoleFight)},
    {"RoleEvent", typeid(RoleEvent)},
    {"RoleData", typeid(RoleData)},
    {"RoleModel", typeid(RoleModel)},
    {"RoleController", typeid(RoleController)},
    {"RoleAnimation", typeid(RoleAnimation)},
    {"RoleName", typeid(RoleName)},
    {"RolePathfinding", typeid(RolePathfinding)},
    {"RoleSceneCollider", typeid(RoleSceneCollider)},
    {"RoleWeapon", typeid(RoleWeapon)},
    {"RoleCamera", typeid(RoleCamera)},
    {"RoleMoveTo", typeid(RoleMoveTo)},
    {"RoleActionMagic", typeid(RoleActionMagic)},
    {"RoleActionPlay", typeid(RoleActionPlay)},
    {"RoleActionCamera", typeid(RoleActionCamera)},
    {"RoleActionSound", typeid(RoleActionSound)},
    {"RoleActionUI", typeid(RoleActionUI)},
    {"RoleActionLight", typeid(RoleActionLight)},
    {"RoleActionTranslucent", typeid(RoleActionTranslucent)},
};

// Takes a name with or without the namespace, so "CorvaGame.RoleModel" and "RoleModel" give the
// same type. The match is exact and case-sensitive; an unknown name gives null.
const std::type_info* ElementClassNamed(std::string_view name)
{
    if (name.starts_with(kElementNamespace))
    {
        name.remove_prefix(kElementNamespace.size());
    }
    for (const ElementClass& known : kElementClasses)
    {
        if (known.name == name)
        {
            return &known.type;
        }
    }
    return nullptr;
}

// The template row's model, when the row exists.
template <class Row> std::optional<uint32_t> ModelOf(const Row& row)
{
    // An empty result marks a missing row, which CheckS2CShape must tell apart from a row whose
    // model is 0.
    return row != nullptr ? std::optional<uint32_t>(row->Model) : std::nullopt;
}

using FeatureSupport::Bus;

} // namespace

// An id added here also needs handling in OnMessage, which drops everything but Loading.
const std::array<int32_t, 1> Role::RegMessageID = {static_cast<int32_t>(GM::Loading)};

Role::~Role()
{
    // The bus holds a callback bound to this object, so it has to go before the memory does. After
    // Clear this is a no-op, since the role no longer listens.
    ListenToBus(false);
}

Role::Ptr Role::Create(eRoleType type, uint64_t id, bool IsSelf)
{
    // Shared ownership from the start lets SendInternalMessage take its own reference through
    // weak_from_this.
    auto role = std::make_shared<Role>();
    role->m_Using = true;
    role->ListenToBus(true);
    role->m_RoleID = id;
    role->m_IsSelf = IsSelf;
    role->m_RoleType = type;
    // Comes last because the choice of elements reads m_RoleType and m_IsSelf.
    role->OnCreateElement();
    return role;
}

void Role::Delete(Ptr& role)
{
    if (role != nullptr)
    {
        // The role is emptied at once, even if other shared pointers keep the object itself alive.
        // Their holders then see a role without elements, of type Count and with id 0.
        role->Clear();
        role->m_Using = false;
        role.reset();
    }
}

// Hands out 0, 1, 2 and so on, each number once for the whole process. The atomic counter keeps
// two threads from getting the same one.
std::size_t Role::NextEleSlot()
{
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1);
}

void Role::Clear()
{
    ListenToBus(false);
    // Elements go in reverse order of their places, so later ones are gone before those they were
    // added after. Each is detached before it is deleted and can no longer be found in the list by
    // then.
    while (!m_Elements.empty())
    {
        DeleteElement(Detach(m_Elements.size() - 1));
    }
    m_RoleType = eRoleType::Count;
    m_RoleID = 0;
    m_RoleTemplateID = 0;
    m_IsSelf = false;
    m_IsTotalLoading = false;
    // Runs backwards because an erase shifts the entries behind it. During a delivery the entries
    // are only emptied and stay in the list until it ends.
    for (size_t i = m_InternalEleMessages.size(); i-- > 0;)
    {
        RemoveInternalSubscription(i);
    }
}

// The order of these calls is also the tick order, because Update visits elements by place. Moving
// a line changes which element runs first within a frame.
void Role::OnCreateElement()
{
    AddElement<RoleAttribute>();
    if (m_RoleType == eRoleType::Actor)
    {
        AddElement<RoleFight>();
    }
    AddElement<RoleEvent>();
    AddElement<RoleData>();
    AddElement<RoleModel>();
    AddElement<RoleController>();
    AddElement<RoleAnimation>();
    AddElement<RoleName>();
    AddElement<RolePathfinding>();
    switch (m_RoleType)
    {
    case eRoleType::Player:
    case eRoleType::Npc:
    case eRoleType::Puppet:
        AddElement<RoleSceneCollider>();
        AddElement<RoleWeapon>();
        // Only the own role gets a camera, and only as a Player, Npc or Puppet.
        if (m_IsSelf)
        {
            AddElement<RoleCamera>();
        }
        break;
    case eRoleType::Pet:
        AddElement<RoleSceneCollider>();
        break;
    case eRoleType::Actor:
        AddElement<RoleWeapon>();
        break;
    case eRoleType::Count:
        break;
    }
}

void Role::ListenToBus(bool listen)
{
    // Repeated calls change nothing, so a callback is never registered twice.
    if (listen == m_Listening)
    {
        return;
    }
    CorvaFramework::MessageModule* bus = Bus();
    if (bus == nullptr)
    {
        // Without a bus the role counts as not listening, so a later call with true tries to
        // register again.
        m_Listening = false;
        return;
    }
    for (const int32_t id : RegMessageID)
    {
        if (listen)
        {
            bus->Register(id, CorvaFramework::OnMessage(this, &Role::OnMessage));
        }
        else
        {
            bus->UnRegister(id, CorvaFramework::OnMessage(this, &Role::OnMessage));
        }
    }
    m_Listening = listen;
}

void Role::OnMessage(const CorvaFramework::BaseMessage& message)
{
    if (message.ID() != static_cast<int32_t>(GM::Loading))
    {
        return;
    }
    const bool loading = message.Get<bool>(0);
    const int32_t progress = message.Get<int32_t>(1);
    const int32_t total = message.Get<int32_t>(2);
    m_IsTotalLoading = loading;
    // Elements hear only of the start and the end of loading. With a total of 5, progress 0 and 5
    // are passed on while 1 to 4 only update m_IsTotalLoading.
    if (progress == 0 || progress >= total)
    {
        SendInternalMessage(eRoleEleInternalMessage::Loading, loading ? "True" : "False");
    }
}

void Role::DeleteElement(std::unique_ptr<RoleElement> element)
{
    // The address is kept only to compare it with the subscriptions below; it must not be
    // dereferenced after the delete.
    RoleElement* gone = element.get();
    RoleElement::Delete(element);
    // An element that did not unsubscribe itself must not be called once it is gone.
    for (size_t i = m_InternalEleMessages.size(); i-- > 0;)
    {
        if (m_InternalEleMessages[i].element == gone)
        {
            RemoveInternalSubscription(i);
        }
    }
}

RoleElement* Role::Ele(std::string_view name) const
{
    const std::type_info* type = ElementClassNamed(name);
    if (type == nullptr)
    {
        return nullptr;
    }
    for (const auto& element : m_Elements)
    {
        // Compares the exact dynamic type, so an element of a class derived from the named one is
        // not found.
        if (typeid(*element) == *type)
        {
            return element.get();
        }
    }
    return nullptr;
}

void Role::RemoveElement(const std::type_info& type)
{
    const auto found = std::find_if(m_Elements.begin(), m_Elements.end(),
                                    [&type](const auto& e) { return typeid(*e) == type; });
    if (found == m_Elements.end())
    {
        return;
    }
    // Detaching first takes the element out of the list and the ticks before its own clean-up
    // runs.
    DeleteElement(Detach(static_cast<std::size_t>(found - m_Elements.begin())));
}

void Role::Attach(std::unique_ptr<RoleElement> element)
{
    RoleElement& added = *element;
    // The place must be set before SyncTickList, which treats NoSlot as not ticking and sorts the
    // new entry by it.
    added.m_Slot = m_Elements.size();
    m_Elements.push_back(std::move(element));
    m_EleCache.clear();
    SyncTickList(added);
}

// Takes the element out and closes the gap, passing ownership to the caller. Places, tick entries
// and the cache are all brought up to date before it returns.
std::unique_ptr<RoleElement> Role::Detach(std::size_t slot)
{
    std::unique_ptr<RoleElement> element = std::move(m_Elements[slot]);
    m_Elements.erase(m_Elements.begin() + static_cast<std::ptrdiff_t>(slot));
    m_EleCache.clear();
    // With NoSlot set, SyncTickList drops the element's tick entry, if it has one.
    element->m_Slot = RoleElement::NoSlot;
    SyncTickList(*element);
    for (std::size_t i = slot; i < m_Elements.size(); ++i)
    {
        m_Elements[i]->m_Slot = i;
    }
    // Every later place has dropped by one, so the copies in the tick list must follow. The order
    // of the entries stays the same and needs no new sort.
    for (TickEntry& entry : m_TickList)
    {
        entry.slot = static_cast<uint32_t>(entry.element->m_Slot);
    }
    // Counted up even when the removed element never ticked: an Update in progress remembers a
    // place, and the places have moved.
    ++m_TickListVersion;
    return element;
}

// Finds the first entry at or after the place by binary search, or the end when there is none. It
// relies on m_TickList being sorted by slot.
std::vector<Role::TickEntry>::iterator Role::TickEntryAt(std::size_t slot)
{
    return std::lower_bound(m_TickList.begin(), m_TickList.end(), slot,
                            [](const TickEntry& e, std::size_t s) { return e.slot < s; });
}

// Brings the tick entry in line with the element's own settings. Update reads the entry rather
// than the element, so a changed mode, period or idle flag has no effect until this has run.
void Role::SyncTickList(RoleElement& element)
{
    const bool ticks = element.m_Slot != RoleElement::NoSlot && !element.m_IsDestroy &&
                       element.m_IsUpdateType != RoleElement::UpdateType::Not;
    if (ticks != element.m_InTickList)
    {
        element.m_InTickList = ticks;
        ++m_TickListVersion;
        if (!ticks)
        {
            // Searched by address, because Detach has already replaced the element's place with
            // NoSlot.
            const auto found = std::find_if(m_TickList.begin(), m_TickList.end(),
                                            [&element](const TickEntry& e) { return e.element == &element; });
            // The time gathered so far is kept in the element and restored when it ticks again, so
            // switching an interval element off and on does not restart its period.
            element.m_IntervalElapsedTime = found->elapsed;
            m_TickList.erase(found);
            return;
        }
        TickEntry added;
        added.element = &element;
        added.slot = static_cast<uint32_t>(element.m_Slot);
        added.elapsed = element.m_IntervalElapsedTime;
        m_TickList.insert(TickEntryAt(element.m_Slot), added);
    }
    if (!ticks)
    {
        return;
    }
    // The element ticks, so its entry exists and lies exactly at its place. Changing it in place
    // moves nothing, which is why the version stays the same.
    TickEntry& entry = *TickEntryAt(element.m_Slot);
    entry.mode = element.m_IsUpdateType;
    // Must not be zero for a Frame element, because Update and PrefetchElements take the frame
    // number modulo it.
    entry.frameDivisor = element.m_IntervalUpdateFrame;
    entry.intervalTime = element.m_IntervalUpdateTime;
    // Each idle flag counts only in its own mode; an Interval element is never idle.
    entry.idle = (entry.mode == RoleElement::UpdateType::Normal && element.m_UpdateIdle) ||
                 (entry.mode == RoleElement::UpdateType::Frame && element.m_FrameUpdateIdle);
}

void Role::RegisterInternalMessage(eRoleEleInternalMessage id, RoleElement* ele)
{
    if (ele != nullptr)
    {
        // Duplicates are kept: an element registered twice for an id is called twice and has to
        // unregister twice.
        m_InternalEleMessages.push_back({id, ele});
    }
}

void Role::UnRegisterInternalMessage(eRoleEleInternalMessage id, RoleElement* ele)
{
    if (ele == nullptr)
    {
        return;
    }
    // The last matching subscription goes, as an event's removal takes it.
    for (size_t i = m_InternalEleMessages.size(); i-- > 0;)
    {
        const InternalSubscription& entry = m_InternalEleMessages[i];
        if (entry.id == id && entry.element == ele)
        {
            RemoveInternalSubscription(i);
            return;
        }
    }
}

// While a message is being delivered the entry is only emptied, since erasing it would shift later
// entries under the running loop and make it skip one.
void Role::RemoveInternalSubscription(size_t index)
{
    if (m_InternalSendDepth > 0)
    {
        m_InternalEleMessages[index].element = nullptr;
        m_InternalEmptied = true;
    }
    else
    {
        m_InternalEleMessages.erase(m_InternalEleMessages.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void Role::CompactInternalSubscriptions()
{
    std::erase_if(m_InternalEleMessages,
                  [](const InternalSubscription& entry) { return entry.element == nullptr; });
    m_InternalEmptied = false;
}

void Role::SendInternalMessage(eRoleEleInternalMessage id, const std::string& data)
{
    // A handler may delete the role: it lives until the delivery ends, its elements gone and their
    // entries emptied. The subscriptions made during the delivery wait for the next message.
    const Ptr keep = weak_from_this().lock();
    // Fixed before the first call, so subscriptions appended by a handler lie beyond the loop.
    const size_t count = m_InternalEleMessages.size();
    ++m_InternalSendDepth;
    for (size_t i = 0; i < count; ++i)
    {
        // Copied, because a handler that subscribes may make the vector reallocate and leave a
        // reference dangling.
        const InternalSubscription entry = m_InternalEleMessages[i];
        if (entry.id == id && entry.element != nullptr)
        {
            entry.element->OnInternalMessage(id, data);
        }
    }
    // Handlers may send messages themselves. Only the outermost delivery compacts the list, as the
    // outer loops still hold indexes into it.
    if (--m_InternalSendDepth == 0 && m_InternalEmptied)
    {
        CompactInternalSubscriptions();
    }
}

namespace
{

// Asks for the first 128 bytes of the element as two lines of 64. A prefetch is only a hint and
// does not fault, whatever the address.
void PrefetchLines(const void* element)
{
    __builtin_prefetch(element);
    __builtin_prefetch(static_cast<const char*>(element) + 64);
}

} // namespace

// First of two prefetch steps; it also records in m_WalkDue whether PrefetchWalk has anything to
// do. The frame number has to be the one Update will get, or the wrong elements are fetched.
void Role::PrefetchElements(int64_t frame) const
{
    // The elements called in a frame are rarely in cache: ask for them all at once rather than one
    // after the other.
    const RoleElement* walk = KnownEle<RolePathfinding>();
    bool walking = false;
    for (const TickEntry& entry : m_TickList)
    {
        // Mirrors the tests in Update for the Normal and Frame modes and must change along with
        // them. Interval elements are left out.
        if ((entry.mode == RoleElement::UpdateType::Normal && !entry.idle) ||
            (entry.mode == RoleElement::UpdateType::Frame && !entry.idle && frame % entry.frameDivisor == 0))
        {
            PrefetchLines(entry.element);
            walking = walking || entry.element == walk;
        }
    }
    m_WalkDue = walking;
    if (walking)
    {
        // These are fetched for the walk's sake, even when none of them is due to tick in this
        // frame.
        for (const RoleElement* element : {static_cast<const RoleElement*>(KnownEle<RoleModel>()),
                                           static_cast<const RoleElement*>(KnownEle<RoleAnimation>()),
                                           static_cast<const RoleElement*>(KnownEle<RoleName>())})
        {
            if (element != nullptr)
            {
                PrefetchLines(element);
            }
        }
    }
}

// Second step, to be called after PrefetchElements has set m_WalkDue for the frame. It reads the
// elements requested there in order to ask for the data they lead to.
void Role::PrefetchWalk() const
{
    // A standing role's walk element is not read: it is not in cache.
    const RolePathfinding* walk = m_WalkDue ? KnownEle<RolePathfinding>() : nullptr;
    if (walk == nullptr)
    {
        return;
    }
    walk->PrefetchMover();
    if (const RoleModel* model = KnownEle<RoleModel>())
    {
        model->PrefetchPlacement();
    }
    if (const RoleAnimation* animation = KnownEle<RoleAnimation>())
    {
        animation->PrefetchPlaying();
    }
    if (const RoleName* name = KnownEle<RoleName>())
    {
        name->PrefetchPlate();
    }
}

// Interval elements count unscaled time, so a changed time scale does not stretch or shorten their
// periods.
void Role::Update()
{
    Update(Platform::Engine::Time::FrameCount(), Platform::Engine::Time::UnscaledDeltaTime());
}

void Role::Update(int64_t frame, float delta)
{
    // Walks the list of elements by place as if every element were visited: the next one is the first
    // ticking element at or after the place after the last one ticked, found again whenever a tick
    // changed the lists. So an element added, or switched on behind the current one, ticks in this
    // frame; and a removal at or before the current place shifts the later ones down a place, as it
    // would under an index into the whole list. An entry with nothing due, or whose element said it is
    // idle in its mode, is passed over without reading its element; nothing writes an entry once its element
    // has been called.
    size_t next = 0;
    size_t at = 0;
    uint32_t version = m_TickListVersion;
    while (at < m_TickList.size())
    {
        // Valid only until the element is called, since a tick may change the list. Everything
        // needed afterwards, such as the next place, is therefore read before the call.
        TickEntry& entry = m_TickList[at];
        RoleElement* element = entry.element;
        next = entry.slot + 1;
        switch (entry.mode)
        {
        case RoleElement::UpdateType::Normal:
            if (entry.idle)
            {
                ++at;
                continue;
            }
            element->OnUpdate();
            break;
        case RoleElement::UpdateType::Frame:
            // With a divisor of 3 the element is called in frames 0, 3, 6 and so on.
            if (entry.idle || frame % entry.frameDivisor != 0)
            {
                ++at;
                continue;
            }
            element->OnFrameUpdate();
            break;
        case RoleElement::UpdateType::Interval:
            entry.elapsed += delta;
            // The period has to be exceeded, not just reached. With a period of 1.0 and steps of
            // 0.4 the sum goes 0.4, 0.8, 1.2; the call comes at 1.2 and counting starts again from
            // 0.
            if (!(entry.elapsed > entry.intervalTime))
            {
                ++at;
                continue;
            }
            // The remainder beyond the period is dropped.
            entry.elapsed = 0.0f;
            element->OnIntervalUpdate();
            break;
        // SyncTickList keeps such elements out of the list; the case only completes the switch.
        case RoleElement::UpdateType::Not:
            break;
        }
        if (version == m_TickListVersion)
        {
            ++at;
            continue;
        }
        version = m_TickListVersion;
        // If the element at place 1 of four ticking ones removes itself, next is 2. The one from
        // place 2 now sits at 1 and is passed over in this frame, and the one from place 3, now at
        // 2, is called next.
        at = static_cast<size_t>(TickEntryAt(next) - m_TickList.begin());
    }
}

template <class Message>
void Role::ForEachLive(void (RoleElement::*hook)(const Message&), const Message& message)
{
    // The size is read again in every round, so an element added by a hook also gets the message.
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        RoleElement* element = m_Elements[i].get();
        if (!element->IsDestroy())
        {
            (element->*hook)(message);
        }
    }
}

void Role::OnAppear(NetworkProtocol::PlayerAppearNtf& protocol)
{
    if (m_RoleType != eRoleType::Player)
    {
        return;
    }
    // Must be set before the conversion, which falls back to this template's model when the
    // message carries no shape.
    m_RoleTemplateID = protocol.role_id;
    ConvertAttributeByProtocol(protocol);
    ForEachLive<NetworkProtocol::PlayerAppearNtf>(&RoleElement::OnPlayerAppear, protocol);
}

void Role::OnAppear(NetworkProtocol::NPCAppearNtf& protocol)
{
    if (m_RoleType != eRoleType::Npc)
    {
        return;
    }
    m_RoleTemplateID = protocol.template_id;
    // Done before the elements are told, so that a weapon added here also receives this message.
    AddNpcWeaponElement(protocol.template_id);
    ForEachLive<NetworkProtocol::NPCAppearNtf>(&RoleElement::OnNpcAppear, protocol);
}

void Role::OnRoleAppNtf(NetworkProtocol::RoleAppNtf& protocol)
{
    if (protocol.special_npc_tid != 0)
    {
        if (RoleAttribute* attribute = Attribute())
        {
            // Stored before the conversion below, which overwrites the weapon field, so the
            // attribute keeps the value as the server sent it.
            attribute->Set(Logic_define::role_attr::role_weapon, static_cast<int32_t>(protocol.weapon));
        }
    }
    ConvertAttributeByProtocol(protocol);
    switch (m_RoleType)
    {
    case eRoleType::Npc:
        if (protocol.special_npc_tid != 0)
        {
            if (RoleData* data = Data())
            {
                // The elements are told only after this, so their handlers can already read the
                // special template from RoleData.
                data->SetSpecialNpcTid(protocol.special_npc_tid);
            }
        }
        [[fallthrough]];
    case eRoleType::Player:
    case eRoleType::Pet:
        ForEachLive<NetworkProtocol::RoleAppNtf>(&RoleElement::OnRoleAppNtf, protocol);
        break;
    case eRoleType::Actor:
    case eRoleType::Puppet:
    case eRoleType::Count:
        break;
    }
}

// Replaces each slot's value through its pointer. A second pass over the same message would feed
// the results back in as input, so each message may be converted only once.
void Role::ConvertEquipment(uint16_t templateId, std::array<uint16_t*, 6> slots)
{
    for (uint16_t* slot : slots)
    {
        *slot = RoleUtility::GetEquipModelId(templateId, *slot);
    }
}

void Role::ConvertAttributeByProtocol(NetworkProtocol::PlayerAppearNtf& protocol)
{
    const uint16_t templateId = protocol.role_id;
    protocol.shape = CheckS2CShape(protocol.shape);
    ConvertEquipment(templateId, {&protocol.hat, &protocol.body, &protocol.weapon, &protocol.wings,
                                  &protocol.mount, &protocol.amulet});
}

void Role::ConvertAttributeByProtocol(NetworkProtocol::RoleAppNtf& protocol)
{
    uint16_t templateId = 0;
    // The template comes from the role registered under the message's guid. A special NPC template
    // takes precedence over that role's own; with no such role the six equipment slots are
    // cleared.
    if (const Role* role = IRoleRegistry::Find(protocol.player_guid))
    {
        templateId = protocol.special_npc_tid != 0 ? protocol.special_npc_tid : role->TemplateID();
    }
    else
    {
        protocol.hat = protocol.body = protocol.weapon = protocol.wings = protocol.mount = protocol.amulet =
            0;
    }
    protocol.shape = CheckS2CShape(protocol.shape);
    ConvertEquipment(templateId, {&protocol.hat, &protocol.body, &protocol.weapon, &protocol.wings,
                                  &protocol.mount, &protocol.amulet});
}

// Settles which model to show. A shape of 0 takes the model of the role's template row without
// checking it against the avatar table; any other shape is kept if that table has it and becomes
// DefaultShape if not. A missing template row sends 0 through the same check.
uint16_t Role::CheckS2CShape(uint16_t shape) const
{
    if (shape == 0)
    {
        std::optional<uint32_t> model;
        switch (m_RoleType)
        {
        case eRoleType::Npc:
            model = ModelOf(npcDataPool::Instance().Get(m_RoleTemplateID));
            break;
        case eRoleType::Pet:
            model = ModelOf(petDataPool::Instance().GetOnce(m_RoleTemplateID));
            break;
        case eRoleType::Player:
        case eRoleType::Actor:
        case eRoleType::Puppet:
            model = ModelOf(roleDataPool::Instance().GetOnce(m_RoleTemplateID));
            break;
        case eRoleType::Count:
            break;
        }
        if (model.has_value())
        {
            // Model ids are 16-bit; the table column is wider.
            return static_cast<uint16_t>(*model);
        }
    }
    return AvatarModelConfigDataPool::Instance().Has(shape) ? shape : DefaultShape;
}

void Role::AddNpcWeaponElement(uint16_t template_id)
{
    // OnCreateElement already gives an Npc its weapon, so the tables are consulted only when that
    // element is no longer there.
    if (Weapon() != nullptr)
    {
        return;
    }
    const auto row = npcDataPool::Instance().Get(template_id);
    // Only an NPC whose model is also an id in the role table gets a weapon.
    if (row != nullptr && roleDataPool::Instance().Has(static_cast<uint16_t>(row->Model)))
    {
        AddElement<RoleWeapon>();
    }
}

// Only a Puppet can take over another role's state. Elements are paired by exact type, and one
// without a counterpart in the source keeps its own state.
void Role::Copy(const Role& role)
{
    if (m_RoleType != eRoleType::Puppet)
    {
        return;
    }
    m_RoleTemplateID = role.m_RoleTemplateID;
    for (size_t i = 0; i < m_Elements.size(); ++i)
    {
        RoleElement* element = m_Elements[i].get();
        if (element->IsDestroy())
        {
            continue;
        }
        for (const auto& source : role.m_Elements)
        {
            if (typeid(*source) == typeid(*element))
            {
                element->Copy(*source);
                break;
            }
        }
    }
}

bool Role::ModelCacheTimeLong() const
{
    if (m_IsSelf)
    {
        return true;
    }
    if (m_RoleType == eRoleType::Actor)
    {
        const RoleFight* fight = Fight();
        // An Actor without a fight element counts as not being in our line-up.
        return fight != nullptr && fight->IsOurLineUp();
    }
    return false;
}

// This and the accessors below may find nothing, as a role's type decides what it carries:
// RoleFight, for example, is created only for an Actor. Test the result before use.
RoleData* Role::Data() const
{
    return Ele<RoleData>();
}
RoleModel* Role::Model() const
{
    return Ele<RoleModel>();
}
RoleAttribute* Role::Attribute() const
{
    return Ele<RoleAttribute>();
}
RoleController* Role::Controller() const
{
    return Ele<RoleController>();
}
RoleAnimation* Role::Animation() const
{
    return Ele<RoleAnimation>();
}
RoleFight* Role::Fight() const
{
    return Ele<RoleFight>();
}
RolePathfinding* Role::Pathfinding() const
{
    return Ele<RolePathfinding>();
}
RoleCamera* Role::Camera() const
{
    return Ele<RoleCamera>();
}
// OnCreateElement adds no RoleMoveTo for any type, so this finds one only after it has been added
// separately.
RoleMoveTo* Role::MoveTo() const
{
    return Ele<RoleMoveTo>();
}
RoleSceneCollider* Role::SceneCollider() const
{
    return Ele<RoleSceneCollider>();
}
RoleWeapon* Role::Weapon() const
{
    return Ele<RoleWeapon>();
}
RoleName* Role::Name() const
{
    return Ele<RoleName>();
}

} // namespace CorvaGame
