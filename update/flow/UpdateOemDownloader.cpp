/*
 * Runs one update of an area's packages as a chain of callbacks. Start asks for the file list as
 * task 0, and StartDownLoadOemFiles goes ahead once both that answer and the outside request to
 * fetch are in, in either order. Packages whose digest or unpacked files no longer match are
 * queued; each is checked and unpacked on the download thread, and its result is handed to the
 * main thread. When the queue is empty and no table transfer is pending, Next either sends the
 * failed files into a retry round or reloads the tables and calls the end callback. m_Locker
 * guards the flags, lists and queue that both sides touch.
 */
#include "update/flow/UpdateOemDownloader.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "framework/config/ConfigFileManager.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/config/FrameworkConfig.h"
#include "framework/config/FrameworkSettingDataPoolsInfo.h"
#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/download/DownloadModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/text/LogText.h"
#include "framework/text/TextEncoding.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/PathConfinement.h"
#include "framework/utility/PathUtility.h"
#include "framework/utility/WordFilterUtility.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "update/flow/InstalledFileCheck.h"
#include "update/flow/MainThreadWork.h"
#include "update/flow/UnpackedMemberRecord.h"
#include "update/flow/UpdateDownloadText.h"
#include "update/flow/UpdateFileGuard.h"
#include "update/flow/UpdateHost.h"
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

// Cuts blanks from both ends only. For " a b " the first kept index is 1 and the last is 3, so 3 -
// 1 + 1 = 3 characters remain. Text of nothing but blanks gives an empty string, which callers
// treat as a missing line or field.
std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
    {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Text that does not parse as a number counts as 0. The row is still listed, and the 0 goes on as
// its size to the download, the progress and the check.
int64_t ParseSize(const std::string& text)
{
    int64_t value = 0;
    return Platform::Runtime::TryParse(text, value) ? value : 0;
}

} // namespace

// For area 7 and the listed name "/ui/a.zip" the key is "updateoem_7_/ui/a.zip". The name goes in
// exactly as listed, leading slash included; storing under any other spelling would make the
// package look new at the next comparison.
std::string UpdateOemDownloader::DigestKey(int64_t areaID, const std::string& name)
{
    return "updateoem_" + std::to_string(areaID) + "_" + name;
}

bool UpdateOemDownloader::IsRunning() const
{
    std::lock_guard guard(m_Locker);
    return m_IsRunning;
}

// The work gets the object as an argument and the queue gets a weak pointer, so pending work does
// not itself keep the downloader alive. Callers should use the argument and not capture this.
void UpdateOemDownloader::QueueOnMain(std::function<void(UpdateOemDownloader&)> work)
{
    QueueOnMainWhileAlive(weak_from_this(), std::move(work));
}

void UpdateOemDownloader::SetStateTips(const std::string& tips)
{
    UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateTipChange", Boxed(tips));
}

void UpdateOemDownloader::Start(std::function<void()> endCall)
{
    // The hand-overs of the download threads need the main-thread queue.
    CorvaFramework::LoomUtility::Initialize();
    {
        std::lock_guard guard(m_Locker);
        // A call during a run leaves that run as it is, and the endCall passed with it is not
        // kept.
        if (m_IsRunning)
        {
            return;
        }
        m_IsRunning = true;
        m_Pace.Reset();
        // A fetch request that came before the start is kept: the two may come in either order.
        m_OemFileListDownloadEnd = m_OemFileListDownloadFaield = false;
        m_Transfer.EndWait();
        m_Progress.Clear();
        m_EndCall = std::move(endCall);
        m_UpdateTask.Clear();
        m_UpdateFailedTask.Clear();
        m_TaskNames.clear();
        m_OemFileListBytes.clear();
    }
    CDebug::Log("开始更新分区资料...");
    // Folder, list address, digest keys and record keys of the run are all built from this one
    // reading of the area id.
    m_AreaID = BootConfigDataPool::Instance().GetAreaID();
    m_SaveDir = PathUtility::Combine(
        PathUtility::Combine(CorvaFramework::FrameworkConfig::persistentDataPath(), "extra", true),
        std::to_string(m_AreaID), true);
    // A folder that cannot be created is logged and the run goes on.
    try
    {
        CorvaFramework::DirectoryUtility::CreateFolder(m_SaveDir);
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
    // Clears staging left behind by an earlier run. It needs m_SaveDir, so it must come after the
    // assignment above.
    DeleteTempForder();
    m_Url.clear();
    // Without a server list, found is a default iterator that must not be compared. The test below
    // checks oem first, so the comparison is skipped in that case.
    const auto oem = OEMServerListDataPool::Instance().Oem();
    const auto found = oem ? oem->NormalValues.find(OEMServerList::BaseKey::config_updateserver)
                           : decltype(oem->NormalValues)::const_iterator{};
    if (oem && found != oem->NormalValues.end())
    {
        m_UpdateUrl = found->second;
        // With area 7 the address is the configured server followed by "/7/filelist.txt".
        // Backslashes in the configured value are turned into slashes for this request.
        m_Url = ReplaceAll(m_UpdateUrl + "/" + std::to_string(m_AreaID) + "/filelist.txt", "\\", "/");
        CDebug::Log("Down {0}", m_Url);
        if (CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            // The engine would drop the task without an answer.
            OnDownloadFailed(0, "filelist.txt");
            return;
        }
        // Task id 0 means the file list; packages are numbered from 1, and the handlers branch on
        // that. shared_from_this needs the downloader to be owned by a shared_ptr before Start is
        // called.
        CorvaFramework::DownloadModule::DownloadUrl(0, m_Url, 0, shared_from_this(), nullptr, "", 1, -1, 0,
                                                    false);
        return;
    }
    // No update server is configured, which counts as a list that was answered but failed. If the
    // fetch request has already come, the run goes on at once to its end; otherwise the later
    // request finds the flags set and does the same.
    bool canStart = false;
    {
        std::lock_guard guard(m_Locker);
        m_OemFileListDownloadEnd = m_OemFileListDownloadFaield = true;
        canStart = m_CanStartDownload;
    }
    if (canStart)
    {
        StartDownLoadOemFiles();
    }
}

// Install, FirstDamaged and Forget must all be given this same key, or the record written at
// unpacking would not be found again when the package is compared.
std::string UpdateOemDownloader::RecordKey(const std::string& name) const
{
    return UnpackedMemberRecord::RowKey(UnpackedMemberRecord::AreaList(m_AreaID), name);
}

// Only the last part of the name counts, without its extension: "/a/ui.zip" and "/b/ui.zip" both
// give the folder "ui" under m_SaveDir. StartDownLoadOemFiles therefore admits one package per
// folder.
std::string UpdateOemDownloader::PackageFolder(const std::string& name) const
{
    const std::string fileName = PathUtility::GetFileName(name);
    return PathUtility::FixedPathSeparators(
        PathUtility::Combine(m_SaveDir, PathUtility::GetFileNameWithoutExtension(fileName), true), true);
}

void UpdateOemDownloader::DeleteTempForder()
{
    const std::string staging = m_SaveDir + TempForder;
    if (CorvaFramework::DirectoryUtility::IsExists(staging))
    {
        CorvaFramework::DirectoryUtility::DeleteFolder(staging, true);
    }
}

UpdateOemDownloader::TaskMap UpdateOemDownloader::ReadFileList(const std::vector<uint8_t>& bytes,
                                                               const std::string& folderAddress)
{
    // An undecodable or too short list returns this map empty, and the caller then fetches nothing
    // and goes to Next.
    TaskMap tasks;
    std::string text;
    try
    {
        text = CorvaFramework::TextEncoding::GB2312().GetString(bytes);
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return tasks;
    }
    const auto lines = CorvaFramework::StringSplitUtility::SplitByLine(text);
    // With 5 lines the loop below reads indexes 0 to 2. Writing the bound as i + 2 < size, not i <
    // size - 2, keeps the unsigned arithmetic from wrapping on short lists.
    if (!lines || lines->size() < 2)
    {
        return tasks;
    }
    // The last two lines are no entries.
    for (size_t i = 0; i + 2 < lines->size(); ++i)
    {
        const std::string line = Trim((*lines)[i]);
        if (line.empty())
        {
            continue;
        }
        const auto fields = CorvaFramework::StringSplitUtility::SplitArray(line, ",");
        // A row is name, size, digest, as in "/ui.zip,2048,abc". Rows with fewer fields are passed
        // over without a log line, and fields after the third are ignored.
        if (!fields || fields->size() < 3)
        {
            continue;
        }
        const std::string name = Trim((*fields)[0]);
        const std::string md5 = Trim((*fields)[2]);
        // The name follows the folder address directly, so a leading "/" is its separator.
        std::string why;
        const std::string relative = name.starts_with("/") ? name.substr(1) : name;
        // The slash is dropped for this test only. The name comes from the server and decides
        // where files are written, so a refused one never becomes a task; the log shows at most
        // its first 64 bytes.
        if (!CorvaFramework::PathConfinement::RelativeName(relative, &why))
        {
            CDebug::LogError("分区文件列表: the name \"" + name.substr(0, 64) + "\" is refused: " + why);
            continue;
        }
        if (md5.empty())
        {
            CDebug::LogError("分区文件列表: " + name + " has no digest and is not fetched");
            continue;
        }
        // Stored under the name as listed, because that same text later serves as task name,
        // digest key and the tail of the download address.
        tasks.Set(name, Task{ParseSize(Trim((*fields)[1])), folderAddress, md5});
    }
    return tasks;
}

// May be called before or after the list has arrived. A call that comes too early only sets
// m_CanStartDownload and returns; the list's success or failure handler sees the flag and calls
// again.
void UpdateOemDownloader::StartDownLoadOemFiles()
{
    CDebug::Log("StartDownLoadOemFiles");
    std::vector<uint8_t> bytes;
    {
        std::lock_guard guard(m_Locker);
        m_CanStartDownload = true;
        if (!m_IsRunning || !m_OemFileListDownloadEnd)
        {
            return;
        }
        // A failed list is carried on as an empty one, so the run still reaches Next and the end
        // callback instead of stopping here.
        if (m_OemFileListDownloadFaield)
        {
            bytes.clear();
        }
        else
        {
            bytes = m_OemFileListBytes;
        }
    }
    const std::string folder = m_UpdateUrl + "/" + std::to_string(m_AreaID);
    TaskMap listed = ReadFileList(bytes, folder);
    // An empty list, as after a failed download, says nothing about what the server offers, so it
    // is not used to forget records.
    if (listed.Count() > 0)
    {
        // A package moved or renamed on the server takes over what the old one unpacked.
        std::map<std::string, std::string> keys;
        for (const auto& [name, task] : listed)
        {
            keys.emplace(RecordKey(name), task.Value3);
        }
        UnpackedMemberRecord::Forget(UnpackedMemberRecord::AreaList(m_AreaID), keys);
    }
    TaskMap fetch;
    IUpdateHost& host = IUpdateHost::Current();
    // Each package unpacks into the folder of its file name: the first row of a folder owns it.
    std::set<std::string> folders;
    for (const auto& [name, task] : listed)
    {
        // Read before the folder test because both branches need it: the refusal to log once per
        // digest, the comparison below to tell whether the package is current.
        const std::string stored = host.GetLocalString(DigestKey(m_AreaID, name));
        if (!folders.insert(PackageFolder(name)).second)
        {
            // Both would be fetched at every start, each unpacking over the other. Its digest is stored
            // as for a package taken, so the refusal is told once for this digest.
            if (stored != task.Value3)
            {
                CDebug::LogReceived(CorvaFramework::LogKind::Error,
                                    "分区文件列表: " + CorvaFramework::LogSafeText(name, 96) +
                                        " is refused: an earlier package unpacks into its folder");
                host.SetLocalString(DigestKey(m_AreaID, name), task.Value3);
            }
            continue;
        }
        if (!stored.empty() && stored == task.Value3)
        {
            // The package is current as recorded; its unpacked files may have been damaged since, and a
            // package without a record (the table package goes on into the configuration) is fetched.
            const bool tables = Lower(PathUtility::GetFileName(name)) == "config.zip";
            // config.zip is judged by its digest alone: its files move on after unpacking, so
            // looking for them in the package folder would report damage at every start.
            const auto damaged =
                tables ? std::nullopt : UnpackedMemberRecord::FirstDamaged(RecordKey(name), task.Value3);
            if (!damaged)
            {
                continue;
            }
            // One line a package, without a stack: the listed digest decides what is damaged, not our code.
            CDebug::LogReceived(CorvaFramework::LogKind::Error, UnpackedMemberRecord::DamageLine(*damaged));
        }
        fetch.Set(name, task);
    }
    // Everything is current, so the run ends without opening the update window.
    if (fetch.Count() == 0)
    {
        Next();
        return;
    }
    CDebug::Log("OEM");
    UpdateManager& manager = UpdateManager::Instance();
    manager.OpenUpdateWindow();
    // The loop below works on this copy, since the map is moved into m_UpdateTask and the handlers
    // take entries out of it while downloads are still being queued.
    std::vector<std::pair<std::string, Task>> queued = fetch.Snapshot();
    {
        // Queue, names and counters must be complete before the first Download call. A callback
        // may come on another thread straight away, and OnDownloadSucessed drops a file it cannot
        // find here.
        std::lock_guard guard(m_Locker);
        m_UpdateTask = std::move(fetch);
        m_TaskNames.clear();
        std::vector<int64_t> lengths;
        for (const auto& [name, task] : queued)
        {
            // The position fixes the task id: the name at index 2 belongs to task 3. The order
            // must match the loop that queues the downloads.
            m_TaskNames.push_back(name);
            lengths.push_back(task.Value1);
        }
        m_Progress.Begin(lengths);
    }
    for (size_t k = 0; k < queued.size(); ++k)
    {
        const auto& [name, task] = queued[k];
        if (CorvaFramework::DownloadModule::Process(0) == nullptr)
        {
            // Reported as failed so that the entry still leaves the queue; otherwise the queue
            // would never become empty and the run would not end.
            OnDownloadFailed(static_cast<int64_t>(k + 1), name);
            continue;
        }
        CorvaFramework::DownloadModule::Download(static_cast<int64_t>(k + 1), name, task.Value1,
                                                 {task.Value2}, shared_from_this(), nullptr, "", 3, -1, 0,
                                                 false);
    }
    manager.ShowInWindow("UpdateUI.SetDecompressionTipVisible", Boxed(false));
    manager.ShowInWindow("UpdateUI.OnTaskTipChange", Boxed(std::string("正在根据差异列表下载文件")));
    manager.ShowInWindow("UpdateUI.OnTaskNumberChange",
                         Boxed(Counter(1, static_cast<int32_t>(queued.size()))));
}

void UpdateOemDownloader::OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                                            int hasDownloadLength)
{
    // The values are captured by copy because the work runs later, after this callback has
    // returned.
    QueueOnMain(
        [taskID, file, process, hasDownloadLength](UpdateOemDownloader& self)
        {
            std::lock_guard guard(self.m_Locker);
            UpdateManager& manager = UpdateManager::Instance();
            if (taskID == 0)
            {
                // For the list, a progress below 1 is shown as a full bar.
                manager.SetProcessUI(UpdateManager::GetDisplayName(file), process < 1 ? 100 : process, 100, 1,
                                     1);
                return;
            }
            // An area file's progress is the engine's own.
            const int percent = self.m_Progress.Received(-1, process, hasDownloadLength);
            // While a table transfer is pending, TranslationPersent writes to the window, so the
            // file bar stays quiet. The received bytes were still reported to m_Progress above.
            if (!self.m_Transfer.Waiting())
            {
                self.m_Progress.Show(file, percent, 2);
            }
        });
}

// The list is copied over to the main thread untouched. A package is checked and unpacked right
// here, outside the lock, and only its result crosses over.
void UpdateOemDownloader::OnDownloadSucessed(int64_t taskID, const std::string& file,
                                             const std::vector<uint8_t>& data)
{
    if (taskID == 0)
    {
        QueueOnMain(
            [data](UpdateOemDownloader& self)
            {
                CDebug::Log("分区文件列表下载成功");
                bool start = false;
                {
                    // The bytes and both flags change under one lock together with the reading of
                    // m_CanStartDownload, so either this handler or the fetch request sees that
                    // both halves are present.
                    std::lock_guard guard(self.m_Locker);
                    self.m_OemFileListDownloadEnd = true;
                    self.m_OemFileListDownloadFaield = false;
                    self.m_OemFileListBytes = data;
                    start = self.m_CanStartDownload;
                }
                if (start)
                {
                    CDebug::Log("分区文件列表下载成功，开始对比下载文件");
                    self.StartDownLoadOemFiles();
                }
            });
        return;
    }
    Task task;
    {
        std::lock_guard guard(m_Locker);
        // The id must be in range, the name at index id - 1 must match and the file must still be
        // queued. With two names queued, id 2 is checked against index 1, and id 3 is dropped.
        // TryGetValue fills a local copy, so the lock can be released before unpacking.
        if (taskID < 1 || static_cast<size_t>(taskID) > m_TaskNames.size() ||
            m_TaskNames[static_cast<size_t>(taskID - 1)] != file || !m_UpdateTask.TryGetValue(file, task))
        {
            CDebug::LogError("分区资料: {0} (task {1}) is not queued", file, taskID);
            return;
        }
    }
    bool checked = false;
    const bool fetched = TakeFile(file, task, data, checked);
    // A file that failed its check leaves the counter as it stands until the next file.
    QueueOnMain([file, fetched, checked](UpdateOemDownloader& self)
                { self.FileFinished(file, fetched, !checked); });
}

// There are three results. Bytes that fail the check give false with checked false; a failed
// unpacking gives false with checked true; a package that was installed or refused gives true, and
// its digest is stored so that it is not fetched again.
bool UpdateOemDownloader::TakeFile(const std::string& name, const Task& task,
                                   const std::vector<uint8_t>& data, bool& checked)
{
    checked = UpdateFileGuard::CheckFetched(data, name, task.Value3, task.Value1);
    if (!checked)
    {
        return false;
    }
    std::string why;
    const std::string fileName = PathUtility::GetFileName(name);
    const std::string target = PackageFolder(name);
    CDebug::Log("{0} 解压到 {1}", name, m_SaveDir);
    const bool tables = Lower(fileName) == "config.zip";
    // A table package's files go on into the configuration; the others stay, and are checked.
    const auto outcome =
        UnpackedMemberRecord::Install(data, target, {}, RecordKey(name), task.Value3, !tables, {}, why);
    if (outcome == UnpackedMemberRecord::Outcome::Failed)
    {
        // Not recorded, so the file is fetched again.
        CDebug::LogError("解压失败： " + why);
        return false;
    }
    // A refused package is taken as it is: recorded, it is not fetched again at this digest.
    IUpdateHost::Current().SetLocalString(DigestKey(m_AreaID, name), task.Value3);
    // A refused table package has nothing unpacked to hand on, so no transfer starts for it.
    if (tables && outcome == UnpackedMemberRecord::Outcome::Installed)
    {
        // The tip shows first: the main thread runs the hand-overs in the order they came.
        QueueOnMain(
            [](UpdateOemDownloader&)
            { UpdateManager::Instance().ShowInWindow("UpdateUI.SetDecompressionTipVisible", Boxed(true)); });
        // Must start before OnDownloadSucessed queues FileFinished for this package. In the other
        // order EndWhenDone could find the queue empty and no transfer pending, and end the run
        // too early.
        m_Transfer.Start(weak_from_this(), target, m_SaveDir, true, &UpdateOemDownloader::TranslationPersent,
                         &UpdateOemDownloader::EndWhenDone);
    }
    return true;
}

// Also called directly when the engine has no process for task 0 or a package. A list failure
// counts as an answer, with both flags set, so a waiting fetch request still moves on. A package
// failure passes refused as false, since no bytes came to be checked.
void UpdateOemDownloader::OnDownloadFailed(int64_t taskID, const std::string& file)
{
    CDebug::LogError("无法下载分区资料: {0}", file);
    if (taskID == 0)
    {
        QueueOnMain(
            [](UpdateOemDownloader& self)
            {
                CDebug::Log("分区文件列表下载失败");
                bool start = false;
                {
                    std::lock_guard guard(self.m_Locker);
                    self.m_OemFileListDownloadEnd = self.m_OemFileListDownloadFaield = true;
                    start = self.m_CanStartDownload;
                }
                if (start)
                {
                    CDebug::Log("分区文件列表下载失败，准备 Next");
                    self.StartDownLoadOemFiles();
                }
            });
        return;
    }
    QueueOnMain([file](UpdateOemDownloader& self) { self.FileFinished(file, false, false); });
}

// m_Progress gets (true, true) for a package taken, (false, true) for one that failed its check,
// and (false, false) for one that did not arrive or could not be unpacked.
void UpdateOemDownloader::FileFinished(const std::string& name, bool fetched, bool refused)
{
    {
        std::lock_guard guard(m_Locker);
        Task task;
        // A second report for the same file finds no entry and stops here, so it is neither
        // counted twice nor able to trigger the end.
        if (!m_UpdateTask.TryGetValue(name, task))
        {
            return;
        }
        if (!fetched && !m_UpdateFailedTask.ContainsKey(name))
        {
            m_UpdateFailedTask.Set(name, task);
        }
        m_UpdateTask.Remove(name);
    }
    // A file that passed puts the file bar back to 0; the counter moves on, except for one refused.
    m_Progress.Finished(fetched, fetched || refused);
    EndWhenDone();
}

// Reached from the last package and from the table transfer, whichever comes later. Both
// conditions are read under one lock; the earlier caller finds one of them open and returns.
void UpdateOemDownloader::EndWhenDone()
{
    {
        std::lock_guard guard(m_Locker);
        if (m_UpdateTask.Count() != 0 || m_Transfer.Waiting())
        {
            return;
        }
    }
    Next();
}

// A count below the total is progress: 3 of 10 updates the window. 10 of 10, or 0 of 0, takes the
// lower path and ends the wait.
void UpdateOemDownloader::TranslationPersent(int32_t curCont, int32_t totalCount, int32_t per,
                                             const std::string& name)
{
    CDebug::Log("curCont : {0},  totalCount: {1},  per: {2},  name : {3}", curCont, totalCount, per, name);
    if (curCont < totalCount)
    {
        QueueOnMain(
            [curCont, totalCount, per, name](UpdateOemDownloader& self)
            {
                UpdateManager& manager = UpdateManager::Instance();
                bool empty = false;
                {
                    std::lock_guard guard(self.m_Locker);
                    empty = self.m_UpdateTask.Count() == 0;
                }
                // While packages are still downloading, the task name and task bar belong to them;
                // the merging text replaces them only once the queue is empty.
                if (empty)
                {
                    manager.ShowInWindow("UpdateUI.OnTaskNameChange",
                                         Boxed(std::string("下载更新完成，正在合并资源")));
                    manager.ShowInWindow("UpdateUI.OnTaskValueChange", Boxed(int32_t{100}));
                }
                self.SetStateTips("正在优化" + UpdateManager::GetDisplayName(name));
                manager.ShowInWindow("UpdateUI.OnStateValueChange", Boxed(per));
                manager.ShowInWindow("UpdateUI.OnTaskNumberChange", Boxed(Counter(curCont, totalCount)));
            });
        return;
    }
    // Must come before the work is queued, because that work asks Waiting() to decide whether the
    // run is over.
    m_Transfer.EndWait();
    QueueOnMain(
        [](UpdateOemDownloader& self)
        {
            self.SetStateTips("更新阶段：分区资料");
            bool done = false;
            {
                std::lock_guard guard(self.m_Locker);
                // If packages are still queued, nothing ends here; FileFinished for the last of
                // them does it.
                done = self.m_UpdateTask.Count() == 0 && !self.m_Transfer.Waiting();
            }
            if (done)
            {
                UpdateManager::Instance().ShowInWindow("UpdateUI.OnStateValueChange", Boxed(int32_t{100}));
                self.Next();
            }
        });
}

// Turns failed files into one retry round, or closes the run when there are none. It is entered
// again after a retry has succeeded.
void UpdateOemDownloader::Next()
{
    std::vector<VerFile> rows;
    {
        std::lock_guard guard(m_Locker);
        // Once per run, and never while a retry runs.
        if (!m_IsRunning || (m_Retry && m_Retry->IsRunning()))
        {
            return;
        }
        for (const auto& [name, task] : m_UpdateFailedTask)
        {
            // The list holds one size and digest per file, so both platform fields get the same
            // values. Path keeps the full listed name, which RetryDownloadEnd needs for the digest
            // key, while Name is only the last part.
            VerFile row;
            row.Name = PathUtility::GetFileName(name);
            row.AndroidMd5 = row.IOSMd5 = task.Value3;
            row.AndroidLen = row.IOSLen = task.Value1;
            row.Path = name;
            rows.push_back(std::move(row));
        }
        // The rows now own these files. Left in the map, they would start another retry when Next
        // is entered after a successful one.
        m_UpdateFailedTask.Clear();
    }
    if (!rows.empty())
    {
        StartRetry(std::move(rows));
        return;
    }
    {
        // Clearing m_CanStartDownload makes the next run wait for its own fetch request.
        std::lock_guard guard(m_Locker);
        m_IsRunning = false;
        m_CanStartDownload = false;
    }
    ReloadConfig();
    // Exists is asked before Instance here and below, so the run can also end when there is no
    // update manager.
    if (UpdateManager::Exists() && UpdateManager::Instance().HasDBUpdate())
    {
        UpdateManager::Instance().ReloadConfig();
    }
    DeleteTempForder();
    CDebug::Log("update oem end");
    IUpdateHost::Current().SaveSettingsAndArchives();
    if (UpdateManager::Exists())
    {
        UpdateManager::Instance().SetProcessUI(std::string(), 100, 100, 2, 100);
    }
    // The callback is moved out and called after the lock is released. It may start a new run,
    // whose own m_EndCall must not be overwritten afterwards.
    std::function<void()> call;
    {
        std::lock_guard guard(m_Locker);
        call = std::move(m_EndCall);
        m_EndCall = nullptr;
    }
    if (call)
    {
        call();
    }
}

void UpdateOemDownloader::StartRetry(std::vector<VerFile> rows)
{
    // The player cannot skip area files: whichever button, the retry starts.
    IUpdateHost::Current().DisplaySystemMessageBox(
        "客户端有重要文件更新失败，需重试下载。请重试",
        [weak = weak_from_this(), rows = std::move(rows)](bool)
        {
            if (const auto self = weak.lock())
            {
                // The paced start may fire after the downloader is gone, so it holds the weak
                // pointer again and not self. Each step carries its own copy of the rows.
                self->m_Pace.Start(
                    [weak, rows]
                    {
                        if (const auto paced = weak.lock())
                        {
                            paced->RetryNow(rows);
                        }
                    });
            }
        });
}

// Each round gets a new RetryDownLoad. Its result goes through the main-thread queue because
// RetryDownloadEnd resets m_Retry, which could otherwise destroy the object while its
// StartDownload is still running.
void UpdateOemDownloader::RetryNow(const std::vector<VerFile>& rows)
{
    m_Retry = std::make_shared<RetryDownLoad>(RetryDownLoad::Rules::Area);
    m_Retry->StartDownload(rows, {m_UpdateUrl + "/" + std::to_string(m_AreaID)}, m_SaveDir, 1,
                           [weak = weak_from_this()](const std::vector<VerFile>& success,
                                                     const std::vector<VerFile>& failed)
                           {
                               // Ends a retry that finished inside StartDownload only after it returned.
                               CorvaFramework::LoomUtility::QueueOnMainThread(
                                   [weak, success, failed]
                                   {
                                       if (const auto again = weak.lock())
                                       {
                                           again->RetryDownloadEnd(success, failed);
                                       }
                                   });
                           });
}

// Stores the digests of what came, then goes round again with the rest: of 5 files with 2 failed,
// 3 are recorded and a new round starts for 2. Next is reached only with an empty failed list.
void UpdateOemDownloader::RetryDownloadEnd(const std::vector<VerFile>& successList,
                                           const std::vector<VerFile>& failedList)
{
    IUpdateHost& host = IUpdateHost::Current();
    for (const VerFile& row : successList)
    {
        // Keyed by the listed name, as the first fetch records it: under the last path part alone, a file
        // listed inside a folder would never find its record and be fetched again at every pass.
        const std::string key = DigestKey(m_AreaID, row.Path);
        host.SetLocalString(key, row.AndroidMd5);
        CDebug::Log("RetryDownloadEnd save : envKey : {0}  ,Name :  {1} , MD5 : {2}", key, row.Name,
                    row.AndroidMd5);
    }
    // Dropped before Next, which returns early while a retry is still running.
    m_Retry.reset();
    if (!failedList.empty())
    {
        m_Pace.OnRoundFailed("area", failedList.size());
        StartRetry(failedList);
        return;
    }
    CDebug::Log("重试下载完成");
    Next();
}

void UpdateOemDownloader::ReloadConfig()
{
    CDebug::Log("重新加载分区配置表：FrameworkSettingDataPoolsInfo ，GameSettingDataPoolsInfo");
    CorvaFramework::ConfigFileManager* configs = CorvaFramework::ConfigFileManager::Instance();
    // A copy of the framework pools, to which the game pools are added, so the list can grow
    // without touching the source.
    std::vector<CorvaFramework::IDataPool*> candidates =
        CorvaFramework::FrameworkSettingDataPoolsInfo::GetDataPools();
    const auto& game = GameSettingDataPoolsInfo::GetDataPools();
    candidates.insert(candidates.end(), game.begin(), game.end());
    std::vector<CorvaFramework::IDataPool*> selected;
    for (CorvaFramework::IDataPool* pool : candidates)
    {
        // These four pools are recognised by address and keep the content they have, even if the
        // area has a file for them.
        if (pool == &ServerListDataPool::Instance() || pool == &WebsiteDataPool::Instance() ||
            pool == &BootConfigDataPool::Instance() || pool == &SoVersionDataPool::Instance())
        {
            continue;
        }
        // "../../config/a.txt" becomes "/config/a.txt", and then "a.txt" is exchanged for the
        // pool's hash name with ".png". Only a pool whose area file really exists under the extra
        // path is reloaded.
        const std::string path = ReplaceAll(pool->Path(), "../..", "");
        const std::string file = PathUtility::GetFileName(path);
        const std::string areaFile = CorvaFramework::ContentFileLookup::GetExtraPath(
            ReplaceAll(path, file, pool->HashName() + ".png"));
        // With an error_code the test does not throw; a path that cannot be examined counts as no
        // file.
        std::error_code error;
        if (!file.empty() && std::filesystem::is_regular_file(areaFile, error))
        {
            CDebug::Log("重新加载分区配置表 ： " + PathUtility::GetFileName(pool->Path()));
            selected.push_back(pool);
        }
    }
    // Without area tables nothing is loaded, and the word filter, the message and the GUI pools
    // are left alone too.
    if (selected.empty() || configs == nullptr)
    {
        return;
    }
    // All pools are loaded before the message goes out, so a receiver that reads several tables
    // does not meet a mix of old and new.
    for (CorvaFramework::IDataPool* pool : selected)
    {
        configs->Load(*pool, false);
    }
    WordFilterUtility::ClearWordNodes();
    // Without a message module only the message is left out; the GUI pools are still reloaded.
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(static_cast<int32_t>(GM::ReloadConfig), std::vector<Platform::Runtime::Boxed>{});
    }
    IUpdateHost::Current().ReLoadGUIDataPool();
}

} // namespace CorvaGame
