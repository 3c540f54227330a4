#pragma once
// Decides whether this installation runs the boot version for the first time: the mark's version
// against the boot entry's, as exact texts.

#include "game/launcher/LauncherStates.h"

namespace CorvaGame
{

class ValidationClientState : public LauncherFSMState
{
public:
    LauncherAction ID() const override { return LauncherAction::ValidationClient; }

protected:
    void OnInitialization() override;
    void OnEnter(LauncherAction lastStateID) override;
    void OnExit() override {}
};

// Writes the mark anew, then goes on to the game set-up.
class FirstRunState : public LauncherFSMState
{
public:
    LauncherAction ID() const override { return LauncherAction::FirstRun; }

protected:
    void OnInitialization() override;
    void OnEnter(LauncherAction lastStateID) override;
    void OnExit() override {}

private:
    void NextStep();
};

} // namespace CorvaGame
