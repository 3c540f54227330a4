#pragma once
// The client side of the camp battlefield: the entry invitation, arriving on and leaving the battlefield
// map, the two air walls raised a few seconds after arrival (the own side's hidden), the fight reports
// and count-downs for the battlefield window, and the entry, report and exit requests. Main thread only;
// the wall delay is a frame routine and the count-down a timer of the timer module.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"
#include "platform/engine/Behaviour.h"

namespace CorvaFramework
{
class ParticleCGameObject;
}

namespace NetworkProtocol
{
class PVP_FIGHTER_INFO;
class PVPBattleFiledBriefReportNtf;
class PVPBattleFiledEntryNtf;
class PVPBattleFiledReportNtf;
class PVPBattleFiledResultNtf;
class PVPBattleFiledTimeNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

struct PVPCountDown
{
    uint16_t countDownType = 0;
    uint32_t countDownEndTime = 0;
};

// One fighter of a report.
struct pvp_fight_info
{
    uint16_t camp_rank = 0;
    uint64_t player_guid = 0;
    std::string player_name;
    int32_t pvp_score = 0;
    int32_t fight_score = 0;
    uint16_t win_count = 0;
    uint16_t lose_count = 0;
    uint8_t is_alive = 0;
};

struct PVPBattleBriefReport
{
    int32_t red_total = 0;
    int32_t red_remain = 0;
    int32_t blue_total = 0;
    int32_t blue_remain = 0;
    uint8_t self_camp = 0;
    int32_t self_pvp_score = 0;
    int32_t self_remain_count = 0;
    int32_t fight_end_time = 0;
};

class PVPDataManager : public BaseDataManager<PVPDataManager>
{
public:
    using FightInfoPtr = std::shared_ptr<pvp_fight_info>;

    // Not the fight manager's "CountDownTimer": the fight's end would remove the battlefield's count-down
    // and the battlefield's exit the fight's.
    static constexpr const char* COUNT_DOWN_TIMER = "PVPCountDownTimer";
    static constexpr float WallDelaySeconds = 5.0f;
    static constexpr uint64_t AirWallEffect = 7;
    static constexpr int32_t AirWallLayer = 20;

    void Clear() override;

    // After every map change: arriving on the battlefield map or leaving it.
    void OnEnterMap();

    uint32_t PVPMap();
    uint16_t SelfCamp() const { return self_camp; }
    void SelfCamp(uint16_t value) { self_camp = value; }
    int32_t EnterPvpRemainTime() const { return m_EnterPvpRemainTime; }
    void EnterPvpRemainTime(int32_t value) { m_EnterPvpRemainTime = value; }
    bool IsInPvpBattle() const { return isInPvpBattle; }

    void OnRecv_PVPBattleFiledEntryReq(uint8_t entryType);
    void OnRecv_PVPBattleFiledReportReq();
    void OnRecv_PVPBattleFiledExitReq();

    const std::vector<FightInfoPtr>& GetPvpFightInfo(bool isBlueCamp) const
    {
        return isBlueCamp ? *blue_list_info : *red_list_info;
    }
    // A camp's list as scripts keep it: refilled in place by each report, so a kept view follows it.
    CorvaFramework::KeyListView<FightInfoPtr> SharedPvpFightInfo(bool isBlueCamp) const
    {
        return CorvaFramework::KeyListView<FightInfoPtr>(isBlueCamp ? blue_list_info : red_list_info);
    }
    FightInfoPtr GetPvpSelfFightInfo() const { return self_info; }
    const PVPBattleBriefReport& GetPVPBattleBriefReport() const { return *briefReport; }
    // The same report as scripts keep it: each brief notice rewrites it in place.
    std::shared_ptr<const PVPBattleBriefReport> SharedPVPBattleBriefReport() const { return briefReport; }
    std::string GetTimeDownStateAndEndtime() const;

    // The walls, none before they are raised or after they are torn down.
    const std::shared_ptr<CorvaFramework::ParticleCGameObject>& AirWall(int32_t index) const
    {
        return index == 1 ? airWall_1 : airWall_2;
    }

    void OnRecv_PVPBattleFiledEntryNtf(const NetworkProtocol::PVPBattleFiledEntryNtf& protocol);
    void OnRecv_PVPBattleFiledTimeNtf(const NetworkProtocol::PVPBattleFiledTimeNtf& protocol);
    void OnRecv_PVPBattleFiledReportNtf(const NetworkProtocol::PVPBattleFiledReportNtf& protocol);
    void OnRecv_PVPBattleFiledBriefReportNtf(const NetworkProtocol::PVPBattleFiledBriefReportNtf& protocol);
    void OnRecv_PVPBattleFiledResultNtf(const NetworkProtocol::PVPBattleFiledResultNtf& protocol);

private:
    void OnEnterPVP();
    void OnExitPVP();
    void OnCountDownTimer();
    bool IsOnPVPMap();
    Platform::Routine DelayCreateAirWall(std::weak_ptr<bool> life);
    void CreateAirWall();
    void CreateOneAirWall(std::shared_ptr<CorvaFramework::ParticleCGameObject>& wall, const std::string& key,
                          float angle);
    void StopAirWall();
    void DestroyAirWall();
    static FightInfoPtr Copy(const NetworkProtocol::PVP_FIGHTER_INFO& info);

    uint32_t m_PVPMap = 0;
    Platform::RoutineHandle m_WallRoutine;
    bool m_HasWallRoutine = false;
    // Routines hold this weakly, so one that runs after a reset does nothing.
    std::shared_ptr<bool> m_Life = std::make_shared<bool>(true);
    bool isInPvpBattle = false;
    uint32_t m_EntryEndTime = 0;
    PVPCountDown m_CountDown;
    uint32_t m_ActivityId = 0;
    bool m_FirstIn = true;
    uint16_t self_camp = 0;
    FightInfoPtr self_info;
    uint32_t red_score = 0;
    uint32_t red_total_num = 0;
    std::shared_ptr<std::vector<FightInfoPtr>> red_list_info = std::make_shared<std::vector<FightInfoPtr>>();
    uint32_t blue_score = 0;
    uint32_t blue_total_num = 0;
    std::shared_ptr<std::vector<FightInfoPtr>> blue_list_info = std::make_shared<std::vector<FightInfoPtr>>();
    std::shared_ptr<PVPBattleBriefReport> briefReport = std::make_shared<PVPBattleBriefReport>();
    int32_t CountDown = 30;
    int32_t m_EnterPvpRemainTime = 0;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> airWall_1;
    std::shared_ptr<CorvaFramework::ParticleCGameObject> airWall_2;
};

} // namespace CorvaGame
