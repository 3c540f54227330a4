// The texts of the flow's state keys and ids, the launcher's and the manager slots: the type registry
// lists each enumeration with the member names log lines and scripts use, every value from the first
// member to the last has its name, and a value without a member is written as its number.

#include "framework/base/EnumText.h"
#include "game/app/GameStates.h"
#include "game/app/ManagerType.h"
#include "game/launcher/LauncherStates.h"
#include "platform/runtime/TypeRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

using CorvaFramework::EnumText;
using namespace CorvaGame;

// Names in value order from `first`, as the logs have always written them.
template <class E> void ExpectNames(const char* fullName, int first, const std::vector<std::string>& names)
{
    SCOPED_TRACE(fullName);
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(EnumText<E>::Name(static_cast<E>(first + static_cast<int>(i))), names[i]) << i;
    }
    EXPECT_EQ(EnumText<E>::Name(static_cast<E>(first - 1)), std::to_string(first - 1));
    EXPECT_EQ(EnumText<E>::Name(static_cast<E>(first + static_cast<int>(names.size()))),
              std::to_string(first + static_cast<int>(names.size())));

    const Platform::Runtime::TypeInfo* type = Platform::Runtime::TypeRegistry::Instance().Find(typeid(E));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->FullName(), fullName);
    ASSERT_EQ(type->EnumMembers().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        EXPECT_EQ(type->EnumMembers()[i].name, names[i]);
        EXPECT_EQ(type->EnumMembers()[i].value, first + static_cast<int>(i));
    }
}

TEST(EnumNames, EachEnumerationIsRegisteredWithTheNamesTheLogsUse)
{
    ExpectNames<GameState>("CorvaGame.GameState", 0,
                           {"None", "Setup", "LoadConfig", "SelectAgency", "QuickLogin", "SelectServer",
                            "SelectLoginType", "MobileLogin", "SdkLogin", "Login", "GetRoleList",
                            "SelectRole", "CreateRole", "InGame", "ExitClient", "DownloadClient"});
    ExpectNames<GlobalAction>("CorvaGame.GlobalAction", 0,
                              {"None", "Setup", "DownloadClient", "ExitClient", "LoadConfig", "SelectAgency",
                               "QuickLogin", "SelectServer", "SelectLoginType", "MobileLogin", "SdkLogin",
                               "Login", "GetRoleList", "SelectRole", "CreateRole", "InGame"});
    ExpectNames<LauncherState>("CorvaGame.LauncherState", -1,
                               {"None", "SetupState", "FirstRunState", "ValidationClientState",
                                "DownNewClientState", "UpdateClientState", "SetupGameState"});
    ExpectNames<LauncherAction>(
        "CorvaGame.LauncherAction", -1,
        {"None", "Setup", "FirstRun", "ValidationClient", "DownNewClient", "UpdateClient", "SetupGame"});
    ExpectNames<ManagerType>("CorvaGame.ManagerType", -1,
                             {"None", "ArchiverManager", "GUIManager", "LogicDataManager", "NetManager",
                              "RoleManager", "MessageBoxManger", "MessageBubbleManager", "BattleManager",
                              "GameSceneManager", "MessageTransferManager", "SDKPluginsManager", "Count"});
}

// A key leads to the state id of the same name, whatever the two values are.
TEST(EnumNames, AKeyNamesTheStateOfItsName)
{
    const struct
    {
        GameState key;
        GlobalAction action;
    } cases[] = {{GameState::None, GlobalAction::None},
                 {GameState::Setup, GlobalAction::Setup},
                 {GameState::LoadConfig, GlobalAction::LoadConfig},
                 {GameState::DownloadClient, GlobalAction::DownloadClient},
                 {GameState::ExitClient, GlobalAction::ExitClient},
                 {GameState::InGame, GlobalAction::InGame},
                 {static_cast<GameState>(99), GlobalAction::None}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(ActionOf(c.key), c.action) << static_cast<int>(c.key);
    }
}

} // namespace
