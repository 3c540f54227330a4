#pragma once
// What the role layer asks of the fight session, kept here so that the roles need not see the fight layer:
// in a fight only while the session says so, at the speed it last set (1 until then). The fight flags the
// own role's appear notices hand over go to the session's handler, and are kept in order for tests.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace CorvaGame
{

class FightState
{
public:
    // ---- the fighters, as the fight session has them ------------------------------------------------
    using FighterEffects = std::map<int64_t, int32_t>;
    struct FighterHandlers
    {
        // The fighter id of the first fighter of the fight data with this GUID.
        std::function<std::optional<uint16_t>(uint64_t guid)> FighterIdOf;
        // BattleManager.PetEffectCache and GuardQualityEffectCache: the table of a GUID, replaced.
        std::function<void(uint64_t guid, const FighterEffects& table)> CachePetEffect;
        std::function<void(uint64_t guid, const FighterEffects& table)> CacheGuardQualityEffect;

        // The installed handlers. Class-wide.
        static FighterHandlers& Current();
    };
    // The fight session installs them. Class-wide.
    static void SetFighterHandlers(FighterHandlers handlers);
    // None outside a fight or without the session.
    static std::optional<uint16_t> FighterIdOf(uint64_t guid);
    // Nothing outside a fight or without the session.
    static void CachePetEffect(uint64_t guid, const FighterEffects& table);
    static void CacheGuardQualityEffect(uint64_t guid, const FighterEffects& table);
    // ---- end of the fighters -------------------------------------------------------------------------

    // GameGeneralScriptUtility.GetFightState: whether a role's data has it in a fight. "0" is the own role;
    // false for a text that is no unsigned 64-bit decimal or names no role.
    static bool GetFightState(std::string_view guid);

    // FightDataManager.IsFighting: false until a fight session says otherwise.
    static bool IsFighting();
    // What the fight session reports. Class-wide; reset with the class-wide state.
    static void SetFighting(bool fighting);
    // FightDataManager.FightSpeed.
    static float FightSpeed();
    // Never below 0.1; a value that is not a finite number gives 1. Class-wide; reset with the class-wide
    // state.
    static void SetFightSpeed(float speed);
    // FightDataManager.RefreshFightState: true while the server has the own role in a fight.
    static void RefreshFightState(bool inFight);
    // Where RefreshFightState goes: the fight session installs it. Class-wide.
    static void SetRefreshHandler(std::function<void(bool)> handler);
    // Class-wide; reset with the class-wide state.
    static const std::vector<bool>& Refreshed();
    // FightDataManager.EnemyEffectRes: the enemy effects loaded for fights (none before the fights land).
    static std::vector<int>& EnemyEffectRes();

    FightState() = delete;

    // ---- what the fight view of a role reads of the session and the battle manager ----
    struct SessionValues
    {
        std::function<bool()> IsPerforming;
        std::function<uint64_t()> PlayerSelfId;
        std::function<uint8_t()> FightType;
        std::function<bool()> IsWorldBossFight;
        std::function<uint32_t()> BossFighterID;

        // The installed values. Class-wide.
        static SessionValues& Current();
    };
    // The fight session installs them. Class-wide; reset with the class-wide state.
    static void SetSessionValues(SessionValues values);
    // Each reads false or 0 until the session installs it.
    static bool IsPerforming();
    static uint64_t PlayerSelfId();
    static uint8_t FightType();
    static bool IsWorldBossFight();
    static uint32_t BossFighterID();
};

} // namespace CorvaGame
