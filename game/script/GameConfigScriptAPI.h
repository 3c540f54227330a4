#pragma once
// The scripts' global "CFG": read-only access to the setting tables of the "GameSetting" and
// "FrameworkSetting" registries, built like "DB" (DataScriptAPI.h): one generated family of accessors
// per table, list tables with three (identity Has_, position Get_, count). Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "game/script/DataScriptAPITables.h"

namespace CorvaGame
{

class GameConfigScriptAPI
{
public:
#include "game/script/GameConfigScriptAPIFamilies.inc"

    // The resource key of the model's movement, else of model 0's, else 0.
    static int32_t Get_RoleActionResByAnimConfig(int32_t modelid, eRoleMovement action);
};

} // namespace CorvaGame
