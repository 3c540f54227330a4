/*
 * Delays the chain in the game by a fixed wait, then announces EnterScene before starting the next
 * task; outside the game it just moves on.
 */
#include "framework/loading/WaitingForContinueMoveTask.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/message/GameMessageIds.h"

namespace CorvaFramework
{

void WaitingForContinueMoveTask::OnExcute()
{
    if (!LoadingServices::Current().IsInGame())
    {
        NextTask();
        return;
    }
    IsRunning = true;
    StartRoutine(&WaitingForContinueMoveTask::Run);
}

Platform::Routine WaitingForContinueMoveTask::Run(uint64_t generation)
{
    co_await m_wait;
    if (!IsCurrent(generation))
    {
        co_return;
    }
    IsRunning = false;
    // Without a message module the event is dropped and the chain still continues.
    if (MessageModule* bus = Modules::Message())
    {
        bus->Send(CorvaGame::GM::EnterScene);
    }
    NextTask();
}

} // namespace CorvaFramework
