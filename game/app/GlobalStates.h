#pragma once
// The thirteen game states with their rows of the transition table. The server list, agency list and
// configuration loading do their work; the others (logins, role choice, the game itself) land with
// their own subsystems and until then record their visits. The account, login-type and mobile login
// states come from the login layer (game/login, through GlobalStateMakers); where it is not
// registered, SuppliedStateStandIn records their visits with their rows of the table.

#include <utility>
#include <vector>

#include "game/app/GameStateBase.h"
#include "game/app/LoadConfigState.h"
#include "game/app/SelectAgencyState.h"
#include "game/app/SelectServerState.h"

namespace CorvaGame
{

// A state that a layer built on the shell supplies, while that layer is not registered.
class SuppliedStateStandIn : public RecordingGameState
{
public:
    SuppliedStateStandIn(GlobalAction id, std::vector<GameState> keys)
        : RecordingGameState(id, {}), m_Row(std::move(keys))
    {
    }

protected:
    void OnInitialization() override
    {
        for (GameState key : m_Row)
        {
            AddTransition(key, ActionOf(key));
        }
    }

private:
    std::vector<GameState> m_Row;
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
