/*
 * Keeps the one shared set of hooks, built on the first call.
 */
#include "game/chat/ChatHooks.h"

namespace CorvaGame
{

ChatHooks& ChatHooks::Current()
{
    static ChatHooks hooks;
    return hooks;
}

} // namespace CorvaGame
