#pragma once
// The thirteen game states with their rows of the transition table. The server list, agency list,
// configuration loading, the role states and the quick and channel logins do their work; the others
// (the account logins, the game itself) land with their own subsystems and until then record their
// visits.

#include "game/app/CreateRoleState.h"
#include "game/app/GameStateBase.h"
#include "game/app/GetRoleListState.h"
#include "game/app/InGameState.h"
#include "game/app/LoadConfigState.h"
#include "game/app/QuickLoginState.h"
#include "game/app/SdkLoginState.h"
#include "game/app/SelectAgencyState.h"
#include "game/app/SelectRoleState.h"
#include "game/app/SelectServerState.h"

namespace CorvaGame
{

class LoginState : public RecordingGameState
{
public:
    LoginState()
        : RecordingGameState(GlobalAction::Login,
                             {GameState::SelectLoginType, GameState::GetRoleList, GameState::SelectServer,
                              GameState::ExitClient, GameState::SelectAgency})
    {
    }
};

class ExitClientState : public RecordingGameState
{
public:
    ExitClientState() : RecordingGameState(GlobalAction::ExitClient, {GameState::ExitClient}) {}
};

class SelectLoginState : public RecordingGameState
{
public:
    SelectLoginState()
        : RecordingGameState(GlobalAction::SelectLoginType,
                             {GameState::QuickLogin, GameState::Login, GameState::MobileLogin,
                              GameState::SelectServer, GameState::ExitClient})
    {
    }
};

class MobileLoginState : public RecordingGameState
{
public:
    MobileLoginState()
        : RecordingGameState(GlobalAction::MobileLogin,
                             {GameState::SelectLoginType, GameState::SelectRole, GameState::SelectServer,
                              GameState::ExitClient, GameState::GetRoleList, GameState::SelectAgency,
                              GameState::Login})
    {
    }
};

} // namespace CorvaGame
