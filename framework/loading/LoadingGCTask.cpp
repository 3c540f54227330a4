#include "framework/loading/LoadingGCTask.h"

#include "framework/kernel/IScriptModule.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

void LoadingGCTask::Set(int mode)
{
    m_Mode = mode;
    TotalCount = 1;
}

Platform::Routine LoadingGCTask::Run(uint64_t generation)
{
    CDebug::Test("回收GC");
    if (IScriptModule* script = IScriptModule::Current())
    {
        script->GC();
    }
    // The runtime's own collection has no counterpart here: memory is freed as it is let go.
    co_await Platform::NextFrame{};
    StepAndFinish(generation);
}

void LoadingGCTask::OnReset()
{
    m_Mode = 0;
}

} // namespace CorvaFramework
