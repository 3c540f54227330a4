#pragma once
// What the role layer asks of the fight manager until the fight session lands: in a fight only when set, at
// the speed last set (1 until then); the fight flags the own role's appear notices hand over are kept in
// order for tests.

#include <vector>

namespace CorvaGame
{

class FightState
{
public:
    // FightDataManager.IsFighting: false until a fight session says otherwise.
    static bool IsFighting();
    // What the fight session will report. Class-wide; reset with the class-wide state.
    static void SetFighting(bool fighting);
    // FightDataManager.FightSpeed.
    static float FightSpeed();
    // Never below 0.1. Class-wide; reset with the class-wide state.
    static void SetFightSpeed(float speed);
    // FightDataManager.RefreshFightState: true while the server has the own role in a fight.
    static void RefreshFightState(bool inFight);
    // Class-wide; reset with the class-wide state.
    static const std::vector<bool>& Refreshed();
    // FightDataManager.EnemyEffectRes: the enemy effects loaded for fights (none before the fights land).
    static std::vector<int>& EnemyEffectRes();

    FightState() = delete;
};

} // namespace CorvaGame
