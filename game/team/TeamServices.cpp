// The team layer's registration: the manager in the feature registry, the team rows of the chat and
// social module and of the game server module, the team answers the roles and the team walk ask for,
// and the seat data joined to the manager both ways.

#include <algorithm>
#include <memory>
#include <optional>

#include "framework/base/ClassStatic.h"
#include "game/app/LogicDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/RoleCustomNotices.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/base/RoleRequests.h"
#include "game/settings/SystemSettingManager.h"
#include "game/team/TeamDataManager.h"
#include "game/team/TeamDataManagerSupport.h"
#include "game/team/TeamHooks.h"
#include "game/team/TeamSeatData.h"
#include "game/team/TeamSeatHooks.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

// The manager's seat and lineup part, class-wide like the manager: made anew with the class-wide state,
// so no lineup, lock or catalogue outlives it.
TeamSeatData& Seats()
{
    // A holder of its own, so that a reset can drop the seat data while the next call to Seats
    // builds it again.
    struct Held
    {
        std::unique_ptr<TeamSeatData> seats;
    };
    // The function given here is the reset step: it deletes the seat data and leaves the pointer
    // null. A reference got from Seats must therefore not be kept over a reset, which is why the
    // slots below call Seats each time.
    Held& held = CorvaFramework::ClassStatic<Held>([](Held& h) { h.seats.reset(); });
    // Reached with null on first use and after a reset; in both cases a new object is made, so the
    // returned reference always has an object behind it.
    if (held.seats == nullptr)
    {
        held.seats = std::make_unique<TeamSeatData>();
    }
    return *held.seats;
}

const RoleData* SelfData()
{
    return TeamSupport::SelfData();
}

// The item manager's own record of a bag item, which the seat windows read.
TeamSeatHooks::ItemPtr SeatItem(const std::shared_ptr<ItemData>& item)
{
    // A null item gives a null record, so the callers below need not test the item first.
    return item ? item->Info() : nullptr;
}

// The slots are assigned, not added to, so running this again replaces them and no notice is
// handled twice.
void JoinSeatData()
{
    TeamHooks& team = TeamHooks::Current();
    team.OnSeatInfo = [](const SeatInfoNtf& notice) { Seats().OnRecv_SeatInfoNtf(notice); };
    // The lineup route set up in RegisterTeamServices ends here, by way of the OnLineupInfo slot.
    team.OnLineupInfo = [](const LineupInfoNtf& notice) { Seats().OnRecv_LineupInfoNtf(notice); };
    team.OnBattleSeatUpgrade = [](const CorvaFramework::BaseMessage& message)
    { Seats().OnBattleSeatUpgrade(message); };
    team.ClearSeats = [] { Seats().Clear(); };
    team.ResetSeatInit = [] { Seats().ResetSeatInitFlag(); };
    team.CurrentLineupIndex = [] { return Seats().CurLineupIndex(); };

    TeamSeatHooks& seats = TeamSeatHooks::Current();
    // This slot is how the script functions find the seat data. Once it is set they get an object
    // on every call, since Seats makes one on demand.
    seats.Seats = [] { return &Seats(); };
    seats.HasSelfRole = [] { return TeamSupport::Self() != nullptr; };
    // Without role data the three team questions all answer false, so the seat data treats the
    // player as having no team.
    seats.IsHasTeam = [] { return SelfData() != nullptr && SelfData()->IsHasTeam(); };
    seats.IsValidTeamLeader = [] { return SelfData() != nullptr && SelfData()->IsValidTeamLeader(); };
    seats.IsValidTeamMember = [] { return SelfData() != nullptr && SelfData()->IsValidTeamMember(); };
    seats.SelfTeam = []() -> std::optional<SeatTeamBrief>
    {
        const auto& team = TeamDataManager::Instance().SelfTeam();
        if (!team)
            return std::nullopt;
        // Guid and member count are copied, so the seat data holds no reference into the manager's
        // team.
        return SeatTeamBrief{team->guid, team->member_num};
    };
    seats.LeaderSeat = []() -> std::optional<SEAT_INFO_OfClient>
    {
        const auto& team = TeamDataManager::Instance().SelfTeam();
        // The first member record is taken as the leader's. With no team, no members or no seat on
        // that record there is no answer, and GetCurSeatInfo then falls back to the player's own
        // lineup.
        if (!team || team->members.empty() || team->members.front().seat_info == nullptr)
            return std::nullopt;
        // Returned by value, so a later change of the team does not reach a seat already handed
        // out.
        return *team->members.front().seat_info;
    };
    seats.BagItems = []() -> std::optional<std::vector<TeamSeatHooks::ItemPtr>>
    {
        const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
        // A missing bag gives no list at all, while a bag that is there but empty gives an empty
        // list; the caller can tell the two apart.
        if (!bag)
            return std::nullopt;
        std::vector<TeamSeatHooks::ItemPtr> items;
        items.reserve(static_cast<size_t>(bag->getItemCount()));
        for (const auto& [guid, item] : bag->BagData)
            items.push_back(SeatItem(item));
        return items;
    };
    seats.BagItemAtSite = [](uint16_t site)
    {
        const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
        // A missing bag and a null item from the bag both come out as null.
        return bag ? SeatItem(bag->getItemInfoBySite(site)) : nullptr;
    };
    seats.BagItemById = [](uint16_t itemId)
    {
        const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
        return bag ? SeatItem(bag->getItemInfoByID(itemId)) : nullptr;
    };
    team.BagItemById = [](uint16_t itemId) -> std::optional<TeamReturnItem>
    {
        const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
        const auto item = bag ? bag->getItemInfoByID(itemId) : nullptr;
        if (!item)
            return std::nullopt;
        // The item's guid is returned even when its record is missing; the name is then left
        // empty.
        return TeamReturnItem{item->guid, item->Info() ? item->Info()->name : std::string()};
    };
    team.SelfWeaponItemId = []() -> uint16_t
    {
        const auto equip = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_equip);
        const auto weapon =
            equip ? equip->getItemInfoByIndex(static_cast<int32_t>(item_equip_site::site_weapon)) : nullptr;
        // Id 0 covers a missing equipment bag, a bare weapon site and a weapon without a record.
        return weapon && weapon->Info() ? weapon->Info()->id : 0;
    };
    seats.MemberWeaponEffect = [](uint64_t guid) -> std::optional<int64_t>
    {
        const auto& team = TeamDataManager::Instance().SelfTeam();
        if (!team)
            return std::nullopt;
        // Searches no further than both the stated count and the records present: a count of 3
        // with 5 records looks at 3, and a negative count looks at none.
        const size_t count = std::min<size_t>(std::max(team->member_num, 0), team->members.size());
        for (size_t i = 0; i < count; ++i)
        {
            if (team->members[i].guid == guid)
                return team->members[i].weapon_effect_id;
        }
        // No answer for a guid outside the team, which GetRoleWeaponEffectID turns into "0".
        return std::nullopt;
    };
}

} // namespace

void RegisterTeamServices()
{
    // The feature is given as a function that returns the manager by reference, so the registry
    // gets access to it and no ownership.
    LogicDataManager::RegisterFeature("TeamDataManager", 5,
                                      []() -> IBaseDataManager& { return TeamDataManager::Instance(); });
    JoinSeatData();
    // The role requests that a following member may not send (team state 3: following the leader).
    RoleRequestHooks::Current().SelfFollowsLeader = []
    { return TeamDataManager::Instance().GetRoleInTeamState("0") == 3; };
    ManagerRoutes::InstallTeamDataManager<TeamDataManager>();

    using GS = GameServerRouting;
    // The team's lineups first, then the guard manager's.
    GS::Install<LineupInfoNtf::protocolid>("team",
                                           [](LineupInfoNtf& notice)
                                           {
                                               // The hooks are read when the notice arrives, not at
                                               // registration, so a slot filled later still takes
                                               // part. Each slot is tested by itself, so the guard
                                               // side gets the notice even when the team slot is
                                               // empty.
                                               const TeamHooks& hooks = TeamHooks::Current();
                                               if (hooks.OnLineupInfo)
                                               {
                                                   hooks.OnLineupInfo(notice);
                                               }
                                               if (hooks.GuardOnRecvLineupInfo)
                                               {
                                                   hooks.GuardOnRecvLineupInfo(notice);
                                               }
                                           });

    RoleNeighbours& roles = RoleNeighbours::Current();
    roles.IsMyTeamMember = [](uint64_t guid) { return TeamDataManager::Instance().IsMyTeamMember(guid); };
    roles.GetTeamMember = []
    {
        std::vector<uint64_t> ids;
        for (const auto& member : TeamDataManager::Instance().GetTeamMember())
        {
            // Collects guids alone, so the role code works without the team's member type.
            ids.push_back(member->guid);
        }
        return ids;
    };
    roles.IsSelfTeamMoveWithoutTeamState = []
    { return TeamDataManager::Instance().IsSelfTeamMoveWithoutTeamState(); };
    // An appearing player is told to the team, then to the system settings (the one slot serves both,
    // so that registering again never chains twice).
    roles.OnPlayerAppear = [](uint64_t guid)
    {
        // The team is told first, so when the settings handle the same player the team has already
        // done its part.
        TeamDataManager::Instance().OnRecv_PlayerAppearNtf(guid);
        SystemSettingManager::Instance().OnRecv_PlayerAppearNtf(guid);
    };
    RoleCustomHooks::Current().GetTeamRoleCount = []
    { return TeamDataManager::Instance().GetTeamRoleCount(); };
}

} // namespace CorvaGame
