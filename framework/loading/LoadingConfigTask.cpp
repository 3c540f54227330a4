/*
 * Reads the queued table pools in one of two ways: OnExcute requests them all at once and counts
 * the ends as they arrive, while OnLoad starts a routine that reads one per frame. Both take one
 * step per pool.
 */
#include "framework/loading/LoadingConfigTask.h"

#include "framework/kernel/LoomUtility.h"

namespace CorvaFramework
{

void LoadingConfigTask::Set(IDataPool* pool)
{
    // Pools add up over calls: one pool here and then a list of two raise the total by 3.
    m_Task.push_back(pool);
    TotalCount += 1;
}

void LoadingConfigTask::Set(const std::vector<IDataPool*>& pools)
{
    m_Task.insert(m_Task.end(), pools.begin(), pools.end());
    TotalCount += static_cast<int>(pools.size());
}

void LoadingConfigTask::OnExcute()
{
    SetCurrentCount(0);
    if (m_Task.empty())
    {
        NextTask();
        return;
    }
    IsRunning = true;
    // The end callbacks come on the reader thread; the counting and finishing cross to the main thread.
    std::function<void()> end = Guard([this] { End(); });
    // The loop walks a copy, so a reset that clears m_Task meanwhile cannot invalidate it.
    const std::vector<IDataPool*> pools = m_Task;
    for (IDataPool* pool : pools)
    {
        LoadingServices::Current().LoadConfigAsyn(pool, [end] { LoomUtility::QueueOnMainThread(end); });
    }
}

void LoadingConfigTask::End()
{
    Step();
    // With three pools the first two ends only step; the third brings the count to 3 and finishes.
    if (CurrentCount() >= TotalCount)
    {
        Finish();
    }
}

void LoadingConfigTask::OnLoad()
{
    StartRoutine(&LoadingConfigTask::LoadEachFrame);
}

Platform::Routine LoadingConfigTask::LoadEachFrame(uint64_t generation)
{
    IsRunning = true;
    const std::vector<IDataPool*> pools = m_Task;
    for (IDataPool* pool : pools)
    {
        LoadingServices::Current().LoadConfig(pool);
        Step();
        co_await Platform::NextFrame{};
        // The task may have been reset during the frame wait, so a stale routine leaves before
        // touching it again.
        if (!IsCurrent(generation))
        {
            co_return;
        }
    }
    Finish();
}

void LoadingConfigTask::OnReset()
{
    m_Task.clear();
}

} // namespace CorvaFramework
