#pragma once
// One download worker: a thread "DownLoadProcess" with a queue of tasks. It fetches each task's file
// with blocking requests, trying the task's base addresses in order (a range on plain HTTP, the size
// asked first when unknown), lets the data hook replace the bytes, writes them through a temporary
// file renamed into the save folder and reports to the task's handler on its own thread. Addresses that
// may not carry a download are dropped before the first pass; a task left without one fails at once. A
// task whose addresses all failed is put aside and taken up again once more than 100 ms have passed, up
// to its RetryCount passes. Reset ends the worker at once, also in the middle of a transfer.

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/download/DownloadEvent.h"
#include "framework/download/DownloadTask.h"

namespace CorvaFramework
{

using UrlList = std::shared_ptr<const std::vector<std::string>>;

class DownloadProcess
{
public:
    enum class Status
    {
        Idle = 0,
        Work = 1,
        Wait = 2,
        Quit = 3,
    };

    DownloadProcess() = default;
    ~DownloadProcess();
    DownloadProcess(const DownloadProcess&) = delete;
    DownloadProcess& operator=(const DownloadProcess&) = delete;

    void StartUp(int pid, UrlList urls);
    void SetUrls(UrlList urls);
    // Checks and queues one task; false (one error line) for an impossible range.
    bool Download(int64_t taskID, const std::string& fileName, int64_t fileSize, std::vector<std::string> urls,
                  std::shared_ptr<IDownloadEventHandler> eventHandler, DownloadTask::OnThreadHandleData handleDataDel,
                  const std::string& savePath, uint32_t retryCount, int64_t beginBlock, int64_t endBlock);
    void Reset();

    static bool IsUrlStartedByHttps(const std::string& url);
    // The length the server announces for the address (-1 without one); 0 on failure.
    bool GetSize(const std::string& url, int64_t& size);

    int PID() const { return m_PID.load(); }
    int TaskCount() const;
    Status ProcessStatus() const { return m_Status.load(); }

    // The update manager's version text, sent to the second base address.
    static constexpr const char* VersionString = "0625";

private:
    enum class Outcome
    {
        Failed,      // this address failed; the next one is tried
        PassFailed,  // the data arrived but could not be put in place: the pass fails
        Done,
    };

    void Loop();
    void HoldBack();
    void RunPass(DownloadTask& task);
    Outcome Transfer(DownloadTask& task, const std::string& url, std::string& fileName);
    bool Save(const DownloadTask& task, std::string& fileName, const std::vector<uint8_t>& bytes,
              const std::string& url);
    void Warn(const std::string& url, const std::string& what);
    UrlList CurrentUrls() const;

    std::thread m_Thread;
    std::atomic<int> m_PID{-1};
    DownloadEvent m_StartEvent;
    DownloadEvent m_DoneEvent;
    mutable std::mutex m_TaskLock;
    std::deque<DownloadTask> m_Task;
    mutable std::mutex m_FaildLock;
    std::vector<DownloadFaildTask> m_FaildTask;
    mutable std::mutex m_UrlsLock;
    UrlList m_Urls;
    std::atomic<Status> m_Status{Status::Idle};
    std::atomic<bool> m_Cancel{false};
};

} // namespace CorvaFramework
