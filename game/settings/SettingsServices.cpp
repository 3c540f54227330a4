#include "game/settings/SettingsServices.h"

#include "game/app/LogicDataManager.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverHooks.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/settings/SystemSettingManager.h"
#include "game/world/GameSceneManager.h"

namespace CorvaGame
{

void RegisterSettingsServices()
{
    LogicDataManager::RegisterFeature("SystemSettingManager", 21,
                                      []() -> IBaseDataManager& { return SystemSettingManager::Instance(); });
    ArchiverHooks::Current().ApplySetting = [](int32_t sysSet, int32_t type, uint8_t value)
    { SystemSettingManager::Instance().SetSystemSetting(static_cast<SystemSetting>(sysSet), type, value); };
    SystemSettingHooks::Current().SetShowSceneEffect = [](bool show)
    {
        if (GameSceneManager* scene = Managers::Scene())
        {
            scene->SetShowSceneEffect(show);
        }
    };
    RoleNeighbours& roles = RoleNeighbours::Current();
    roles.ShieldOtherPlayer = [] { return SystemSettingManager::Instance().ShieldOtherPlayer(); };
    roles.ShieldOtherPlayerPet = [] { return SystemSettingManager::Instance().ShieldOtherPlayerPet(); };
    roles.IsLimitSameScreen = [] { return SystemSettingManager::Instance().IsLimitSameScreen(); };
    roles.OnPlayerAppear = [](uint64_t guid)
    { SystemSettingManager::Instance().OnRecv_PlayerAppearNtf(guid); };
}

} // namespace CorvaGame
