#pragma once

#include <vector>

#include "framework/loading/LoadingServices.h"
#include "framework/loading/LoadingTask.h"

namespace CorvaFramework
{

// Reads table pools on the config reader thread; one step per pool, each counted on the main thread.
class LoadingConfigTask : public LoadingTask
{
public:
    void Set(IDataPool* pool);
    void Set(const std::vector<IDataPool*>& pools);

    void OnExcute() override;
    void OnReset() override;

    // The synchronous form: reads one pool a frame and finishes in the frame after the last.
    void OnLoad();

    std::vector<IDataPool*> m_Task;

private:
    Platform::Routine LoadEachFrame(uint64_t generation);
    // A pool's read ended (on the main thread).
    void End();
};

} // namespace CorvaFramework
