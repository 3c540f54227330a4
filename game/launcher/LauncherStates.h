#pragma once
// The launcher machine's transition keys (LauncherState) and state ids (LauncherAction); the roles are
// crossed against the names: a key is a LauncherState, a state is identified by a LauncherAction.

#include <cstdint>
#include <string>

#include "framework/base/EnumText.h"
#include "framework/kernel/FSMState.h"
#include "framework/kernel/FSMSystem.h"

namespace CorvaGame
{

enum class LauncherState : int32_t
{
    None = -1,
    SetupState = 0,
    FirstRunState = 1,
    ValidationClientState = 2,
    DownNewClientState = 3,
    UpdateClientState = 4,
    SetupGameState = 5,
};

enum class LauncherAction : int32_t
{
    None = -1,
    Setup = 0,
    FirstRun = 1,
    ValidationClient = 2,
    DownNewClient = 3,
    UpdateClient = 4,
    SetupGame = 5,
};

// Base of the launcher states: both invalid values are None.
class LauncherFSMState : public CorvaFramework::FSMState<LauncherState, LauncherAction>
{
public:
    LauncherState Invalid_Transition() const override { return LauncherState::None; }
    LauncherAction Invalid_State() const override { return LauncherAction::None; }
    // Tells the launcher's progress listener of the entry first.
    void Enter(LauncherAction lastStateID) override;
};

using LauncherFSMSystem = CorvaFramework::FSMSystem<LauncherState, LauncherAction>;

} // namespace CorvaGame

template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherState>::Name(CorvaGame::LauncherState value);
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherAction>::Name(CorvaGame::LauncherAction value);
