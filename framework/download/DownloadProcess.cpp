#include "framework/download/DownloadProcess.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <pthread.h>
#include <stdexcept>

#include "framework/download/DownloadModule.h"
#include "framework/download/DownloadSettings.h"
#include "framework/download/DownloadStore.h"
#include "framework/download/HttpTransfer.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/utility/PathUtility.h"

namespace CorvaFramework
{

namespace
{

using Log = DownloadModule::eLogType;

// While work is held back the worker looks again this often, or at once when woken: looking again
// without pause would hold a core busy for as long as the mirrors are unset or the limit holds.
constexpr std::chrono::milliseconds kHoldBackSlice{20};
constexpr size_t kReadBuffer = 8192;
constexpr std::chrono::milliseconds kAfterTask{10};

std::string UrlForLog(const std::string& url)
{
    return url.empty() ? std::string("_Url is null ,") : HttpTransfer::LogAddress(url);
}

} // namespace

DownloadProcess::~DownloadProcess()
{
    Reset();
}

void DownloadProcess::StartUp(int pid, UrlList urls)
{
    m_Status = Status::Idle;
    m_PID = pid;
    SetUrls(std::move(urls));
    m_Cancel = false;
    m_Thread = std::thread([this] { Loop(); });
}

void DownloadProcess::SetUrls(UrlList urls)
{
    std::lock_guard<std::mutex> guard(m_UrlsLock);
    m_Urls = std::move(urls);
}

UrlList DownloadProcess::CurrentUrls() const
{
    std::lock_guard<std::mutex> guard(m_UrlsLock);
    return m_Urls;
}

bool DownloadProcess::Download(int64_t taskID, const std::string& fileName, int64_t fileSize,
                               std::vector<std::string> urls, std::shared_ptr<IDownloadEventHandler> eventHandler,
                               DownloadTask::OnThreadHandleData handleDataDel, const std::string& savePath,
                               uint32_t retryCount, int64_t beginBlock, int64_t endBlock)
{
    if (IsImpossibleRange(fileSize, beginBlock, endBlock))
    {
        DownloadModule::Printf(PID(), Log::Error, "{0} . File segment error requested to download!", fileName);
        return false;
    }
    DownloadTask task = MakeDownloadTask(taskID, fileName, fileSize, std::move(urls), std::move(eventHandler),
                                         std::move(handleDataDel), savePath, retryCount, beginBlock, endBlock);
    {
        std::lock_guard<std::mutex> guard(m_TaskLock);
        m_Task.push_back(std::move(task));
    }
    m_DoneEvent.Reset();
    m_StartEvent.Set();
    return true;
}

void DownloadProcess::Reset()
{
    m_PID = -1;
    SetUrls(nullptr);
    {
        // Under the queue's lock, where the worker decides to sleep: it cannot miss the wake-up.
        std::lock_guard<std::mutex> guard(m_TaskLock);
        m_Cancel = true;
        m_Status = Status::Quit;
    }
    m_StartEvent.Set();
    if (m_Thread.joinable())
    {
        m_Thread.join();
        CDebug::Test("关闭下载线程");
    }
    std::lock_guard<std::mutex> guard(m_TaskLock);
    m_Task.clear();
}

bool DownloadProcess::IsUrlStartedByHttps(const std::string& url)
{
    // Decides only the size query and the range; whether an address may carry a download at all is
    // AdmitAddresses' check of the scheme.
    std::string lower = url;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("https") != std::string::npos;
}

int DownloadProcess::TaskCount() const
{
    std::lock_guard<std::mutex> guard(m_TaskLock);
    return static_cast<int>(m_Task.size());
}

void DownloadProcess::HoldBack()
{
    if (!m_Cancel)
    {
        m_Status = Status::Wait;
    }
    m_StartEvent.Reset();
    m_StartEvent.WaitFor(kHoldBackSlice);
    m_StartEvent.Set();
}

void DownloadProcess::Loop()
{
    pthread_setname_np(pthread_self(), "DownLoadProcess");
    while (!m_Cancel)
    {
        m_StartEvent.Wait();
        if (m_Cancel)
        {
            break;
        }
        if (TaskCount() == 0)
        {
            std::unique_lock<std::mutex> faild(m_FaildLock);
            if (m_FaildTask.empty())
            {
                {
                    // Checked under the queue's lock, so a task queued now is not missed.
                    std::lock_guard<std::mutex> guard(m_TaskLock);
                    if (m_Task.empty() && !m_Cancel)
                    {
                        m_StartEvent.Reset();
                        m_Status = Status::Idle;
                        m_DoneEvent.Set();
                    }
                }
                continue;
            }
            MoveDueTasks(m_FaildTask, m_Task, m_TaskLock);
            faild.unlock();
            if (TaskCount() == 0)
            {
                HoldBack();
                continue;
            }
        }
        if (DownloadModule::IsConnectionLimit(PID()))
        {
            HoldBack();
            continue;
        }
        DownloadTask task;
        {
            std::lock_guard<std::mutex> guard(m_TaskLock);
            if (m_Task.empty())
            {
                continue;
            }
            task = m_Task.front();
        }
        if (task.Urls.empty())
        {
            const UrlList urls = CurrentUrls();
            if (!urls || urls->empty())
            {
                HoldBack();
                continue;
            }
            task.Urls = *urls;
        }
        m_Status = Status::Work;
        RunPass(task);
        {
            std::lock_guard<std::mutex> guard(m_TaskLock);
            if (!m_Task.empty())
            {
                m_Task.pop_front();
            }
        }
        std::this_thread::sleep_for(kAfterTask);
    }
    m_Status = Status::Quit;
}

void DownloadProcess::Warn(const std::string& url, const std::string& what)
{
    CDebug::Log("Exception : " + UrlForLog(url) + what);
    DownloadModule::Printf(PID(), Log::Warning,
                           "{0} .Unknown exception in file download, Try to continue processing .[ {1}]",
                           UrlForLog(url), what);
}

void DownloadProcess::RunPass(DownloadTask& task)
{
    // Checked on the first pass only, so a refused address is logged once; later passes keep the list.
    if (task.CurrentRetryCount == 0 && !AdmitAddresses(task))
    {
        ReportDownloadFailed(task, task.FileName);
        return;
    }
    Outcome outcome = Outcome::Failed;
    std::string url;
    std::string fileName = task.FileName;
    for (size_t i = 0; i < task.Urls.size() && outcome == Outcome::Failed; ++i)
    {
        if (m_Cancel)
        {
            return;
        }
        try
        {
            url = task.Urls[i] + fileName;
            if (i == 1)
            {
                url += std::string("?") + VersionString;
            }
            if (!IsUrlStartedByHttps(url))
            {
                if (task.FileSize == 0)
                {
                    GetSize(url, task.FileSize);
                    task.BeginBlock = 0;
                    task.EndBlock = task.FileSize - 1;
                }
                if (task.BeginBlock >= task.EndBlock)
                {
                    DownloadModule::Printf(PID(), Log::Warning, "{0} . Unable to get file size from server.",
                                           UrlForLog(url));
                    continue;
                }
            }
            outcome = Transfer(task, url, fileName);
        }
        catch (const std::exception& error)
        {
            Warn(url, error.what());
        }
    }
    if (outcome == Outcome::Done || m_Cancel)
    {
        return;
    }
    ++task.CurrentRetryCount;
    if (task.CurrentRetryCount < task.RetryCount)
    {
        DownloadModule::Printf(PID(), Log::Log, "{0} download retry : {1} . ", UrlForLog(url), task.CurrentRetryCount);
        std::lock_guard<std::mutex> guard(m_FaildLock);
        m_FaildTask.push_back(DownloadFaildTask{task, DownloadFaildTask::NowTicks()});
        return;
    }
    DownloadModule::Printf(PID(), Log::Error, "{0} retry download is still downloaded after {1} count . ", fileName,
                           task.CurrentRetryCount);
    ReportDownloadFailed(task, fileName);
}

DownloadProcess::Outcome DownloadProcess::Transfer(DownloadTask& task, const std::string& url, std::string& fileName)
{
    if (fileName.empty())
    {
        fileName = PathUtility::GetFileName(url);
    }
    const bool https = IsUrlStartedByHttps(url);
    const int64_t cap = DownloadSettings::MaxBodyBytes();
    HttpRequest request;
    request.url = url;
    request.connectTimeout = DownloadSettings::DownloadConnectTimeout();
    request.stallTimeout = DownloadSettings::DownloadStallTimeout();
    request.totalTimeout = DownloadSettings::DownloadTotalTimeout();
    request.cancel = &m_Cancel;
    if (!https)
    {
        // The range goes out in 64 bits: cut to 32, a file past 2 GiB would ask for a wrapped range.
        request.range = std::make_pair(task.BeginBlock, task.EndBlock);
    }
    std::vector<uint8_t> bytes;
    std::string refused;
    request.onHead = [&](long, int64_t length) {
        if (length > cap)
        {
            refused = "the answer's " + std::to_string(length) + " bytes exceed " + std::to_string(cap);
            return false;
        }
        // Memory grows with what arrives: an announced length is only a claim.
        return true;
    };
    int64_t total = 0;
    request.onData = [&](std::span<const uint8_t> piece) {
        if (total + static_cast<int64_t>(piece.size()) > cap)
        {
            refused = "the answer exceeds " + std::to_string(cap) + " bytes";
            return false;
        }
        // One report per read of the worker's buffer, however large the pieces the transfer hands over:
        // handlers count the reports.
        for (size_t at = 0; at < piece.size(); at += kReadBuffer)
        {
            const auto read = piece.subspan(at, std::min(kReadBuffer, piece.size() - at));
            bytes.insert(bytes.end(), read.begin(), read.end());
            total += static_cast<int64_t>(read.size());
            if (!task.EventHandler)
            {
                continue;
            }
            const int percent = task.FileSize > 0
                                    ? static_cast<int>(static_cast<double>(total) /
                                                       static_cast<double>(task.FileSize) * 100.0)
                                    : 0;
            try
            {
                task.EventHandler->OnDownloadProcess(task.TaskID, fileName, percent,
                                                     static_cast<int>(read.size()));
            }
            catch (const std::exception& error)
            {
                refused = std::string("the progress callback failed: ") + error.what();
                return false;
            }
        }
        return true;
    };
    const HttpResult result = HttpTransfer::Run(request);
    if (result.cancelled)
    {
        return Outcome::Failed;
    }
    if (!refused.empty())
    {
        Warn(url, refused);
        return Outcome::Failed;
    }
    if (result.badAddress)
    {
        // No request could be made of the address: not a web error.
        Warn(url, result.error);
        return Outcome::Failed;
    }
    if (!result.ok)
    {
        CDebug::Log("WebException : " + UrlForLog(url) + result.error);
        DownloadModule::Printf(PID(), Log::Warning,
                               "{0} . Exception in file download, Try to continue processing .[ {1} : {2} ]",
                               UrlForLog(url), result.webStatus, result.error);
        return Outcome::Failed;
    }
    if (task.EventHandler)
    {
        task.EventHandler->OnDownloadProcess(task.TaskID, fileName, 100, 0);
    }
    if (task.HandleDataDel)
    {
        std::vector<uint8_t> unpacked;
        if (task.HandleDataDel(task.TaskID, fileName, bytes, unpacked))
        {
            bytes = std::move(unpacked);
        }
    }
    // From here the data has arrived: a failure to put it in place fails the pass, it never silently
    // fetches the file again.
    if (!task.SavePath.empty())
    {
        std::string why;
        if (!DownloadStore::Save(task.SavePath, std::to_string(PID()) + "_", fileName, bytes, why))
        {
            DownloadModule::Printf(PID(), Log::Warning, "{0} . The downloaded file cannot be put in place .[ {1}]",
                                   UrlForLog(url), why);
            return Outcome::PassFailed;
        }
    }
    DownloadModule::Printf(PID(), Log::Log, "{0} download successfully", UrlForLog(url));
    if (task.EventHandler)
    {
        // A handler that fails is logged, not answered by fetching the file again from the next address:
        // that would tell it of the same file a second time.
        try
        {
            task.EventHandler->OnDownloadSucessed(task.TaskID, fileName, bytes);
        }
        catch (const std::exception& error)
        {
            CDebug::LogException(error);
        }
    }
    return Outcome::Done;
}

bool DownloadProcess::GetSize(const std::string& url, int64_t& size)
{
    size = 0;
    HttpRequest request;
    request.url = url;
    request.headers.emplace_back("Content-Type", "text/html;charset=utf-8");
    request.connectTimeout = DownloadSettings::SizeQueryTimeout();
    request.stallTimeout = DownloadSettings::SizeQueryTimeout();
    request.totalTimeout = DownloadSettings::SizeQueryTimeout();
    request.cancel = &m_Cancel;
    request.onHead = [&](long, int64_t length) {
        size = length;
        return false;
    };
    const HttpResult result = HttpTransfer::Run(request);
    if (result.ok)
    {
        return true;
    }
    CDebug::Log("GetSize error  ：" + result.error + " file :" + UrlForLog(url));
    // The failure is the peer's: bounded per site, without a stack.
    static ReceivedValueLine s_sizeFailed;
    s_sizeFailed.Error("{0}", LogSafeText(result.error));
    DownloadModule::Printf(PID(), Log::Error, "{0} Failed to get file size from server .[ {1}]", UrlForLog(url),
                           result.error);
    return false;
}

} // namespace CorvaFramework
