#pragma once
// The client resource update: fetches the mirrors' file list and file reference list, decides whether
// anything changed since the last completed update, splits the changed files into those fetched now (the
// fetch queue) and those left for on-demand fetching, then fetches the queue, checks every file against
// its row, puts it in place (zip packages unpacked, a table package transferred into the live
// configuration), offers failed files for a retry, saves the server's list as the persistent list and
// records its digest.
//
// Task -1 is the file list, -2 the reference list, 1 to N the queued files. The engine calls back on its
// download threads: checks, writes and unpacking run there; the lists, counters, window calls and the
// end run on the main thread, and what both touch is guarded by m_Locker.
//
// Shape: the file counters and byte totals (m_TotalCount, m_TotalCountForDisplay, m_LastTaskID,
// m_TotalNeedDownloadLength, m_TotalHasDownloadLength) and m_HasDownloadNumberShowText live in
// m_Progress, which the area update shares; m_TransConfigIn is m_Transfer's wait.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/download/DownloadTask.h"
#include "platform/runtime/OrderedDictionary.h"
#include "update/flow/DownloadProgressReporter.h"
#include "update/flow/IClientUpdateDownloader.h"
#include "update/flow/InstalledFileCheck.h"
#include "update/flow/RetryDownLoad.h"
#include "update/flow/UpdateRetryPace.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateTableTransfer.h"
#include "update/pools/VerFile.h"

namespace CorvaGame
{

class UpdateClientDownloader final : public IClientUpdateDownloader,
                                     public CorvaFramework::IDownloadEventHandler,
                                     public std::enable_shared_from_this<UpdateClientDownloader>
{
public:
    static constexpr const char* bundlePostfix = ".pkg";
    static constexpr uint8_t resourcePathType = 17;
    static constexpr uint8_t scenePathType = 30;
    static constexpr uint8_t zipPathType = 0;
    // Local archive keys.
    static std::string ListDigestKey();
    static std::string IgnoreTypeKey();
    static std::string PackageDigestKey(const std::string& fullPath);

    UpdateClientDownloader();

    void Start(std::function<void()> endCall) override;
    void StartClientDownloadFiles() override;
    bool ConfirmNeedSame(const VerFile& row, bool deleteOutside) override;

    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override;
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override;
    void OnDownloadFailed(int64_t taskID, const std::string& file) override;

    // The difference analysis over the server list's bytes (main thread).
    void AnalysisUpdate(const std::vector<uint8_t>& bytes);
    // The fetch queue (tests).
    std::vector<VerFile> UpdateList() const;
    bool IsRunning() const;
    // The retry kind of failed rows: 0 none, 1 an important file, 2 others only.
    static int RetryKind(const std::vector<VerFile>& failed);

private:
    void FileListArrived(const std::vector<uint8_t>& bytes);
    void ReferenceListArrived(const std::vector<uint8_t>& bytes);
    void WaitToAnalysisUpdate(int frames);
    // With the server list unchanged: why the install no longer matches it (the saved list does not
    // read, or an installed copy the analysis would take as current is damaged); none when it matches.
    std::optional<std::string> InstallDiffersFromList(const std::vector<uint8_t>& bytes);
    // The installed copy of a row (its path as the analysis gives it) against the row.
    InstalledFileCheck::Result InstalledCopy(const VerFile& row) const;
    // The first damaged file a package row unpacked, or the package's missing record (none for other rows
    // and for the staged packages, whose files move on).
    static std::optional<UnpackedMemberRecord::Damage> DamagedMember(const VerFile& row);
    // The paths below the data folder that the list's plain rows own, the first row of a path owning it;
    // `doubles` receives the later rows that claim an owned path.
    static std::set<std::string> OwnedPaths(const std::vector<VerFile>& rows, std::vector<VerFile>* doubles);
    // Forgets the install records of packages the server's list no longer names (a package moved or
    // renamed takes over what the old one unpacked).
    void ForgetUnlistedPackages();
    // A plain row's path below the data folder, as the analysis gives it; none for a package row.
    static std::optional<std::string> PlainPath(const VerFile& row);
    // One line for a damaged installed file (its path below the data folder), within the analysis' cap.
    void ReportDamaged(const std::string& path, const std::string& why);
    void ReportLine(const std::string& line);
    void GenFileList();
    void GenFileDictionarys();
    bool ConfirmNeedSame(const VerFile& row, VerFile& old, bool deleteOutside);
    bool FindInFilelist(const VerFile& row, VerFile& old);
    bool FindInPackageFile(const VerFile& row);
    bool FindInZipConfig(VerFile& row);
    void DeleteOutsideFile(const std::string& fileName, const std::string& newMd5);
    static void ApplyIgnoreType(const std::string& type, bool othersClear);

    bool TakeFile(const VerFile& row, const std::string& file, const std::vector<uint8_t>& data);
    bool DeCompression(const VerFile& row, const std::vector<uint8_t>& data, const std::string& file,
                       const std::string& saveDir);
    void TranslationPersent(int32_t curCont, int32_t totalCount, int32_t per, const std::string& name);
    // `arrived`: the file's bytes came, checked or not (a failed fetch did not).
    void FileFinished(int64_t taskID, bool fetched, bool arrived);
    void EndWhenDone();
    void OnDownLoadEnd();
    void JudgeWhetherRetryDownload();
    void RemoveUpdateFailedFile(const VerFile& row);
    void AddToCurrentFileList(const VerFile& row);
    // The box's "retry": the next round, paced.
    void StartRetry();
    void RetryNow();
    void RetryDownloadEnd(const std::vector<VerFile>& successList, const std::vector<VerFile>& failedList);
    void SaveFileList();
    void Next();
    void JumpToNext();
    void SetStateTips(const std::string& tips);
    void QueueOnMain(std::function<void(UpdateClientDownloader&)> work);
    // The persistent data folder with "/" separators.
    static std::string Persistent();
    static std::optional<std::vector<std::string>> Lines(const std::vector<uint8_t>& bytes);

    mutable std::recursive_mutex m_Locker;
    std::string sb;
    int logCount = 300;
    std::map<std::string, VerFile> tempFileDictionary;
    std::map<std::string, VerFile> tempBundleInfoDictionary;
    std::map<std::string, VerFile> tempScenesInfoDictionary;
    std::map<std::string, VerFileRefrence> tempVerFileRefrenceDictionary;
    Platform::Runtime::OrderedDictionary<std::string, std::vector<VerFile>> zipFileDictionary;
    std::vector<std::string> m_UpdateUrls;
    std::vector<std::string> m_UpdateFiles;
    std::vector<VerFile> m_UpdateList;
    std::vector<bool> m_Finished;
    // Main thread: the files' progress and counter (a failed file always moves the counter).
    DownloadProgressReporter m_Progress{
        {.NumberedLabels = true,
         .CounterOnFailure = true,
         .ClearValue = DownloadProgressReporter::Rules::BarReset::BeforeCounterOnArrival}};
    std::vector<VerFile> m_UpdateFailedList;
    // The paths the list's plain rows own: a package may not unpack over them.
    std::set<std::string> m_OwnedPaths;
    std::shared_ptr<VerFileList> m_UpdateData;
    std::function<void()> m_EndCall;
    TableTransferWait m_Transfer;
    bool m_IsRunning = false;
    int m_FileListDownloadRemainCount = 0;
    std::vector<uint8_t> m_FileListBytes;
    // A changed list came; its bytes may be empty, so they cannot tell.
    bool m_FileListArrived = false;
    bool m_FileListDownloadEnd = false;
    bool m_CanStartClientDownload = false;
    bool m_FileListDownloadFailed = false;
    bool m_FetchStarted = false;
    // The saved list was missing or did not read and was rebuilt from the script table: the server's
    // list is saved in its place even when nothing is fetched.
    bool m_RebuildSavedList = false;
    // The server list is the one last applied in full; the run only mends the install.
    bool m_ListWasApplied = false;
    // Damaged copies found by the running analysis (its lines are capped); -1 outside an analysis.
    int64_t m_DamagedCount = -1;
    std::string m_CurrentServerFileListMd5;
    std::shared_ptr<RetryDownLoad> m_Retry;
    UpdateRetryPace m_Pace;
};

} // namespace CorvaGame
