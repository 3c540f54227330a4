#pragma once
// The game flow's transition keys (GameState) and state ids (GlobalAction): the same member names with
// different values, so a key and the id of the state it leads to never compare equal by accident.

#include <cstdint>
#include <string>

#include "framework/base/EnumText.h"

namespace CorvaGame
{

enum class GameState : int32_t
{
    None = 0,
    Setup = 1,
    LoadConfig = 2,
    SelectAgency = 3,
    QuickLogin = 4,
    SelectServer = 5,
    SelectLoginType = 6,
    MobileLogin = 7,
    SdkLogin = 8,
    Login = 9,
    GetRoleList = 10,
    SelectRole = 11,
    CreateRole = 12,
    InGame = 13,
    ExitClient = 14,
    DownloadClient = 15,
};

enum class GlobalAction : int32_t
{
    None = 0,
    Setup = 1,
    DownloadClient = 2,
    ExitClient = 3,
    LoadConfig = 4,
    SelectAgency = 5,
    QuickLogin = 6,
    SelectServer = 7,
    SelectLoginType = 8,
    MobileLogin = 9,
    SdkLogin = 10,
    Login = 11,
    GetRoleList = 12,
    SelectRole = 13,
    CreateRole = 14,
    InGame = 15,
};

// The state id a key names (the same member name); None for None.
GlobalAction ActionOf(GameState key);

} // namespace CorvaGame

template <> std::string CorvaFramework::EnumText<CorvaGame::GameState>::Name(CorvaGame::GameState value);
template <>
std::string CorvaFramework::EnumText<CorvaGame::GlobalAction>::Name(CorvaGame::GlobalAction value);
