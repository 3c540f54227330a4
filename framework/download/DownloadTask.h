#pragma once
// What every user of the download engine meets: the task record, the put-aside record, the callback
// interface and the data hook.

#include <cstdint>
#include <functional>
#include <memory>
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
    // The local clock's ticks (100 ns since the year 1) when the task was put aside.
    int64_t Span = 0;
};

} // namespace CorvaFramework
