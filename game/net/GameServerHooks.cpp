/*
 * Holds the hook table and the first-entry flag as class-wide state, handed out by reference; the
 * flag starts true.
 */
#include "game/net/GameServerHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

namespace
{

struct FirstEnterState
{
    bool value = true;
};

} // namespace

GameServerHooks& GameServerHooks::Current()
{
    return CorvaFramework::ClassStatic<GameServerHooks>();
}

bool& GameServerHooks::FirstEnter()
{
    return CorvaFramework::ClassStatic<FirstEnterState>().value;
}

} // namespace CorvaGame
