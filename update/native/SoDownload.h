#pragma once
// The native-library hot update: once the player has chosen a server, asks the start check which
// packages (native library, metadata) are needed, fetches them one at a time, and installs them,
// then restarts the application or reports the failure.
//
// Nothing is trusted before it is proven: a package must have its listed length and unpack cleanly
// into a fresh folder, and every file its list names must be there with its listed digest (an empty
// digest fails) before anything in the native folder is deleted or replaced. A failed update
// removes the temporary and the native folder, so the next start runs the packaged library and
// metadata. The download engine reports on its threads; the package unpacking and checks run
// there, and everything else (the version pool, the start check, the moves, the windows) is handed
// to the main thread. The task list is locked.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/download/DownloadTask.h"
#include "update/native/SoFixUtility.h"

namespace CorvaGame
{

class SoDownload final : public CorvaFramework::IDownloadEventHandler,
                         public CorvaFramework::Singleton<SoDownload>
{
public:
    enum class DownTaskId : int32_t
    {
        DownSoVersionId = 0,
        DownSoVersionXml = 1,
        DownSoId = 2,
        DownGlobal_metadataId = 3,
    };
    static constexpr const char* extractSoFileToProcess = "soHotfix.tmp";

    struct DownLoadTask
    {
        int64_t id = 0;
        bool isDone = false;
        std::string error;
        // The folder the package is stored and unpacked in.
        std::string path;
        std::string name;
        // Base addresses separated by ";".
        std::string url;
        int64_t size = 0;
        // The installed copies the package replaces, each confined to the native folder.
        std::vector<std::string> filesInZip;
        // What the package must hold, copied for the download thread.
        std::vector<SoFixUtility::ListedFile> files;
    };

    SoDownload();
    ~SoDownload() override;
    SoDownload(const SoDownload&) = delete;
    SoDownload& operator=(const SoDownload&) = delete;

    // Begins a hot update; ignored (the end call dropped) while one runs.
    void Start(std::function<void()> endcall);
    void AddDownLoadTask(DownLoadTask task);
    // Ends a running hot update and invokes its end call.
    void DownLoadEnd();
    void OnExit();

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    bool IsRun() const { return isRun; }
    std::vector<DownLoadTask> Tasks() const;
    // The unpack marker: present while the native folder is being changed.
    static std::string MarkerPath();

private:
    class Receiver;

    void StartDownSoXml();
    void StartDownSo();
    void OnEnter();
    bool StartDownLoad();
    void OnDownLoadSuccess();
    void OnDownLoadFailed();
    // Main thread: a package fetch ended, installed into the temporary folder or not.
    void OnPackageEnded(int64_t taskID, bool installed);
    void OnAllFetched();
    void EndOnException(const std::exception& error);
    // Download thread: proves the package and puts its listed files into the temporary folder.
    static bool StagePackage(const DownLoadTask& task, const std::vector<uint8_t>& data, std::string& why);
    void OnMainThread(std::function<void(SoDownload&)> work);
    static void Restart();

    mutable std::recursive_mutex m_Lock;
    std::atomic<bool> isRun{false};
    std::shared_ptr<SoVersion> downso;
    std::shared_ptr<SoVersion> downdat;
    std::vector<DownLoadTask> m_task;
    int32_t m_taskIndex = 0;
    std::function<void()> endCall;
    bool isTestServer = false;
    bool needReStart = false;
    bool m_AnyFailed = false;
    bool m_NativeChanged = false;
    std::shared_ptr<Receiver> m_Receiver;
};

} // namespace CorvaGame
