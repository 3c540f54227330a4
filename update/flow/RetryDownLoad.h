#pragma once
// Fetches again the files whose first fetch or check failed, checks each against its row, puts it in
// place (a zip package unpacked, a table package transferred) and hands the fetched and the failed rows
// to its end call; the caller decides what comes next. Each retry uses a new fetcher.
//
// Client rules: the rows are file-list rows; a ".zip" is unpacked ("config", "script" and "scene"
// packages into their subfolder of the save folder, others into the save folder itself), any other file
// is written below the save folder at its Path. Area rules: a row's Path is the area file's listed name,
// every file is a zip package unpacked into the save folder's subfolder of its name's stem, and a table
// package is transferred as the area's, as the area update does.
//
// The engine calls back on its download threads; they check and put files in place there, and hand the
// bookkeeping (lists, counters, window calls, the end) to the main thread under m_Locker.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "update/flow/DownloadProgressReporter.h"
#include "update/flow/UpdateTableTransfer.h"
#include "update/pools/VerFile.h"

namespace CorvaGame
{

class RetryDownLoad final : public CorvaFramework::IDownloadEventHandler,
                            public std::enable_shared_from_this<RetryDownLoad>
{
public:
    using OnRetryDownloadCallBack =
        std::function<void(const std::vector<VerFile>& successList, const std::vector<VerFile>& failedList)>;

    enum class Rules
    {
        Client,
        Area,
    };

    explicit RetryDownLoad(Rules rules = Rules::Client) : m_Rules(rules) {}

    // Main thread; ignored while a retry runs. No base address ends the retry at once with every row
    // failed.
    void StartDownload(std::vector<VerFile> retryList, std::vector<std::string> downloadUrl,
                       std::string savePath, uint32_t retryCount, OnRetryDownloadCallBack endCall);

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    bool IsRunning() const;
    // The paths below the data folder that plain rows of the caller's list own: a package may not unpack
    // over them. Before StartDownload.
    void SetOwnedPaths(std::set<std::string> owned) { m_OwnedPaths = std::move(owned); }

private:
    void StartDownload();
    // Download thread: checks the row's bytes and puts them in place; false when the row fails.
    bool TakeFile(const VerFile& row, const std::string& file, const std::vector<uint8_t>& data);
    bool DeCompression(const VerFile& row, const std::vector<uint8_t>& data, const std::string& file,
                       const std::string& saveDir);
    void TranslationPersent(int32_t curCont, int32_t totalCount, int32_t per, const std::string& name);
    // Main thread: one row has finished; `arrived` when its bytes came, checked or not.
    void RowFinished(int64_t taskID, bool fetched, bool arrived);
    void EndWhenDone();
    void OnDownloadEnd();
    void SetStateTips(const std::string& tips);
    // The part of the pass whose progress the retry shows: 1 the client's files, 2 the area's.
    int Part() const { return m_Rules == Rules::Client ? 1 : 2; }
    void QueueOnMain(std::function<void(RetryDownLoad&)> work);

    const Rules m_Rules;
    mutable std::recursive_mutex m_Locker;
    std::vector<VerFile> m_RetryFailedList;
    std::vector<VerFile> m_RetrySuccessList;
    std::vector<VerFile> m_RetryList;
    std::vector<bool> m_Finished;
    // Main thread: the rows' progress and counter.
    DownloadProgressReporter m_Progress{
        {.NumberedLabels = true,
         .CounterOnFailure = false,
         .ClearValue = DownloadProgressReporter::Rules::BarReset::AfterCounterOnArrival}};
    std::vector<std::string> m_DownloadUrl;
    std::string m_SavePath;
    uint32_t m_RetryCount = 1;
    TableTransferWait m_Transfer;
    OnRetryDownloadCallBack m_EndCall;
    bool m_IsRunning = false;
    std::set<std::string> m_OwnedPaths;
};

} // namespace CorvaGame
