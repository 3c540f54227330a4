#pragma once
// What role elements ask of the managers built on the roles (system settings, pets, teams, stalls, shops,
// scene, story), which fill it from their registrations; an empty hook answers as that manager does with
// nothing set: nobody shielded, every player on screen, no pet shown; the team questions then go to the
// team manager's walk store.

#include "game/role/base/RoleTypes.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/world/scene/SceneDefine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CorvaGame
{

struct RoleNeighbours
{
    // SystemSettingManager.ShieldOtherPlayer, ShieldOtherPlayerPet.
    std::function<bool()> ShieldOtherPlayer;
    std::function<bool()> ShieldOtherPlayerPet;
    // SystemSettingManager.IsLimitSameScreen: at most SAME_SCREEN_NUM players shown.
    std::function<bool()> IsLimitSameScreen;
    // SystemSettingManager.OnRecv_PlayerAppearNtf: told of every player that appears, after the role
    // manager.
    std::function<void(uint64_t guid)> OnPlayerAppear;
    // PetDataManager.GetPetDisplayGUID: the player's pet shown in the world, 0 none.
    std::function<uint64_t()> GetPetDisplayGUID;
    // TeamDataManager.IsMyTeamMember.
    std::function<bool(uint64_t guid)> IsMyTeamMember;
    // TeamDataManager.GetTeamMember: the GUIDs of the player's team.
    std::function<std::vector<uint64_t>()> GetTeamMember;
    // TeamDataManager.IsSelfTeamMoveWithoutTeamState: the own team walks together without a team state.
    std::function<bool()> IsSelfTeamMoveWithoutTeamState;

    // StallDataManager.SetDefaultPutAwayItemGuid: the item a walk to a stall place carries (0 none).
    std::function<void(uint64_t itemGuid)> SetDefaultPutAwayItemGuid;
    // ShopDataManager.SetDefaultSelectItem: the entry the shop a walk opens selects first.
    std::function<void(uint16_t itemId)> SetDefaultSelectShopItem;

    // GameGeneralScriptUtility.SetRoleBubbleChat: a role's speech bubble (GUID as decimal text).
    std::function<void(const std::string& guid, const std::string& text, eRoleType type)> SetRoleBubbleChat;

    // GameSceneManager's scene state, the second component of the current scene's real size and its
    // conversion of a logic z to a grid row; without a scene manager hook the scene runs, has size 0 and
    // a row is the z.
    std::function<SceneDefine::SceneState()> GetSceneState;
    std::function<float()> GetSceneRealSizeZ;
    std::function<int(int logicZ)> GetGridRowOfLogicZ;

    // MovieManager.IsStoryMode: a scripted scene plays and the own role takes no movement input; none
    // without the hook.
    std::function<bool()> IsStoryMode;

    // SystemSettingManager.SHIELD_ROLE_TYPE: the role type the first setting hides.
    static constexpr eRoleType ShieldRoleType = eRoleType::Player;

    bool ShieldsOtherPlayer() const { return ShieldOtherPlayer && ShieldOtherPlayer(); }
    bool ShieldsOtherPlayerPet() const { return ShieldOtherPlayerPet && ShieldOtherPlayerPet(); }
    bool StoryMode() const { return IsStoryMode && IsStoryMode(); }
    bool LimitsSameScreen() const { return IsLimitSameScreen && IsLimitSameScreen(); }
    std::vector<uint64_t> TeamMembers() const
    {
        return GetTeamMember ? GetTeamMember() : TeamWalkStore::Current().GetTeamMember();
    }
    void DefaultPutAwayItemGuid(uint64_t itemGuid) const
    {
        if (SetDefaultPutAwayItemGuid)
        {
            SetDefaultPutAwayItemGuid(itemGuid);
        }
    }
    void DefaultSelectShopItem(uint16_t itemId) const
    {
        if (SetDefaultSelectShopItem)
        {
            SetDefaultSelectShopItem(itemId);
        }
    }
    uint64_t PetDisplayGUID() const { return GetPetDisplayGUID ? GetPetDisplayGUID() : 0; }
    bool IsTeamMember(uint64_t guid) const
    {
        return IsMyTeamMember ? IsMyTeamMember(guid) : TeamWalkStore::Current().IsMyTeamMember(guid);
    }
    bool SelfTeamMovesWithoutTeamState() const
    {
        return IsSelfTeamMoveWithoutTeamState ? IsSelfTeamMoveWithoutTeamState()
                                              : TeamWalkStore::Current().IsSelfTeamMoveWithoutTeamState();
    }
    SceneDefine::SceneState SceneState() const
    {
        return GetSceneState ? GetSceneState() : SceneDefine::SceneState::Running;
    }
    float SceneRealSizeZ() const { return GetSceneRealSizeZ ? GetSceneRealSizeZ() : 0.0f; }
    int LogicZToGridRow(int logicZ) const { return GetGridRowOfLogicZ ? GetGridRowOfLogicZ(logicZ) : logicZ; }

    // Class-wide; reset with the class-wide state.
    static RoleNeighbours& Current();
};

} // namespace CorvaGame
