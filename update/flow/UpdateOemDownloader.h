#pragma once
// The area data update: fetches the chosen area's file list from the update server the area server list
// names, fetches every listed package whose digest differs from the one recorded on the device, checks
// it, unpacks it into the area's save folder (a table package then goes into the area's configuration),
// retries failed files until all have come, and at the end reloads the tables that have area files and
// saves the settings and archives.
//
// The engine calls back on its download threads: the check and the unpacking run there, the lists,
// counters, window calls and the end on the main thread (m_Locker guards what both touch).
//
// Shape: m_TotalCount, m_TotalCountForDisplay and the byte totals (m_TotalNeedDownloadLength,
// m_TotalHasDownloadLength) live in m_Progress, which the client update shares; m_TransConfigIn is
// m_Transfer's wait. Pair3 is Task, with the same members.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "platform/runtime/OrderedDictionary.h"
#include "update/flow/DownloadProgressReporter.h"
#include "update/flow/IOemUpdateDownloader.h"
#include "update/flow/RetryDownLoad.h"
#include "update/flow/UpdateRetryPace.h"
#include "update/flow/UpdateTableTransfer.h"

namespace CorvaGame
{

class UpdateOemDownloader final : public IOemUpdateDownloader,
                                  public CorvaFramework::IDownloadEventHandler,
                                  public std::enable_shared_from_this<UpdateOemDownloader>
{
public:
    static constexpr const char* TempForder = "/TempForder";
    // (listed size, folder address, listed digest).
    struct Task
    {
        int64_t Value1 = 0;
        std::string Value2;
        std::string Value3;
    };
    using TaskMap = Platform::Runtime::OrderedDictionary<std::string, Task>;

    void Start(std::function<void()> endCall) override;
    void StartDownLoadOemFiles() override;

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    // The digest key of an area file: "updateoem_" area id "_" listed name.
    static std::string DigestKey(int64_t areaID, const std::string& name);
    // The entries of an area file list (name -> size, folder address, digest) in list order; names that
    // confinement refuses and entries without a digest are left out with one logged error each.
    static TaskMap ReadFileList(const std::vector<uint8_t>& bytes, const std::string& folderAddress);

    bool IsRunning() const;
    const std::string& SaveDir() const { return m_SaveDir; }

private:
    void Next();
    void RetryDownloadEnd(const std::vector<VerFile>& successList, const std::vector<VerFile>& failedList);
    // The box, then the next round, paced.
    void StartRetry(std::vector<VerFile> rows);
    void RetryNow(const std::vector<VerFile>& rows);
    void ReloadConfig();
    void DeleteTempForder();
    // The folder the listed package `name` unpacks into.
    std::string PackageFolder(const std::string& name) const;
    // The install record's key of the listed package `name`.
    std::string RecordKey(const std::string& name) const;
    void SetStateTips(const std::string& tips);
    // Download thread: true when the file passed and was unpacked; `checked`: it passed its check.
    bool TakeFile(const std::string& name, const Task& task, const std::vector<uint8_t>& data, bool& checked);
    void TranslationPersent(int32_t curCont, int32_t totalCount, int32_t per, const std::string& name);
    // `refused`: the bytes came and failed their check.
    void FileFinished(const std::string& name, bool fetched, bool refused);
    void EndWhenDone();
    void QueueOnMain(std::function<void(UpdateOemDownloader&)> work);

    mutable std::recursive_mutex m_Locker;
    bool m_IsRunning = false;
    std::string m_UpdateUrl;
    std::string m_Url;
    std::function<void()> m_EndCall;
    TaskMap m_UpdateTask;
    TaskMap m_UpdateFailedTask;
    std::string m_SaveDir;
    int64_t m_AreaID = 0;
    // Main thread: the files' progress and counter; the labels name the file only.
    DownloadProgressReporter m_Progress{
        {.NumberedLabels = false,
         .CounterWhenRefused = false,
         .ClearValue = DownloadProgressReporter::Rules::BarReset::BeforeCounterWhenFetched}};
    TableTransferWait m_Transfer;
    std::vector<uint8_t> m_OemFileListBytes;
    bool m_OemFileListDownloadEnd = false;
    bool m_OemFileListDownloadFaield = false;
    bool m_CanStartDownload = false;
    // Files of this run by task id - 1, so a late report of an earlier run is told apart.
    std::vector<std::string> m_TaskNames;
    std::shared_ptr<RetryDownLoad> m_Retry;
    UpdateRetryPace m_Pace;
};

} // namespace CorvaGame
