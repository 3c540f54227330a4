/*
 * Runs the native-library update as a chain of steps that ends in the end call, a restart or a
 * retry question. Start obtains the version list if the pool is empty, OnEnter turns the check's
 * result into tasks, and StartDownLoad fetches one task at a time. Download callbacks arrive
 * through the Receiver; they stage packages on their own thread and pass the rest to the main
 * thread with OnMainThread. OnPackageEnded moves to the next task, and OnAllFetched installs only
 * when no package failed. m_Lock guards the task list, its index and the failure flag, while isRun
 * keeps a second run from starting.
 */
#include "update/native/SoDownload.h"

#include <exception>
#include <filesystem>
#include <stdexcept>
#include <typeinfo>
#include <utility>

#include "framework/android/AndroidToolkit.h"
#include "framework/base/TypeName.h"
#include "framework/device/DeviceUtility.h"
#include "framework/download/DownloadModule.h"
#include "framework/gui/BaseSystemMessageBox.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/native/NativeRuntime.h"
#include "framework/text/LogText.h"
#include "framework/utility/DirectoryUtility.h"
#include "framework/utility/GZipUtility.h"
#include "game/app/GameDataManager.h"
#include "platform/engine/Application.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"
#include "update/native/SoVersionConfig.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using CorvaFramework::FullTypeName;
using CorvaFramework::NativeRuntime;
namespace fs = std::filesystem;

// Keeps empty parts and returns at least one element: "a;b" gives "a" and "b", "a;" gives "a" and
// "", and an empty text gives one empty string. Callers that need real addresses must filter the
// result.
std::vector<std::string> SplitAddresses(const std::string& text)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    while (true)
    {
        const size_t end = text.find(';', begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos)
        {
            return parts;
        }
        begin = end + 1;
    }
}

// Does nothing for an empty path. A failed deletion is logged and not passed on, so
// OnDownLoadFailed still reaches its second folder and its message box.
void RemoveFolder(const std::string& folder)
{
    if (folder.empty())
    {
        return;
    }
    try
    {
        CorvaFramework::DirectoryUtility::DeleteAllFolder(folder);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

} // namespace

// What the download engine holds: it reaches the instance only while that lives.
class SoDownload::Receiver final : public CorvaFramework::IDownloadEventHandler
{
public:
    explicit Receiver(SoDownload* owner) : m_Owner(owner) {}
    // Takes the same mutex as the callbacks, so it waits for one in progress; once it returns, no
    // callback can reach the owner.
    void Detach()
    {
        std::lock_guard<std::mutex> guard(m_Gate);
        m_Owner = nullptr;
    }
    void OnDownloadProcess(int64_t taskID, const std::string& file, int process,
                           int hasDownloadLength) override
    {
        std::lock_guard<std::mutex> guard(m_Gate);
        if (m_Owner != nullptr)
        {
            m_Owner->OnDownloadProcess(taskID, file, process, hasDownloadLength);
        }
    }
    // The gate stays held while the owner works, and for a package that includes unpacking and
    // checking it. Destroying the owner meanwhile waits for that to finish.
    void OnDownloadSucessed(int64_t taskID, const std::string& file,
                            const std::vector<uint8_t>& data) override
    {
        std::lock_guard<std::mutex> guard(m_Gate);
        if (m_Owner != nullptr)
        {
            m_Owner->OnDownloadSucessed(taskID, file, data);
        }
    }
    void OnDownloadFailed(int64_t taskID, const std::string& file) override
    {
        std::lock_guard<std::mutex> guard(m_Gate);
        if (m_Owner != nullptr)
        {
            m_Owner->OnDownloadFailed(taskID, file);
        }
    }

private:
    std::mutex m_Gate;
    SoDownload* m_Owner;
};

SoDownload::SoDownload() : m_Receiver(std::make_shared<Receiver>(this)) {}

SoDownload::~SoDownload()
{
    // Must come before the members are destroyed, since a callback in progress may still be using
    // the task list and its lock.
    m_Receiver->Detach();
}

// An empty native folder gives an empty path; joining it anyway would name a file in the root
// folder.
std::string SoDownload::MarkerPath()
{
    const std::string native = SoFixUtility::NativeFolder();
    return native.empty() ? std::string() : native + "/soHotfix.tmp";
}

// Runs `work` later on the main thread. Only a weak reference to the receiver is queued, so
// waiting work does not keep it alive.
void SoDownload::OnMainThread(std::function<void(SoDownload&)> work)
{
    const std::weak_ptr<Receiver> receiver = m_Receiver;
    CorvaFramework::LoomUtility::QueueOnMainThread(
        [receiver, work = std::move(work)]
        {
            // Dropped when the instance it was queued by is gone.
            const std::shared_ptr<Receiver> alive = receiver.lock();
            // Comparing receivers also drops the work when the singleton has been destroyed and
            // created again: the new instance has another receiver and must not get the old one's
            // results. Exists is asked before Instance is used.
            if (alive && SoDownload::Exists() && SoDownload::Instance().m_Receiver == alive)
            {
                work(SoDownload::Instance());
            }
        });
}

void SoDownload::Start(std::function<void()> endcall)
{
    if (isRun)
    {
        return;
    }
    // Set before the early exits below, because DownLoadEnd returns without making the end call
    // when no run is marked. In those exits the end call is made before Start returns.
    isRun = true;
    CDebug::Log("开始更新so");
    endCall = std::move(endcall);
    // Off a device there is no native folder to patch; the paths would be bare names.
    if (!CorvaFramework::AndroidUtility::AndroidToolkit::RunningActivity())
    {
        CDebug::Log("no Android activity: the native-library update is skipped");
        DownLoadEnd();
        return;
    }
    if (SoFixUtility::NativeFolder().empty())
    {
        CDebug::LogError("no native folder: the native-library update is skipped");
        DownLoadEnd();
        return;
    }
    // A pool that already has entries is used as it is; the list is fetched only when the pool is
    // empty.
    if (SoVersionDataPool::Instance().Count() > 0)
    {
        StartDownSo();
    }
    else
    {
        StartDownSoXml();
    }
}

void SoDownload::AddDownLoadTask(DownLoadTask task)
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    m_task.push_back(std::move(task));
}

std::vector<SoDownload::DownLoadTask> SoDownload::Tasks() const
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    return m_task;
}

// Does nothing when no run is marked, so a second call in a row cannot make the end call twice.
void SoDownload::DownLoadEnd()
{
    if (!isRun)
    {
        return;
    }
    isRun = false;
    // The run is closed and the callback moved out before it is called, so the callback may itself
    // call Start: the new run's end call is then not overwritten here.
    std::function<void()> call = std::move(endCall);
    endCall = nullptr;
    if (call)
    {
        call();
    }
}

// Only clears the mark. A later DownLoadEnd returns at its guard, so the stored end call is not
// made.
void SoDownload::OnExit()
{
    isRun = false;
}

// Shared by the two start steps. It ends the run through the end call, without the retry question
// and without removing any folder, unlike OnDownLoadFailed.
void SoDownload::EndOnException(const std::exception& error)
{
    // What failed may be the downloaded list's doing: a bounded line, its stack part empty (a C++
    // exception carries none of its own).
    static CorvaFramework::ReceivedValueLine s_failed;
    s_failed.Error("{0} : {1}\n{2}", FullTypeName(typeid(error)), CorvaFramework::LogSafeText(error.what()),
                   std::string());
    DownLoadEnd();
}

void SoDownload::StartDownSoXml()
{
    try
    {
        CDebug::Log("需要重新拉soversion");
        const std::shared_ptr<BootData> boot = BootConfigDataPool::Instance().GetBoot(-1, false);
        if (!boot)
        {
            // Caught below, so a missing boot entry ends the run and makes the end call.
            throw std::runtime_error("no boot entry");
        }
        // No address to fetch from: the check runs on what the pool holds (an empty pool skips). The
        // packed tables keep an empty text as a blank.
        std::vector<std::string> addresses = SplitAddresses(boot->SoUrl);
        // Drops the blank parts that SplitAddresses keeps: "a; ;b" leaves "a" and "b", and a text
        // of one blank leaves nothing.
        std::erase_if(addresses, [](const std::string& address)
                      { return address.find_first_not_of(" \t\r\n") == std::string::npos; });
        if (addresses.empty())
        {
            CDebug::Log("no native-library version list address: the check runs without a new list");
            StartDownSo();
            return;
        }
        // The task id tells the callbacks that this is the list and not a package. The save path
        // is empty; the success callback takes the list from the bytes it is given.
        CorvaFramework::DownloadModule::Download(static_cast<int64_t>(DownTaskId::DownSoVersionXml),
                                                 "SoVersion.xml", 0, std::move(addresses), m_Receiver,
                                                 nullptr, "", 3, -1, 0, false);
    }
    catch (const std::exception& error)
    {
        EndOnException(error);
    }
}

void SoDownload::StartDownSo()
{
    try
    {
        OnEnter();
    }
    catch (const std::exception& error)
    {
        EndOnException(error);
    }
}

// Also entered again on a retry, so everything the previous attempt left in the task list, the
// index and the two result flags is reset first.
void SoDownload::OnEnter()
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        m_taskIndex = 0;
        m_task.clear();
        m_AnyFailed = false;
        m_NativeChanged = false;
    }
    // Stays false when the group is unknown or no server in it has the chosen name. The first
    // server with a matching name decides.
    isTestServer = false;
    const GameDataManager& game = GameDataManager::Instance();
    if (const std::shared_ptr<ServerList> group = ServerListDataPool::Instance().Get(game.GroupID))
    {
        for (const std::shared_ptr<ServerData>& server : group->ServerInfo)
        {
            if (server && server->ServerName == game.ServerName)
            {
                isTestServer = server->TestMode;
                CDebug::Log("服务器 {0}，{1}", server->ServerName, isTestServer);
                break;
            }
        }
    }
    SoFixUtility::Init();
    const int32_t result = SoFixUtility::Check(this, downso, downdat, isTestServer, needReStart);
    bool anyToFetch = false;
    if (result != SoFixUtility::skipDownLoad)
    {
        const std::string native = SoFixUtility::NativeFolder();
        // Both ids get a task, even when only one package is needed. If only the metadata is, task
        // 2 is added as done and task 3 is fetched, since StartDownLoad steps over done tasks.
        for (const auto& [id, package] :
             {std::pair{DownTaskId::DownSoId, downso}, std::pair{DownTaskId::DownGlobal_metadataId, downdat}})
        {
            DownLoadTask task;
            task.id = static_cast<int64_t>(id);
            if (package && !package->Url.empty())
            {
                CDebug::Log("下载地址 {0}", package->Url);
                task.path = package->savePath;
                task.name = package->Name;
                task.url = package->Url;
                task.size = package->Size;
                task.files = SoFixUtility::FilesOf(*package);
                for (const SoFixUtility::ListedFile& file : task.files)
                {
                    // A name without a permitted path is merely left out here; StagePackage tests
                    // the names again and refuses the package.
                    if (std::optional<std::string> installed = SoFixUtility::ListedPath(native, file.Name))
                    {
                        task.filesInZip.push_back(std::move(*installed));
                    }
                }
                anyToFetch = true;
            }
            else
            {
                CDebug::Log(package ? "配置错误，无可用下载地址" : "不需要更新");
                task.isDone = true;
            }
            AddDownLoadTask(std::move(task));
        }
    }
    if (anyToFetch)
    {
        // The window is opened only when something will be fetched, and before the fetch starts,
        // because progress reports are shown through the update manager.
        UpdateManager::Instance().OpenUpdateWindow();
        IUpdateHost& host = IUpdateHost::Current();
        host.CallFunction("UpdateUI.OnTaskTipChange",
                          {Platform::Runtime::Boxed(std::string("正在根据差异列表下载文件"))});
        host.CallFunction("UpdateUI.OnStateTipChange",
                          {Platform::Runtime::Boxed(std::string("更新阶段：更新库文件"))});
        StartDownLoad();
        return;
    }
    CDebug::Log("更新结束");
    // Nothing to fetch, but a restart is wanted. The run stays open and the end call is not made,
    // so the caller does not continue while the message box waits.
    if (needReStart)
    {
        CorvaFramework::BaseSystemMessageBox::Instance().Display("更新成功，游戏将会重启",
                                                                 [](bool) { Restart(); });
        return;
    }
    DownLoadEnd();
}

// Starts at most one download and returns true if it did; false means no task is left to fetch.
// m_taskIndex stays on the started task until OnPackageEnded advances it. OnPackageEnded calls
// this with m_Lock already held, which is why the mutex is recursive.
bool SoDownload::StartDownLoad()
{
    std::lock_guard<std::recursive_mutex> guard(m_Lock);
    while (m_taskIndex < static_cast<int32_t>(m_task.size()))
    {
        const DownLoadTask& task = m_task[static_cast<size_t>(m_taskIndex)];
        if (task.id <= 0 || task.isDone)
        {
            ++m_taskIndex;
            continue;
        }
        CDebug::Log("开始下载 {0}，{1}", task.name, task.url);
        CorvaFramework::DownloadModule::Download(task.id, task.name, task.size, SplitAddresses(task.url),
                                                 m_Receiver, nullptr, task.path, 3, -1, 0, false);
        return true;
    }
    return false;
}

void SoDownload::OnDownloadProcess(int64_t /*taskID*/, const std::string& file, int process,
                                   int /*hasDownloadLength*/)
{
    // The name and the value are copied into the work, because it runs after this callback has
    // returned.
    OnMainThread(
        [file, process](SoDownload&) {
            UpdateManager::Instance().SetProcessUI(UpdateManager::GetDisplayName(file), process, 100, 1, -1);
        });
}

// Checks one package and moves its listed files from a private unpack folder into task.path, the
// temporary folder. It does not touch the native folder. On false, `why` holds the reason; file
// system errors may also be thrown, and the caller treats them as a refusal.
bool SoDownload::StagePackage(const DownLoadTask& task, const std::vector<uint8_t>& data, std::string& why)
{
    // A listed size of 0 or less skips this test. With 1000 listed, 999 received bytes are refused
    // before anything is unpacked.
    if (task.size > 0 && static_cast<int64_t>(data.size()) != task.size)
    {
        why = "the package has " + std::to_string(data.size()) + " bytes, the list gives " +
              std::to_string(task.size);
        return false;
    }
    // Gives no path for a refused name, so the archive is opened and deleted only under a name
    // that ListedPath accepts.
    const std::optional<std::string> archive = SoFixUtility::ListedPath(task.path, task.name);
    if (!archive)
    {
        why = "the package name is refused";
        return false;
    }
    const std::string md5 = NativeRuntime::GetMD5(*archive);
    if (!md5.empty())
    {
        CDebug::Log("压缩包MD5:{0}", md5);
    }
    // A fresh folder per package, so one package never overwrites what another brought.
    const std::string unpacked = task.path + "unpack" + std::to_string(task.id) + "/";
    std::error_code ignored;
    // Clears what an interrupted attempt may have left. Task 2 uses task.path followed by
    // "unpack2/", so task.path must end with a separator. A folder that does not exist is no
    // error.
    fs::remove_all(unpacked, ignored);
    const std::string unzip = CorvaFramework::GZipUtility::DeCompressionFileOrDir(*archive, unpacked);
    CDebug::Log("解压文件");
    // Deleted before the unpack result is looked at, so the archive goes on failure too.
    NativeRuntime::DeleteFile(*archive);
    CDebug::Log("删除压缩包");
    // The returns below go through this, so the unpack folder is removed whether the package is
    // accepted or refused.
    const auto done = [&](bool ok)
    {
        fs::remove_all(unpacked, ignored);
        return ok;
    };
    // A single space is the result that means success; other text is added to the reason.
    if (unzip != " ")
    {
        why = "the package does not unpack: " + unzip;
        return done(false);
    }
    // The whole package is checked before the first file is moved, so a bad last file does not
    // leave the earlier ones staged.
    if (!SoFixUtility::VerifyFiles(unpacked, task.files, why))
    {
        return done(false);
    }
    for (const SoFixUtility::ListedFile& file : task.files)
    {
        const std::optional<std::string> source = SoFixUtility::ListedPath(unpacked, file.Name);
        const std::optional<std::string> target = SoFixUtility::ListedPath(task.path, file.Name);
        if (!source || !target)
        {
            why = "the name " + file.Name + " is refused";
            return done(false);
        }
        // A listed name may contain subfolders, which must exist before the rename.
        fs::create_directories(fs::path(*target).parent_path());
        fs::remove(*target, ignored);
        // Source and target both lie below task.path, so this moves the file rather than copying
        // its contents. This overload throws on failure, which refuses the package.
        fs::rename(*source, *target);
    }
    return done(true);
}

// Runs on a download thread. The list is only passed on, while a package is staged here, so the
// slow unpacking stays off the main thread.
void SoDownload::OnDownloadSucessed(int64_t taskID, const std::string& /*file*/,
                                    const std::vector<uint8_t>& data)
{
    if (taskID == static_cast<int64_t>(DownTaskId::DownSoVersionXml))
    {
        CDebug::Log("更新soversion.xml成功");
        // The bytes are copied into the work, since `data` is only a reference for this call.
        // Reading and the next step run in one piece of work, so the check sees the pool after the
        // read.
        OnMainThread(
            [data](SoDownload& self)
            {
                (void)SoVersionConfig::Instance().Read(data);
                self.StartDownSo();
            });
        return;
    }
    // The task is copied under the lock and used after it is released, so the main thread is not
    // blocked on the list while the package unpacks.
    std::optional<DownLoadTask> task;
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        for (const DownLoadTask& each : m_task)
        {
            if (each.id == taskID)
            {
                task = each;
                break;
            }
        }
    }
    // A report for an id that is not in the list is dropped and does not advance the task index.
    if (!task)
    {
        return;
    }
    CDebug::Log("{0}:{1} 下载完成", task->name, task->path);
    std::string why;
    bool staged = false;
    // An exception becomes an ordinary refusal: `staged` stays false and OnPackageEnded is still
    // queued. Without that the chain would stop here with the run left open.
    try
    {
        staged = StagePackage(*task, data, why);
    }
    catch (const std::exception& error)
    {
        why = error.what();
    }
    if (!staged)
    {
        CDebug::LogError("native-library package {0} is refused: {1}", task->name, why);
    }
    CDebug::Log("下载检查");
    OnMainThread([taskID, staged](SoDownload& self) { self.OnPackageEnded(taskID, staged); });
}

// A failed list ends the attempt at once, as there is nothing to check against. A failed package
// goes through OnPackageEnded like a finished one.
void SoDownload::OnDownloadFailed(int64_t taskID, const std::string& /*file*/)
{
    if (taskID == static_cast<int64_t>(DownTaskId::DownSoVersionXml))
    {
        CDebug::Log("更新soversion.xml失败");
        OnMainThread([](SoDownload& self) { self.OnDownLoadFailed(); });
        return;
    }
    OnMainThread([taskID](SoDownload& self) { self.OnPackageEnded(taskID, false); });
}

// Closes one task and chooses the next step. Here `installed` means staged in the temporary
// folder; the native folder is changed later, in OnAllFetched.
void SoDownload::OnPackageEnded(int64_t taskID, bool installed)
{
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        for (DownLoadTask& task : m_task)
        {
            if (task.id == taskID)
            {
                task.isDone = true;
                if (!installed)
                {
                    m_AnyFailed = true;
                    CDebug::Log("{0}:{1} 下载失败", task.name, task.path);
                }
                break;
            }
        }
        // Steps past the task that ended. The next one is fetched even after a failure, and the
        // failure is kept in m_AnyFailed.
        ++m_taskIndex;
        if (m_taskIndex < static_cast<int32_t>(m_task.size()) && StartDownLoad())
        {
            return;
        }
    }
    // This sees only the last package's result. If task 2 failed and task 3 succeeded, the code
    // goes on to OnAllFetched, which finds the earlier failure in m_AnyFailed. The lock is already
    // released here.
    if (!installed)
    {
        CDebug::LogError("so更新下载失败 OnDownloadFailed");
        OnDownLoadFailed();
        return;
    }
    OnAllFetched();
}

void SoDownload::OnAllFetched()
{
    CDebug::Log("全部下载完成");
    bool failed = false;
    {
        std::lock_guard<std::recursive_mutex> guard(m_Lock);
        failed = m_AnyFailed;
    }
    // A package that was not proven installs nothing: the native folder keeps its consistent copies.
    if (!failed)
    {
        // Created before the first file is moved, so a process that dies in the middle leaves the
        // marker behind as a sign of a half-changed folder.
        NativeRuntime::CreateFile(MarkerPath());
        CDebug::Log("创建解压标记文件");
        int moved = 0;
        failed = !SoFixUtility::CopyAllSoToJniLibs(isTestServer, moved);
        m_NativeChanged = moved > 0;
        if (!failed)
        {
            // The start check serves as the final proof: after the move it must find that nothing
            // needs downloading any more. It is given the same package and restart members as in
            // OnEnter.
            failed = SoFixUtility::Check(this, downso, downdat, isTestServer, needReStart) !=
                     SoFixUtility::skipDownLoad;
        }
        // With 2 files moved and the check passed, the marker goes; with 0 moved and a failure it
        // goes too, as nothing changed. With 1 moved and a failure it stays until OnDownLoadFailed
        // removes the whole folder.
        if (!m_NativeChanged || !failed)
        {
            NativeRuntime::DeleteFile(MarkerPath());
        }
    }
    if (failed)
    {
        CDebug::Log("下载完成但是验证不通过");
        OnDownLoadFailed();
        return;
    }
    CDebug::Log("验证通过");
    OnDownLoadSuccess();
}

// The run is not ended here: the message box leads to a restart whichever answer it gives, so the
// end call is not made.
void SoDownload::OnDownLoadSuccess()
{
    CDebug::Log("更新文件下载结束");
    CorvaFramework::BaseSystemMessageBox::Instance().Display("更新成功，游戏将会重启",
                                                             [](bool) { Restart(); });
}

void SoDownload::Restart()
{
    // Called from a message box callback, so a failed restart is logged instead of being thrown
    // into the window code.
    try
    {
        CorvaFramework::DeviceUtility::Restart(10);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

// Both folders are removed before the question is shown, so they are cleared even if the player
// closes the application instead of answering. isRun stays true, so Start is ignored meanwhile.
void SoDownload::OnDownLoadFailed()
{
    RemoveFolder(SoFixUtility::soDataPath());
    // The whole native folder goes, unchanged copies too: a kept library beside an unproven or older
    // metadata file (or the reverse) would be loaded as a mismatched pair; without the folder the
    // platform starts with its packaged pair.
    RemoveFolder(SoFixUtility::NativeFolder());
    CDebug::LogException(std::runtime_error("更新文件下载失败"));
    CorvaFramework::BaseSystemMessageBox::Instance().Display("更新下载失败。服务器繁忙，是否重新下载？",
                                                             [](bool confirm)
                                                             {
                                                                 // The answer may come after the instance is gone;
                                                                 // nothing is done then.
                                                                 if (!SoDownload::Exists())
                                                                 {
                                                                     return;
                                                                 }
                                                                 if (confirm)
                                                                 {
                                                                     // Cleared so that the retry works from a newly
                                                                     // fetched list and not from the entries that led to
                                                                     // the failure.
                                                                     SoVersionDataPool::Instance().Clear();
                                                                     // Called directly because Start would return at once
                                                                     // while isRun is set. The stored end call is kept
                                                                     // and is made if the retry ends normally.
                                                                     SoDownload::Instance().StartDownSoXml();
                                                                 }
                                                                 else
                                                                 {
                                                                     Platform::Engine::Application::Quit();
                                                                 }
                                                             });
}

} // namespace CorvaGame
