#pragma once
// The seats (battle formations) and lineups of the team manager: the catalogue built from the seat
// table and kept until Clear, the learned levels of the server's seat notification with its two
// bubbles, the lineups of the lineup notification, the current seat, the guards on a team's free
// sites, and the learning, upgrading and activation requests of the seat windows.
// The catalogue's records are shared: a rebuild makes new ones and scripts keep reading the old.
// Shape: the team manager's seat and lineup members, fields and constants live in this one class that
// the manager's registration owns and joins through hooks; CopySeatInfo is a free function beside it.
// Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/team/TeamSeatHooks.h"
#include "game/team/TeamSeatRecords.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class LineupInfoNtf;
class SeatInfoNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// One formation as the seat windows see it.
struct SeatInfo
{
    using Ints = std::optional<std::vector<int32_t>>;
    using Texts = std::optional<std::vector<std::string>>;
    using TextRows = std::optional<std::vector<Texts>>;
    using IntRows = std::optional<std::vector<Ints>>;

    int32_t LineupID = 0;
    std::string Name;
    int32_t Level = 0;
    int32_t MaxLevel = 0;
    Ints IDs;
    std::string Icon;
    Ints Exp;
    Ints MaxExp;
    TextRows Att1Names;
    IntRows Att1Values;
    TextRows Att2Names;
    IntRows Att2Values;
    TextRows AdvGroup;
    TextRows DisadvGroup;

    static std::shared_ptr<SeatInfo> New() { return std::make_shared<SeatInfo>(); }
    // A deep copy of info.
    void Copy(const SeatInfo& info);
    // The script face of Copy; a null record copies nothing.
    void CopyFrom(const std::shared_ptr<SeatInfo>& info)
    {
        if (info != nullptr)
        {
            Copy(*info);
        }
    }
    bool HasID(int32_t id) const;
};

class TeamSeatData
{
public:
    static constexpr int32_t INVALID_LINEUP_INDEX = 10;
    static constexpr int32_t DEFAULT_SEAT_ID = 2001;
    static constexpr const char* DefaultSeatConfigKey = "23";

    using SeatPtr = std::shared_ptr<SeatInfo>;
    using ItemPtr = TeamSeatHooks::ItemPtr;

    TeamSeatData() = default;
    ~TeamSeatData();
    TeamSeatData(const TeamSeatData&) = delete;
    TeamSeatData& operator=(const TeamSeatData&) = delete;

    // NOTIFY.BattleSeatUpgrade to OnBattleSeatUpgrade, for a seat data of its own. The registration's seat
    // data needs none: the manager's Initialization registers the notification and hands it on here.
    void RegisterBusHandlers();
    void Release();
    // The manager's Clear: the catalogue and the learned seats go; the next use builds it anew.
    void Clear();
    // The manager's ClearData: the next seat notification fills the levels without learned bubbles.
    void ResetSeatInitFlag() { m_SeatInitFlag = true; }

    // ---- catalogue and levels (TeamSeatCatalogue.cpp) -----------------------------------------------
    std::vector<SeatPtr> GetSeatLst();
    std::vector<int32_t> GetSeatRawCloInfo(int32_t SeatID) const;
    void OnRecv_SeatInfoNtf(const NetworkProtocol::SeatInfoNtf& rstProtocol);
    const std::vector<SeatPtr>& SeatInfos() const { return m_SeatInfos; }
    bool SeatInitFlag() const { return m_SeatInitFlag; }

    // ---- lineups and the current seat (TeamSeatLineups.cpp) -----------------------------------------
    void OnRecv_LineupInfoNtf(const NetworkProtocol::LineupInfoNtf& rstProtocol);
    // 0 when the current or the chosen lineup is not held, the other lineup under the lock included: the
    // lineups answer for their own lookup, so a script reads 0 there and never an error.
    uint16_t GetCurSeatID() const;
    SeatPtr GetCurSeatInfo(bool GetTeamSeatInfo = false);
    SeatPtr GetCurTeamSeatInfo() const;
    std::vector<std::string> GetTeamGuards() const;
    std::string GetRoleWeaponEffectID(const std::string& StrGUID) const;
    uint8_t GetOtherLineupIndex() const { return m_OtherLineupIndex; }
    void SetOtherLineupIndex(uint8_t index) { m_OtherLineupIndex = index; }
    bool GetOtherLineupLock() const { return m_otherLineupLock; }
    void SetOtherLineupLock(bool lock) { m_otherLineupLock = lock; }
    uint8_t CurLineupIndex() const { return m_CurLineupIndex; }
    std::shared_ptr<const LINEUP_INFO_OfClient> GetLineupInfo(uint8_t index) const;

    // ---- learning, upgrade and activation (TeamSeatLearning.cpp) ------------------------------------
    void OnBattleSeatUpgrade(const CorvaFramework::BaseMessage& message);
    bool IsCanLearnSeat(uint16_t _CurUpgradeSeatID) const;
    bool IsCanLearnSeat(uint16_t _CurUpgradeSeatID, uint64_t& ItemGUID) const;
    std::vector<ItemPtr> GetSeatUpgradeItems() const;
    static int32_t GetSeatUpdateExp(int32_t TargetItemID, int32_t UseItemID);
    SeatPtr GetSelectSeatInfo();
    void OnReqLearnSeat(uint16_t SeatID, uint64_t ItemGuid);
    void OnReqUpgradeSeat(uint16_t SeatID, const std::vector<uint64_t>& GUIDs,
                          const std::vector<uint16_t>& Nums);
    void OnReqActiveSeat(uint16_t SeatID);
    uint16_t CurUpgradeSeatID() const { return m_CurUpgradeSeatID; }

private:
    void OnInitSeatConfigData();
    std::vector<SeatPtr> SortSeatInfos() const;
    SeatPtr FindSeat(int32_t id) const;
    uint8_t ChosenLineupIndex() const { return m_otherLineupLock ? m_OtherLineupIndex : m_CurLineupIndex; }
    void UpgradeFromText(const std::string& text);

    std::vector<SeatPtr> m_SeatInfos;
    bool m_SeatInitFlag = true;
    uint8_t m_CurLineupIndex = 0;
    Platform::Runtime::OrderedDictionary<uint16_t, SEAT_INFO_OfClient> m_SeatLevelExps;
    uint16_t m_CurUpgradeSeatID = 0;
    std::map<uint8_t, std::shared_ptr<LINEUP_INFO_OfClient>> m_MapLineupInfos;
    uint8_t m_OtherLineupIndex = 0;
    bool m_otherLineupLock = false;
    bool m_Registered = false;
};

} // namespace CorvaGame
