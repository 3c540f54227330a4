/*
 * Keeps the one shared set of hooks, created on first use.
 */
#include "game/team/TeamSeatHooks.h"

namespace CorvaGame
{

TeamSeatHooks& TeamSeatHooks::Current()
{
    static TeamSeatHooks hooks;
    return hooks;
}

} // namespace CorvaGame
