#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Clears the bundle caches; one step with weight 0, finished at once.
class LoadingCleanupCachedBundleTask : public LoadingTask
{
public:
    void OnExcute() override;
    void OnReset() override {}
};

} // namespace CorvaFramework
