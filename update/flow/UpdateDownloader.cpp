#include "update/flow/UpdateDownloader.h"

#include <utility>

#include "framework/download/DownloadModule.h"
#include "framework/log/CDebug.h"

namespace CorvaGame
{

int32_t UpdateDownloader::Process() const
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    return m_Process;
}

void UpdateDownloader::SetOnProcess(ProcessCall onProcess)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_OnProcess = std::move(onProcess);
}

void UpdateDownloader::AddTask(const std::string& url, int64_t len)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_Task.Set(url, len);
}

size_t UpdateDownloader::TaskCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    return m_Task.Count();
}

void UpdateDownloader::Start()
{
    const std::shared_ptr<UpdateDownloader> self = weak_from_this().lock();
    if (!self)
    {
        CorvaFramework::CDebug::LogError("UpdateDownloader must be owned by a shared pointer to start");
        return;
    }
    std::vector<std::pair<std::string, int64_t>> tasks;
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        tasks = m_Task.Snapshot();
        m_Process = 0;
        m_Finished.assign(tasks.size(), false);
        m_Ended = false;
    }
    for (size_t id = 0; id < tasks.size(); ++id)
    {
        CorvaFramework::DownloadModule::DownloadUrl(static_cast<int64_t>(id), tasks[id].first,
                                                    tasks[id].second, self, nullptr, "", 3, -1, 0, false);
    }
}

void UpdateDownloader::End()
{
    Report(1.0f);
}

void UpdateDownloader::OnDownloadProcess(int64_t, const std::string&, int, int)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (m_Finished.empty() || m_Ended)
    {
        return;
    }
    Report(static_cast<float>(m_Process) / static_cast<float>(m_Finished.size()));
}

void UpdateDownloader::OnDownloadSucessed(int64_t taskID, const std::string&, const std::vector<uint8_t>&)
{
    Finished(taskID);
}

void UpdateDownloader::OnDownloadFailed(int64_t taskID, const std::string&)
{
    Finished(taskID);
}

void UpdateDownloader::Finished(int64_t taskID)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (taskID < 0 || static_cast<uint64_t>(taskID) >= m_Finished.size() ||
        m_Finished[static_cast<size_t>(taskID)] || m_Ended)
    {
        return;
    }
    m_Finished[static_cast<size_t>(taskID)] = true;
    ++m_Process;
    if (static_cast<size_t>(m_Process) == m_Finished.size())
    {
        m_Ended = true;
        End();
        return;
    }
    Report(static_cast<float>(m_Process) / static_cast<float>(m_Finished.size()));
}

void UpdateDownloader::Report(float fraction)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    if (m_OnProcess)
    {
        m_OnProcess(fraction);
    }
}

} // namespace CorvaGame
