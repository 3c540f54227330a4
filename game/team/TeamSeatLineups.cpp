// The lineups of the server's lineup notification, the current seat (the own lineup's, or the leader's
// for a player who follows one), the leader's formation, the guards on a side's free sites and a team
// member's weapon effect.

#include <algorithm>
#include <limits>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/team/TeamSeatData.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

constexpr int32_t SideSites = 5;
constexpr const char* DefaultLineupName = "普通阵";

bool Ask(const std::function<bool()>& slot)
{
    return slot ? slot() : false;
}

} // namespace

// The guid list is always set after this copy, even when the server's list is empty, so a null
// list still marks a lineup made up by the client.
void LINEUP_INFO_OfClient::Copy(const NetworkProtocol::LINEUP_INFO& info)
{
    index = info.index;
    lineup_name = info.lineup_name;
    seat_id = info.seat_id;
    guid_array = std::vector<uint64_t>(info.guid_array.begin(), info.guid_array.end());
}

// Lineups are added or replaced by index and nothing is erased, so an index the notice leaves out
// keeps its earlier entry.
void TeamSeatData::OnRecv_LineupInfoNtf(const NetworkProtocol::LineupInfoNtf& rstProtocol)
{
    CDebug::Log("收到阵法信息：" + std::to_string(rstProtocol.cur_lineup_index));
    m_CurLineupIndex = rstProtocol.cur_lineup_index;
    // With no lineup named, an entry is made under the invalid index itself. GetCurSeatID then
    // finds the current index in the map and answers the default seat instead of 0.
    if (rstProtocol.cur_lineup_index == INVALID_LINEUP_INDEX)
    {
        auto made = std::make_shared<LINEUP_INFO_OfClient>();
        made->index = static_cast<uint8_t>(INVALID_LINEUP_INDEX);
        made->seat_id = static_cast<uint16_t>(DEFAULT_SEAT_ID);
        made->lineup_name = DefaultLineupName;
        m_MapLineupInfos[made->index] = std::move(made);
    }
    // The stated number is capped by the entries really present: num 4 with 2 entries reads 2.
    const size_t count = std::min<size_t>(rstProtocol.num, rstProtocol.lineup_info.size());
    for (size_t i = 0; i < count; ++i)
    {
        const auto& entry = rstProtocol.lineup_info[i];
        if (entry == nullptr)
        {
            continue;
        }
        auto lineup = std::make_shared<LINEUP_INFO_OfClient>(*entry);
        // Seat 0 stands for no seat in GetCurSeatID's answer, so a lineup that arrives with it
        // gets the default seat before it is stored.
        if (lineup->seat_id == 0)
        {
            lineup->seat_id = static_cast<uint16_t>(DEFAULT_SEAT_ID);
        }
        m_MapLineupInfos[lineup->index] = std::move(lineup);
    }
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        // Sent after the map is complete, so a listener that asks for the current seat gets the
        // new lineups.
        bus->Send(GM::TeamSeatInfoUpdate);
    }
}

std::shared_ptr<const LINEUP_INFO_OfClient> TeamSeatData::GetLineupInfo(uint8_t index) const
{
    const auto found = m_MapLineupInfos.find(index);
    return found != m_MapLineupInfos.end() ? found->second : nullptr;
}

uint16_t TeamSeatData::GetCurSeatID() const
{
    // The test is on the current index, while the seat comes from the chosen one. Without an entry
    // for the current index the answer is 0, even if the chosen lineup is known.
    if (m_MapLineupInfos.count(m_CurLineupIndex) == 0)
    {
        return 0;
    }
    const auto chosen = GetLineupInfo(ChosenLineupIndex());
    return chosen != nullptr ? chosen->seat_id : 0;
}

TeamSeatData::SeatPtr TeamSeatData::GetCurSeatInfo(bool GetTeamSeatInfo)
{
    (void)GetTeamSeatInfo;
    auto result = std::make_shared<SeatInfo>();
    OnInitSeatConfigData();
    int32_t id = GetCurSeatID();
    // -1 means that no leader's seat was taken. The 64-bit type keeps it apart from every level,
    // since those are unsigned 32-bit values.
    int64_t level = -1;
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    // A following member takes both id and level from the leader. If the leader's seat is not
    // known, the own id stays and the level remains -1.
    if (Ask(hooks.IsValidTeamMember) && hooks.LeaderSeat)
    {
        if (const std::optional<SEAT_INFO_OfClient> leader = hooks.LeaderSeat())
        {
            id = leader->id;
            level = leader->level;
        }
    }
    const SeatPtr found = FindSeat(id);
    if (found == nullptr)
    {
        return result;
    }
    if (level == -1)
    {
        // This is the shared entry from FindSeat itself, not a copy, so a change made by the
        // caller shows there too.
        return found;
    }
    // The leader's level goes into a copy, so the player's own entry keeps its level. A level of
    // 3000000000 is cut to 2147483647 to fit the signed field.
    result->Copy(*found);
    result->Level = static_cast<int32_t>(std::min<int64_t>(level, std::numeric_limits<int32_t>::max()));
    return result;
}

TeamSeatData::SeatPtr TeamSeatData::GetCurTeamSeatInfo() const
{
    auto result = std::make_shared<SeatInfo>();
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    if (!Ask(hooks.IsHasTeam) || !hooks.LeaderSeat)
    {
        return result;
    }
    if (const std::optional<SEAT_INFO_OfClient> leader = hooks.LeaderSeat())
    {
        // Only the name and level are filled in. Without a team, a leader's seat or a table row,
        // the caller gets an empty object, never null.
        if (const auto row = seatDataPool::Instance().Get(leader->id))
        {
            result->Name = row->Name;
            result->Level =
                static_cast<int32_t>(std::min<uint32_t>(leader->level, std::numeric_limits<int32_t>::max()));
        }
    }
    return result;
}

std::vector<std::string> TeamSeatData::GetTeamGuards() const
{
    std::vector<std::string> guards;
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    const bool leader = Ask(hooks.IsValidTeamLeader);
    // Guards are listed for a player alone or for the leader of a team; a member who does not lead
    // gets an empty list.
    if (!Ask(hooks.HasSelfRole) || (Ask(hooks.IsHasTeam) && !leader))
    {
        return guards;
    }
    // Stays 0 for a player without a team, which leaves all five sites to guards.
    int64_t members = 0;
    if (leader && hooks.SelfTeam)
    {
        if (const std::optional<SeatTeamBrief> team = hooks.SelfTeam(); team && team->guid != 0)
        {
            members = team->member_num;
        }
    }
    if (!hooks.GuardLineup)
    {
        return guards;
    }
    const std::optional<std::vector<uint64_t>> lineup = hooks.GuardLineup(m_CurLineupIndex);
    if (!lineup)
    {
        return guards;
    }
    // The members fill their sites; guards stand on the rest.
    const size_t free = static_cast<size_t>(SideSites - std::clamp<int64_t>(members, 0, SideSites));
    // Takes the lineup from its front: with 2 members 3 sites are free, so entries 0 to 2 are
    // read. A zero entry gives no guard but still uses up its site, so entry 3 does not move up.
    for (size_t i = 0; i < free && i < lineup->size(); ++i)
    {
        if ((*lineup)[i] != 0)
        {
            guards.push_back(std::to_string((*lineup)[i]));
        }
    }
    return guards;
}

std::string TeamSeatData::GetRoleWeaponEffectID(const std::string& StrGUID) const
{
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    if (!Ask(hooks.IsHasTeam) || !hooks.MemberWeaponEffect)
    {
        return "0";
    }
    uint64_t guid = 0;
    if (!Platform::Runtime::TryParse(StrGUID, guid))
    {
        // Text that is not a number is looked up as guid 0, and the answer is "0" if no member is
        // found for it.
        guid = 0;
    }
    const std::optional<int64_t> effect = hooks.MemberWeaponEffect(guid);
    return effect ? std::to_string(*effect) : "0";
}

} // namespace CorvaGame
