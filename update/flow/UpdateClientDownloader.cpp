// The run's state and its end: the engine's reports handed to their stage (the lists in
// UpdateClientDownloaderLists.cpp, the difference analysis in ...Analysis.cpp, the fetch in ...Fetch.cpp,
// checking and unpacking in ...Unpack.cpp), then the retry of failed files, the saved list and the end call.

#include "update/flow/UpdateClientDownloader.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/config/FrameworkConfig.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/PathUtility.h"
#include "update/flow/MainThreadWork.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/pools/VerFileListDataPool.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::FrameworkConfig;
using CorvaFramework::PathUtility;
using Platform::Runtime::Boxed;
using namespace UpdateDownloadText;

// Next stores the server list's digest under this key once an update has finished.
std::string UpdateClientDownloader::ListDigestKey()
{
    return "client_package_file_1206864263";
}

std::string UpdateClientDownloader::IgnoreTypeKey()
{
    return "client_package_file_IgnoreResourceType";
}

// Builds one key per packaged file, so "/a/b.pkg" gives "client_package_file_/a/b.pkg_".
// FindInPackageFile keeps the digest it computed for that file there.
std::string UpdateClientDownloader::PackageDigestKey(const std::string& fullPath)
{
    return "client_package_file_" + fullPath + "_";
}

UpdateClientDownloader::UpdateClientDownloader() = default;

bool UpdateClientDownloader::IsRunning() const
{
    std::lock_guard guard(m_Locker);
    return m_IsRunning;
}

// Returns a copy made under the lock, so the caller can walk it while an analysis rebuilds the
// queue.
std::vector<VerFile> UpdateClientDownloader::UpdateList() const
{
    std::lock_guard guard(m_Locker);
    return m_UpdateList;
}

// The work gets a weak reference, so a queued step does not by itself keep the downloader alive.
// weak_from_this is empty until a shared_ptr owns the object, which rules out calls from the
// constructor.
void UpdateClientDownloader::QueueOnMain(std::function<void(UpdateClientDownloader&)> work)
{
    QueueOnMainWhileAlive(weak_from_this(), std::move(work));
}

void UpdateClientDownloader::SetStateTips(const std::string& tips)
{
    UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateTipChange", Boxed(tips));
}

std::string UpdateClientDownloader::Persistent()
{
    return PathUtility::FixedPathSeparators(FrameworkConfig::persistentDataPath(), false);
}

std::optional<std::vector<std::string>> UpdateClientDownloader::Lines(const std::vector<uint8_t>& bytes)
{
    // The string is built from the whole byte range, so a zero byte in the list does not cut it
    // short.
    return CorvaFramework::StringSplitUtility::SplitArray(std::string(bytes.begin(), bytes.end()), "\n");
}

// "1", "2" and "3" each set one flag and clear the other two; an empty type or "0" clears all
// three. Any other type clears them when othersClear is true and otherwise leaves them alone: "7"
// with othersClear false changes nothing.
void UpdateClientDownloader::ApplyIgnoreType(const std::string& type, bool othersClear)
{
    const bool known = type == "1" || type == "2" || type == "3";
    if (!known && !othersClear && !type.empty() && type != "0")
    {
        return;
    }
    FrameworkConfig::IgnoreResourceDownload = type == "1";
    FrameworkConfig::IgnoreResourceDownloadEx = type == "2";
    FrameworkConfig::NeedCheckWhetherInZipConfig = type == "3";
}

void UpdateClientDownloader::OnDownloadSucessed(int64_t taskID, const std::string& file,
                                                const std::vector<uint8_t>& data)
{
    if (taskID == -1 || taskID == -2)
    {
        // The bytes are captured by value because the engine's reference need not outlive this
        // call, while the work runs later on the main thread.
        QueueOnMain(
            [taskID, data](UpdateClientDownloader& self)
            {
                {
                    std::lock_guard guard(self.m_Locker);
                    // The count drops before the running check, so a list reply that comes after
                    // the run has stopped is still counted as answered.
                    --self.m_FileListDownloadRemainCount;
                    if (!self.m_IsRunning)
                    {
                        return;
                    }
                }
                if (taskID == -1)
                {
                    self.FileListArrived(data);
                }
                else
                {
                    self.ReferenceListArrived(data);
                }
            });
        return;
    }
    VerFile row;
    {
        std::lock_guard guard(m_Locker);
        // Task IDs start at 1. With three files queued, 1 to 3 pass and read indexes 0 to 2, while
        // 0 and 4 are logged and dropped without reaching FileFinished. The negative case is
        // tested first because the cast would turn it into a huge number.
        if (taskID < 1 || static_cast<size_t>(taskID) > m_UpdateList.size())
        {
            CDebug::LogError("OnDownloadSucessed: task {0} ({1}) is not queued", taskID, file);
            return;
        }
        // The row is copied so that the check and unpacking in TakeFile run without m_Locker,
        // which would otherwise block the main thread for their whole length.
        row = m_UpdateList[static_cast<size_t>(taskID - 1)];
    }
    const bool fetched = TakeFile(row, file, data);
    // The last argument stays true even when TakeFile rejected the file, because its bytes did
    // arrive; OnDownloadFailed passes false there.
    QueueOnMain([taskID, fetched](UpdateClientDownloader& self) { self.FileFinished(taskID, fetched, true); });
}

void UpdateClientDownloader::OnDownloadFailed(int64_t taskID, const std::string& file)
{
    if (taskID == -1 || taskID == -2)
    {
        std::lock_guard guard(m_Locker);
        CDebug::LogError("OnDownloadFailed，taskID ：{0}，file：{1}", taskID, file);
        // Holds the count before the decrement, so 1 means that this reply was the last one
        // outstanding.
        const int remaining = m_FileListDownloadRemainCount--;
        if (taskID == -1)
        {
            // Without the file list there is nothing to compare. The run goes straight to the end
            // call and bypasses SaveFileList and Next, so neither a list nor a digest is recorded.
            m_FileListDownloadEnd = m_FileListDownloadFailed = true;
            m_IsRunning = false;
            // Queued rather than called, since this runs on the engine's thread and the end call
            // belongs on the main thread.
            QueueOnMain([](UpdateClientDownloader& self) { self.JumpToNext(); });
        }
        else if (remaining == 1 && m_IsRunning && m_FileListArrived)
        {
            QueueOnMain([](UpdateClientDownloader& self) { self.WaitToAnalysisUpdate(4); });
        }
        return;
    }
    CDebug::LogError("OnDownloadFailed，taskID ：{0}，file：{1}", taskID, file);
    QueueOnMain([taskID](UpdateClientDownloader& self) { self.FileFinished(taskID, false, false); });
}

// ---- the end: retry, the saved list, the end call ------------------------------------------------------

void UpdateClientDownloader::OnDownLoadEnd()
{
    // The end of the fetch: rows left for later are taken out of the list, then the failed files
    // are judged.
    CDebug::Log("OnDownLoadEnd");
    {
        std::lock_guard guard(m_Locker);
        // The flag is tested and cleared under one lock, so a second call for the same run returns
        // here and the retry box is not shown twice.
        if (!m_IsRunning)
        {
            return;
        }
        m_IsRunning = false;
        if (m_UpdateData && m_UpdateData->Files)
        {
            const auto& deferred = UpdateManager::Instance().UnUpdateResource();
            // The saved list vouches for its rows at the next analysis, so a deferred row left in
            // it would pass as installed. The whole row has to match: a row that shares just the
            // name with a deferred one stays.
            std::erase_if(*m_UpdateData->Files,
                          [&deferred](const VerFile& row)
                          {
                              const VerFile* entry = deferred.Find(row.Name);
                              return entry != nullptr && *entry == row;
                          });
        }
    }
    JudgeWhetherRetryDownload();
}

// The first important row decides. Names and paths are compared in lower case, so "Script/a.lua"
// gives 1 even among many pictures, while "res/5.pkg" alone gives 2.
int UpdateClientDownloader::RetryKind(const std::vector<VerFile>& failed)
{
    if (failed.empty())
    {
        return 0;
    }
    for (const VerFile& row : failed)
    {
        const std::string name = Lower(row.Name);
        const std::string path = Lower(row.Path);
        if (name == "script.zip" || name == "config.zip" || name.ends_with(".logic") ||
            name.ends_with(".map") || path.starts_with("script/") || path.starts_with("config/"))
        {
            return 1;
        }
    }
    return 2;
}

// Takes a failed row out of the list about to be saved and defers it, so it is not recorded as
// installed. AddToCurrentFileList undoes both steps when a retry succeeds. The caller holds
// m_Locker.
void UpdateClientDownloader::RemoveUpdateFailedFile(const VerFile& row)
{
    if (m_UpdateData && m_UpdateData->Files)
    {
        std::erase(*m_UpdateData->Files, row);
    }
    UpdateManager& manager = UpdateManager::Instance();
    // A name that is already deferred keeps its entry. This also lets the method run again for the
    // same row after another failed round.
    if (!manager.UnUpdateResource().ContainsKey(row.Name))
    {
        manager.AddUnUpdateResource(row.Name, row);
    }
}

// Runs after the first fetch and again after each round with failures. It first withdraws the
// failed rows, then either saves at once or lets the player's answer choose between another round,
// quitting and saving without the files.
void UpdateClientDownloader::JudgeWhetherRetryDownload()
{
    int kind = 0;
    {
        std::lock_guard guard(m_Locker);
        kind = RetryKind(m_UpdateFailedList);
        for (const VerFile& row : m_UpdateFailedList)
        {
            // A failed package stands for the files that FindInZipConfig grouped under its name.
            // Those files are the rows of the server's list, so they are withdrawn in place of the
            // package.
            const std::vector<VerFile>* members =
                FrameworkConfig::NeedCheckWhetherInZipConfig ? zipFileDictionary.Find(row.Name) : nullptr;
            if (members != nullptr)
            {
                for (const VerFile& member : *members)
                {
                    RemoveUpdateFailedFile(member);
                }
            }
            else
            {
                RemoveUpdateFailedFile(row);
            }
        }
        CDebug::Log("m_UpdateFailedList count : {0},haveToRetryType : {1} ",
                    static_cast<int32_t>(m_UpdateFailedList.size()), kind);
    }
    if (kind == 0)
    {
        SaveFileList();
        return;
    }
    // The answer may come long after this call, so the boxes hold a weak reference and do nothing
    // once the downloader is gone.
    std::weak_ptr<UpdateClientDownloader> weak = weak_from_this();
    if (kind == 1)
    {
        IUpdateHost::Current().DisplaySystemMessageBox("客户端有重要文件更新失败，需重试下载。请重试",
                                                       [weak](bool ok)
                                                       {
                                                           const auto self = weak.lock();
                                                           if (!self)
                                                           {
                                                               return;
                                                           }
                                                           if (ok)
                                                           {
                                                               self->StartRetry();
                                                               return;
                                                           }
                                                           // The client quits before the digest is
                                                           // stored: the list's key stays empty, so the
                                                           // next start analyses again.
                                                           {
                                                               std::lock_guard guard(self->m_Locker);
                                                               self->m_CurrentServerFileListMd5 = "1";
                                                           }
                                                           IUpdateHost::Current().Quit();
                                                       });
        return;
    }
    IUpdateHost::Current().DisplaySystemMessageBox("客户端有资源文件更新失败，是否重试下载？",
                                                   [weak](bool ok)
                                                   {
                                                       const auto self = weak.lock();
                                                       if (!self)
                                                       {
                                                           return;
                                                       }
                                                       if (ok)
                                                       {
                                                           CDebug::Log("重试下载！");
                                                           self->StartRetry();
                                                           return;
                                                       }
                                                       CDebug::LogError("跳过重试下载！");
                                                       {
                                                           std::lock_guard guard(self->m_Locker);
                                                           // SaveFileList leads to Next, which stores this "1"
                                                           // in place of the real digest. The key then does not
                                                           // claim that the list was applied in full while some
                                                           // of its files are missing.
                                                           self->m_CurrentServerFileListMd5 = "1";
                                                       }
                                                       self->SaveFileList();
                                                   });
}

void UpdateClientDownloader::StartRetry()
{
    // m_Pace is a member, so a callback holding a strong reference could keep the downloader alive
    // through itself.
    std::weak_ptr<UpdateClientDownloader> weak = weak_from_this();
    m_Pace.Start(
        [weak]
        {
            if (const auto self = weak.lock())
            {
                self->RetryNow();
            }
        });
}

// Starts one round with copies of the failed rows and the mirror addresses, so the retry works
// without m_Locker.
void UpdateClientDownloader::RetryNow()
{
    std::vector<VerFile> rows;
    std::vector<std::string> bases;
    {
        std::lock_guard guard(m_Locker);
        rows = m_UpdateFailedList;
        for (VerFile& row : rows)
        {
            // The path changes in the copy alone. m_UpdateFailedList keeps the list's spelling,
            // and RetryDownloadEnd applies the same two calls to find the original row again.
            row.Path = Relative(CleanPath(row.Path));
        }
        for (const std::string& url : m_UpdateUrls)
        {
            bases.push_back(url + "/");
        }
    }
    m_Retry = std::make_shared<RetryDownLoad>(RetryDownLoad::Rules::Client);
    {
        std::lock_guard guard(m_Locker);
        // Packages fetched again are given the same owned paths as in the first fetch, so they may
        // not unpack over a file that a plain row owns.
        m_Retry->SetOwnedPaths(m_OwnedPaths);
    }
    std::weak_ptr<UpdateClientDownloader> weak = weak_from_this();
    m_Retry->StartDownload(std::move(rows), std::move(bases), Persistent(), 1,
                           [weak](const std::vector<VerFile>& success, const std::vector<VerFile>& failed)
                           {
                               // Both result lists are copied into the work, and the weak
                               // reference is locked again on the main thread, as the downloader
                               // may be gone by then.
                               CorvaFramework::LoomUtility::QueueOnMainThread(
                                   [weak, success, failed]
                                   {
                                       if (const auto self = weak.lock())
                                       {
                                           self->RetryDownloadEnd(success, failed);
                                       }
                                   });
                           });
}

// Needs m_UpdateData and its Files to be set, which RetryDownloadEnd checks first. The search
// keeps a row that is still listed from being added twice.
void UpdateClientDownloader::AddToCurrentFileList(const VerFile& row)
{
    if (std::find(m_UpdateData->Files->begin(), m_UpdateData->Files->end(), row) ==
        m_UpdateData->Files->end())
    {
        m_UpdateData->Files->push_back(row);
    }
    UpdateManager::Instance().RemoveUnupdateResource(row.Name);
}

void UpdateClientDownloader::RetryDownloadEnd(const std::vector<VerFile>& successList,
                                              const std::vector<VerFile>& failedList)
{
    // The finished round's object is dropped first; a further round makes its own in RetryNow.
    m_Retry.reset();
    {
        std::lock_guard guard(m_Locker);
        if (!successList.empty())
        {
            if (m_UpdateData && m_UpdateData->Files)
            {
                for (const VerFile& fetched : successList)
                {
                    // The queued row, with its path as the list gives it.
                    VerFile row = fetched;
                    for (const VerFile& failed : m_UpdateFailedList)
                    {
                        if (failed.Name == fetched.Name && Relative(CleanPath(failed.Path)) == fetched.Path)
                        {
                            row = failed;
                        }
                    }
                    const std::vector<VerFile>* members = FrameworkConfig::NeedCheckWhetherInZipConfig
                                                              ? zipFileDictionary.Find(row.Name)
                                                              : nullptr;
                    if (members != nullptr)
                    {
                        // The package arrived, so each file it delivers goes back into the list
                        // and leaves the deferred rows.
                        for (const VerFile& member : *members)
                        {
                            AddToCurrentFileList(member);
                        }
                    }
                    else
                    {
                        AddToCurrentFileList(row);
                    }
                }
            }
            else
            {
                CDebug::Log("重试下载结束，但是m_UpdateData  null 了");
            }
        }
        if (!failedList.empty())
        {
            std::vector<VerFile> still;
            // The remaining failures are picked from the original rows, since those in failedList
            // carry rewritten paths. If one of three files fails again, m_UpdateFailedList shrinks
            // to that one and the next box is chosen by it alone.
            for (const VerFile& failed : m_UpdateFailedList)
            {
                const bool again =
                    std::any_of(failedList.begin(), failedList.end(),
                                [&failed](const VerFile& row) { return row.Name == failed.Name; });
                if (again)
                {
                    still.push_back(failed);
                }
            }
            m_UpdateFailedList = still;
        }
    }
    if (failedList.empty())
    {
        SaveFileList();
        return;
    }
    // The pace learns of the failed round before the box opens, because the player's "retry" goes
    // through it.
    m_Pace.OnRoundFailed("client", failedList.size());
    JudgeWhetherRetryDownload();
}

// Writes the server's list as the new saved list, then goes on to Next. Without m_UpdateData, as
// after a list that did not read, the saved list stays untouched.
void UpdateClientDownloader::SaveFileList()
{
    CDebug::Log("官方更新结束，存最新的filelist");
    {
        std::lock_guard guard(m_Locker);
        if (m_UpdateData)
        {
            VerFileListDataPool& list = VerFileListDataPool::Instance();
            list.Data = m_UpdateData;
            try
            {
                list.SavePersistentBinaryFile();
            }
            catch (const std::exception& e)
            {
                // The digest is not recorded, so the next start compares the list again.
                CDebug::LogError(std::string("the file list is not saved: ") + e.what());
                m_CurrentServerFileListMd5.clear();
            }
            m_UpdateList.clear();
            // The pool shares this object, so its rows are emptied too. Clearing before the save
            // would write an empty list.
            m_UpdateData->Files->clear();
        }
    }
    Next();
}

void UpdateClientDownloader::Next()
{
    IUpdateHost& host = IUpdateHost::Current();
    UpdateManager& manager = UpdateManager::Instance();
    {
        std::lock_guard guard(m_Locker);
        m_IsRunning = false;
        // An empty digest means that there is nothing to record: the list was not saved, or a run
        // has already stored it.
        if (!m_CurrentServerFileListMd5.empty())
        {
            // The digest is stored after the list itself. If the client stops in between, the old
            // digest remains and the list is compared again at the next start.
            host.SetLocalString(ListDigestKey(), m_CurrentServerFileListMd5);
            m_CurrentServerFileListMd5.clear();
            if (!FrameworkConfig::IgnoreResourceDownloadEx && manager.UnUpdateResource().Count() != 0)
            {
                CDebug::Log("FrameworkConfig.IgnoreResourceDownload = true;");
                // With files still deferred, later analyses leave changed resource rows for
                // on-demand fetching instead of queueing them.
                FrameworkConfig::IgnoreResourceDownload = true;
            }
        }
    }
    CDebug::Log("update client end");
    manager.MoveTempFolderFile();
    manager.SaveUnUpdateListToBinaryFile();
    manager.SetProcessUI(std::string(), 100, 100, 1, 0);
    manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(std::string()));
    JumpToNext();
}

// Ends the run and hands control back to the caller of Start. It is reached from Next and directly
// from a failed list download.
void UpdateClientDownloader::JumpToNext()
{
    std::function<void()> call;
    {
        std::lock_guard guard(m_Locker);
        m_IsRunning = false;
        call = std::move(m_EndCall);
        // A moved-from std::function has an unspecified state, so it is emptied explicitly; a
        // second JumpToNext then finds no call to repeat.
        m_EndCall = nullptr;
    }
    if (call)
    {
        // Called outside the lock, so the callback may take its time or start other work without
        // holding up the download threads.
        call();
    }
}

} // namespace CorvaGame
