/*
 * Hands every caller the hook set that ClassStatic holds.
 */
#include "framework/net/NetHooks.h"

#include "framework/base/ClassStatic.h"

namespace CorvaFramework
{

NetHooks& NetHooks::Current()
{
    return ClassStatic<NetHooks>();
}

} // namespace CorvaFramework
