/*
 * Finds the resource key of a model's movement by passing the action's number on.
 */
#include "game/script/GameConfigScriptAPI.h"

namespace CorvaGame
{

int32_t GameConfigScriptAPI::Get_RoleActionResByAnimConfig(int32_t modelid, eRoleMovement action)
{
    return RoleAnimConfigDataPool::GetActionResKey(modelid, static_cast<int32_t>(action));
}

} // namespace CorvaGame
