#pragma once
// The state of playing on the game server. Entering it arms the network manager's watchdog as if a
// keep-alive return had just come and marks the net module in game; leaving it clears the feature
// managers, tells the server the game ends and clears the mark. SelectRole in game leads back to the
// state itself, so it changes nothing.

#include <functional>

#include "game/app/GameStateBase.h"

namespace CorvaGame
{

// The network manager's part, installed by the network layer.
struct InGameStateHooks
{
    std::function<void()> OnKeepAliveRet;
    std::function<void()> SendExitGame;

    // Class-wide; reset with the class-wide state.
    static InGameStateHooks& Current();
};

class InGameState : public RecordingGameState
{
public:
    InGameState();

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;
};

} // namespace CorvaGame
