/*
 * Holds the one shared set of hooks, built on first use.
 */
#include "game/fight/FightSkillHooks.h"

namespace CorvaGame
{

FightSkillHooks& FightSkillHooks::Current()
{
    static FightSkillHooks hooks;
    return hooks;
}

} // namespace CorvaGame
