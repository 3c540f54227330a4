/*
 * Has the loading services clean the bundle cache, then counts a step before moving on.
 */
#include "framework/kernel/LoadingCleanupCachedBundleTask.h"

#include "framework/kernel/LoadingServices.h"

namespace CorvaFramework
{

void LoadingCleanupCachedBundleTask::OnExcute()
{
    LoadingServices::Current().CleanupCachedBundle();
    Step();
    NextTask();
}

} // namespace CorvaFramework
