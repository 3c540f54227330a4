/*
 * Holds the chain until the stored wait is over, then reports one step and finishes if the use is
 * still current.
 */
#include "framework/loading/LoadingYieldTask.h"

namespace CorvaFramework
{

void LoadingYieldTask::Set(Yield yield)
{
    m_Yield = std::move(yield);
    TotalCount = 1;
}

Platform::Routine LoadingYieldTask::Run(uint64_t generation)
{
    // A local copy, since a reset during the wait clears m_Yield while the coroutine still uses
    // it.
    const Yield yield = m_Yield;
    if (const auto* seconds = std::get_if<Platform::WaitForSeconds>(&yield))
    {
        co_await *seconds;
    }
    else if (const auto* operation = std::get_if<std::shared_ptr<Platform::Engine::AsyncOperation>>(&yield);
             operation != nullptr && *operation)
    {
        co_await *operation;
    }
    else
    {
        // Also taken when the stored operation is null.
        co_await Platform::NextFrame{};
    }
    StepAndFinish(generation);
}

void LoadingYieldTask::OnReset()
{
    m_Yield = std::monostate();
}

} // namespace CorvaFramework
