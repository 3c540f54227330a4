#pragma once
// The thirteen game states with their rows of the transition table. The server list, agency list and
// configuration loading do their work; the others (logins, role choice, the game itself) land with
// their own subsystems and until then record their visits.

#include "game/app/GameStateBase.h"
#include "game/app/InGameState.h"
#include "game/app/LoadConfigState.h"
#include "game/app/SelectAgencyState.h"
#include "game/app/SelectServerState.h"

namespace CorvaGame
{

class QuickLoginState : public RecordingGameState
{
public:
    QuickLoginState()
        : RecordingGameState(GlobalAction::QuickLogin,
                             {GameState::QuickLogin, GameState::SelectLoginType, GameState::SelectServer,
                              GameState::GetRoleList, GameState::Login, GameState::InGame,
                              GameState::ExitClient, GameState::SdkLogin})
    {
    }
};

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

class GetRoleListState : public RecordingGameState
{
public:
    GetRoleListState()
        : RecordingGameState(GlobalAction::GetRoleList,
                             {GameState::CreateRole, GameState::SelectRole, GameState::SelectServer,
                              GameState::SdkLogin, GameState::ExitClient, GameState::InGame})
    {
    }
};

class SelectRoleState : public RecordingGameState
{
public:
    SelectRoleState()
        : RecordingGameState(GlobalAction::SelectRole,
                             {GameState::CreateRole, GameState::SelectRole, GameState::SelectServer,
                              GameState::Login, GameState::InGame, GameState::ExitClient})
    {
    }
};

class CreateRoleState : public RecordingGameState
{
public:
    CreateRoleState()
        : RecordingGameState(GlobalAction::CreateRole,
                             {GameState::GetRoleList, GameState::SelectRole, GameState::CreateRole,
                              GameState::SelectServer, GameState::ExitClient})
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

class SdkLoginState : public RecordingGameState
{
public:
    SdkLoginState()
        : RecordingGameState(GlobalAction::SdkLogin,
                             {GameState::SdkLogin, GameState::LoadConfig, GameState::InGame,
                              GameState::SelectServer, GameState::QuickLogin, GameState::GetRoleList,
                              GameState::ExitClient})
    {
    }
};

} // namespace CorvaGame
