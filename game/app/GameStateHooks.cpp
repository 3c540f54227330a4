/*
 * Returns the shared hook set by reference, so layers install their hooks in place.
 */
#include "game/app/GameStateHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

GameStateHooks& GameStateHooks::Current()
{
    return CorvaFramework::ClassStatic<GameStateHooks>();
}

} // namespace CorvaGame
