#pragma once
// What the seat data needs of the team manager, the guard manager and the bag, wired when the team
// manager takes it over. Each slot has a neutral default: no self role and no team, no guard lineup,
// no bag. Class-wide; tests reset it with TeamSeatHooks::Current() = {}.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/item/m_ITEM_INFO.h"
#include "game/team/TeamSeatRecords.h"

namespace CorvaGame
{

class TeamSeatData;

// The own team record's identity: its guid and member_num.
struct SeatTeamBrief
{
    uint64_t guid = 0;
    int32_t member_num = 0;
};

struct TeamSeatHooks
{
    // The item manager's own record of a bag item: a seat window reads its site and amount.
    using ItemPtr = std::shared_ptr<m_ITEM_INFO>;

    // The seat data the script faces read (the team manager's own).
    std::function<TeamSeatData*()> Seats;

    // States of the own role: there is one; it has a team; it leads it and is not away; it follows a
    // leader and is not away.
    std::function<bool()> HasSelfRole;
    std::function<bool()> IsHasTeam;
    std::function<bool()> IsValidTeamLeader;
    std::function<bool()> IsValidTeamMember;
    // The own team record, when present.
    std::function<std::optional<SeatTeamBrief>()> SelfTeam;
    // The seat of the own team record's first member (the leader), when the record holds one.
    std::function<std::optional<SEAT_INFO_OfClient>()> LeaderSeat;
    // weapon_effect_id of the first of the record's first member_num members with this guid.
    std::function<std::optional<int64_t>(uint64_t guid)> MemberWeaponEffect;

    // The guard manager's lineup record of that index: the guards' GUIDs by position; none when absent.
    std::function<std::optional<std::vector<uint64_t>>(uint8_t lineupIndex)> GuardLineup;

    // The bag's items in the item map's order; none when there is no bag.
    std::function<std::optional<std::vector<ItemPtr>>()> BagItems;
    // The item at a bag site, or null.
    std::function<ItemPtr(uint16_t site)> BagItemAtSite;
    // The first bag item of a table id, or null (the return-to-team item).
    std::function<ItemPtr(uint16_t itemId)> BagItemById;

    static TeamSeatHooks& Current();
};

} // namespace CorvaGame
