#pragma once
// The feature support of game/app/FeatureSupport.h, with the own role for the folders above the roles.

#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"

namespace CorvaGame::FeatureSupport
{

inline Role* Self()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

} // namespace CorvaGame::FeatureSupport
