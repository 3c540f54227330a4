/*
 * Records whether the weapon in hand shows in the host role's data, when both exist.
 */
#include "game/role/RoleWeapon.h"

#include "game/role/Role.h"
#include "game/role/RoleData.h"

namespace CorvaGame
{

void RoleWeapon::SetWeaponVisible(bool visible)
{
    if (Host() != nullptr && Host()->Data() != nullptr)
    {
        Host()->Data()->SetIsShowingWeapon(visible);
    }
}

} // namespace CorvaGame
