/*
 * Reads the picture synchronously and passes its bytes to the callback, either directly in
 * OnExcute or from a routine that first waits a frame. Both ways meet in OnLoad, which ends the
 * task.
 */
#include "framework/loading/LoadingTerrainPicTask.h"

namespace CorvaFramework
{

void LoadingTerrainPicTask::Set(const std::string& path, Call call, int32_t cache, bool isEnumerator)
{
    m_FilePath = path;
    m_Call = std::move(call);
    m_CacheType = cache;
    m_IsEnumerator = isEnumerator;
    TotalCount = 1;
}

void LoadingTerrainPicTask::OnExcute()
{
    IsRunning = true;
    if (m_IsEnumerator)
    {
        StartRoutine(&LoadingTerrainPicTask::LoadNextFrame);
    }
    else
    {
        OnLoad();
    }
}

Platform::Routine LoadingTerrainPicTask::LoadNextFrame(uint64_t generation)
{
    co_await Platform::NextFrame{};
    // The task may have been reset during the wait and now hold another path.
    if (IsCurrent(generation))
    {
        OnLoad();
    }
}

void LoadingTerrainPicTask::OnLoad()
{
    SetCurrentCount(0);
    IsRunning = true;
    if (m_FilePath.empty())
    {
        if (m_Call)
        {
            m_Call(m_FilePath, LoadedBytes());
        }
    }
    else
    {
        // A failed read gives no bytes but still counts as a step and finishes the task.
        const LoadedBytes bytes = LoadingServices::Current().LoadTerrainPic(m_FilePath);
        Step();
        if (m_Call)
        {
            m_Call(m_FilePath, bytes);
        }
    }
    Finish();
}

void LoadingTerrainPicTask::OnReset()
{
    m_FilePath.clear();
    m_Call = nullptr;
    m_IsEnumerator = false;
}

} // namespace CorvaFramework
