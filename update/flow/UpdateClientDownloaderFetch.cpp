// The fetch stage of the client resource update: queues the rows the analysis chose, shows each file's
// progress and the counter, and ends the fetch once every file has finished and no table transfer runs.

#include "update/flow/UpdateClientDownloader.h"

#include <algorithm>
#include <exception>

#include "framework/download/DownloadModule.h"
#include "framework/log/CDebug.h"
#include "framework/utility/PathUtility.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateManager.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::PathUtility;
using Platform::Runtime::Boxed;
using namespace UpdateDownloadText;

void UpdateClientDownloader::StartClientDownloadFiles()
{
    CDebug::Log("StartClientDownloadFiles");
    std::vector<VerFile> queue;
    {
        std::lock_guard guard(m_Locker);
        m_CanStartClientDownload = true;
        if (!m_FileListDownloadEnd || m_FetchStarted)
        {
            return;
        }
        if (m_FileListDownloadFailed)
        {
            CDebug::Log("下载失败，没有下载到 filelist，跳过更新");
            m_FetchStarted = true;
            QueueOnMain([](UpdateClientDownloader& self) { self.JumpToNext(); });
            return;
        }
        m_FetchStarted = true;
        CDebug::Log("下载总数为： " + std::to_string(m_UpdateList.size()));
        queue = m_UpdateList;
        if (queue.empty())
        {
            CDebug::Log("没有能够解析到更新列表...");
            UpdateManager::SetCurrentHasUpdateSomething(false);
            if (m_RebuildSavedList && m_UpdateData)
            {
                // The saved list was rebuilt from the script table alone: the server's list takes its
                // place, as at the end of a fetch.
                OnDownLoadEnd();
                return;
            }
            Next();
            return;
        }
        std::vector<int64_t> lengths;
        for (const VerFile& row : queue)
        {
            lengths.push_back(row.AndroidLen);
        }
        m_Progress.Begin(lengths);
        m_Finished.assign(queue.size(), false);
    }
    UpdateManager& manager = UpdateManager::Instance();
    manager.OpenUpdateWindow();
    const std::string total = "1/" + std::to_string(queue.size());
    bool showNumber = manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(total));
    std::vector<int64_t> unqueued;
    for (size_t i = 0; i < queue.size(); ++i)
    {
        const std::string path = Relative(CleanPath(queue[i].Path));
        const std::string name = PathUtility::GetFileName(path);
        std::vector<std::string> folders;
        for (const std::string& base : m_UpdateUrls)
        {
            const std::string full = base + "/" + path;
            m_UpdateFiles.push_back(full);
            folders.push_back(ReplaceAll(full, name, ""));
        }
        const std::string lowerName = Lower(name);
        if (lowerName != "config.zip" && lowerName != "script.zip")
        {
            UpdateManager::SetCurrentHasUpdateSomething(true);
        }
        if (CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            unqueued.push_back(static_cast<int64_t>(i + 1));
            continue;
        }
        try
        {
            // Into memory: a file reaches its place only once it has been checked.
            CorvaFramework::DownloadModule::Download(static_cast<int64_t>(i + 1), name, 0, folders,
                                                     shared_from_this(), nullptr, "", 1, -1, 0, false);
        }
        catch (const std::exception& e)
        {
            CDebug::LogError(std::string(e.what()) + " : " + path);
            unqueued.push_back(static_cast<int64_t>(i + 1));
        }
    }
    manager.ShowInWindow("UpdateUI.SetDecompressionTipVisible", Boxed(false));
    showNumber = manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(total)) && showNumber;
    m_Progress.SetCounterShown(showNumber);
    manager.ShowInWindow("UpdateUI.OnTaskTipChange", Boxed(std::string("正在根据差异列表下载文件")));
    SetStateTips("正在合并游戏资源，请勿关闭客户端");
    for (const int64_t task : unqueued)
    {
        FileFinished(task, false, false);
    }
}

void UpdateClientDownloader::OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                                               int hasDownloadLength)
{
    if (taskID <= 0)
    {
        return;
    }
    QueueOnMain(
        [taskID, file, process, hasDownloadLength](UpdateClientDownloader& self)
        {
            std::lock_guard guard(self.m_Locker);
            // A row the queue no longer holds counts only its bytes.
            const bool queued = static_cast<size_t>(taskID) <= self.m_UpdateList.size();
            const int percent =
                self.m_Progress.Received(queued ? taskID - 1 : -1, process, hasDownloadLength);
            self.m_Progress.Show(file, percent, 1);
        });
}

void UpdateClientDownloader::FileFinished(int64_t taskID, bool fetched, bool arrived)
{
    {
        std::lock_guard guard(m_Locker);
        if (!m_IsRunning || taskID < 1 || static_cast<size_t>(taskID) > m_Finished.size() ||
            m_Finished[static_cast<size_t>(taskID - 1)])
        {
            return;
        }
        m_Finished[static_cast<size_t>(taskID - 1)] = true;
        const VerFile& row = m_UpdateList[static_cast<size_t>(taskID - 1)];
        if (!fetched &&
            std::find(m_UpdateFailedList.begin(), m_UpdateFailedList.end(), row) == m_UpdateFailedList.end())
        {
            m_UpdateFailedList.push_back(row);
        }
    }
    // The file bar goes back to 0 once its bytes came; the counter moves on.
    m_Progress.Finished(fetched, arrived);
    EndWhenDone();
}

void UpdateClientDownloader::EndWhenDone()
{
    {
        std::lock_guard guard(m_Locker);
        if (m_Progress.Remaining() >= 1 || m_Transfer.Waiting())
        {
            return;
        }
    }
    OnDownLoadEnd();
}

} // namespace CorvaGame
