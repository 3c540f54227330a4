/*
 * Awaits the stored routine, then steps and finishes. The run moves the routine out, so each run
 * needs a new Set.
 */
#include "framework/loading/LoadingCoroutineTask.h"

namespace CorvaFramework
{

void LoadingCoroutineTask::Set(Platform::Routine routine)
{
    m_Coroutine = std::move(routine);
    TotalCount = 1;
}

Platform::Routine LoadingCoroutineTask::Run(uint64_t generation)
{
    co_await std::move(m_Coroutine);
    StepAndFinish(generation);
}

void LoadingCoroutineTask::OnReset()
{
    m_Coroutine = Platform::Routine();
}

} // namespace CorvaFramework
