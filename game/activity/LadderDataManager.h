#pragma once
// The ladder: the opponents the server offers with the own place and challenges left, the records of
// past challenges, the reward band of the own place, and the refresh, challenge and ladder shop
// requests. The windows read the records field by field. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"
#include "game/app/GameDataManager.h"

class rank_award;
class seat;

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class LADDER_PLAYER_INFO;
class LADDER_RECORD_INFO;
class LADDER_ROLE_INFO;
class LadderBeatPlayersNtf;
class LadderChallengeCntNtf;
class LadderChallengeResNtf;
class LadderRecordNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// The int32 columns of a fighter's snapshot, in wire order around the dye colours.
// clang-format off
#define CORVA_LADDER_ROLE_HEAD(X) \
    X(tid)                        \
    X(level)                      \
    X(job)                        \
    X(fight_value)                \
    X(weapon_id)                  \
    X(role_str)                   \
    X(role_int)                   \
    X(role_vit)                   \
    X(role_end)                   \
    X(role_agi)                   \
    X(role_max_hp)                \
    X(role_max_mp)
#define CORVA_LADDER_ROLE_TAIL(X) \
    X(role_phy_atk)               \
    X(role_phy_def)               \
    X(role_mag_atk)               \
    X(role_mag_def)               \
    X(role_hit)                   \
    X(role_miss)                  \
    X(role_speed)                 \
    X(role_counter_attack_rate)   \
    X(role_counter_attack_times)  \
    X(role_combo_rate)            \
    X(role_combo_times)           \
    X(role_phy_rebound_rate)      \
    X(role_phy_rebound_num)       \
    X(role_mag_rebound_rate)      \
    X(role_mag_rebound_num)       \
    X(role_phy_burst_lv)          \
    X(role_phy_burst_rate)        \
    X(role_phy_burst)             \
    X(role_mag_burst_lv)          \
    X(role_mag_burst_rate)        \
    X(role_mag_burst)             \
    X(role_resistance_lv)         \
    X(role_resistance)            \
    X(role_phy_dam_add)           \
    X(role_phy_dam_red)           \
    X(role_mag_dam_add)           \
    X(role_mag_dam_red)           \
    X(role_cause_dam_num)         \
    X(role_receive_dam_num)       \
    X(role_weapon_enhance_lv)
// clang-format on

// A fighter's snapshot.
struct Ladder_Role_Info
{
#define CORVA_LADDER_FIELD(name) int32_t name = 0;
    CORVA_LADDER_ROLE_HEAD(CORVA_LADDER_FIELD)
    // A record of its own, which scripts read field by field like the snapshot.
    std::shared_ptr<Dye_Info> dye = std::make_shared<Dye_Info>();
    CORVA_LADDER_ROLE_TAIL(CORVA_LADDER_FIELD)
#undef CORVA_LADDER_FIELD

    // Null for a missing wire record.
    static std::shared_ptr<Ladder_Role_Info> Copy(const NetworkProtocol::LADDER_ROLE_INFO* info);
};

// One opponent.
struct Ladder_Player_Info
{
    uint64_t guid = 0;
    uint32_t rank = 0;
    std::string name;
    std::string petname;
    uint16_t seat_id = 0;
    std::shared_ptr<Ladder_Role_Info> playerinfo;
    std::shared_ptr<Ladder_Role_Info> petinfo;
    uint16_t guard_num = 0;
    std::vector<std::shared_ptr<Ladder_Role_Info>> guardsinfo;

    static std::shared_ptr<Ladder_Player_Info> Copy(const NetworkProtocol::LADDER_PLAYER_INFO* info);
};

// The offered opponents.
struct LadderBeatPlayersInfo
{
    std::vector<std::shared_ptr<Ladder_Player_Info>> palyer_array;
    uint8_t myindex = 0;
    uint32_t myrank = 0;
    uint16_t rest_cnt = 0;
};

// One past challenge.
struct Ladder_Record_Info
{
    uint64_t record_guid = 0;
    std::string challenger_name;
    std::string challenged_name;
    uint32_t challenger_rank = 0;
    uint32_t challenged_rank = 0;
    uint8_t is_win = 0;
    uint8_t type = 0;
    uint32_t rank = 0;
    uint32_t time = 0;
};

class LadderDataManager : public BaseDataManager<LadderDataManager>
{
public:
    // The place of a player without an opponent list.
    static constexpr int64_t UnrankedPlace = 5000;

    // Registers the leaving messages.
    void Initialization() override;
    void Clear() override;

    void SendRefreshPlayers();
    void GetPlayersInfo();
    std::shared_ptr<LadderBeatPlayersInfo> GetLadderData() const { return m_LadderData; }
    void SendChallenge(int32_t index, uint16_t itemId);
    static std::shared_ptr<seat> GetSeatByID(uint16_t seatId);
    const std::vector<std::shared_ptr<Ladder_Record_Info>>& GetLadderRecordList() const
    {
        return *m_RecordList;
    }
    // The live record list as scripts keep it: records are added to it in place.
    CorvaFramework::KeyListView<std::shared_ptr<Ladder_Record_Info>> SharedLadderRecordList() const
    {
        return CorvaFramework::KeyListView<std::shared_ptr<Ladder_Record_Info>>(m_RecordList);
    }
    uint32_t GetLastRefreshTime() const { return m_LastRefreshTime; }
    void SetLastRefreshTime(uint32_t time) { m_LastRefreshTime = time; }
    std::shared_ptr<rank_award> GetRankReward() const;
    void OpenShopByID(uint16_t npcId, uint16_t shopId, uint16_t itemId);

    void OnRecv_LadderBeatPlayersNtf(const NetworkProtocol::LadderBeatPlayersNtf& protocol);
    void OnRecv_LadderChallengeResNtf(const NetworkProtocol::LadderChallengeResNtf& protocol);
    void OnRecv_LadderChallengeCntNtf(const NetworkProtocol::LadderChallengeCntNtf& protocol);
    void OnRecv_LadderRecordNtf(const NetworkProtocol::LadderRecordNtf& protocol);

    void OnExitGame(const CorvaFramework::BaseMessage& message);

private:
    std::shared_ptr<LadderBeatPlayersInfo> m_LadderData;
    std::shared_ptr<std::vector<std::shared_ptr<Ladder_Record_Info>>> m_RecordList =
        std::make_shared<std::vector<std::shared_ptr<Ladder_Record_Info>>>();
    uint32_t m_LastRefreshTime = 0;
};

} // namespace CorvaGame
