#include <array>
#include <string_view>

#include "game/app/EnumNames.h"
#include "game/app/GameStates.h"
#include "game/app/ManagerType.h"

namespace
{

constexpr std::array<std::string_view, 16> kGameState = {
    "None",       "Setup",        "LoadConfig",      "SelectAgency",
    "QuickLogin", "SelectServer", "SelectLoginType", "MobileLogin",
    "SdkLogin",   "Login",        "GetRoleList",     "SelectRole",
    "CreateRole", "InGame",       "ExitClient",      "DownloadClient"};
constexpr std::array<std::string_view, 16> kGlobalAction = {
    "None",        "Setup",        "DownloadClient",  "ExitClient",  "LoadConfig", "SelectAgency",
    "QuickLogin",  "SelectServer", "SelectLoginType", "MobileLogin", "SdkLogin",   "Login",
    "GetRoleList", "SelectRole",   "CreateRole",      "InGame"};
constexpr std::array<std::string_view, 13> kManagerType = {"None",
                                                           "ArchiverManager",
                                                           "GUIManager",
                                                           "LogicDataManager",
                                                           "NetManager",
                                                           "RoleManager",
                                                           "MessageBoxManger",
                                                           "MessageBubbleManager",
                                                           "BattleManager",
                                                           "GameSceneManager",
                                                           "MessageTransferManager",
                                                           "SDKPluginsManager",
                                                           "Count"};

} // namespace

namespace CorvaGame
{

GlobalAction ActionOf(GameState key)
{
    const std::string name = CorvaFramework::EnumText<GameState>::Name(key);
    for (std::size_t i = 0; i < kGlobalAction.size(); ++i)
    {
        if (kGlobalAction[i] == name)
        {
            return static_cast<GlobalAction>(i);
        }
    }
    return GlobalAction::None;
}

} // namespace CorvaGame

template <> std::string CorvaFramework::EnumText<CorvaGame::GameState>::Name(CorvaGame::GameState value)
{
    return CorvaGame::NameIn(kGameState, 0, static_cast<int>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::GlobalAction>::Name(CorvaGame::GlobalAction value)
{
    return CorvaGame::NameIn(kGlobalAction, 0, static_cast<int>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(CorvaGame::ManagerType value)
{
    return CorvaGame::NameIn(kManagerType, -1, static_cast<int>(value));
}
