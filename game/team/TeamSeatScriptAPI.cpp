/*
 * Passes script calls on to the seat data, which each function fetches anew through the Seats slot
 * of the current hooks, so no pointer is kept between calls. When the slot is empty or gives null,
 * setters do nothing and getters return an empty list, an empty seat, false, zero or null. Nothing
 * is computed or cached here; the rules for seats and lineups lie in the seat data.
 */
#include "game/team/TeamSeatScriptAPI.h"

namespace CorvaGame
{

namespace
{

TeamSeatData* Data()
{
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    return hooks.Seats ? hooks.Seats() : nullptr;
}

} // namespace

TeamSeatScriptAPI::Seats TeamSeatScriptAPI::GetSeatLst()
{
    TeamSeatData* data = Data();
    // The fallback is a set but empty list, so a script can walk it without a null test.
    return data != nullptr ? Seats(data->GetSeatLst()) : Seats(std::vector<std::shared_ptr<SeatInfo>>{});
}

SeatInfo::Ints TeamSeatScriptAPI::GetSeatRawCloInfo(int32_t SeatID)
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetSeatRawCloInfo(SeatID) : std::vector<int32_t>{};
}

uint16_t TeamSeatScriptAPI::GetCurSeatID()
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetCurSeatID() : 0;
}

std::shared_ptr<SeatInfo> TeamSeatScriptAPI::GetCurSeatInfo(bool GetTeamSeatInfo)
{
    TeamSeatData* data = Data();
    // The fallback is a fresh empty seat, so the caller can read its fields without a null test.
    return data != nullptr ? data->GetCurSeatInfo(GetTeamSeatInfo) : std::make_shared<SeatInfo>();
}

std::shared_ptr<SeatInfo> TeamSeatScriptAPI::GetCurTeamSeatInfo()
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetCurTeamSeatInfo() : std::make_shared<SeatInfo>();
}

TeamSeatScriptAPI::Texts TeamSeatScriptAPI::GetTeamGuards()
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetTeamGuards() : std::vector<std::string>{};
}

std::string TeamSeatScriptAPI::GetRoleWeaponEffectID(const std::string& StrGUID)
{
    TeamSeatData* data = Data();
    // The same text that the seat data gives for a player without a team.
    return data != nullptr ? data->GetRoleWeaponEffectID(StrGUID) : "0";
}

uint8_t TeamSeatScriptAPI::GetTeamDatam_OtherLineupIndex()
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetOtherLineupIndex() : 0;
}

void TeamSeatScriptAPI::SetTeamDatam_OtherLineupIndex(uint8_t index)
{
    // Without seat data the value is dropped, not kept for later.
    if (TeamSeatData* data = Data())
    {
        data->SetOtherLineupIndex(index);
    }
}

bool TeamSeatScriptAPI::GetTeamDatam_otherLineupLock()
{
    TeamSeatData* data = Data();
    return data != nullptr && data->GetOtherLineupLock();
}

void TeamSeatScriptAPI::SetTeamDatam_otherLineupLock(bool lock)
{
    if (TeamSeatData* data = Data())
    {
        data->SetOtherLineupLock(lock);
    }
}

bool TeamSeatScriptAPI::IsCanLearnSeat(uint16_t _CurUpgradeSeatID)
{
    TeamSeatData* data = Data();
    // The null test comes first, so the seat data is not touched when it is missing.
    return data != nullptr && data->IsCanLearnSeat(_CurUpgradeSeatID);
}

TeamSeatScriptAPI::Items TeamSeatScriptAPI::GetSeatUpgradeItems()
{
    TeamSeatData* data = Data();
    return data != nullptr ? data->GetSeatUpgradeItems() : std::vector<TeamSeatHooks::ItemPtr>{};
}

std::shared_ptr<SeatInfo> TeamSeatScriptAPI::GetSelectSeatInfo()
{
    TeamSeatData* data = Data();
    // Unlike the current seat, a missing selection is null here, so the caller has to test for it.
    return data != nullptr ? data->GetSelectSeatInfo() : nullptr;
}

} // namespace CorvaGame
