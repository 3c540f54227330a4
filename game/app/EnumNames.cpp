#include <array>
#include <string_view>

#include "game/app/GameStates.h"
#include "game/app/LauncherStates.h"
#include "game/app/ManagerType.h"
#include "platform/runtime/NumberText.h"

namespace
{

// Member names indexed by value - first; a value outside the table is written as its number.
template <std::size_t N>
std::string NameIn(const std::array<std::string_view, N>& names, int first, int value)
{
    const int index = value - first;
    if (index >= 0 && index < static_cast<int>(N))
    {
        return std::string(names[static_cast<std::size_t>(index)]);
    }
    return Platform::Runtime::ToString(value);
}

constexpr std::array<std::string_view, 16> kGameState = {
    "None",       "Setup",        "LoadConfig",      "SelectAgency",
    "QuickLogin", "SelectServer", "SelectLoginType", "MobileLogin",
    "SdkLogin",   "Login",        "GetRoleList",     "SelectRole",
    "CreateRole", "InGame",       "ExitClient",      "DownloadClient"};
constexpr std::array<std::string_view, 16> kGlobalAction = {
    "None",        "Setup",        "DownloadClient",  "ExitClient",  "LoadConfig", "SelectAgency",
    "QuickLogin",  "SelectServer", "SelectLoginType", "MobileLogin", "SdkLogin",   "Login",
    "GetRoleList", "SelectRole",   "CreateRole",      "InGame"};
constexpr std::array<std::string_view, 7> kLauncherState = {"None",
                                                            "SetupState",
                                                            "FirstRunState",
                                                            "ValidationClientState",
                                                            "DownNewClientState",
                                                            "UpdateClientState",
                                                            "SetupGameState"};
constexpr std::array<std::string_view, 7> kLauncherAction = {
    "None", "Setup", "FirstRun", "ValidationClient", "DownNewClient", "UpdateClient", "SetupGame"};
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
    return NameIn(kGameState, 0, static_cast<int>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::GlobalAction>::Name(CorvaGame::GlobalAction value)
{
    return NameIn(kGlobalAction, 0, static_cast<int>(value));
}
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherState>::Name(CorvaGame::LauncherState value)
{
    return NameIn(kLauncherState, -1, static_cast<int>(value));
}
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherAction>::Name(CorvaGame::LauncherAction value)
{
    return NameIn(kLauncherAction, -1, static_cast<int>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(CorvaGame::ManagerType value)
{
    return NameIn(kManagerType, -1, static_cast<int>(value));
}
