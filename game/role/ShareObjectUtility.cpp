/*
 * Tests an id against the registry's current own role id.
 */
#include "game/role/ShareObjectUtility.h"

#include "game/role/IRoleRegistry.h"

namespace CorvaGame
{

bool ShareObjectUtility::IsSelf(uint64_t guid)
{
    return guid == IRoleRegistry::CurrentSelfID();
}

} // namespace CorvaGame
