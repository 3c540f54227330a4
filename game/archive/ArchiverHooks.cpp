/*
 * Hands out one shared ArchiverHooks object, whose functions start empty.
 */
#include "game/archive/ArchiverHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

ArchiverHooks& ArchiverHooks::Current()
{
    return CorvaFramework::ClassStatic<ArchiverHooks>();
}

} // namespace CorvaGame
