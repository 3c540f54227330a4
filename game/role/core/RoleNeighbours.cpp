/*
 * Hands role code the shared RoleNeighbours hooks, the instance ClassStatic supplies.
 */
#include "game/role/core/RoleNeighbours.h"

#include "framework/base/ClassStatic.h"

namespace CorvaGame
{

RoleNeighbours& RoleNeighbours::Current()
{
    return CorvaFramework::ClassStatic<RoleNeighbours>();
}

} // namespace CorvaGame
