/*
 * Hands out one mutable hook table, so an assignment reaches later callers.
 */
#include "game/team/TeamHooks.h"

namespace CorvaGame
{

TeamHooks& TeamHooks::Current()
{
    static TeamHooks hooks;
    return hooks;
}

} // namespace CorvaGame
