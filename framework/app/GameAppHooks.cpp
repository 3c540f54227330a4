/*
 * Hands out the one hooks object that ClassStatic keeps for this type.
 */
#include "framework/app/GameAppHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

GameAppHooks& GameAppHooks::Current()
{
    return ClassStatic<GameAppHooks>();
}

} // namespace CorvaFramework
