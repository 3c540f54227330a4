/*
 * Creates the launcher's state machine on first use and reports each state's entry to the progress
 * listener. A machine from Instance has no states until Initialization has added them.
 */
#include "game/launcher/LauncherFSM.h"

#include "game/app/LauncherProgress.h"
#include "game/launcher/SetupGameState.h"
#include "game/launcher/SetupState.h"
#include "game/launcher/ValidationClientState.h"

namespace CorvaGame
{

void LauncherFSMState::Enter(LauncherAction lastStateID)
{
    // Reported before the base entry, so the listener hears of this state ahead of anything the
    // entry itself reports.
    LauncherProgress::Report(CorvaFramework::EnumText<LauncherAction>::Name(ID()));
    CorvaFramework::FSMState<LauncherState, LauncherAction>::Enter(lastStateID);
}

LauncherFSM::LauncherFSM() : LauncherFSMSystem(LauncherState::None, LauncherAction::None) {}

LauncherFSM& LauncherFSM::Instance()
{
    if (!m_Instance)
    {
        m_Instance = std::make_unique<LauncherFSM>();
    }
    return *m_Instance;
}

void LauncherFSM::ResetInstanceForTests()
{
    m_Instance.reset();
}

void LauncherFSM::Initialization()
{
    // SetupState calls weak_from_this, which works only under shared ownership.
    AddState(std::make_shared<SetupState>());
    AddState(std::make_shared<ValidationClientState>());
    AddState(std::make_shared<SetupGameState>());
    AddState(std::make_shared<FirstRunState>());
}

} // namespace CorvaGame
