#include "game/launcher/ValidationClientState.h"

#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "game/app/Versions.h"
#include "tables/launcher.h"

namespace CorvaGame
{

void ValidationClientState::OnInitialization()
{
    AddTransition(LauncherState::FirstRunState, LauncherAction::FirstRun);
    AddTransition(LauncherState::SetupGameState, LauncherAction::SetupGame);
}

void ValidationClientState::OnEnter(LauncherAction /*lastStateID*/)
{
    CorvaFramework::CDebug::Log("请求验证客户端状态...");
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
    Versions& versions = Versions::Instance();
    // A mark that does not decode counts as none: the first run writes it anew.
    if (versions.HasMark() && versions.ReadMark())
    {
        const std::shared_ptr<BootData> boot = BootConfigDataPool::Instance().GetBoot(-1, false);
        if (boot && versions.Mark.ClientVersion == boot->Version)
        {
            FSM()->Transition(LauncherState::SetupGameState);
            return;
        }
    }
    FSM()->Transition(LauncherState::FirstRunState);
}

void FirstRunState::OnInitialization()
{
    AddTransition(LauncherState::SetupGameState, LauncherAction::SetupGame);
}

void FirstRunState::OnEnter(LauncherAction /*lastStateID*/)
{
    NextStep();
}

void FirstRunState::NextStep()
{
    // A mark that cannot be written is logged; the client still starts and the next run is a first run.
    Versions::Instance().SaveMark();
    // The clean-up point has nothing to reclaim here: no script state is open yet and owners free
    // their memory as they go.
    CorvaFramework::ProfilerModule::Instance().MarkUsing();
    FSM()->Transition(LauncherState::SetupGameState);
}

} // namespace CorvaGame
