#pragma once
// A second download engine: a dispatcher thread "DownloadThread" starts up to eight attempts at once
// from its queue, one at most every 100 ms while work remains. Each attempt runs on its own thread and
// reports through the state's callbacks; a failed attempt is tried again on the same address up to
// RetryCount times, then on the next address. A task none of whose addresses may carry a download fails
// before any attempt. It never requests a range and never calls the data hook. Nothing in the
// application creates one; an owner calls StartUp, SetUrls, Download, ShutDown.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/download/DownloadEvent.h"
#include "framework/download/DownloadTask.h"

namespace CorvaFramework
{

class DownloadAsyncState;
using DownloadAsyncCallback = std::function<void(DownloadAsyncState&)>;

// One attempt: the task's copy, the received bytes and the callbacks of its steps.
class DownloadAsyncState
{
public:
    static constexpr int BUFFER_SIZE = 4096;

    explicit DownloadAsyncState(const DownloadTask& task);

    // The task's address at UrlIndex, or none.
    const std::string* m_Url() const;

    std::string m_Method;
    std::string m_ContentType;
    long m_Status = 0;
    int64_t m_ContentLength = -1;
    bool m_HasResponse = false;
    std::vector<uint8_t> m_Stream;
    DownloadAsyncCallback m_GetResponseCallback;
    DownloadAsyncCallback m_ReadProcessCallback;
    DownloadAsyncCallback m_DownloadSucessCallback;
    DownloadAsyncCallback m_DownloadFailedCallback;
    DownloadTask m_DownloadTask;
    int64_t m_ReadSize = 0;
    int m_Readed = 0;
    std::chrono::steady_clock::time_point m_BeginReadTime;
    // 0 until the answer or the time-out has been handled.
    std::atomic<int> m_IsExcuted{0};
};

// Runs an attempt's exchange and calls its callbacks (each exactly once where it applies).
class DownloadAsyncWebRequestModel
{
public:
    static void SendWebRequestAsync(DownloadAsyncState& state, const std::atomic<bool>& cancel);
};

class DownloadThread
{
public:
    enum class DownloadStatus
    {
        Idle = 0,
        Work = 1,
        Quit = 2,
    };

    DownloadThread() = default;
    ~DownloadThread();
    DownloadThread(const DownloadThread&) = delete;
    DownloadThread& operator=(const DownloadThread&) = delete;

    void StartUp();
    // Ends the dispatcher, cancels the attempts in flight (without callbacks) and joins every thread.
    void ShutDown();
    void SetUrls(std::vector<std::string> urls);
    bool Download(int64_t taskID, const std::string& fileName, int64_t fileSize,
                  std::vector<std::string> urls, std::shared_ptr<IDownloadEventHandler> eventHandler,
                  DownloadTask::OnThreadHandleData handlerDataDel, const std::string& savePath,
                  uint32_t retryCount, int64_t beginBlock, int64_t endBlock);

    // Before StartUp: what the dispatcher does for each pause between starts, in place of the plain sleep
    // that only a shut-down cuts short (tests pace it by this instead of the clock).
    void SetPause(std::function<void(std::chrono::milliseconds)> pause) { m_Pause = std::move(pause); }

    int InFlight() const { return m_DownloadSize.load(); }
    DownloadStatus Status() const { return m_DownloadStatus.load(); }

    // Whether the address names https anywhere (letter case aside): an attempt on any other address asks
    // for the length when it has none. Not an admission test.
    static bool IsUrlStartByHttps(const std::string& url);

private:
    void OnThreadDownload();
    bool StartDownload(const DownloadTask& task);
    void QueryFileSizeCB(DownloadAsyncState& state);
    void ReadFileCB(DownloadAsyncState& state);
    void DownloadFileCB(DownloadAsyncState& state);
    void DownloadFileFailedCB(DownloadAsyncState& state);
    void AddFailedTask(const DownloadTask& task);
    void JoinEnded();

    struct Attempt
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    std::atomic<int> m_DownloadSize{0};
    std::atomic<DownloadStatus> m_DownloadStatus{DownloadStatus::Idle};
    std::mutex m_TasksLock;
    std::deque<DownloadTask> m_Tasks;
    std::mutex m_FailedLock;
    std::vector<DownloadFaildTask> m_FailedTasks;
    std::mutex m_UrlsLock;
    std::vector<std::string> m_Urls;
    std::thread m_Thread;
    DownloadEvent m_DownloadEvent;
    std::atomic<bool> m_Cancel{false};
    std::mutex m_AttemptsLock;
    std::list<Attempt> m_Attempts;
    std::function<void(std::chrono::milliseconds)> m_Pause;
};

} // namespace CorvaFramework
