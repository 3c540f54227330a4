#pragma once
// The thirteen game states with their rows of the transition table. The server list, agency list,
// configuration loading, the role states, the quick and channel logins and the game itself do their
// work; the exit saves the archives. The account, login-type and mobile login states come from the login
// layer (game/login, through GlobalStateMakers); where it is not registered, SuppliedStateStandIn records
// their visits with their rows of the table.

#include <utility>
#include <vector>

#include "game/app/CreateRoleState.h"
#include "game/app/ExitClientState.h"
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

} // namespace CorvaGame
