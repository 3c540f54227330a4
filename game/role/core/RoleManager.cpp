/*
 * Owns the roles in the world: it creates and deletes them, ticks them each frame, finds them by
 * id, name or type, decides which players are shown, and passes attribute changes on to script
 * panels. Roles enter m_Roles through AddRole and leave it through DelRole, and most lookups skip
 * those whose data is gone or marked destroyed. About once a second OnUpdate sorts the players
 * into priority buckets, and ApplyBuckets shows the first ones up to a cap. Attribute changes are
 * matched against the script subscriptions, queued in m_AttEvent and delivered by a routine that
 * runs each frame. OnInitialization starts the routines and OnStart subscribes to the bus;
 * OnRelease stops and unsubscribes them.
 */
#include "game/role/core/RoleManager.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/gui/GUIModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ModelPool.h"
#include "game/app/FeatureSupport.h"
#include "game/role/base/RoleRequests.h"
#include "game/role/core/FightState.h"
#include "game/role/core/IMover.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// Count and any value outside the enum both come out as "Count", so the result can be logged
// without a null check.
const char* TypeName(eRoleType type)
{
    switch (type)
    {
    case eRoleType::Player:
        return "Player";
    case eRoleType::Npc:
        return "Npc";
    case eRoleType::Pet:
        return "Pet";
    case eRoleType::Actor:
        return "Actor";
    case eRoleType::Puppet:
        return "Puppet";
    case eRoleType::Count:
        break;
    }
    return "Count";
}

using FeatureSupport::Bus;

const RoleNeighbours& Neighbours()
{
    return RoleNeighbours::Current();
}

} // namespace

RoleManager::RoleManager()
{
    IRoleRegistry::Install(this);
}

RoleManager::~RoleManager()
{
    IRoleRegistry::Uninstall(this);
    if (Behaviour() != nullptr)
    {
        Behaviour()->StopAllRoutines();
    }
    // Newest first, the reverse of the order in which AddRole appended them.
    for (auto it = m_Roles.rbegin(); it != m_Roles.rend(); ++it)
    {
        Role::Delete(*it);
    }
}

// Accepts null. A role whose data is missing or marked destroyed may still sit in m_Roles, but
// counts as absent for the lookups built on this test.
bool RoleManager::IsLive(const Role* role)
{
    const RoleData* data = role != nullptr ? role->Data() : nullptr;
    return data != nullptr && !data->IsDestroy();
}

// ---- life cycle ----------------------------------------------------------------------------------------

bool RoleManager::OnInitialization()
{
    EnableMono();
    if (Behaviour() != nullptr)
    {
        Behaviour()->StartRoutine([this] { return DeliverAttributeEventsEachFrame(); });
        Behaviour()->StartRoutine([this] { return CleanModelPool(); });
    }
    for (auto& bucket : sortList)
    {
        bucket.clear();
    }
    return true;
}

Platform::Routine RoleManager::OnStart()
{
    // Taken off first, so that a second start does not subscribe twice.
    RoleRequests::UnRegister();
    RoleRequests::Register();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        const int32_t id = static_cast<int32_t>(GM::TeamInfoUpdate);
        bus->UnRegister(id, CorvaFramework::OnMessage(this, &RoleManager::OnTeamInfoUpdate));
        bus->Register(id, CorvaFramework::OnMessage(this, &RoleManager::OnTeamInfoUpdate));
        bus->UnRegister(GM::RoleAttributeChange, AttributeChangeMessage());
        bus->Register(GM::RoleAttributeChange, AttributeChangeMessage());
    }
    co_await Platform::NextFrame{};
}

void RoleManager::OnRelease()
{
    // The host goes at the end of the frame; its routines must not run on a manager that is gone.
    if (Behaviour() != nullptr)
    {
        Behaviour()->StopAllRoutines();
    }
    m_PlayerSelfID = 0;
    m_FastPK = false;
    // With the map empty, GetRoleVisible answers true again for every type.
    m_RoleShowState.clear();
    RoleNamePlates::ReleaseSpares();
    RoleRequests::UnRegister();
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->UnRegister(static_cast<int32_t>(GM::TeamInfoUpdate),
                        CorvaFramework::OnMessage(this, &RoleManager::OnTeamInfoUpdate));
        bus->UnRegister(GM::RoleAttributeChange, AttributeChangeMessage());
    }
}

// Registering and unregistering both take the handler from here, so they name the same one. The
// typed pointer pins it to the signature that takes a BaseMessage.
CorvaFramework::OnMessage RoleManager::AttributeChangeMessage()
{
    void (RoleManager::*const handler)(const CorvaFramework::BaseMessage&) =
        &RoleManager::OnRoleAttributeChange;
    return CorvaFramework::OnMessage(this, handler);
}

void RoleManager::OnRoleAttributeChange(const CorvaFramework::BaseMessage& message)
{
    static_cast<void>(message.Params().Count());
}

void RoleManager::OnUpdate()
{
    const double now = Platform::Engine::Time::RealtimeSinceStartup();
    // The visibility pass runs on real time, at most once a second. With the last pass at 12.0, a
    // frame at 12.9 skips it and one at 13.05 runs it and stores 13.05.
    const bool due = now > updateLimitVisible + 1.0;
    // Asked once per pass, so that all players in it are judged by the same answer.
    const bool shield = due && Neighbours().ShieldsOtherPlayer();
    if (due)
    {
        updateLimitVisible = now;
        for (auto& bucket : sortList)
        {
            bucket.clear();
        }
    }
    // By index, the count read again at each step: a role's update may add or delete roles.
    // The role in its update is held only when it is deleted meanwhile (DelRole), not copied each time.
    // A standing role ticks in a few dozen nanoseconds, so its object is asked for well ahead, and then in
    // stages what its update reads once the stage before has loaded: its tick list, its due elements, and
    // what a walk step reads through them.
    constexpr size_t prefetchAhead = 5;
    // The distances stagger the loading: just before role 10 ticks, the object of role 15 is
    // requested, then the update data of 13, the elements of 12 and the walk data of 11.
    constexpr size_t prefetchUpdateAhead = 3;
    constexpr size_t prefetchElementsAhead = 2;
    const int64_t frameCount = Platform::Engine::Time::FrameCount();
    const float delta = Platform::Engine::Time::UnscaledDeltaTime();
    // The main loop starts its element prefetch at index 2 and its walk prefetch at index 1, so
    // the roles before those are primed here.
    for (size_t i = 0; i < std::min(m_Roles.size(), prefetchElementsAhead); ++i)
    {
        m_Roles[i]->PrefetchElements(frameCount);
    }
    if (!m_Roles.empty())
    {
        m_Roles[0]->PrefetchWalk();
    }
    for (size_t i = 0; i < m_Roles.size(); ++i)
    {
        if (i + prefetchAhead < m_Roles.size())
        {
            // The next roles' objects load while this one ticks, and then what their updates read first.
            __builtin_prefetch(m_Roles[i + prefetchAhead].get());
        }
        if (i + prefetchUpdateAhead < m_Roles.size())
        {
            m_Roles[i + prefetchUpdateAhead]->PrefetchUpdate();
        }
        if (i + prefetchElementsAhead < m_Roles.size())
        {
            m_Roles[i + prefetchElementsAhead]->PrefetchElements(frameCount);
        }
        if (i + 1 < m_Roles.size())
        {
            // Its elements came in while this role ticked: now what its walk step reads through them.
            m_Roles[i + 1]->PrefetchWalk();
        }
        Role* role = m_Roles[i].get();
        // Tells DelRole which role is on the call stack, so that a role deleted from within its
        // own update stays allocated until the update has returned.
        m_Ticking = role;
        role->Update(frameCount, delta);
        // The role may have been deleted by its own update. The pointer is still good here because
        // m_TickingHeld then keeps the object, and SortIntoBucket checks its data again.
        if (due && role->RoleType() == eRoleType::Player)
        {
            SortIntoBucket(*role, shield);
        }
        m_Ticking = nullptr;
        // Drops the manager's hold on a role that was deleted during its own update. It must come
        // after the last use of the role pointer above.
        m_TickingHeld.reset();
    }
    // Under the shield SortIntoBucket has already set each flag itself and left the buckets empty.
    if (due && !shield)
    {
        ApplyBuckets();
    }
}

Platform::Routine RoleManager::CleanModelPool()
{
    for (;;)
    {
        // The wait comes first, so nothing is released until one full interval after the start.
        // The loop has no exit of its own; it runs until the routines are stopped.
        co_await Platform::WaitForSeconds{static_cast<float>(ModelPoolCleanSeconds)};
        CorvaFramework::ModelPool::ReleasePoolInTime();
    }
}

// ---- registry ------------------------------------------------------------------------------------------

bool RoleManager::AddRole(const Role::Ptr& role)
{
    // Only a live role blocks its id; one marked destroyed does not. On false the manager has not
    // taken the role, and the caller must pass it to Role::Delete.
    if (role == nullptr || HasRole(role->ID()))
    {
        return false;
    }
    m_Roles.push_back(role);
    // A crowd that comes and goes would fill the log with these: bounded per site, the rest counted. The
    // sites are never destroyed: the manager may still delete its roles while statics end at exit.
    static CorvaFramework::ReceivedValueLine& s_added = *new CorvaFramework::ReceivedValueLine();
    s_added.LogFor(role->ID(), "RoleManager: add {0} {1}", std::string(TypeName(role->RoleType())), role->ID());
    return true;
}

// When a live role already has this id, the new object is deleted and the existing role becomes
// the self, whatever its type.
Role* RoleManager::CreateSelf(eRoleType type, uint64_t id)
{
    Role::Ptr role = Role::Create(type, id, true);
    if (!AddRole(role))
    {
        Role::Delete(role);
    }
    m_PlayerSelfID = id;
    // The id has just become the self's, so a lookup with exceptSelf set would return null here.
    m_PlayerSelf = GetRole(id, false);
    return m_PlayerSelf;
}

// For an id already in use this returns the existing role, whose type may differ from the one
// asked for. For the self's id it returns null.
Role* RoleManager::CreateRole(eRoleType type, uint64_t id)
{
    Role::Ptr role = Role::Create(type, id, false);
    if (!AddRole(role))
    {
        // Nothing refers to it: it must not stay on the bus.
        Role::Delete(role);
    }
    return GetRole(id, true);
}

// The self can be returned here, as the first lookup includes it. A live role of another type is
// neither replaced nor returned: the caller gets null and must check for it.
Role* RoleManager::GetOrCreateRole(eRoleType type, uint64_t id)
{
    if (Role* role = GetRole(id, false))
    {
        if (role->RoleType() == type)
        {
            return role;
        }
        // A server may name one guid for another kind of role in every message: bounded as refusals are.
        static CorvaFramework::ReceivedValueLine s_otherKind;
        s_otherKind.Test("GetOrCreateRole failure1= {0} , {1} ", std::string(TypeName(role->RoleType())),
                         std::string(TypeName(type)));
        return nullptr;
    }
    Role* role = CreateRole(type, id);
    if (role == nullptr)
    {
        CDebug::Test("GetOrCreateRole failure2= {0}  ", std::string(TypeName(type)));
    }
    return role;
}

// The argument only supplies the id; what is removed is the newest live role with that id.
void RoleManager::DelRole(Role* role)
{
    if (role == nullptr)
    {
        return;
    }
    // Copied out because the role may be freed when the loop is left, while the id is still needed
    // for the same-screen list.
    const uint64_t id = role->ID();
    for (size_t i = m_Roles.size(); i-- > 0;)
    {
        if (IsLive(m_Roles[i].get()) && m_Roles[i]->ID() == id)
        {
            // Taken out of the list before Role::Delete, so that code run by the deletion no
            // longer finds it there. The local pointer keeps the object alive to the end of this
            // block.
            Role::Ptr gone = std::move(m_Roles[i]);
            m_Roles.erase(m_Roles.begin() + static_cast<std::ptrdiff_t>(i));
            if (gone.get() == m_Ticking)
            {
                // Its update is still running: it goes once that returns.
                m_TickingHeld = gone;
            }
            static CorvaFramework::ReceivedValueLine& s_removed = *new CorvaFramework::ReceivedValueLine();
            s_removed.LogFor(id, "RoleManager: remove {0} {1}", std::string(TypeName(gone->RoleType())), id);
            // Cleared before the deletion, so that m_PlayerSelf does not point to a freed role.
            if (id == m_PlayerSelfID)
            {
                m_PlayerSelfID = 0;
                m_PlayerSelf = nullptr;
            }
            Role::Delete(gone);
            break;
        }
    }
    // Searches from the back and removes the last entry with this id, also when no live role was
    // found above.
    const auto last = std::find(m_SameScreenPlayers.rbegin(), m_SameScreenPlayers.rend(), id);
    if (last != m_SameScreenPlayers.rend())
    {
        // A reverse iterator's base() lies one element further on, hence the next(). In [7, 9, 4]
        // with id 9, last.base() is at 4, while next(last).base() is at 9.
        m_SameScreenPlayers.erase(std::next(last).base());
    }
}

void RoleManager::DeleteRole(uint64_t id)
{
    for (const Role::Ptr& role : m_Roles)
    {
        if (role->ID() == id)
        {
            DelRole(role.get());
            // DelRole may have erased from m_Roles, which invalidates this loop's iterators, so
            // the loop must not go on.
            return;
        }
    }
}

void RoleManager::DeleteAllRole(bool exceptSelf)
{
    // Walks backwards, so that erasing an entry does not shift those still to be visited.
    for (size_t i = m_Roles.size(); i-- > 0;)
    {
        // Deleting one role may take others along. If 10 roles shrink to 7 while i is 9, then 8
        // and 7 are passed over here and the walk goes on at 6.
        if (i >= m_Roles.size())
        {
            continue;
        }
        Role* role = m_Roles[i].get();
        if (exceptSelf && role->IsSelf())
        {
            continue;
        }
        DelRole(role);
    }
}

// ---- lookups -------------------------------------------------------------------------------------------

template <class Match> Role* RoleManager::FirstLive(Match match) const
{
    // Returns the earliest added match. The predicate runs only on live roles, so it may use
    // Data() unchecked, and so may callers on a result that is not null. The pointer is borrowed:
    // it is good only until the role is deleted.
    for (const Role::Ptr& role : m_Roles)
    {
        if (IsLive(role.get()) && match(*role))
        {
            return role.get();
        }
    }
    return nullptr;
}

Role* RoleManager::GetRole(uint64_t id, bool exceptSelf) const
{
    // After the self has been deleted m_PlayerSelfID is 0, so with exceptSelf set, id 0 is turned
    // down as well.
    if (exceptSelf && id == m_PlayerSelfID)
    {
        return nullptr;
    }
    return FirstLive([id](const Role& role) { return role.ID() == id; });
}

// The out parameter is also written on failure, and is then null.
bool RoleManager::TryGetRole(uint64_t id, bool exceptSelf, Role*& role) const
{
    role = GetRole(id, exceptSelf);
    return role != nullptr;
}

bool RoleManager::HasRole(uint64_t id) const
{
    return GetRole(id, false) != nullptr;
}

Role* RoleManager::GetRoleByName(const std::string& nickName) const
{
    // An empty name would otherwise match the first role that has no nickname.
    if (nickName.empty())
    {
        return nullptr;
    }
    return FirstLive([&nickName](const Role& role) { return role.Data()->NickName() == nickName; });
}

// exceptSelf has an effect only in searches for players. The role must not be null, which the
// callers ensure by testing IsLive first.
bool RoleManager::Excluded(const Role* role, eRoleType type, bool exceptSelf) const
{
    return exceptSelf && type == eRoleType::Player && role->ID() == m_PlayerSelfID;
}

bool RoleManager::FindRole(eRoleType type, int templateID, RoleList& list, bool exceptSelf) const
{
    // Earlier contents are dropped even when nothing matches. The list receives raw pointers that
    // do not keep the roles alive.
    list.clear();
    for (const Role::Ptr& role : m_Roles)
    {
        if (IsLive(role.get()) && role->RoleType() == type && role->TemplateID() == templateID &&
            !Excluded(role.get(), type, exceptSelf))
        {
            list.push_back(role.get());
        }
    }
    return !list.empty();
}

bool RoleManager::FindRole(eRoleType type, RoleList& list, bool exceptSelf) const
{
    list.clear();
    for (const Role::Ptr& role : m_Roles)
    {
        if (IsLive(role.get()) && role->RoleType() == type && !Excluded(role.get(), type, exceptSelf))
        {
            list.push_back(role.get());
        }
    }
    return !list.empty();
}

bool RoleManager::FindRoleOnceUnSafe(eRoleType type, int templateID, Role*& role, bool exceptSelf) const
{
    // Takes the first match in list order, unlike the overload without a template id.
    role = FirstLive(
        [&](const Role& candidate)
        {
            return candidate.RoleType() == type && candidate.TemplateID() == templateID &&
                   !Excluded(&candidate, type, exceptSelf);
        });
    return role != nullptr;
}

// Runs through the whole list and overwrites the result, so the last match wins: with players 3, 8
// and 5 added in that order it gives 5.
bool RoleManager::FindRoleOnceUnSafe(eRoleType type, Role*& role, bool exceptSelf) const
{
    role = nullptr;
    for (const Role::Ptr& candidate : m_Roles)
    {
        if (IsLive(candidate.get()) && candidate->RoleType() == type &&
            !Excluded(candidate.get(), type, exceptSelf))
        {
            role = candidate.get();
        }
    }
    return role != nullptr;
}

bool RoleManager::IsRoleInChangeModelBuffState(uint64_t guid) const
{
    const Role* role = GetRole(guid, false);
    return role != nullptr && role->Data()->IsInChangeModelBuff();
}

// ---- puppets -------------------------------------------------------------------------------------------

uint64_t RoleManager::CreatePuppetRole(uint16_t id, eRoleType type, int x, int z, int dir, bool isHide)
{
    // The smallest free GUID: a new puppet never takes over one that is still placed.
    uint64_t guid = FirstPuppetID;
    while (HasRole(guid))
    {
        ++guid;
    }
    Role* role = CreateRole(eRoleType::Puppet, guid);
    // The guid is returned even if no role came of it, so a caller that needs the role has to look
    // it up.
    if (role == nullptr)
    {
        return guid;
    }
    // Id 0 asks for a copy of the player's own role instead of a table row. Without a self the
    // puppet keeps what CreateRole gave it, and no error is logged.
    if (id == 0)
    {
        if (m_PlayerSelf != nullptr)
        {
            role->Copy(*m_PlayerSelf);
        }
    }
    else
    {
        // Stays empty for a type other than Player, Npc or Pet and for an id without a row. The
        // error line is then written, but the puppet still exists and gets an empty name.
        std::optional<uint32_t> model;
        std::string name;
        switch (type)
        {
        case eRoleType::Player:
            if (const auto row = roleDataPool::Instance().GetOnce(id))
            {
                model = row->Model;
                name = row->RoleName;
            }
            break;
        case eRoleType::Npc:
            if (const auto row = npcDataPool::Instance().Get(id))
            {
                model = row->Model;
                name = row->Name;
            }
            break;
        case eRoleType::Pet:
            if (const auto row = petDataPool::Instance().GetOnce(id))
            {
                model = row->Model;
                name = row->Name;
            }
            break;
        default:
            break;
        }
        if (model.has_value() && *model != 0)
        {
            if (RoleModel* roleModel = role->Model())
            {
                roleModel->SetModel(static_cast<int>(*model));
            }
        }
        else
        {
            CDebug::LogError("需要创建的Puppet角色非法,类型异常，ID：" + std::to_string(id) + ", 类型：" +
                             TypeName(type));
        }
        // The row's name also when its model is 0 (the error line is still written): the role
        // manager's own rule; the script face's summary of it leaves the name empty.
        role->Data()->SetNickName(name);
    }
    if (RoleModel* roleModel = role->Model())
    {
        // -1 means "leave as it is". The position needs both coordinates, so x 5 with z -1 moves
        // nothing, while dir is applied on its own.
        if (x != -1 && z != -1)
        {
            roleModel->SetGrid(x, z);
        }
        if (dir != -1)
        {
            roleModel->SetDir(dir);
        }
    }
    // Written only on a real change: a puppet that is shown and has isHide false is left alone.
    if (role->Data()->IsShowRole() != !isHide)
    {
        role->Data()->SetIsShowRole(!isHide);
    }
    return guid;
}

void RoleManager::SetPuppetRoleAutoMove(uint64_t guid, int x, int z)
{
    // Only the self is kept out; the role's type is not checked, so a guid of another kind of role
    // is moved too. An unknown guid is ignored.
    if (Role* role = GetRole(guid, true))
    {
        if (RoleController* controller = role->Controller())
        {
            controller->Walk(x, z);
        }
    }
}

void RoleManager::SetPuppetRoleDir(uint64_t guid, int dir)
{
    if (Role* role = GetRole(guid, true))
    {
        if (RoleModel* model = role->Model())
        {
            model->SetDir(dir);
        }
    }
}

void RoleManager::SetPuppetRoleName(uint64_t guid, const std::string& nickName)
{
    if (Role* role = GetRole(guid, true))
    {
        role->Data()->SetNickName(nickName);
    }
}

// ---- visibility ----------------------------------------------------------------------------------------

void RoleManager::SetRoleVisible(eRoleType type, bool visible)
{
    // Remembered for GetRoleVisible. The loop below reaches only the roles present now; those
    // added later are not touched by this call.
    m_RoleShowState[type] = visible;
    for (const Role::Ptr& role : m_Roles)
    {
        if (IsLive(role.get()) && role->RoleType() == type)
        {
            role->Data()->SetIsShowRole(visible);
        }
    }
}

bool RoleManager::GetRoleVisible(eRoleType type) const
{
    const auto found = m_RoleShowState.find(type);
    // A type that was never set counts as visible.
    return found == m_RoleShowState.end() || found->second;
}

void RoleManager::SetSystemSettingRoleVisible(bool visible, eRoleType type)
{
    const RoleNeighbours& neighbours = Neighbours();
    // Asked only for pets; the 0 used for other types is never compared, as the test below checks
    // the type first.
    const uint64_t shownPet = type == eRoleType::Pet ? neighbours.PetDisplayGUID() : 0;
    for (const Role::Ptr& role : m_Roles)
    {
        if (!IsLive(role.get()) || role->RoleType() != type)
        {
            continue;
        }
        // The displayed pet and the player's own role are exempt from this setting, whether it is
        // switched on or off.
        if ((type == eRoleType::Pet && role->ID() == shownPet) ||
            (type == eRoleType::Player && role->ID() == m_PlayerSelfID))
        {
            continue;
        }
        bool value = visible;
        // Switching on under the same-screen limit shows only the roles already on that list;
        // switching off hides the others without asking it.
        if (visible && neighbours.LimitsSameScreen() && type == RoleNeighbours::ShieldRoleType)
        {
            value = std::find(m_SameScreenPlayers.begin(), m_SameScreenPlayers.end(), role->ID()) !=
                    m_SameScreenPlayers.end();
        }
        role->Data()->SetSystemSettingRoleVisible(value);
    }
}

bool RoleManager::AddSameScreenPlayer(uint64_t guid)
{
    // True means that the player is on the list, whether added now or earlier.
    if (std::find(m_SameScreenPlayers.begin(), m_SameScreenPlayers.end(), guid) != m_SameScreenPlayers.end())
    {
        return true;
    }
    // Team members get in past the limit, so the list can grow beyond SAME_SCREEN_NUM. The test is
    // therefore >= and not ==.
    if (m_SameScreenPlayers.size() >= static_cast<size_t>(SAME_SCREEN_NUM) &&
        !Neighbours().IsTeamMember(guid))
    {
        return false;
    }
    m_SameScreenPlayers.push_back(guid);
    return true;
}

int RoleManager::MaxRoleNum()
{
    // Tested before the cached value, so the limit takes effect and ends at once when the setting
    // changes.
    if (Neighbours().LimitsSameScreen())
    {
        return SAME_SCREEN_NUM;
    }
    // As long as the field holds -999, the table is read. A missing or unreadable row returns the
    // default without storing it, so the next call tries again.
    if (m_maxRoleNum != -999)
    {
        return m_maxRoleNum;
    }
    const auto row = GameGlobalConfigDataPool::Instance().Get("PlayerLimitNuM");
    if (row == nullptr)
    {
        return DefaultMaxRoleNum;
    }
    int32_t parsed = 0;
    if (!Platform::Runtime::TryParse(row->Value, parsed))
    {
        return DefaultMaxRoleNum;
    }
    // The configured value is raised to SAME_SCREEN_NUM if it is lower, so this cap is never
    // tighter than the same-screen one.
    m_maxRoleNum = std::max(parsed, SAME_SCREEN_NUM);
    return m_maxRoleNum;
}

void RoleManager::SortIntoBucket(Role& role, bool shield)
{
    RoleData* data = role.Data();
    if (data == nullptr || data->IsDestroy())
    {
        return;
    }
    const uint64_t id = role.ID();
    const RoleNeighbours& neighbours = Neighbours();
    if (shield)
    {
        // With other players shielded only the self and team members stay visible, and no cap
        // applies.
        data->SetIsLimitVisible(id == m_PlayerSelfID || neighbours.IsTeamMember(id));
        return;
    }
    // A lower index means higher priority; 5 is for players who match no test below. The order of
    // the tests matters, as a leader of the player's own team belongs in 1 and not in 2.
    // SortPlayerRoleFun uses the same order and has to be changed along with it.
    size_t bucket = 5;
    if (id == m_PlayerSelfID)
    {
        bucket = 0;
    }
    else if (neighbours.IsTeamMember(id))
    {
        bucket = 1;
    }
    else if (data->IsTeamLeader())
    {
        bucket = 2;
    }
    else if (data->TeamGuid() != 0)
    {
        bucket = 3;
    }
    else if (data->IsLimitVisible())
    {
        // Players already shown come before hidden ones, so that the visible set does not change
        // from pass to pass among otherwise equal players.
        bucket = 4;
    }
    sortList[bucket].push_back(id);
}

void RoleManager::ApplyBuckets()
{
    // The cap is asked only once a player is there to place: the managers tick while the reader thread
    // still fills the configuration tables, and a pass over no player must not read them (nor cache a
    // cap a later reload changes).
    std::optional<int> cap;
    int counter = 0;
    for (const auto& bucket : sortList)
    {
        for (uint64_t id : bucket)
        {
            // Looked up again by id, because a role may have been deleted since it was sorted in.
            // Such an id uses up no place under the cap.
            if (Role* role = GetRole(id, false))
            {
                if (!cap)
                {
                    cap = MaxRoleNum();
                }
                // With a cap of 2 and the self, teammate 7 and stranger 9 in the buckets, the
                // counter runs 0, 1, 2: the first two are shown and 9 is hidden.
                role->Data()->SetIsLimitVisible(counter < *cap);
                ++counter;
            }
        }
    }
}

void RoleManager::OnTeamInfoUpdate(const CorvaFramework::BaseMessage& message)
{
    // Only a message whose first parameter is present and 0 is acted on. The null test must come
    // before the typed read.
    if (message.Get(0).IsNull() || message.Get<int32_t>(0) != 0)
    {
        return;
    }
    const RoleNeighbours& neighbours = Neighbours();
    const std::vector<uint64_t> members = neighbours.TeamMembers();
    for (uint64_t member : members)
    {
        // Members without a live role are passed over, and so is the self.
        if (Role* role = GetRole(member, true))
        {
            if (role->Data()->GroupID() != m_PlayerSelfID)
            {
                role->Data()->SetGroupID(m_PlayerSelfID);
            }
        }
    }
    // The rest only lets teammates through the same-screen limit, so it has no use while that
    // limit is off or other players are shielded.
    if (!neighbours.LimitsSameScreen() || neighbours.ShieldsOtherPlayer())
    {
        return;
    }
    for (uint64_t member : members)
    {
        if (std::find(m_SameScreenPlayers.begin(), m_SameScreenPlayers.end(), member) !=
            m_SameScreenPlayers.end())
        {
            continue;
        }
        if (Role* role = GetRole(member, true))
        {
            // Added without a look at the list's size, in line with AddSameScreenPlayer, which
            // also lets team members exceed the limit.
            m_SameScreenPlayers.push_back(member);
            role->Data()->SetSystemSettingRoleVisible(true);
        }
    }
}

// Three-way comparison: a negative result puts x first, a positive one y. Ids without a live role
// go to the end, and two of those are equal.
int RoleManager::SortPlayerRoleFun(uint64_t x, uint64_t y) const
{
    const Role* first = GetRole(x, false);
    const Role* second = GetRole(y, false);
    if (first == nullptr || second == nullptr)
    {
        return first == nullptr && second == nullptr ? 0 : (first == nullptr ? 1 : -1);
    }
    const RoleNeighbours& neighbours = Neighbours();
    const std::array<bool (*)(const RoleManager&, const Role&, const RoleNeighbours&), 5> tests = {
        [](const RoleManager& m, const Role& r, const RoleNeighbours&) { return r.ID() == m.SelfID(); },
        [](const RoleManager&, const Role& r, const RoleNeighbours& n) { return n.IsTeamMember(r.ID()); },
        [](const RoleManager&, const Role& r, const RoleNeighbours&) { return r.Data()->IsTeamLeader(); },
        [](const RoleManager&, const Role& r, const RoleNeighbours&) { return r.Data()->TeamGuid() != 0; },
        [](const RoleManager&, const Role& r, const RoleNeighbours&) { return r.Data()->IsLimitVisible(); },
    };
    // The first test that only one of the two passes decides; if both pass they are equal, and if
    // both fail the next test is tried. A leader of another team against a plain member of one
    // ties on the first two tests and wins on the third, giving -1.
    for (const auto& test : tests)
    {
        const bool a = test(*this, *first, neighbours);
        const bool b = test(*this, *second, neighbours);
        if (a != b)
        {
            return a ? -1 : 1;
        }
        if (a)
        {
            return 0;
        }
    }
    return 0;
}

// ---- script attribute events ---------------------------------------------------------------------------

void RoleManager::HookAttribute(Role& role, int id, bool bExAtt, bool hook)
{
    RoleAttribute* attribute = role.Attribute();
    if (attribute == nullptr)
    {
        return;
    }
    if (bExAtt)
    {
        const auto att = static_cast<RoleAttribute::role_attr_ext>(id);
        // Removed first in either case, so hooking the same attribute again does not make the
        // handler run twice per change.
        attribute->UnRegisterExtNotify(att, this, &RoleManager::OnAttributeExChange);
        if (hook)
        {
            attribute->RegisterExtNotify(att, this, &RoleManager::OnAttributeExChange);
        }
    }
    else
    {
        const auto att = static_cast<RoleAttribute::role_attr>(id);
        attribute->UnRegisterNotify(att, this, &RoleManager::OnAttributeChange);
        if (hook)
        {
            attribute->RegisterNotify(att, this, &RoleManager::OnAttributeChange);
        }
    }
}

void RoleManager::RegisterAttributeEvent(int id, const std::string& nickName, const std::string& script,
                                         const std::string& method, bool bExAtt)
{
    // The role must be live under this name now; otherwise nothing is stored, and the caller has
    // to register again later.
    Role* role = GetRoleByName(nickName);
    if (role == nullptr)
    {
        return;
    }
    if (std::vector<Subscription>* list = m_ScriptAttributeEvents.Find(id))
    {
        // Plain and extended attributes with the same number share one list and differ only in
        // Value4. An exact repeat is dropped, so a script method is not called twice for one
        // change.
        for (const Subscription& entry : *list)
        {
            if (entry.Value1 == nickName && entry.Value2 == script && entry.Value3 == method &&
                entry.Value4 == bExAtt)
            {
                return;
            }
        }
        list->emplace_back(nickName, script, method, bExAtt);
    }
    else
    {
        m_ScriptAttributeEvents.Add(id, {Subscription(nickName, script, method, bExAtt)});
    }
    // Runs for each further subscription too. One hook serves them all, since NotifyAttributeEvent
    // goes through the list itself.
    HookAttribute(*role, id, bExAtt, true);
}

void RoleManager::UnRegisterAttributeEvent(int id, const std::string& nickName, const std::string& script,
                                           const std::string& method, bool bExAtt)
{
    std::vector<Subscription>* list = m_ScriptAttributeEvents.Find(id);
    if (list == nullptr)
    {
        return;
    }
    // May be null if the role has gone; its subscriptions are removed all the same.
    Role* role = GetRoleByName(nickName);
    for (size_t i = list->size(); i-- > 0;)
    {
        const Subscription& entry = (*list)[i];
        if (entry.Value1 == nickName && entry.Value2 == script && entry.Value3 == method &&
            entry.Value4 == bExAtt)
        {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // The list is shared by all names under this id, so the hook stays while any entry is left.
    // The emptied list itself remains in the map.
    if (role != nullptr && list->empty())
    {
        HookAttribute(*role, id, bExAtt, false);
    }
}

void RoleManager::NotifyAttributeEvent(int id, const std::string& name, bool bExAtt,
                                       const std::string& oldVal, const std::string& newVal)
{
    const std::vector<Subscription>* list = m_ScriptAttributeEvents.Find(id);
    if (list == nullptr)
    {
        return;
    }
    // Only queues, one event for each matching subscription; the script is called later from
    // DeliverAttributeEvents, not from within the attribute change.
    for (const Subscription& entry : *list)
    {
        if (entry.Value1 == name && entry.Value4 == bExAtt)
        {
            // Comes from a pool and may carry old contents, so all four values are set: script,
            // method, old value, new value.
            std::shared_ptr<AttEvent> event = m_AttEventPools.New();
            event->Value1 = entry.Value2;
            event->Value2 = entry.Value3;
            event->Value3 = oldVal;
            event->Value4 = newVal;
            m_AttEvent.push_back(std::move(event));
        }
    }
}

void RoleManager::OnAttributeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t oldval,
                                    int32_t newval)
{
    // The change arrives with a guid but subscriptions are kept by nickname, so the role is needed
    // for its current name. If it is gone the change is dropped.
    if (const Role* role = GetRole(guid, false))
    {
        NotifyAttributeEvent(static_cast<int>(attr), role->Data()->NickName(), false, std::to_string(oldval),
                             std::to_string(newval));
    }
}

void RoleManager::OnAttributeExChange(RoleAttribute::role_attr_ext attr, uint64_t guid, int64_t oldval,
                                      int64_t newval)
{
    if (const Role* role = GetRole(guid, false))
    {
        NotifyAttributeEvent(static_cast<int>(attr), role->Data()->NickName(), true, std::to_string(oldval),
                             std::to_string(newval));
    }
}

void RoleManager::OnSelfNameChange(const std::string& newName, const std::string& oldName)
{
    // NotifyAttributeEvent compares nicknames, so entries left under the old name would no longer
    // match once the role is renamed.
    for (auto& entry : m_ScriptAttributeEvents)
    {
        std::vector<Subscription>& list = entry.second;
        // UnRegisterAttributeEvent can leave an empty list behind, and front() must not be called
        // on one.
        if (list.empty() || list.front().Value1 != oldName)
        {
            continue;
        }
        for (Subscription& subscription : list)
        {
            subscription.Value1 = newName;
        }
    }
}

void RoleManager::DeliverAttributeEvents(size_t limit)
{
    CorvaFramework::GUIModule* gui = CorvaFramework::Modules::GUI();
    // The count is fixed at the start, so events queued by the scripts called here do not prolong
    // this round. The empty test covers a queue that shrinks during a call.
    for (size_t n = std::min(limit, m_AttEvent.size()); n > 0 && !m_AttEvent.empty(); --n)
    {
        // Taken off the queue before the script is called, so that the call may change the queue
        // freely.
        std::shared_ptr<AttEvent> event = std::move(m_AttEvent.front());
        m_AttEvent.pop_front();
        if (gui != nullptr)
        {
            const uint64_t guid = gui->FindWndGUIDByScriptName(event->Value1);
            const CorvaFramework::GUIModule::PanelPtr wnd = guid != 0 ? gui->GetWnd(guid) : nullptr;
            // An event for a window that is missing or hidden is dropped, not kept for later.
            if (wnd && wnd->Visible())
            {
                // The method gets both values in one string: a change from 120 to 95 arrives as
                // "120_95".
                gui->CallFunction(event->Value1, event->Value2,
                                  Platform::Runtime::Boxed(event->Value3 + "_" + event->Value4), false);
            }
        }
        m_AttEventPools.Delete(std::move(event));
    }
}

Platform::Routine RoleManager::DeliverAttributeEventsEachFrame()
{
    for (;;)
    {
        if (!m_AttEvent.empty())
        {
            // Applies only while there is no module kernel to ask the profiler module through.
            size_t limit = 1000;
            if (CorvaFramework::Kernels::Modules() != nullptr)
            {
                // A negative value would turn into a huge size_t, so it is raised to 0. With 0
                // nothing is delivered in this frame and the events stay queued.
                limit = static_cast<size_t>(std::max(
                    0, CorvaFramework::ProfilerModule::Instance().MessageBalanceConcurrencyReferenceValue()));
            }
            DeliverAttributeEvents(limit);
        }
        // Stands outside the test, because with an empty queue the loop would otherwise never give
        // control back.
        co_await Platform::NextFrame{};
    }
}

} // namespace CorvaGame
