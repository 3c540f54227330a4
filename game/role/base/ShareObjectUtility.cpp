/*
 * Compares a GUID with the role registry's current own-role id.
 */
#include "game/role/base/ShareObjectUtility.h"

#include "game/role/base/IRoleRegistry.h"

namespace CorvaGame
{

bool ShareObjectUtility::IsSelf(uint64_t guid)
{
    return guid == IRoleRegistry::CurrentSelfID();
}

} // namespace CorvaGame
