#include "game/role/FightState.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{
namespace
{

struct Refreshes
{
    std::vector<bool> values;
    std::vector<int> enemyEffectRes;
};

} // namespace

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
