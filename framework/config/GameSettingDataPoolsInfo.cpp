/*
 * Supplies the ordered names of the game tables as a single list, built once on the first call and
 * shared by reference with later callers.
 */
#include "framework/config/GameSettingDataPoolsInfo.h"

namespace CorvaGame
{

// The boot and so-version tables come late; the client's start-up removes them from its list.
const std::vector<std::string>& GameSettingDataPoolsInfo::SlotNames()
{
    // The list is const, so a caller that drops entries has to work on its own copy. Counted from
    // zero, BootConfigDataPool is 28 and SoVersionDataPool 29; without them BaseResConfigDataPool
    // moves from 30 to 28.
    static const std::vector<std::string> names = {
        "GameGlobalConfigDataPool",
        "GameOvrConfigDataPool",
        "GameLangDataPool",
        "ServerListDataPool",
        "WebsiteDataPool",
        "ModelBoneConfigDataPool",
        "ModelConfigDataPool",
        "AvatarModelConfigDataPool",
        "RoleAnimConfigDataPool",
        "SceneTerrainPicConfigDataPool",
        "SceneShelterPicConfigDataPool",
        "SceneDynamicItemConfigDataPool",
        "SceneEffectItemConfigDataPool",
        "SkillConfigDataPool",
        "ActionUnitDataPool",
        "CmdActionDataPool",
        "ModelRangeDataPool",
        "SensitiveConfigDataPool",
        "LineupDataPool",
        "LineupPosDataPool",
        "CameraMoveSpeedDataPool",
        "GameColorDataPool",
        "SpriteAnimSettingDataPool",
        "WeaponDataPool",
        "AppearanceColorDataPool",
        "NpcDialogCameraDataPool",
        "RoleMovementWeaponChoiceDataPool",
        "MapBGMDataPool",
        "BootConfigDataPool",
        "SoVersionDataPool",
        "BaseResConfigDataPool",
        "ChannelConfigDataPool",
    };
    return names;
}

} // namespace CorvaGame
