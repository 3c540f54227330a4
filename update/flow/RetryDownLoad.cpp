/*
 * Fetches a list of rows again, puts each good file in place and reports which rows succeeded and
 * which failed. StartDownload queues one task per row, with the row's index as task ID; the
 * engine's callbacks check and store the bytes, then hand the result to the main thread, where
 * RowFinished counts it. The run ends when no row remains and no config transfer is waiting.
 * m_Locker guards the running flag and the row lists. The object must be owned by a shared_ptr,
 * since tasks and queued work take their pointers from it.
 */
#include "update/flow/RetryDownLoad.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "framework/config/FrameworkConfig.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/utility/PathUtility.h"
#include "tables/launcher.h"
#include "update/flow/MainThreadWork.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateManager.h"
#include "update/flow/UpdateTableTransfer.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::PathUtility;
using Platform::Runtime::Boxed;
using namespace UpdateDownloadText;

} // namespace

bool RetryDownLoad::IsRunning() const
{
    std::lock_guard guard(m_Locker);
    return m_IsRunning;
}

// Holds the object weakly, so queued work does not keep a released retry alive; it is dropped
// instead. Callbacks use this for whatever touches m_Progress or the window.
void RetryDownLoad::QueueOnMain(std::function<void(RetryDownLoad&)> work)
{
    QueueOnMainWhileAlive(weak_from_this(), std::move(work));
}

void RetryDownLoad::SetStateTips(const std::string& tips)
{
    UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateTipChange", Boxed(tips));
}

void RetryDownLoad::StartDownload(std::vector<VerFile> retryList, std::vector<std::string> downloadUrl,
                                  std::string savePath, uint32_t retryCount, OnRetryDownloadCallBack endCall)
{
    // The hand-overs of the download threads need the main-thread queue.
    CorvaFramework::LoomUtility::Initialize();
    {
        // The flag is tested and set under one lock, so of two competing starts just one goes on.
        // The other returns without keeping its list or its end call, which is therefore never
        // called.
        std::lock_guard guard(m_Locker);
        if (m_IsRunning)
        {
            return;
        }
        m_IsRunning = true;
    }
    CDebug::Log("开始重试下载11111111111111111111111111111111111111111111111");
    SetStateTips("正在重试下载");
    {
        std::lock_guard guard(m_Locker);
        m_RetryFailedList.clear();
        m_RetrySuccessList.clear();
        m_Progress.Clear();
        m_Transfer.EndWait();
        m_RetryList = std::move(retryList);
        // One flag per row, at the same index as the row and its task ID; RowFinished uses it to
        // count a row once.
        m_Finished.assign(m_RetryList.size(), false);
        m_EndCall = std::move(endCall);
        m_DownloadUrl = std::move(downloadUrl);
        m_SavePath = std::move(savePath);
        m_RetryCount = retryCount;
    }
    StartDownload();
}

void RetryDownLoad::StartDownload()
{
    std::vector<VerFile> rows;
    {
        std::lock_guard guard(m_Locker);
        // Works on a copy so that the lock is not held during the window and engine calls below.
        // The order must stay that of m_RetryList, because the index becomes the task ID.
        rows = m_RetryList;
    }
    std::vector<int64_t> lengths;
    for (const VerFile& row : rows)
    {
        lengths.push_back(row.AndroidLen);
    }
    // Must come before any row can finish: it sets the remaining count that EndWhenDone tests.
    m_Progress.Begin(lengths);
    if (rows.empty())
    {
        // With no rows, no RowFinished would ever come to end the run, so it ends here and the end
        // call gets two empty lists.
        OnDownloadEnd();
        return;
    }
    UpdateManager& manager = UpdateManager::Instance();
    SetStateTips("正在重试下载");
    // No file yet: the window forgets the last one's progress and name.
    manager.ShowInWindow("UpdateUI.OnTaskValueChange", Boxed(int32_t{0}));
    manager.ShowInWindow("UpdateUI.OnTaskNameChange", Boxed(std::string()));
    // For 7 rows the window first shows "1/7". A false answer means that it has no counter, and
    // file labels may then carry the number instead.
    if (!manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed("1/" + std::to_string(rows.size()))))
    {
        m_Progress.SetCounterShown(false);
    }
    CDebug::Log("重试下载 m_TotalCount：{0}", static_cast<int32_t>(rows.size()));
    std::vector<int64_t> unqueued;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        const VerFile& row = rows[i];
        const std::string path = CleanPath(row.Path);
        // Without an address the row can never be fetched: it fails instead of holding the retry.
        if (m_DownloadUrl.empty() || CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            unqueued.push_back(static_cast<int64_t>(i));
            continue;
        }
        try
        {
            const std::string name = PathUtility::GetFileName(path);
            std::vector<std::string> folders;
            for (const std::string& base : m_DownloadUrl)
            {
                // Leaves the folder part, since the engine gets the name separately: base "b/"
                // with path "ui/a.zip" gives name "a.zip" and folder "b/ui/". There is one folder
                // per base address, in the order given.
                const std::string folder = ReplaceAll(base + path, name, "");
                CDebug::Log("重试下载 ：  url : {0} ,m_SavePath : {1}", folder + name, m_SavePath);
                folders.push_back(folder);
            }
            // Fetched into memory: a file reaches its place only once it has been checked.
            CorvaFramework::DownloadModule::Download(static_cast<int64_t>(i), name, 0, folders,
                                                     shared_from_this(), nullptr, "", m_RetryCount, -1, 0,
                                                     false);
        }
        catch (const std::exception& e)
        {
            // A row that could not be queued gets no callback from the engine, so it is noted here
            // to be failed below.
            CDebug::LogError("重试下载出错： " + row.Name + " : " + e.what());
            unqueued.push_back(static_cast<int64_t>(i));
        }
    }
    // Failed after the loop, because the last RowFinished may end the run and call the end call,
    // which must not happen while rows are still being queued.
    for (const int64_t task : unqueued)
    {
        RowFinished(task, false, false);
    }
}

void RetryDownLoad::OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                                      int hasDownloadLength)
{
    // The arguments are captured by value, because the engine's call may be over by the time this
    // work runs.
    QueueOnMain(
        [taskID, file, process, hasDownloadLength](RetryDownLoad& self)
        {
            std::lock_guard guard(self.m_Locker);
            const int percent = self.m_Progress.Received(taskID, process, hasDownloadLength);
            self.m_Progress.Show(file, percent, self.Part());
        });
}

void RetryDownLoad::OnDownloadSucessed(int64_t taskID, const std::string& file,
                                       const std::vector<uint8_t>& data)
{
    VerFile row;
    {
        std::lock_guard guard(m_Locker);
        if (taskID < 0 || static_cast<size_t>(taskID) >= m_RetryList.size())
        {
            // An unknown ID has no row to finish, so it is logged and the remaining count stays as
            // it is.
            CDebug::LogError("重试下载: task {0} ({1}) is not queued", taskID, file);
            return;
        }
        row = m_RetryList[static_cast<size_t>(taskID)];
    }
    // Checking, unpacking and writing happen on the calling thread without the lock, on a copy of
    // the row; just the result goes to the main thread. It is sent with arrived set to true even
    // when the file was refused, which sets it apart from a failed fetch.
    const bool fetched = TakeFile(row, file, data);
    QueueOnMain([taskID, fetched](RetryDownLoad& self) { self.RowFinished(taskID, fetched, true); });
}

bool RetryDownLoad::TakeFile(const VerFile& row, const std::string& file, const std::vector<uint8_t>& data)
{
    // A row is taken only for the file it names: other bytes cannot be checked against it.
    if (row.Name != file)
    {
        CDebug::LogError("重试下载: the file {0} arrived for the row {1}", file, row.Name);
        return false;
    }
    // The digest alone decides: a listed length only sizes the progress (the engine caps the body).
    if (!UpdateFileGuard::CheckFetched(data, file, row.AndroidMd5, 0))
    {
        return false;
    }
    std::string why;
    // The extension as listed: only ".zip" is a package.
    if (m_Rules == Rules::Area || PathUtility::GetExtension(file) == ".zip")
    {
        return DeCompression(row, data, file, m_SavePath);
    }
    const std::string root =
        m_SavePath.empty() ? CorvaFramework::FrameworkConfig::persistentDataPath() : m_SavePath;
    const auto target = UpdateFileGuard::TargetPath(root, CleanPath(row.Path), &why);
    // WriteFile runs only if TargetPath gave a path; whichever of the two fails, the row counts as
    // failed.
    if (!target || !UpdateFileGuard::WriteFile(*target, data, why))
    {
        CDebug::LogError("重试下载: " + row.Path + " is not put in place: " + why);
        return false;
    }
    return true;
}

bool RetryDownLoad::DeCompression(const VerFile& row, const std::vector<uint8_t>& data,
                                  const std::string& file, const std::string& saveDir)
{
    const std::string dir = saveDir.empty() ? CorvaFramework::FrameworkConfig::persistentDataPath() : saveDir;
    const std::string lowerName = Lower(PathUtility::GetFileName(file));
    std::string target = dir;
    // Under the area rules, or for a staged package, the target is a subfolder named after the
    // package: "ui.zip" goes to "ui" below the save folder. Other packages unpack straight into
    // the save folder.
    if (m_Rules == Rules::Area || IsStagedPackage(lowerName))
    {
        target = PathUtility::Combine(
            dir, PathUtility::GetFileNameWithoutExtension(PathUtility::GetFileName(file)), true);
    }
    target = PathUtility::FixedPathSeparators(target, true);
    CDebug::Log("{0} 解压到 {1}", file, target);
    std::string why;
    // As the first fetch records them: the files that stay where they were unpacked, under the row's key.
    const bool record = m_Rules == Rules::Area ? lowerName != "config.zip" : !IsStagedPackage(lowerName);
    // The row's key is built from this list name and the row's path, so area rows and client rows
    // are recorded under different lists.
    const std::string list = m_Rules == Rules::Area
                                 ? UnpackedMemberRecord::AreaList(BootConfigDataPool::Instance().GetAreaID())
                                 : std::string("client");
    const auto outcome =
        UnpackedMemberRecord::Install(data, target, {}, UnpackedMemberRecord::RowKey(list, row.Path),
                                      row.AndroidMd5, record, m_OwnedPaths, why);
    if (outcome == UnpackedMemberRecord::Outcome::Failed)
    {
        // Counted failed, not fetched: a package that did not unpack is not current and is offered again.
        CDebug::LogError("解压失败： " + why);
        return false;
    }
    CDebug::Log(" {0} , saveDir: {1} ,解压到 dir : {2}", file, dir, target);
    // A refused package is taken as it is and never offered again.
    if (lowerName == "config.zip" && outcome == UnpackedMemberRecord::Outcome::Installed)
    {
        // The transfer starts on the main thread before this row's end is counted there.
        m_Transfer.Start(weak_from_this(), target, dir, m_Rules == Rules::Area,
                         &RetryDownLoad::TranslationPersent, &RetryDownLoad::EndWhenDone);
    }
    return true;
}

void RetryDownLoad::TranslationPersent(int32_t curCont, int32_t totalCount, int32_t per,
                                       const std::string& name)
{
    // A report of 3 of 10 updates the window; 10 of 10, or 0 of 0, ends the wait instead. The end
    // test is queued, so the end call runs on the main thread.
    if (curCont < totalCount)
    {
        QueueOnMain(
            [per, name](RetryDownLoad& self)
            {
                self.SetStateTips("正在解压" + UpdateManager::GetDisplayName(name));
                UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateValueChange", Boxed(per));
            });
        return;
    }
    m_Transfer.EndWait();
    QueueOnMain([](RetryDownLoad& self) { self.EndWhenDone(); });
}

void RetryDownLoad::OnDownloadFailed(int64_t taskID, const std::string& file)
{
    CDebug::LogError("重试下载失败 ：" + file);
    std::lock_guard guard(m_Locker);
    QueueOnMain([taskID](RetryDownLoad& self) { self.RowFinished(taskID, false, false); });
}

void RetryDownLoad::RowFinished(int64_t taskID, bool fetched, bool arrived)
{
    {
        std::lock_guard guard(m_Locker);
        // Drops reports that come after the run has ended, IDs outside the list and a second
        // report for the same row; otherwise the remaining count would fall too far and the run
        // could end early.
        if (!m_IsRunning || taskID < 0 || static_cast<size_t>(taskID) >= m_RetryList.size() ||
            m_Finished[static_cast<size_t>(taskID)])
        {
            return;
        }
        m_Finished[static_cast<size_t>(taskID)] = true;
        const VerFile& row = m_RetryList[static_cast<size_t>(taskID)];
        std::vector<VerFile>& list = fetched ? m_RetrySuccessList : m_RetryFailedList;
        // Equal rows are listed once but counted each: if two equal rows both succeed, the success
        // list gets one entry while the remaining count falls by 2.
        if (std::find(list.begin(), list.end(), row) == list.end())
        {
            list.push_back(row);
        }
    }
    // The counter moves on; a row that arrived puts the file bar back to 0 for the next one.
    m_Progress.Finished(fetched, arrived);
    // Called with the lock released, because EndWhenDone takes it itself.
    EndWhenDone();
}

void RetryDownLoad::EndWhenDone()
{
    {
        std::lock_guard guard(m_Locker);
        // Reached both when a row finishes and when the transfer ends; whichever comes last finds
        // both conditions met and ends the run.
        if (m_Transfer.Waiting() || m_Progress.Remaining() >= 1)
        {
            return;
        }
    }
    OnDownloadEnd();
}

void RetryDownLoad::OnDownloadEnd()
{
    CDebug::Log("重试下载结束！1111111");
    OnRetryDownloadCallBack call;
    std::vector<VerFile> success;
    std::vector<VerFile> failed;
    {
        std::lock_guard guard(m_Locker);
        // Makes the end happen once per run, however many callers get this far.
        if (!m_IsRunning)
        {
            return;
        }
        m_IsRunning = false;
        // The end call is taken out and the lists are copied under the lock, then the call is made
        // without it. The end call may therefore start another retry at once: the flag is already
        // down, and the new run clears the members, not the lists passed here.
        call = std::move(m_EndCall);
        m_EndCall = nullptr;
        success = m_RetrySuccessList;
        failed = m_RetryFailedList;
    }
    if (call)
    {
        call(success, failed);
    }
}

} // namespace CorvaGame
