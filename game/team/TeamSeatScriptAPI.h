#pragma once
// The seat and lineup functions of "CL" and "LD": each forwards to the team manager's seat data and
// gives the neutral answer while there is none.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/team/TeamSeatData.h"

namespace CorvaGame
{

class TeamSeatScriptAPI
{
public:
    using Seats = std::optional<std::vector<std::shared_ptr<SeatInfo>>>;
    using Items = std::optional<std::vector<TeamSeatHooks::ItemPtr>>;
    using Texts = std::optional<std::vector<std::string>>;

    static Seats GetSeatLst();
    static SeatInfo::Ints GetSeatRawCloInfo(int32_t SeatID);
    static uint16_t GetCurSeatID();
    static std::shared_ptr<SeatInfo> GetCurSeatInfo(bool GetTeamSeatInfo);
    static std::shared_ptr<SeatInfo> GetCurTeamSeatInfo();
    static Texts GetTeamGuards();
    static std::string GetRoleWeaponEffectID(const std::string& StrGUID);
    static uint8_t GetTeamDatam_OtherLineupIndex();
    static void SetTeamDatam_OtherLineupIndex(uint8_t index);
    static bool GetTeamDatam_otherLineupLock();
    static void SetTeamDatam_otherLineupLock(bool lock);
    static bool IsCanLearnSeat(uint16_t _CurUpgradeSeatID);
    static Items GetSeatUpgradeItems();
    static std::shared_ptr<SeatInfo> GetSelectSeatInfo();
};

} // namespace CorvaGame
