#include "game/settings/SettingsServices.h"

#include "game/app/LogicDataManager.h"
#include "game/archive/ArchiverHooks.h"
#include "game/role/RoleNeighbours.h"
#include "game/settings/SystemSettingManager.h"

namespace CorvaGame
{

void RegisterSettingsServices()
{
    LogicDataManager::RegisterFeature("SystemSettingManager",
                                      []() -> IBaseDataManager& { return SystemSettingManager::Instance(); });
    ArchiverHooks::Current().ApplySetting = [](int32_t sysSet, int32_t type, uint8_t value)
    { SystemSettingManager::Instance().SetSystemSetting(static_cast<SystemSetting>(sysSet), type, value); };
    RoleNeighbours& roles = RoleNeighbours::Current();
    roles.ShieldOtherPlayer = [] { return SystemSettingManager::Instance().ShieldOtherPlayer(); };
    roles.ShieldOtherPlayerPet = [] { return SystemSettingManager::Instance().ShieldOtherPlayerPet(); };
    roles.IsLimitSameScreen = [] { return SystemSettingManager::Instance().IsLimitSameScreen(); };
    roles.OnPlayerAppear = [](uint64_t guid)
    { SystemSettingManager::Instance().OnRecv_PlayerAppearNtf(guid); };
}

} // namespace CorvaGame
