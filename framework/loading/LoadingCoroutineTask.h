#pragma once

#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Runs a frame routine to its end; one step.
class LoadingCoroutineTask : public LoadingRoutineTask
{
public:
    void Set(Platform::Routine routine);

    void OnReset() override;

    Platform::Routine m_Coroutine;

private:
    Platform::Routine Run(uint64_t generation) override;
};

} // namespace CorvaFramework
