#pragma once

#include "framework/kernel/LoadingTask.h"

namespace CorvaFramework
{

// Loads one batch of ten not-preloaded scripts, a frame after it starts; no step.
class LoadingNotPreloadScriptsTask : public LoadingTask
{
public:
    void Set(int index);

    void OnExcute() override;
    void OnReset() override {}

    int m_Index = 0;

private:
    Platform::Routine Run(uint64_t generation);
    void OnNext();
};

} // namespace CorvaFramework
