/*
 * Holds the fight flag, the fight speed, the enemy effect list and the log of refreshed flags in
 * one class-wide record; each call fetches that record afresh, so a value set in one place is what
 * the next reader gets.
 */
#include "game/role/FightState.h"

#include "framework/base/ClassStatic.h"

#include <algorithm>

namespace CorvaGame
{
namespace
{

struct Refreshes
{
    std::vector<bool> values;
    std::vector<int> enemyEffectRes;
    float fightSpeed = 1.0f;
    bool fighting = false;
};

} // namespace

bool FightState::IsFighting()
{
    return CorvaFramework::ClassStatic<Refreshes>().fighting;
}

void FightState::SetFighting(bool fighting)
{
    CorvaFramework::ClassStatic<Refreshes>().fighting = fighting;
}

float FightState::FightSpeed()
{
    return CorvaFramework::ClassStatic<Refreshes>().fightSpeed;
}

void FightState::SetFightSpeed(float speed)
{
    // A speed of 0 or below is stored as 0.1, so playback scaled by it never stops or runs
    // backwards.
    CorvaFramework::ClassStatic<Refreshes>().fightSpeed = std::max(speed, 0.1f);
}

void FightState::RefreshFightState(bool inFight)
{
    CorvaFramework::ClassStatic<Refreshes>().values.push_back(inFight);
}

const std::vector<bool>& FightState::Refreshed()
{
    return CorvaFramework::ClassStatic<Refreshes>().values;
}

std::vector<int>& FightState::EnemyEffectRes()
{
    return CorvaFramework::ClassStatic<Refreshes>().enemyEffectRes;
}

} // namespace CorvaGame
