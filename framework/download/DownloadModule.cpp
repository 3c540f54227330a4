/*
 * Routes download requests to three processes and keeps what they share: the mirror list, the two
 * logs and a cache of resource folders. DownloadUrl and DownloadResourceByPathType reduce their
 * arguments to a file name and base addresses, then go through Download to a general process;
 * records go straight to the last one. Requests are refused until StartUp has filled the slots,
 * and again after End. Printf gathers lines by process id, and LogError passes them on to CDebug.
 */
#include "framework/download/DownloadModule.h"

#include <array>
#include <map>

#include "framework/base/ClassState.h"
#include "framework/log/CDebug.h"
#include "framework/download/DownloadSettings.h"
#include "platform/engine/Application.h"

namespace CorvaFramework
{

namespace
{

// urlsLock covers urls and connectionLimit; Printf and LogError touch the two texts under logLock.
// The slots of handle change only in StartUp, End and the reset handler.
struct ModuleState
{
    std::mutex urlsLock;
    UrlList urls;
    std::mutex logLock;
    std::string downloadLog;
    std::string downloadErrorLog;
    std::array<std::unique_ptr<DownloadProcess>, DownloadModule::ThreadCount> handle;
    std::map<int, std::string> pathDietionary;
    DownloadModule::PathTypeSource pathTypeSource;
    int connectionLimit = 2;
};

ModuleState& State()
{
    // This initialiser runs once, so the reset handler is registered once. The handler empties s
    // in place, so references handed out by State() stay valid across a reset.
    static ModuleState* state = [] {
        static ModuleState s;
        ClassState::Register([] {
            // Every worker ends before any process goes: the others still read the task counts.
            for (auto& process : s.handle)
            {
                if (process)
                {
                    process->Reset();
                }
            }
            for (auto& process : s.handle)
            {
                process.reset();
            }
            std::lock_guard<std::mutex> guard(s.urlsLock);
            s.urls.reset();
            s.downloadLog.clear();
            s.downloadErrorLog.clear();
            s.pathDietionary.clear();
            s.connectionLimit = 2;
        });
        return &s;
    }();
    return *state;
}

// The list itself is never modified, so a holder of the pointer keeps a usable list after SetUrls
// installs another. Only a null pointer brings in the default mirror; an empty list given to
// SetUrls stays empty.
UrlList CurrentUrls()
{
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.urlsLock);
    if (!state.urls)
    {
        state.urls = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{DownloadModule::DefaultMirror()});
    }
    return state.urls;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty search text matches at every position, and the loop below would never end.
    if (from.empty())
    {
        return;
    }
    // The search resumes behind the inserted text, so the result is not scanned again: removing
    // "ab" from "aabb" leaves "ab".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
}

std::string RemoveAll(std::string text, std::string_view what)
{
    ReplaceAll(text, what, "");
    return text;
}

} // namespace

std::string DownloadModule::DefaultMirror()
{
    return "http://" + DownloadSettings::MirrorHost() + ":9888/download/qvtestfull/0_19_0104_20780/";
}

int DownloadModule::DefaultConnectionLimit()
{
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.urlsLock);
    return state.connectionLimit;
}

void DownloadModule::StartUp()
{
    ModuleState& state = State();
    {
        std::lock_guard<std::mutex> guard(state.urlsLock);
        // With three processes this gives 30 in place of the initial 2; IsConnectionLimit compares
        // against it.
        state.connectionLimit = ThreadCount * 10;
    }
    // CurrentUrls takes urlsLock itself and a std::mutex cannot be locked twice by one thread, so
    // the block above must end first.
    const UrlList urls = CurrentUrls();
    for (int pid = 0; pid < ThreadCount; ++pid)
    {
        state.handle[static_cast<size_t>(pid)] = std::make_unique<DownloadProcess>();
        state.handle[static_cast<size_t>(pid)]->StartUp(pid, urls);
    }
    // Certificates are verified by every exchange (HttpTransfer); nothing to install here.
}

// Uses the same two passes as the reset handler, because a process may still ask for the others'
// task counts until it is stopped. The mirror list and the logs survive, so a later StartUp
// continues with the last list set.
void DownloadModule::End()
{
    ModuleState& state = State();
    for (auto& process : state.handle)
    {
        if (process)
        {
            process->Reset();
        }
    }
    for (auto& process : state.handle)
    {
        process.reset();
    }
    state.pathDietionary.clear();
}

void DownloadModule::SetUrls(std::vector<std::string> urls)
{
    ModuleState& state = State();
    auto list = std::make_shared<const std::vector<std::string>>(std::move(urls));
    {
        std::lock_guard<std::mutex> guard(state.urlsLock);
        state.urls = list;
    }
    // Before StartUp the slots are empty and this does nothing; StartUp then picks the stored list
    // up through CurrentUrls.
    for (auto& process : state.handle)
    {
        if (process)
        {
            process->SetUrls(list);
        }
    }
}

std::vector<std::string> DownloadModule::Urls()
{
    return *CurrentUrls();
}

DownloadProcess* DownloadModule::Process(int pid)
{
    if (pid < 0 || pid >= ThreadCount)
    {
        return nullptr;
    }
    return State().handle[static_cast<size_t>(pid)].get();
}

void DownloadModule::Download(int64_t taskID, const std::string& fileName, int64_t fileSize,
                              std::vector<std::string> urls, std::shared_ptr<IDownloadEventHandler> eventHandler,
                              DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                              uint32_t retryCount, int64_t beginBlock, int64_t endBlock, bool)
{
    ModuleState& state = State();
    // StartUp fills the slots from 0 upwards and End clears them all, so the first slot stands for
    // the rest. On refusal only the log line is written; eventHandler is not called.
    if (!state.handle[0])
    {
        CDebug::LogError("download {0} refused: the download module is not started", fileName);
        return;
    }
    size_t chosen = 0;
    int smallest = state.handle[0]->TaskCount();
    // The bound leaves out the last slot, which is kept for records. A tie goes to the lower id:
    // counts 4 and 4 choose process 0, counts 4 and 3 choose process 1.
    for (size_t pid = 0; pid + 1 < state.handle.size(); ++pid)
    {
        const int count = state.handle[pid]->TaskCount();
        if (count < smallest)
        {
            smallest = count;
            chosen = pid;
        }
    }
    state.handle[chosen]->Download(taskID, fileName, fileSize, std::move(urls), std::move(eventHandler),
                                   std::move(handleDataDel), savePath, retryCount, beginBlock, endBlock);
}

void DownloadModule::DownloadUrl(int64_t taskID, const std::string& fileurl, int64_t fileSize,
                                 std::shared_ptr<IDownloadEventHandler> eventHandler,
                                 DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                                 uint32_t retryCount, int64_t beginBlock, int64_t endBlock, bool)
{
    // The split keeps the slash with the base: "host/a/b.zip" gives "host/a/" and "b.zip". Without
    // a slash the base is empty and the whole text is the name.
    const size_t slash = fileurl.rfind('/');
    const std::string base = slash == std::string::npos ? std::string() : fileurl.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? fileurl : fileurl.substr(slash + 1);
    Download(taskID, name, fileSize, {base}, std::move(eventHandler), std::move(handleDataDel), savePath, retryCount,
             beginBlock, endBlock, false);
}

// The urls argument is one base address and becomes a list of one. Mind the argument order, which
// differs from Download: savePath precedes handleDataDel and fileSize follows retryCount.
void DownloadModule::DownloadRecord(int64_t taskID, const std::string& fileName, const std::string& urls,
                                    std::shared_ptr<IDownloadEventHandler> eventHandler, const std::string& savePath,
                                    DownloadTask::OnThreadHandleData handleDataDel, uint32_t retryCount,
                                    int64_t fileSize, int64_t beginBlock, int64_t endBlock)
{
    DownloadProcess* record = Process(ThreadCount - 1);
    if (record == nullptr)
    {
        CDebug::LogError("download {0} refused: the download module is not started", fileName);
        return;
    }
    const std::string folder =
        savePath.empty() ? Platform::Engine::Application::PersistentDataPath() + "/Record/" : savePath;
    record->Download(taskID, fileName, fileSize, {urls}, std::move(eventHandler), std::move(handleDataDel), folder,
                     retryCount, beginBlock, endBlock);
}

void DownloadModule::DownloadResourceByPathType(int64_t taskID, const std::string& fileName, std::string& _FilePath,
                                                std::shared_ptr<IDownloadEventHandler> eventHandler,
                                                DownloadTask::OnThreadHandleData handleDataDel, int pathType,
                                                const std::string& savePath, uint32_t retryCount, int64_t beginBlock,
                                                int64_t endBlock, bool saveFile)
{
    ModuleState& state = State();
    const std::string typeName =
        state.pathTypeSource.Name ? state.pathTypeSource.Name(pathType) : std::to_string(pathType);
    CDebug::Log("动态去下载 ： {0} , PathType : {1} ", fileName, typeName);
    std::string path = _FilePath;
    ReplaceAll(path, "\\", "/");
    // The source folder is asked for once per path type and kept until End or a reset. For
    // example, "../Data/Lua/" loses its dots, then its first character, and is stored as
    // "Data/Lua/".
    auto cached = state.pathDietionary.find(pathType);
    if (cached == state.pathDietionary.end())
    {
        std::string folder = state.pathTypeSource.GetSrcPath ? state.pathTypeSource.GetSrcPath(pathType) : "";
        folder = RemoveAll(folder, ".");
        if (!folder.empty())
        {
            folder.erase(0, 1);
        }
        cached = state.pathDietionary.emplace(pathType, folder).first;
    }
    const std::string& folder = cached->second;
    // Cuts what precedes the last occurrence of the folder: with "Data/Lua/",
    // "C:/proj/Data/Lua/a.txt" becomes "Data/Lua/a.txt". A path that lacks the folder, or already
    // starts with it, stays as it is.
    const size_t at = folder.empty() ? std::string::npos : path.rfind(folder);
    if (at != std::string::npos && at >= 1)
    {
        path = path.substr(at);
    }
    _FilePath = Platform::Engine::Application::PersistentDataPath() + path;
    const std::string relative = RemoveAll(path, fileName);
    const std::string folderToSave =
        !saveFile ? std::string() : (savePath.empty() ? RemoveAll(_FilePath, fileName) : savePath);
    std::vector<std::string> urls;
    for (const std::string& mirror : *CurrentUrls())
    {
        urls.push_back(mirror + relative);
    }
    Download(taskID, fileName, 0, std::move(urls), std::move(eventHandler), std::move(handleDataDel), folderToSave,
             retryCount, beginBlock, endBlock, false);
}

// Adds up the task counts from process 0 to pid and answers true once the sum passes the limit,
// provided an earlier process has work. With limit 30 and counts 20 and 15, process 1 is limited
// (35) and process 0 is not; with counts 0 and 40 neither is. The record process is exempt.
bool DownloadModule::IsConnectionLimit(int pid)
{
    if (pid == ThreadCount - 1)
    {
        return false;
    }
    ModuleState& state = State();
    const int limit = DefaultConnectionLimit();
    int sum = 0;
    for (int id = 0; id + 1 < ThreadCount; ++id)
    {
        const DownloadProcess* process = state.handle[static_cast<size_t>(id)].get();
        const int before = sum;
        sum += process != nullptr ? process->TaskCount() : 0;
        if (before > 0 && sum > limit)
        {
            return true;
        }
        if (id == pid)
        {
            return false;
        }
    }
    return false;
}

void DownloadModule::Printf(int pid, eLogType type, std::string_view fomart, const LogArgs& par)
{
    const char* name = type == eLogType::Log ? "Log" : type == eLogType::Warning ? "Warning" : "Error";
    std::string text;
    try
    {
        text = FormatLogArgs(fomart, par);
    }
    catch (const std::exception& error)
    {
        // A template that does not fit its arguments is still logged, unformatted and with the
        // reason, so the caller gets no exception from the mismatch.
        text = std::string(fomart) + " (" + error.what() + ")";
    }
    const std::string line = "[ PID : " + std::to_string(pid) + " ] --[" + name + "] :" + text + "\n";
    ModuleState& state = State();
    switch (type)
    {
    case eLogType::Log:
    case eLogType::Warning: {
        std::lock_guard<std::mutex> guard(state.logLock);
        state.downloadLog += line;
        break;
    }
    case eLogType::Error: {
        {
            // The inner block releases logLock before LogError locks it again; holding it across
            // that call would deadlock.
            std::lock_guard<std::mutex> guard(state.logLock);
            state.downloadErrorLog += line;
        }
        LogError(true);
        break;
    }
    }
}

// Takes the text out under the lock and reports it after release, so CDebug never runs with
// logLock held and a line is reported once. With onlyError false the errors come first, then the
// general log, and both are emptied.
void DownloadModule::LogError(bool onlyError)
{
    ModuleState& state = State();
    std::string text;
    {
        std::lock_guard<std::mutex> guard(state.logLock);
        if (onlyError)
        {
            text.swap(state.downloadErrorLog);
        }
        else
        {
            text = state.downloadErrorLog + state.downloadLog;
            state.downloadErrorLog.clear();
            state.downloadLog.clear();
        }
    }
    if (!text.empty())
    {
        // The text goes in as an argument, so braces inside it are not read as placeholders.
        CDebug::LogError(onlyError ? "download error :\n {0}" : "download log :\n {0}", text);
    }
}

std::string DownloadModule::DownloadLogText()
{
    ModuleState& state = State();
    std::lock_guard<std::mutex> guard(state.logLock);
    // Answers a copy and leaves the log in place, unlike LogError.
    return state.downloadLog;
}

void DownloadModule::SetPathTypeSource(PathTypeSource source)
{
    State().pathTypeSource = std::move(source);
}

} // namespace CorvaFramework
