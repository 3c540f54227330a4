#pragma once
// What every user of the download engine meets: the task record, the put-aside record, the callback
// interface and the data hook.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace CorvaFramework
{

// Receives progress, success and failure of a task, on the worker thread that runs it.
class IDownloadEventHandler
{
public:
    virtual ~IDownloadEventHandler() = default;
    virtual void OnDownloadProcess(int64_t taskID, const std::string& file, int process, int hasDownloadLength) = 0;
    virtual void OnDownloadSucessed(int64_t taskID, const std::string& file, const std::vector<uint8_t>& data) = 0;
    virtual void OnDownloadFailed(int64_t taskID, const std::string& file) = 0;
};

struct DownloadTask
{
    // May replace the downloaded bytes before they are saved: true puts unpackDatas in their place.
    using OnThreadHandleData = std::function<bool(int64_t taskID, const std::string& filename,
                                                  const std::vector<uint8_t>& packDatas,
                                                  std::vector<uint8_t>& unpackDatas)>;

    int64_t TaskID = 0;
    std::string FileName;
    int64_t FileSize = 0;
    int64_t BeginBlock = -1;
    int64_t EndBlock = 0;
    std::vector<std::string> Urls;
    uint32_t RetryCount = 0;
    std::shared_ptr<IDownloadEventHandler> EventHandler;
    OnThreadHandleData HandleDataDel;
    std::string SavePath;
    uint32_t CurrentRetryCount = 0;
    uint32_t UrlIndex = 0;

    // Back to the empty values; UrlIndex keeps its value.
    void Reset()
    {
        const uint32_t urlIndex = UrlIndex;
        *this = DownloadTask();
        UrlIndex = urlIndex;
    }
};

struct DownloadFaildTask
{
    DownloadTask TaskBody;
    // The clock's ticks (100 ns) when the task was put aside; a monotonic clock, so that a change of the
    // local time does not hold a retry back or rush it.
    int64_t Span = 0;

    static int64_t NowTicks();
    // Due when the millisecond part (0 to 999) of the time elapsed since it was put aside is above 100:
    // held back in the first 100 ms of every second, which delays a retry by at most that much.
    static bool IsDue(int64_t spanTicks, int64_t nowTicks) { return (nowTicks - spanTicks) / 10000 % 1000 > 100; }
};

// Moves the due put-aside tasks (walked from the last to the first) to the end of the queue, taking the
// queue's lock for each; the caller holds the put-aside list's lock.
void MoveDueTasks(std::vector<DownloadFaildTask>& faild, std::deque<DownloadTask>& queue, std::mutex& queueLock);

// A range that can never be fetched: a size given, and a first byte at or after the last.
inline bool IsImpossibleRange(int64_t fileSize, int64_t beginBlock, int64_t endBlock)
{
    return fileSize > 0 && beginBlock >= 0 && beginBlock >= endBlock;
}

// Drops the task's addresses that may not carry a download (HttpTransfer::AdmitsAddress, one error line
// each), before anything is fetched; false when none is left.
bool AdmitAddresses(DownloadTask& task);

// Tells the task's handler, if any, that it failed; an error the handler raises is logged.
void ReportDownloadFailed(const DownloadTask& task, const std::string& fileName);

// The task of a request: a beginBlock of exactly -1 asks for the whole file (0 to fileSize - 1).
DownloadTask MakeDownloadTask(int64_t taskID, const std::string& fileName, int64_t fileSize,
                              std::vector<std::string> urls, std::shared_ptr<IDownloadEventHandler> eventHandler,
                              DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                              uint32_t retryCount, int64_t beginBlock, int64_t endBlock);

} // namespace CorvaFramework
