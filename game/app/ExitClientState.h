#pragma once
// The last game state: the application quits through it. Entering it saves every local archive, since
// nothing else on the way out does; it accepts only its own key, so nothing follows it.

#include "game/app/GameStateBase.h"

namespace CorvaGame
{

class ExitClientState : public RecordingGameState
{
public:
    ExitClientState() : RecordingGameState(GlobalAction::ExitClient, {GameState::ExitClient}) {}

protected:
    void OnEnter(GlobalAction lastStateID) override;
};

} // namespace CorvaGame
