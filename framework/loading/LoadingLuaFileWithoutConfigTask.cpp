/*
 * Starts the script module's load routine on the shared coroutine host; the routine's completion
 * callback clears the required-file record and moves the chain on. Without a script module or a
 * host the task finishes immediately.
 */
#include "framework/loading/LoadingLuaFileWithoutConfigTask.h"

#include "framework/kernel/IScriptModule.h"
#include "framework/loading/LoadingServices.h"

namespace CorvaFramework
{

void LoadingLuaFileWithoutConfigTask::OnExcute()
{
    IsRunning = true;
    IScriptModule* script = IScriptModule::Current();
    CoroutineUtility* host = CoroutineUtility::Instance();
    if (script == nullptr || host == nullptr)
    {
        Finish(); // nothing to load without a script module
        return;
    }
    host->StartRoutine(script->LoadLuaFileWithoutConfig(
        LoadingValues::PathTypeAdditionScript, Guard(
                                                   [this]
                                                   {
                                                       IsRunning = false;
                                                       // Looked up again because the load can span frames
                                                       // and the module found at the start may no longer be
                                                       // current. The clearing comes before NextTask, so
                                                       // the following task starts after it.
                                                       if (IScriptModule* current = IScriptModule::Current())
                                                       {
                                                           current->ClearRequiredFile();
                                                       }
                                                       NextTask();
                                                   })));
}

} // namespace CorvaFramework
