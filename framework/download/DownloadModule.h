#pragma once
// The front door of the download engine: a fixed set of download processes (two general ones, chosen
// by least queued work, and one for voice records), the mirror list, and the engine's two text logs.
// Class-wide state; StartUp once at application start, End at release. Callbacks arrive on the
// worker threads; callers hand results to the main thread themselves.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/download/DownloadProcess.h"
#include "framework/download/DownloadTask.h"
#include "framework/log/CDebugFormat.h"

namespace CorvaFramework
{

class DownloadModule
{
public:
    enum class eLogType
    {
        Log = 0,
        Warning = 1,
        Error = 2,
    };

    // What a higher layer tells about a configured resource folder (its source folder and its name).
    struct PathTypeSource
    {
        std::function<std::string(int pathType)> GetSrcPath;
        std::function<std::string(int pathType)> Name;
    };

    static constexpr int ThreadCount = 3;

    static void StartUp();
    static void End();
    static void SetUrls(std::vector<std::string> urls);
    static std::vector<std::string> Urls();

    static void Download(int64_t taskID, const std::string& fileName, int64_t fileSize, std::vector<std::string> urls,
                         std::shared_ptr<IDownloadEventHandler> eventHandler,
                         DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                         uint32_t retryCount, int64_t beginBlock, int64_t endBlock, bool isAsync);
    static void DownloadUrl(int64_t taskID, const std::string& fileurl, int64_t fileSize,
                            std::shared_ptr<IDownloadEventHandler> eventHandler,
                            DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                            uint32_t retryCount, int64_t beginBlock, int64_t endBlock, bool isAsync);
    static void DownloadRecord(int64_t taskID, const std::string& fileName, const std::string& urls,
                               std::shared_ptr<IDownloadEventHandler> eventHandler, const std::string& savePath,
                               DownloadTask::OnThreadHandleData handleDataDel, uint32_t retryCount, int64_t fileSize,
                               int64_t beginBlock, int64_t endBlock);
    // `_FilePath` becomes the persistent path of the file. Without `saveFile` the bytes are only handed
    // to the handler, which checks them before anything reaches that path.
    static void DownloadResourceByPathType(int64_t taskID, const std::string& fileName, std::string& _FilePath,
                                           std::shared_ptr<IDownloadEventHandler> eventHandler,
                                           DownloadTask::OnThreadHandleData handleDataDel, int pathType,
                                           const std::string& savePath, uint32_t retryCount, int64_t beginBlock,
                                           int64_t endBlock, bool saveFile = true);

    static bool IsConnectionLimit(int pid);
    static void Printf(int pid, eLogType type, std::string_view fomart, const LogArgs& par);
    template <class... A> static void Printf(int pid, eLogType type, std::string_view fomart, const A&... par)
    {
        Printf(pid, type, fomart, LogArgs{Platform::Runtime::FormatArg(par)...});
    }
    static void LogError(bool onlyError);

    // The platform HTTP stack's default number of simultaneous connections per server.
    static int DefaultConnectionLimit();
    // The default mirror, on the host of the setting "download.mirror.host".
    static std::string DefaultMirror();
    // The process of that id, while started (tests).
    static DownloadProcess* Process(int pid);
    // Installed by the configuration layer.
    static void SetPathTypeSource(PathTypeSource source);
    // The text of the general log (tests).
    static std::string DownloadLogText();

private:
    DownloadModule() = delete;
};

} // namespace CorvaFramework
