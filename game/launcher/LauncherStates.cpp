#include <array>
#include <string_view>

#include "game/app/EnumNames.h"
#include "game/launcher/LauncherStates.h"

namespace
{

constexpr std::array<std::string_view, 7> kLauncherState = {"None",
                                                            "SetupState",
                                                            "FirstRunState",
                                                            "ValidationClientState",
                                                            "DownNewClientState",
                                                            "UpdateClientState",
                                                            "SetupGameState"};
constexpr std::array<std::string_view, 7> kLauncherAction = {
    "None", "Setup", "FirstRun", "ValidationClient", "DownNewClient", "UpdateClient", "SetupGame"};

} // namespace

template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherState>::Name(CorvaGame::LauncherState value)
{
    return CorvaGame::NameIn(kLauncherState, -1, static_cast<int>(value));
}
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherAction>::Name(CorvaGame::LauncherAction value)
{
    return CorvaGame::NameIn(kLauncherAction, -1, static_cast<int>(value));
}
