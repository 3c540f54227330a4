#include "framework/download/DownloadTask.h"

#include <chrono>

#include "framework/download/HttpTransfer.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

int64_t DownloadFaildTask::NowTicks()
{
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void MoveDueTasks(std::vector<DownloadFaildTask>& faild, std::deque<DownloadTask>& queue, std::mutex& queueLock)
{
    const int64_t now = DownloadFaildTask::NowTicks();
    for (size_t i = faild.size(); i-- > 0;)
    {
        if (DownloadFaildTask::IsDue(faild[i].Span, now))
        {
            std::lock_guard<std::mutex> guard(queueLock);
            queue.push_back(std::move(faild[i].TaskBody));
            faild.erase(faild.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

bool AdmitAddresses(DownloadTask& task)
{
    std::erase_if(task.Urls, [&](const std::string& base)
                  { return !HttpTransfer::AdmitsAddress(base + task.FileName); });
    return !task.Urls.empty();
}

void ReportDownloadFailed(const DownloadTask& task, const std::string& fileName)
{
    if (!task.EventHandler)
    {
        return;
    }
    try
    {
        task.EventHandler->OnDownloadFailed(task.TaskID, fileName);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

DownloadTask MakeDownloadTask(int64_t taskID, const std::string& fileName, int64_t fileSize,
                              std::vector<std::string> urls, std::shared_ptr<IDownloadEventHandler> eventHandler,
                              DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                              uint32_t retryCount, int64_t beginBlock, int64_t endBlock)
{
    DownloadTask task;
    task.TaskID = taskID;
    task.FileName = fileName;
    task.FileSize = fileSize;
    task.BeginBlock = beginBlock == -1 ? 0 : beginBlock;
    task.EndBlock = beginBlock == -1 ? fileSize - 1 : endBlock;
    task.Urls = std::move(urls);
    task.RetryCount = retryCount;
    task.EventHandler = std::move(eventHandler);
    task.HandleDataDel = std::move(handleDataDel);
    task.SavePath = savePath;
    return task;
}

} // namespace CorvaFramework
