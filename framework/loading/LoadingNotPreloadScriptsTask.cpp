/*
 * Asks the script module to load the batch chosen by m_Index one frame after the task starts, and
 * finishes the task when that load reports its end.
 */
#include "framework/loading/LoadingNotPreloadScriptsTask.h"

#include "framework/kernel/IScriptModule.h"

namespace CorvaFramework
{

void LoadingNotPreloadScriptsTask::Set(int index)
{
    m_Index = index;
    TotalCount = 1;
}

Platform::Routine LoadingNotPreloadScriptsTask::Run(uint64_t generation)
{
    co_await Platform::NextFrame{};
    if (!IsCurrent(generation))
    {
        co_return;
    }
    IScriptModule* script = IScriptModule::Current();
    CoroutineUtility* host = CoroutineUtility::Instance();
    if (script == nullptr || host == nullptr)
    {
        OnNext(); // nothing to load without a script module
        co_return;
    }
    // Guard drops the completion if the task was reset meanwhile, so a late batch cannot finish a
    // later use.
    host->StartRoutine(script->LoadNotPreloadScripts(m_Index, Guard([this] { OnNext(); })));
}

void LoadingNotPreloadScriptsTask::OnNext()
{
    Finish();
}

} // namespace CorvaFramework
