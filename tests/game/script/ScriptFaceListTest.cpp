// The script faces the client promises its scripts: every function and enumeration of the five globals
// of the game's script API is registered under its global, except the lines whose manager comes with a
// later layer, which are named here with that layer and must not be registered yet.

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "platform/lua/LuaState.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using Name = std::pair<std::string, std::string>;

// Names by global, as scripts call them; an enumeration's members under its name.
const std::map<std::string, std::vector<std::string>>& Promised()
{
    static const std::map<std::string, std::vector<std::string>> names = {
        {"CL",
         {// Messaging and boxes.
          "RegisterMessage", "UnRegisterMessage", "SendMessage", "SendMessageToScript",
          "SendMessageToScriptEx", "SendNotify", "MessageBox", "MessageBoxRemove",
          "RemoveMessageBoxByMessageKey", "RemoveSeverBoxByDialogueId", "MessageBoxReSend", "MessageListBox",
          "ReleaseBubbleByIndex",
          // Accounts, server and system settings.
          "SetArchiver", "GetArchiver", "UnRemindPwd", "GetAccounts", "GetAccountsCount", "GetAccount",
          "GetPassword", "SetAccountPassword", "GetLoginType", "GetIsBindPhone", "GetToggle", "GetGroupID",
          "GetServerName", "GetServerInfo", "GetRoleName", "GetRoleSchool", "ClearRoleInfo",
          "SaveSyatemSetting", "GetSystemSetting", "GetRandNames", "GetDifferenceTime", "PlayBgm",
          "PlayFightBgm", "PlayEffect", "SetVolume", "GetActivity7TodayTimestamp", "RequestActivity7Day",
          // Role queries.
          "GetINickName", "GetPlayerSelfGUID", "GetSelfTemplateID", "GetSelfDyePlanId", "GetIAttr",
          "GetIAttrEx", "GetDepositGold", "GetRoleCustomIntData", "GetRoleCustomStrData",
          "GetRoleNickNameByGuid", "GetRoleGuidByNickName", "GetRoleTemplateID", "GetRoleType", "GetRoleAttr",
          "IsPlayerSelf", "HasRole", "GetRoleModelID", "GetRoleColorPlan1", "GetRoleColorPlan2",
          "GetRoleNormalBuffByGuid", "GetRoleDistance", "GetNpcNameByGuid", "GetNpcIdByGuid",
          "GetNpcTemplateIdByGuid", "GetRoleHead", "GetWeaponList", "GetRoleMovementResKeyForModel",
          // Role details.
          "GetRoleTitleName", "GetRoleCurrentTitleId", "GetRoleTitleCount", "GetTitleList",
          "GetRoleSpouseName", "GetRoloMasterName", "GetRoloGuildName", "GetRoloApprenticeName",
          "GetMenorBriefInfo", "GetRoleCurDressClothId", "GetRoleAllClothesInfo",
          "GetMainRoleClothesExpireTimeById", "GetRoleCurDressWingId", "GetRoleCurWingLvl",
          "GetRoleCurWingGrade", "GetRoleCurWingExp", "GetRoleAllWingInfo", "GetMainRoleWingsExpireTimeById",
          "GetLevelExperience", "GetPointDateConfig", "GetAllSkillInfo", "GetSkillInfo_ByGuid",
          "GetRoleFastPKState", "SetRoleFastPKState",
          // Loading and texts.
          "FString", "GString", "AddLoadingRes", "AddLoadingConfig", "AddLoadingUICreate",
          "AddLoadingUICreateEx", "AddLoadingPreInstantiateGo", "AddLoadingPreInstantiateAnimationClip",
          "AddLauncherPreLoadKey", "AddLauncherPreLoadSprite", "GetNowFPS", "GetTotalGCMemory",
          "GetStringByLength",
          // Role actions, puppets and effects.
          "SetRoleBubbleChat", "SetRoleDir", "SetRoleVisible", "SetTeamRoleVisible", "RoleTurnDir",
          "RoleTurnDirByGUID", "RoleTurnOppositeDir", "RoleTurnOppositeDirByGUID", "RoleTurnOppositeToWho",
          "RoleTurnOppositeDirToWhoByGUID", "RoleSetLookAtByGUID", "GetRoleTurnDir", "GetRoleTurnDirByGUID",
          "PlayRoleAnimation", "PlayRoleAnimationByGUID", "IsPlayRoleAnimation", "IsPlayRoleAnimationByGUID",
          "CreateRoleEffect", "GetRoleEffectData", "CreateEffect", "CreatePuppetRole", "DeleteRole",
          "SetPuppetRoleAutoMove", "SetPuppetRoleDir", "SetPuppetRoleName", "SetPuppetRoleAction",
          "SetRoleAction", "SetCameraPos", "RegisterAttributeEvent", "UnRegisterAttributeEvent"}},
        {"TOOLKIT",
         {"IntToEnum", "ObjectToString", "CopyTextToClipboard", "GetBatteryLevel", "GetPersistentDataPath",
          "GetBatteryState", "GetNowTime", "SetQualityLevel", "GetQualityLevel", "GetPlatformName"}},
        // A few of each generated family and the hand-written lookups; the families are counted by their own
        // test.
        {"DB", {"Get_item", "GetTotalCount_item", "Has_guard", "Get_npc_keyname"}},
        {"CFG", {"Get_Website", "Has_BootConfig", "Get_RoleActionResByAnimConfig"}},
        // Enumerations scripts pass and receive: each is a global of its own.
        {"SystemSetting", {"BasicSetting", "GameSetting", "ChatSetting"}},
        {"SystemSetting_BasicSetting", {"openFightMusic", "shieldOtherPlayerPet"}},
        {"SystemSetting_GameSetting", {"receiveTrade", "consumeTips"}},
        {"SystemSetting_ChatSetting", {"voice_CurrentChannel", "showInfoWithLevel_recruitChannel"}},
        {"AudioType", {"BGM", "FIGHT_BGM", "EFFECT", "SPEAK"}},
        {"eRoleType", {"Player", "Npc", "Pet", "Actor", "Puppet"}},
        {"DeviceUtility.QualityLv", {"UNKnow", "Fast", "Simple"}},
    };
    return names;
}

// Lines bound by a later layer, with the layer that binds them.
const std::map<Name, std::string>& Pending()
{
    static const std::map<Name, std::string> pending = {};
    return pending;
}

class ScriptFaceListTest : public MessageBoxTest
{
};

TEST_F(ScriptFaceListTest, EveryPromisedFunctionIsRegisteredUnderItsGlobalAndPendingOnesAreNot)
{
    ASSERT_NO_FATAL_FAILURE(StartBoxes());
    ASSERT_NE(script->GetMainState(), nullptr);
    const std::vector<Name> registered = Platform::Lua::ListBoundNames(*script->GetMainState());
    const std::set<Name> bound(registered.begin(), registered.end());
    for (const auto& [global, names] : Promised())
    {
        EXPECT_EQ(bound.count({global, ""}), 1u) << "no global " << global;
        for (const std::string& name : names)
        {
            const auto pending = Pending().find({global, name});
            if (pending != Pending().end())
            {
                EXPECT_EQ(bound.count({global, name}), 0u)
                    << global << "." << name << " is bound, but is listed as pending for " << pending->second;
                continue;
            }
            EXPECT_EQ(bound.count({global, name}), 1u) << "not registered: " << global << "." << name;
        }
    }
}

} // namespace
} // namespace CorvaTest
