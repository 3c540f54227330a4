/*
 * Clears the cached bundles, then steps and moves on within the same call.
 */
#include "framework/loading/LoadingCleanupCachedBundleTask.h"

#include "framework/loading/LoadingServices.h"

namespace CorvaFramework
{

void LoadingCleanupCachedBundleTask::OnExcute()
{
    LoadingServices::Current().CleanupCachedBundle();
    Step();
    NextTask();
}

} // namespace CorvaFramework
