#pragma once
// The launcher's state machine: the set-up, the client validation, the game set-up and the first run,
// added in that order so the set-up is current (not entered) after Initialization. Lives for the run.

#include <memory>

#include "game/launcher/LauncherStates.h"

namespace CorvaGame
{

class LauncherFSM : public LauncherFSMSystem
{
public:
    LauncherFSM();

    static LauncherFSM& Instance();
    // Tests start from a fresh machine.
    static void ResetInstanceForTests();

    // Creates and adds one instance of each launcher state, in the fixed order.
    void Initialization();

private:
    static inline std::unique_ptr<LauncherFSM> m_Instance;
};

} // namespace CorvaGame
