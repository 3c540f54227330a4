/*
 * Hands out one shared set of hooks, built on the first call.
 */
#include "game/fight/FightChatHooks.h"

namespace CorvaGame
{

FightChatHooks& FightChatHooks::Current()
{
    static FightChatHooks hooks;
    return hooks;
}

} // namespace CorvaGame
