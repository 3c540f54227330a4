#pragma once
// The launcher's last state: creates the framework, then the game client kernel, fetches the operator's
// server list, applies its log level and starts the game. Entered once; never left.

#include "game/launcher/LauncherStates.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

class SetupGameState : public LauncherFSMState
{
public:
    LauncherAction ID() const override { return LauncherAction::SetupGame; }

    static Platform::Routine SetupFramework();
    static Platform::Routine SetupGame();
    // The end of the operator list download (main thread).
    static void OnOEMResult(bool succeeded);

protected:
    void OnEnter(LauncherAction lastStateID) override;
    void OnExit() override {}
};

} // namespace CorvaGame
