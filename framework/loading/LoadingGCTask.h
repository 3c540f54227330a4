#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Collects the script engine's garbage and waits one frame; one step.
class LoadingGCTask : public LoadingRoutineTask
{
public:
    // The mode (1 = forced) is kept only: every collection is a full one.
    void Set(int mode);

    void OnReset() override;

    int m_Mode = 0;

private:
    Platform::Routine Run(uint64_t generation) override;
};

} // namespace CorvaFramework
