#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Loads one batch of ten not-preloaded scripts, a frame after it starts; no step.
class LoadingNotPreloadScriptsTask : public LoadingRoutineTask
{
public:
    void Set(int index);

    void OnReset() override {}

    int m_Index = 0;

private:
    Platform::Routine Run(uint64_t generation) override;
    void OnNext();
};

} // namespace CorvaFramework
