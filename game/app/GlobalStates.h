#pragma once
// The thirteen game states with their rows of the transition table. Their work (server list, logins,
// role choice, the game itself) lands with their own subsystems; until then they record their visits.

#include "game/app/GameStateBase.h"

namespace CorvaGame
{

class SelectServerState : public RecordingGameState
{
public:
    SelectServerState()
        : RecordingGameState(GlobalAction::SelectServer,
                             {GameState::InGame, GameState::Login, GameState::SelectServer,
                              GameState::SelectLoginType, GameState::QuickLogin, GameState::GetRoleList,
                              GameState::ExitClient, GameState::SelectAgency, GameState::LoadConfig,
                              GameState::SdkLogin})
    {
    }
};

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

class SelectAgencyState : public RecordingGameState
{
public:
    SelectAgencyState()
        : RecordingGameState(GlobalAction::SelectAgency,
                             {GameState::SelectServer, GameState::QuickLogin, GameState::ExitClient})
    {
    }
};

class LoadConfigState : public RecordingGameState
{
public:
    LoadConfigState()
        : RecordingGameState(GlobalAction::LoadConfig,
                             {GameState::QuickLogin, GameState::SelectLoginType, GameState::LoadConfig,
                              GameState::SdkLogin, GameState::Login})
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

// SelectRole in game leads back to the in-game state itself, so it changes nothing.
class InGameState : public RecordingGameState
{
public:
    InGameState()
        : RecordingGameState(GlobalAction::InGame,
                             {GameState::SelectServer, GameState::ExitClient, GameState::GetRoleList,
                              GameState::QuickLogin, GameState::SdkLogin, GameState::SelectLoginType})
    {
    }

protected:
    void OnInitialization() override
    {
        AddTransition(GameState::SelectRole, GlobalAction::InGame);
        RecordingGameState::OnInitialization();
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
