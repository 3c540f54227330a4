/*
 * Holds the client's record of the player's own team, answers questions about it and about other
 * roles' teams, and keeps the recruiting settings and the list of team targets now open. Questions
 * about the team read its members through Members(), which trims the stored array to the announced
 * number. Where a role may be present in the world, its live data is usually asked first and the
 * team record second. SyncWalkingTeam copies the record into TeamWalkStore, so that store follows
 * a change to the team only once it is called again. Messages arrive through the handlers that
 * Initialization registers, and parts kept elsewhere, such as the battle seats, are reached
 * through TeamHooks.
 */
#include "game/team/TeamDataManager.h"

#include <algorithm>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/chat/ChatDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/team/TeamDataManagerSupport.h"
#include "game/team/TeamHooks.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Time.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tables/activities.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;
using role_attr = Logic_define::role_attr;

// ---- shared helpers ----------------------------------------------------------------------------------

namespace TeamSupport
{

// Null both when there is no own role and when the role has no data yet, so callers need a single
// check.
const RoleData* SelfData()
{
    const Role* self = Self();
    return self != nullptr ? self->Data() : nullptr;
}

// A missing role or attribute set gives 0, which can't be told from an attribute whose value is 0.
// Where that matters, the caller checks Self() first, as IsSelfTeamMoveWithoutTeamState does.
int32_t SelfAttr(int attr)
{
    const Role* self = Self();
    return self != nullptr && self->Attribute() != nullptr
               ? self->Attribute()->Get(static_cast<role_attr>(attr))
               : 0;
}

Role* FindRole(uint64_t guid, bool exceptSelf)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(guid, exceptSelf) : nullptr;
}

void Bubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// Text that is no number gives nullopt rather than 0, because callers such as GetRoleInTeamState
// take 0 to mean the player's own role.
std::optional<uint64_t> ParseGuid(std::string_view text)
{
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// nullopt means that the key has no row; a row with an empty value still gives a string.
std::optional<std::string> GlobalText(const std::string& key)
{
    const auto row = GameGlobalConfigDataPool::Instance().Get(key);
    if (row == nullptr)
    {
        return std::nullopt;
    }
    return row->Value;
}

// The fallback covers only a missing row. With a fallback of 30, no row gives 30, a row of "12"
// gives 12 and a row that is not a number gives 0.
int32_t GlobalInt(const std::string& key, int32_t fallback)
{
    const std::optional<std::string> text = GlobalText(key);
    if (!text)
    {
        return fallback;
    }
    int32_t value = 0;
    return Platform::Runtime::TryParse(*text, value) ? value : 0;
}

} // namespace TeamSupport

using namespace TeamSupport;

// ---- client records ----------------------------------------------------------------------------------

void TEAM_MEMBER_BRIFE_OfClient::Copy(const NetworkProtocol::TEAM_MEMBER_BRIFE& info)
{
    guid = info.guid;
    name = info.name;
    role = info.role;
    job = info.job;
    shape = info.shape;
    level = info.level;
}

void TEAM_BRIFE_INFO_OfClient::Copy(const NetworkProtocol::TEAM_BRIFE_INFO& info)
{
    guid = info.guid;
    target_id = info.target_id;
    min_require_level = info.min_require_level;
    max_require_level = info.max_require_level;
    cur_member_num = info.cur_member_num;
    // A message without a leader gets an empty leader record, so readers of team_leader_info need
    // no null check after a copy.
    team_leader_info = info.team_leader_info != nullptr
                           ? std::make_shared<TEAM_MEMBER_BRIFE_OfClient>(*info.team_leader_info)
                           : std::make_shared<TEAM_MEMBER_BRIFE_OfClient>();
}

void TITLE_INFO_OfClient::Copy(const NetworkProtocol::TITLE_INFO& info)
{
    id = info.id;
    type = info.type;
    name = info.name;
}

// Overwrites the whole record from the message. The dye, title and seat parts are made anew and
// are never left null, even if the message lacks them.
void TEAM_MEMBER_OfClient::Copy(const NetworkProtocol::TEAM_MEMBER& info)
{
    guid = info.guid;
    name = info.name;
    role = info.role;
    job = info.job;
    shape = info.shape;
    level = info.level;
    hat = info.hat;
    body = info.body;
    weapon = info.weapon;
    wings = info.wings;
    mount = info.mount;
    amulet = info.amulet;
    // A new object instead of filling the old one: a plain copy of this record shares the pointer,
    // and its colours would change too.
    dye = std::make_shared<Dye_Info>();
    if (info.dye != nullptr)
    {
        dye->color_plan1 = info.dye->color_plan1;
        dye->color_plan2 = info.dye->color_plan2;
    }
    weapon_effect = info.weapon_effect;
    body_effect = info.body_effect;
    mount_effect = info.mount_effect;
    title_info = info.title_info != nullptr ? std::make_shared<TITLE_INFO_OfClient>(*info.title_info)
                                            : std::make_shared<TITLE_INFO_OfClient>();
    hp = info.hp;
    max_hp = info.max_hp;
    mp = info.mp;
    max_mp = info.max_mp;
    is_online = info.is_online;
    is_temp_leave = info.is_temp_leave;
    map_code = info.map_code;
    map_name = info.map_name;
    x = info.x;
    y = info.y;
    seat_info = std::make_shared<SEAT_INFO_OfClient>();
    if (info.seat_info != nullptr)
    {
        CopySeatInfo(*seat_info, *info.seat_info);
    }
    weapon_effect_id = info.weapon_effect_id;
}

std::shared_ptr<TEAM_MEMBER_OfClient> TEAM_MEMBER_OfClient::Clone(const TEAM_MEMBER_OfClient& other)
{
    // The copy constructor copies only the pointers to the nested parts. The lines below replace
    // each with an object of its own, so that a change to the clone can't reach the original; a
    // null part becomes an empty one.
    auto copy = std::make_shared<TEAM_MEMBER_OfClient>(other);
    copy->dye = std::make_shared<Dye_Info>(other.dye != nullptr ? *other.dye : Dye_Info{});
    copy->title_info = std::make_shared<TITLE_INFO_OfClient>(
        other.title_info != nullptr ? *other.title_info : TITLE_INFO_OfClient{});
    copy->seat_info = std::make_shared<SEAT_INFO_OfClient>(other.seat_info != nullptr ? *other.seat_info
                                                                                      : SEAT_INFO_OfClient{});
    return copy;
}

// ---- life cycle --------------------------------------------------------------------------------------

TeamDataManager::TeamDataManager() = default;

void TeamDataManager::Initialization()
{
    // Without a message bus nothing is registered and none of these handlers will be called by
    // message.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::ApplyForTeam, OnMessage(this, &TeamDataManager::OnApplyForTeam));
        // The cast picks the overload that takes a message, since the bare name would be
        // ambiguous.
        bus->Register(
            NOTIFY::LeaveTeam,
            OnMessage(this, static_cast<void (TeamDataManager::*)(const CorvaFramework::BaseMessage&)>(
                                &TeamDataManager::OnReqLeaveTeam)));
        bus->Register(NOTIFY::BattleSeatUpgrade, OnMessage(this, &TeamDataManager::OnBattleSeatUpgrade));
        bus->Register(NOTIFY::TeamOpeUpdate, OnMessage(this, &TeamDataManager::OnTeamOpeUpdate));
        bus->Register(GM::ExitGame, OnMessage(this, &TeamDataManager::OnExitGame));
        // Going back to role selection shares the exit handler, so the next role does not start
        // with this one's team.
        bus->Register(GM::BackToSelectRole, OnMessage(this, &TeamDataManager::OnExitGame));
    }
}

void TeamDataManager::OnBattleSeatUpgrade(const CorvaFramework::BaseMessage& message)
{
    // The battle seat work lies behind a hook; when none is installed the message is dropped.
    if (const auto& upgrade = TeamHooks::Current().OnBattleSeatUpgrade)
    {
        upgrade(message);
    }
}

// Clears the seats as well as the team data. OnExitGame goes straight to ClearData and so does not
// run the ClearSeats hook.
void TeamDataManager::Clear()
{
    if (const auto& clearSeats = TeamHooks::Current().ClearSeats)
    {
        clearSeats();
    }
    ClearData();
}

void TeamDataManager::ClearData()
{
    // The record object stays in place. A guid and member_num of 0 are enough for IsHasTeam to say
    // no and for Members() to be empty, even though the old entries are still in the array.
    if (m_SelfTeamInfo)
    {
        m_SelfTeamInfo->guid = 0;
        m_SelfTeamInfo->member_num = 0;
    }
    m_LastYellTime = 0;
    ResetRecruitSettings();
    m_RoleTeamDic.clear();
    m_TeamRoleDic.clear();
    MapTeamGUIDs().Clear();
    if (const auto& resetSeats = TeamHooks::Current().ResetSeatInit)
    {
        resetSeats();
    }
    // Comes after the reset, so that the walking store takes over the emptied member list and not
    // the old one.
    SyncWalkingTeam();
}

void TeamDataManager::OnExitGame(const CorvaFramework::BaseMessage& message)
{
    (void)message;
    ClearData();
}

// These are the settings GetTeamTarget reports while the player has no team.
void TeamDataManager::ResetRecruitSettings()
{
    m_ApplyTeamMemberMissionID = 0;
    m_ApplyTeamMemberLevelMin = 0;
    m_ApplyTeamMemberLevelMax = 0;
    m_ApplyTeamMemberAutoMatch = false;
}

// The kind travels as a plain int32, so receivers must read the message's value as that type.
void TeamDataManager::RaiseTeamInfoUpdate(TeamUpdateKind kind) const
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::TeamInfoUpdate, static_cast<int32_t>(kind));
    }
}

void TeamDataManager::SyncWalkingTeam() const
{
    TeamWalkStore& walking = TeamWalkStore::Current();
    // Emptied before the check for a record, so that having no team leaves an empty store. The
    // follow group in the same store is not touched here.
    walking.Members.clear();
    walking.TempLeave.clear();
    walking.LeaderGuid = 0;
    if (!m_SelfTeamInfo)
    {
        return;
    }
    walking.LeaderGuid = m_SelfTeamInfo->leader_guid;
    for (const TEAM_MEMBER_OfClient& member : Members())
    {
        // A member on temporary leave is entered in both lists: Members holds the whole team and
        // TempLeave marks those who are away.
        walking.Members.push_back({member.guid, member.is_online != 0});
        if (member.is_temp_leave != 0)
        {
            walking.TempLeave.push_back(member.guid);
        }
    }
}

// ---- queries -----------------------------------------------------------------------------------------

bool TeamDataManager::IsHasTeam() const
{
    // Both tests count, as ClearData zeroes these fields instead of dropping the record.
    return m_SelfTeamInfo && m_SelfTeamInfo->guid != 0 && m_SelfTeamInfo->member_num > 0;
}

// Returns the announced number, which can be higher than the number of member entries held; loops
// over members should use Members().
int32_t TeamDataManager::GetTeamRoleCount() const
{
    return m_SelfTeamInfo && m_SelfTeamInfo->guid != 0 ? m_SelfTeamInfo->member_num : 0;
}

// True when the role's own attribute says no team but the follow group holds more than one. The
// Self() test comes first because SelfAttr also gives 0 without a role, which would pass for
// having no team.
bool TeamDataManager::IsSelfTeamMoveWithoutTeamState() const
{
    return Self() != nullptr && SelfAttr(static_cast<int>(role_attr::role_has_team)) == 0 &&
           MapTeamGUIDs().Count() > 1;
}

// Gives the shared group itself, not a copy, so changes through the reference are seen by everyone
// who uses TeamWalkStore.
TeamDataManager::FollowGroup& TeamDataManager::MapTeamGUIDs() const
{
    return TeamWalkStore::Current().MapTeamGUIDs;
}

void TeamDataManager::MapTeamGUIDs(const FollowGroup& group) const
{
    FollowGroup& own = MapTeamGUIDs();
    // Passing the store's own group would otherwise clear it before it is read and lose every
    // place.
    if (&own == &group)
    {
        return;
    }
    own.Clear();
    for (const auto& [guid, place] : group.Snapshot())
    {
        own.Set(guid, place);
    }
}

// The view covers the smaller of member_num and the entries held: 3 announced with 5 held gives
// the first 3, 7 with 5 gives 5, and a negative number gives none. It points into the record's
// array, so it must not be kept across a change to the team.
std::span<const TEAM_MEMBER_OfClient> TeamDataManager::Members() const
{
    if (!m_SelfTeamInfo)
    {
        return {};
    }
    const auto& members = m_SelfTeamInfo->members;
    return std::span(members).first(
        std::min<size_t>(static_cast<size_t>(std::max(m_SelfTeamInfo->member_num, 0)), members.size()));
}

bool TeamDataManager::IsMyTeamMember(uint64_t guid) const
{
    for (const TEAM_MEMBER_OfClient& member : Members())
    {
        if (member.guid == guid)
        {
            return true;
        }
    }
    // A guid missing from the team record may still belong to the follow group on the map, which
    // is the second way to count as a member.
    if (!MapTeamGUIDs().ContainsKey(guid))
    {
        return false;
    }
    const Role* role = FindRole(guid);
    if (role == nullptr)
    {
        return false;
    }
    // Being in the follow group is not enough by itself: the role must be the player's own or have
    // a role_job of 0. A role without attributes fails the test.
    return role->IsSelf() ||
           (role->Attribute() != nullptr && role->Attribute()->Get(role_attr::role_job) == 0);
}

// Hands out deep copies, so the caller may keep or change them without touching the team record.
TeamDataManager::MemberList TeamDataManager::GetTeamMember() const
{
    MemberList list;
    for (const TEAM_MEMBER_OfClient& member : Members())
    {
        list.push_back(TEAM_MEMBER_OfClient::Clone(member));
    }
    return list;
}

int32_t TeamDataManager::GetTeamMemberLowestLevel() const
{
    const RoleData* data = SelfData();
    if (data == nullptr)
    {
        CDebug::Test("Managers.Role.Self is Null");
        // With no role to ask, the answer is the same 100 that the search below starts from.
        return 100;
    }
    if (!data->IsHasTeam())
    {
        return SelfAttr(static_cast<int>(role_attr::role_level));
    }
    // Starting at 100 also caps the result: levels 62, 45 and 80 give 45, while a team whose
    // members are all above 100, or whose list is empty, gives 100.
    int64_t lowest = 100;
    for (const TEAM_MEMBER_OfClient& member : Members())
    {
        lowest = std::min<int64_t>(lowest, member.level);
    }
    return static_cast<int32_t>(lowest);
}

const TEAM_MEMBER_OfClient* TeamDataManager::FindMember(const std::string& guidText) const
{
    for (const TEAM_MEMBER_OfClient& member : Members())
    {
        // Compared as text, so the guid must be written just as to_string writes it; "007" does
        // not match 7. The pointer returned leads into the team record and lasts only as long as
        // its array is unchanged.
        if (std::to_string(member.guid) == guidText)
        {
            return &member;
        }
    }
    return nullptr;
}

// Counts from 1 in the order of the record, which leaves 0 free to mean not in the team.
int32_t TeamDataManager::GetMemberOrder(const std::string& guid) const
{
    const std::span<const TEAM_MEMBER_OfClient> members = Members();
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (std::to_string(members[i].guid) == guid)
        {
            return static_cast<int32_t>(i + 1);
        }
    }
    return 0;
}

TeamDataManager::MemberPtr TeamDataManager::GetMemberInfoByGUID(const std::string& guid) const
{
    const TEAM_MEMBER_OfClient* member = FindMember(guid);
    return member != nullptr ? TEAM_MEMBER_OfClient::Clone(*member) : nullptr;
}

// Without a team record the answer is the text "0", not an empty string; GetSelfGUID does give an
// empty string when there is no role.
std::string TeamDataManager::GetTeamLeaderGUID() const
{
    return m_SelfTeamInfo ? std::to_string(m_SelfTeamInfo->leader_guid) : std::string("0");
}

std::string TeamDataManager::GetSelfGUID() const
{
    const Role* self = Self();
    return self != nullptr ? std::to_string(self->ID()) : std::string();
}

int64_t TeamDataManager::GetTickCountM()
{
    return SceneTool::GetTickCountM();
}

// Answers 0 for no team, 1 for temporary leave, 2 for leader, 3 for member and 4 for a member who
// is offline. The guid "0" asks about the player, who is looked up in the team record and not
// through the live role.
int32_t TeamDataManager::GetRoleInTeamState(const std::string& guid) const
{
    std::optional<uint64_t> id = ParseGuid(guid);
    if (!id)
    {
        return 0;
    }
    if (*id != 0)
    {
        // A live role with data settles the question alone. The team record below serves only for
        // roles that are not found, and only it can yield 4.
        if (const Role* role = FindRole(*id); role != nullptr && role->Data() != nullptr)
        {
            const RoleData* data = role->Data();
            if (!data->IsHasTeam())
            {
                return 0;
            }
            if (data->IsTempLeaveTeam())
            {
                return 1;
            }
            if (data->IsValidTeamLeader())
            {
                return 2;
            }
            return data->IsValidTeamMember() ? 3 : 0;
        }
    }
    else if (const Role* self = Self())
    {
        id = self->ID();
    }
    const std::span<const TEAM_MEMBER_OfClient> members = Members();
    for (size_t i = 0; i < members.size(); ++i)
    {
        if (members[i].guid != *id)
        {
            continue;
        }
        // Temporary leave counts only while the member is online; one who is both away and offline
        // falls through to 4.
        if (members[i].is_temp_leave != 0 && members[i].is_online != 0)
        {
            return 1;
        }
        if (members[i].is_online != 0)
        {
            // The record's first entry is taken as the leader here; leader_guid is not consulted.
            return i == 0 ? 2 : 3;
        }
        return 4;
    }
    return 0;
}

bool TeamDataManager::IsRoleHasTeam(const std::string& guid) const
{
    const std::optional<uint64_t> id = ParseGuid(guid);
    if (!id)
    {
        return false;
    }
    // The guid "0" asks about the player. If the own role has no data yet, the search goes on with
    // the steps below.
    if (*id == 0)
    {
        if (const RoleData* data = SelfData())
        {
            return data->IsHasTeam();
        }
    }
    if (const Role* role = FindRole(*id, true); role != nullptr && role->Data() != nullptr)
    {
        return role->Data()->IsHasTeam();
    }
    // Last resort for a player who is not around: the chat manager's record of queried players. No
    // record counts as no team.
    const auto record = ChatDataManager::Instance().GetQueryPlayerInfo(guid);
    return record != nullptr && record->role_HasTeam != 0;
}

// Builds a member entry for the player from live role data, so it works without a team. The list
// holds that one entry or, with no role or data, nothing; fields not set here keep their defaults.
TeamDataManager::MemberList TeamDataManager::GetSelfInfo() const
{
    const Role* self = Self();
    if (self == nullptr || self->Data() == nullptr)
    {
        return {};
    }
    auto info = std::make_shared<TEAM_MEMBER_OfClient>();
    info->guid = self->ID();
    info->name = self->Data()->NickName();
    auto attr = [](role_attr a) { return SelfAttr(static_cast<int>(a)); };
    info->role = static_cast<uint16_t>(attr(role_attr::role_id));
    info->job = static_cast<uint16_t>(attr(role_attr::role_job));
    info->level = static_cast<uint32_t>(attr(role_attr::role_level));
    info->hp = static_cast<uint32_t>(attr(role_attr::role_hp));
    info->max_hp = static_cast<uint32_t>(attr(role_attr::role_max_hp));
    info->mp = static_cast<uint32_t>(attr(role_attr::role_mp));
    info->max_mp = static_cast<uint32_t>(attr(role_attr::role_max_mp));
    // The weapon's item id comes through a hook; without one the field keeps its default.
    if (const auto& weapon = TeamHooks::Current().SelfWeaponItemId)
    {
        info->weapon = weapon();
    }
    info->dye =
        std::make_shared<Dye_Info>(Dye_Info{self->Data()->RoleDyeIDPlan1(), self->Data()->RoleDyeIDPlan2()});
    return {info};
}

namespace
{

// year*1000000 + month*10000 + day*100 + hour of "year:month:day:hour"; 0 when it is not that form.
int64_t HourStamp(const std::string& text)
{
    // Each part has its own decimal places, so stamps compare in the order of time: "1:2:3:4"
    // gives 1020304, and one hour later gives 1020305.
    std::vector<int32_t> parts;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(':', start);
        int32_t value = 0;
        if (!Platform::Runtime::TryParse(std::string_view(text).substr(
                                             start, at == std::string::npos ? std::string::npos : at - start),
                                         value))
        {
            // A single part that is no number spoils the whole stamp, and the 0 returned sorts
            // before any real hour.
            return 0;
        }
        parts.push_back(value);
        if (at == std::string::npos)
        {
            break;
        }
        start = at + 1;
    }
    if (parts.size() != 4)
    {
        return 0;
    }
    return int64_t{parts[0]} * 1000000 + int64_t{parts[1]} * 10000 + int64_t{parts[2]} * 100 + parts[3];
}

// Compares whole entries as numbers, so a wanted 1 does not match "12", and entries that are no
// number are passed over. With sundayAsSeven a wanted 0 also matches 7: "1,3,7" holds Sunday.
bool ListHolds(const std::string& list, int32_t wanted, bool sundayAsSeven)
{
    size_t start = 0;
    for (;;)
    {
        const size_t at = list.find(',', start);
        int32_t value = 0;
        if (Platform::Runtime::TryParse(std::string_view(list).substr(
                                            start, at == std::string::npos ? std::string::npos : at - start),
                                        value) &&
            (value == wanted || (sundayAsSeven && wanted == 0 && value == 7)))
        {
            return true;
        }
        if (at == std::string::npos)
        {
            return false;
        }
        start = at + 1;
    }
}

} // namespace

std::vector<std::shared_ptr<TeamConfigType>> TeamDataManager::GetTeamTypes() const
{
    std::vector<std::shared_ptr<TeamConfigType>> kinds;
    if (Self() == nullptr)
    {
        return kinds;
    }
    const int32_t level = SelfAttr(static_cast<int>(role_attr::role_level));
    const int64_t ticks = Platform::Engine::Time::LocalNowTicks();
    const Platform::Engine::LocalDateTime now = Platform::Engine::LocalDateTime::FromTicks(ticks);
    // Dividing local ticks by this gives the local day number. The weekday counts from Sunday as
    // 0, hence the added 1: day 0 gives 1, Monday, and day 6 gives 7 % 7 = 0, Sunday.
    constexpr int64_t TicksPerDay = Platform::Engine::TicksPerSecond * 86400;
    // Day 0 of the tick count, 1 January of year 1, was a Monday.
    const int32_t weekDay = static_cast<int32_t>((ticks / TicksPerDay + 1) % 7);
    // Built with the same weights as HourStamp, so the two can be compared directly.
    const int64_t nowStamp =
        int64_t{now.year} * 1000000 + int64_t{now.month} * 10000 + now.day * 100 + now.hour;
    std::map<std::string, std::shared_ptr<TeamConfigType>> byType;
    const teamDataPool& pool = teamDataPool::Instance();
    for (uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        // Both level bounds are inclusive: a row for 30 to 40 is offered at 30 and at 40.
        if (row == nullptr || level < row->LevelMin || level > row->LevelMax)
        {
            continue;
        }
        bool open = false;
        // TimeType selects the rule: 0 is a span between two stamps, 1 is always open, 2 goes by
        // weekday and 3 by day of the month. Cases 2 and 3 both read TimeWeek. Any other value
        // leaves the row closed.
        switch (row->TimeType)
        {
        case 0:
        {
            const int64_t start = HourStamp(row->TimeStart);
            const int64_t end = HourStamp(row->TimeEnd);
            // Whole hours are compared and both ends count, so an end hour of 18 stays open until
            // 18:59. An end that can't be read is 0 and closes the row, while such a start sets no
            // lower limit.
            open = start <= nowStamp && nowStamp <= end;
            break;
        }
        case 1:
            open = true;
            break;
        case 2:
            open = ListHolds(row->TimeWeek, weekDay, true);
            break;
        case 3:
            open = ListHolds(row->TimeWeek, now.day, false);
            break;
        default:
            break;
        }
        if (!open)
        {
            continue;
        }
        // The lookup creates a null entry the first time a type is met, and that null is the sign
        // to make the group. The map only finds groups again; kinds keeps them in the order of
        // their first open row, and a type with no open row does not appear.
        auto& kind = byType[row->Type];
        if (kind == nullptr)
        {
            kind = std::make_shared<TeamConfigType>(row->Type);
            kinds.push_back(kind);
        }
        kind->MissionID.push_back(row->Id);
    }
    return kinds;
}

std::shared_ptr<const ::team> TeamDataManager::GetTeamConfigData(int32_t id) const
{
    // An id outside the key's range names no row: its low 16 bits would name another target.
    if (id < 0 || id > UINT16_MAX)
    {
        return nullptr;
    }
    // The cast loses nothing after the range check; without that check 65537 would become 1 and
    // fetch that row.
    return teamDataPool::Instance().Get(static_cast<uint16_t>(id));
}

// Four numbers: target, lowest level, highest level and automatic matching as 1 or 0. In a team
// the first three come from the team record, and the last can be 1 only for the leader. Otherwise
// all four are the player's own recruiting settings.
std::vector<int32_t> TeamDataManager::GetTeamTarget() const
{
    const RoleData* data = SelfData();
    if (data != nullptr && data->IsHasTeam() && m_SelfTeamInfo)
    {
        return {m_SelfTeamInfo->target_id, m_SelfTeamInfo->min_require_level,
                m_SelfTeamInfo->max_require_level,
                data->IsValidTeamLeader() && m_ApplyTeamMemberAutoMatch ? 1 : 0};
    }
    return {m_ApplyTeamMemberMissionID, m_ApplyTeamMemberLevelMin, m_ApplyTeamMemberLevelMax,
            m_ApplyTeamMemberAutoMatch ? 1 : 0};
}

TeamDataManager::PlatformList TeamDataManager::GetTeamApplyInfos(int32_t MissionID) const
{
    const int32_t lowest = GetTeamMemberLowestLevel();
    PlatformList list;
    for (const auto& entry : m_vecTeamPlatformList)
    {
        // A MissionID of -1 accepts every target. The team's lowest member has to reach the
        // entry's minimum: with members of 45 and 62, an entry asking for 50 is left out. The list
        // shares its entries with m_vecTeamPlatformList.
        if ((MissionID == -1 || MissionID == entry->target_id) && lowest >= entry->min_require_level)
        {
            list.push_back(entry);
        }
    }
    return list;
}

// A role whose team is not known gives 0, the same value that marks having no team elsewhere.
uint64_t TeamDataManager::GetTeamGuid(uint64_t roleGuid) const
{
    const auto found = m_RoleTeamDic.find(roleGuid);
    return found != m_RoleTeamDic.end() ? found->second : 0;
}

// False for a member who is offline and also for a guid that is not in the team.
bool TeamDataManager::IsTeamRoleOnline(uint64_t guid) const
{
    const std::span<const TEAM_MEMBER_OfClient> members = Members();
    return std::any_of(members.begin(), members.end(),
                       [&](const TEAM_MEMBER_OfClient& m) { return m.guid == guid && m.is_online != 0; });
}

void TeamDataManager::SetTeamRoleVisible(bool visible) const
{
    const RoleData* data = SelfData();
    if (data == nullptr || !data->IsHasTeam())
    {
        return;
    }
    for (const auto& member : GetTeamMember())
    {
        // Only members whose role is present can be switched. Others are passed over, so one who
        // appears later is not affected by this call.
        if (Role* role = FindRole(member->guid); role != nullptr && role->Data() != nullptr)
        {
            role->Data()->SetIsShowRole(visible);
        }
    }
}

} // namespace CorvaGame
