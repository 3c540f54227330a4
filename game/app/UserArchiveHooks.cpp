/*
 * Gives access to the one class-wide set of archive hooks.
 */
#include "game/app/UserArchiveHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

UserArchiveHooks& UserArchiveHooks::Current()
{
    return CorvaFramework::ClassStatic<UserArchiveHooks>();
}

} // namespace CorvaGame
