/*
 * Keeps the one shared hook set, built on first use.
 */
#include "game/friend/FriendHooks.h"

namespace CorvaGame
{

FriendHooks& FriendHooks::Current()
{
    static FriendHooks hooks;
    return hooks;
}

} // namespace CorvaGame
