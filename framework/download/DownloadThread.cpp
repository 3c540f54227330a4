#include "framework/download/DownloadThread.h"

#include <pthread.h>

#include <cctype>
#include <exception>
#include <optional>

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

constexpr std::chrono::milliseconds kStartPace{100};
constexpr std::chrono::milliseconds kFullPause{20};
constexpr std::chrono::milliseconds kProgressStep{25};
constexpr int kMaxInFlight = 8;

} // namespace

DownloadAsyncState::DownloadAsyncState(const DownloadTask& task)
    : m_DownloadTask(task), m_BeginReadTime(std::chrono::steady_clock::now())
{
}

const std::string* DownloadAsyncState::m_Url() const
{
    const auto& urls = m_DownloadTask.Urls;
    return m_DownloadTask.UrlIndex < urls.size() ? &urls[m_DownloadTask.UrlIndex] : nullptr;
}

void DownloadAsyncWebRequestModel::SendWebRequestAsync(DownloadAsyncState& state,
                                                       const std::atomic<bool>& cancel)
{
    const std::string& fileName = state.m_DownloadTask.FileName;
    if (state.m_Url() == nullptr)
    {
        state.m_DownloadFailedCallback(state);
        CDebug::LogError("Send WebHttpRequest Error, Url:");
        return;
    }
    HttpRequest request;
    request.url = *state.m_Url() + fileName;
    if (!state.m_Method.empty())
    {
        request.method = state.m_Method;
    }
    if (!state.m_ContentType.empty())
    {
        request.headers.emplace_back("Content-Type", state.m_ContentType);
    }
    request.connectTimeout = DownloadSettings::DownloadConnectTimeout();
    request.stallTimeout = DownloadSettings::DownloadStallTimeout();
    request.totalTimeout = DownloadSettings::DownloadTotalTimeout();
    request.headTimeout = DownloadSettings::AnswerTimeout();
    request.cancel = &cancel;
    const int64_t cap = DownloadSettings::MaxBodyBytes();
    request.onHead = [&](long status, int64_t length)
    {
        int expected = 0;
        state.m_IsExcuted.compare_exchange_strong(expected, 1);
        state.m_HasResponse = true;
        state.m_Status = status;
        state.m_ContentLength = length;
        if (length > cap)
        {
            return false;
        }
        if (state.m_GetResponseCallback)
        {
            state.m_GetResponseCallback(state);
        }
        return static_cast<bool>(state.m_DownloadSucessCallback);
    };
    request.onData = [&](std::span<const uint8_t> piece)
    {
        if (state.m_ReadSize + static_cast<int64_t>(piece.size()) > cap)
        {
            return false;
        }
        state.m_ReadSize += static_cast<int64_t>(piece.size());
        state.m_Readed += static_cast<int>(piece.size());
        state.m_Stream.insert(state.m_Stream.end(), piece.begin(), piece.end());
        if (state.m_ReadProcessCallback)
        {
            state.m_ReadProcessCallback(state);
        }
        else
        {
            CDebug::LogWarning("m_ReadProcessCallback is None");
        }
        return true;
    };
    HttpResult result;
    std::exception_ptr otherError;
    try
    {
        result = HttpTransfer::Run(request);
    }
    catch (const std::exception&)
    {
        otherError = std::current_exception();
        result.ok = false;
    }
    if (result.cancelled)
    {
        return; // shut down: nobody waits for this attempt any more
    }
    if (result.ok && state.m_ContentLength <= cap)
    {
        if (state.m_DownloadSucessCallback)
        {
            state.m_DownloadSucessCallback(state);
        }
        return;
    }
    if (otherError || result.badAddress)
    {
        // Not a failed exchange (no request could be made of the address): the attempt fails all the
        // same, and the line names the address, cut as every address line is.
        // The address comes from a fetched list: each line is bounded per call site, without a stack.
        static ReceivedValueLine s_badAddress;
        static ReceivedValueLine s_badAddressWhy;
        state.m_DownloadFailedCallback(state);
        s_badAddress.Error("Send WebHttpRequest Error, Url:{0}",
                           LogSafeText(HttpTransfer::LogAddress(*state.m_Url())));
        std::string why = result.error;
        if (otherError)
        {
            try
            {
                std::rethrow_exception(otherError);
            }
            catch (const std::exception& error)
            {
                why = error.what();
            }
        }
        s_badAddressWhy.Error("{0}", LogSafeText(why));
        return;
    }
    // The line names the step that failed: no answer head yet (sending), a head that was refused (an
    // error status, or more than the cap announced), or the body after an accepted head (reading). A
    // time-out and a refused head are written before the failure callback, sending and reading after it.
    const bool answered = result.status != 0;
    const bool headAccepted = state.m_HasResponse && state.m_ContentLength <= cap;
    const std::string why = result.error.empty() ? "the answer announces more than the cap" : result.error;
    if (!answered && result.timedOut)
    {
        CDebug::Log("{0} Download Timeout", fileName);
        state.m_DownloadFailedCallback(state);
    }
    else if (!answered)
    {
        state.m_DownloadFailedCallback(state);
        CDebug::Log("Catch Web Exception While  Send Request For File:{0}", fileName);
        CDebug::Log(why);
    }
    else if (!headAccepted)
    {
        CDebug::Log(why);
        CDebug::Log("Catch Web Exception While Send Request Callback For File:{0}", fileName);
        CDebug::Log("{0}", result.status);
        state.m_DownloadFailedCallback(state);
    }
    else
    {
        state.m_DownloadFailedCallback(state);
        CDebug::Log("Catch Web Exception While Read Callback For File:{0}", fileName);
        CDebug::Log(why);
    }
}

DownloadThread::~DownloadThread()
{
    ShutDown();
}

void DownloadThread::StartUp()
{
    m_DownloadStatus = DownloadStatus::Idle;
    m_Cancel = false;
    m_Thread = std::thread([this] { OnThreadDownload(); });
}

void DownloadThread::ShutDown()
{
    {
        std::lock_guard<std::mutex> guard(m_TasksLock);
        m_DownloadStatus = DownloadStatus::Quit;
        m_Cancel = true;
    }
    m_DownloadEvent.Set();
    const bool running = m_Thread.joinable();
    if (running)
    {
        m_Thread.join();
    }
    std::list<Attempt> attempts;
    {
        std::lock_guard<std::mutex> guard(m_AttemptsLock);
        attempts.swap(m_Attempts);
    }
    for (Attempt& attempt : attempts)
    {
        attempt.thread.join();
    }
    {
        std::lock_guard<std::mutex> guard(m_UrlsLock);
        m_Urls.clear();
    }
    {
        std::lock_guard<std::mutex> guard(m_TasksLock);
        m_Tasks.clear();
    }
    {
        std::lock_guard<std::mutex> guard(m_FailedLock);
        m_FailedTasks.clear();
    }
    if (running)
    {
        CDebug::Test("关闭异步下载线程");
    }
}

void DownloadThread::SetUrls(std::vector<std::string> urls)
{
    std::lock_guard<std::mutex> guard(m_UrlsLock);
    m_Urls = std::move(urls);
}

bool DownloadThread::IsUrlStartByHttps(const std::string& url)
{
    // Chooses only whether an attempt asks for the length first; whether an address may be fetched at
    // all is HttpTransfer's strict scheme test (AdmitAddresses), which this loose one never replaces.
    std::string lower = url;
    for (char& c : lower)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower.find("https") != std::string::npos;
}

bool DownloadThread::Download(int64_t taskID, const std::string& fileName, int64_t fileSize,
                              std::vector<std::string> urls,
                              std::shared_ptr<IDownloadEventHandler> eventHandler,
                              DownloadTask::OnThreadHandleData handlerDataDel, const std::string& savePath,
                              uint32_t retryCount, int64_t beginBlock, int64_t endBlock)
{
    if (IsImpossibleRange(fileSize, beginBlock, endBlock))
    {
        CDebug::LogError("{0} . File segment error requested to download!", fileName);
        return false;
    }
    DownloadTask task = MakeDownloadTask(taskID, fileName, fileSize, std::move(urls), std::move(eventHandler),
                                         std::move(handlerDataDel) /* kept, never called */, savePath,
                                         retryCount, beginBlock, endBlock);
    {
        std::lock_guard<std::mutex> guard(m_TasksLock);
        m_Tasks.push_back(std::move(task));
    }
    m_DownloadEvent.Set();
    return true;
}

void DownloadThread::OnThreadDownload()
{
    pthread_setname_np(pthread_self(), "DownloadThread");
    // A plain sleep: a task queued or an attempt ending meanwhile does not cut it short (so starts keep
    // their pace); only a shut-down does.
    auto Pause = [&](std::chrono::milliseconds time)
    {
        if (m_Pause)
        {
            m_Pause(time);
            m_DownloadEvent.Set();
            return;
        }
        const auto until = std::chrono::steady_clock::now() + time;
        while (!m_Cancel)
        {
            const auto now = std::chrono::steady_clock::now();
            if (now >= until)
            {
                break;
            }
            m_DownloadEvent.Reset();
            m_DownloadEvent.WaitFor(std::chrono::duration_cast<std::chrono::milliseconds>(until - now) +
                                    std::chrono::milliseconds(1));
        }
        m_DownloadEvent.Set();
    };
    while (true)
    {
        if (!m_Cancel)
        {
            m_DownloadStatus = DownloadStatus::Idle;
        }
        m_DownloadEvent.Wait();
        if (m_Cancel)
        {
            return;
        }
        m_DownloadStatus = DownloadStatus::Work;
        JoinEnded();
        {
            std::lock_guard<std::mutex> failed(m_FailedLock);
            MoveDueTasks(m_FailedTasks, m_Tasks, m_TasksLock);
        }
        bool hasTask = false;
        {
            std::lock_guard<std::mutex> guard(m_TasksLock);
            hasTask = !m_Tasks.empty();
        }
        if (hasTask)
        {
            if (m_DownloadSize.load() >= kMaxInFlight)
            {
                Pause(kFullPause);
                continue;
            }
            DownloadTask task;
            {
                std::lock_guard<std::mutex> guard(m_TasksLock);
                task = m_Tasks.front();
                m_Tasks.pop_front();
            }
            if (task.Urls.empty())
            {
                std::lock_guard<std::mutex> guard(m_UrlsLock);
                task.Urls = m_Urls;
            }
            if (task.Urls.empty())
            {
                CDebug::LogError("Download Task Urls is not Set");
                continue;
            }
            // Checked when the task first comes up, so a refused address is logged once.
            if (task.CurrentRetryCount == 0 && task.UrlIndex == 0 && !AdmitAddresses(task))
            {
                ReportDownloadFailed(task, task.FileName);
                continue;
            }
            if (!StartDownload(task))
            {
                continue;
            }
        }
        bool empty = false;
        {
            // The put-aside list's lock first, as when due tasks move to the queue.
            std::lock_guard<std::mutex> failed(m_FailedLock);
            std::lock_guard<std::mutex> tasks(m_TasksLock);
            // Attempts in flight wake the dispatcher when they end.
            empty = m_Tasks.empty() && m_FailedTasks.empty();
            if (empty && !m_Cancel)
            {
                m_DownloadEvent.Reset();
            }
        }
        if (!empty)
        {
            Pause(kStartPace);
        }
    }
}

bool DownloadThread::StartDownload(const DownloadTask& task)
{
    if (task.Urls.empty())
    {
        CDebug::LogError("downloadTask Urls is Empty");
        CDebug::LogError(task.SavePath);
        return false;
    }
    auto state = std::make_shared<DownloadAsyncState>(task);
    const std::string* url = state->m_Url();
    if (url != nullptr && !IsUrlStartByHttps(*url) &&
        (task.FileSize == 0 || task.CurrentRetryCount != 0 || task.UrlIndex != 0))
    {
        state->m_GetResponseCallback = [this](DownloadAsyncState& s) { QueryFileSizeCB(s); };
    }
    state->m_DownloadSucessCallback = [this](DownloadAsyncState& s) { DownloadFileCB(s); };
    state->m_DownloadFailedCallback = [this](DownloadAsyncState& s) { DownloadFileFailedCB(s); };
    state->m_ReadProcessCallback = [this](DownloadAsyncState& s) { ReadFileCB(s); };
    ++m_DownloadSize;
    Attempt attempt;
    attempt.done = std::make_shared<std::atomic<bool>>(false);
    attempt.thread = std::thread(
        [this, state, done = attempt.done]
        {
            DownloadAsyncWebRequestModel::SendWebRequestAsync(*state, m_Cancel);
            done->store(true);
            m_DownloadEvent.Set();
        });
    std::lock_guard<std::mutex> guard(m_AttemptsLock);
    m_Attempts.push_back(std::move(attempt));
    return true;
}

void DownloadThread::JoinEnded()
{
    std::list<Attempt> ended;
    {
        std::lock_guard<std::mutex> guard(m_AttemptsLock);
        for (auto it = m_Attempts.begin(); it != m_Attempts.end();)
        {
            auto next = std::next(it);
            if (it->done->load())
            {
                ended.splice(ended.end(), m_Attempts, it);
            }
            it = next;
        }
    }
    for (Attempt& attempt : ended)
    {
        attempt.thread.join();
    }
}

void DownloadThread::QueryFileSizeCB(DownloadAsyncState& state)
{
    // Only for progress: the attempt's own copy.
    state.m_DownloadTask.FileSize = state.m_ContentLength;
    state.m_DownloadTask.BeginBlock = 0;
    state.m_DownloadTask.EndBlock = state.m_ContentLength - 1;
}

void DownloadThread::ReadFileCB(DownloadAsyncState& state)
{
    const DownloadTask& task = state.m_DownloadTask;
    if (!task.EventHandler)
    {
        CDebug::Log("EventHandle is NULL, When Deal With {0}", task.FileName);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - state.m_BeginReadTime > kProgressStep)
    {
        state.m_BeginReadTime = now;
        const int percent = task.FileSize > 0 ? static_cast<int>(static_cast<double>(state.m_ReadSize) /
                                                                 static_cast<double>(task.FileSize) * 100.0)
                                              : 0;
        task.EventHandler->OnDownloadProcess(task.TaskID, task.FileName, percent, state.m_Readed);
        state.m_Readed = 0;
    }
}

void DownloadThread::DownloadFileCB(DownloadAsyncState& state)
{
    const DownloadTask& task = state.m_DownloadTask;
    if (state.m_Stream.empty())
    {
        // Nothing arrived: a failed attempt (retried), never a task that ends without a callback.
        CDebug::LogError("DownloadThread::DownloadFileCB Error, Failed to Download File");
        DownloadFileFailedCB(state);
        return;
    }
    std::string fileName = task.FileName.empty() ? PathUtility::GetFileName(*state.m_Url()) : task.FileName;
    if (task.EventHandler)
    {
        task.EventHandler->OnDownloadProcess(task.TaskID, task.FileName, 100, 0);
    }
    if (!task.SavePath.empty())
    {
        std::string why;
        if (!DownloadStore::Save(task.SavePath, "", fileName, state.m_Stream, why))
        {
            CDebug::LogError("Download File:{0} cannot be put in place: {1}", fileName, why);
            DownloadFileFailedCB(state);
            return;
        }
    }
    --m_DownloadSize;
    if (task.EventHandler)
    {
        try
        {
            task.EventHandler->OnDownloadSucessed(task.TaskID, fileName, state.m_Stream);
        }
        catch (const std::exception& error)
        {
            CDebug::LogException(error);
        }
    }
}

void DownloadThread::DownloadFileFailedCB(DownloadAsyncState& state)
{
    DownloadTask task = state.m_DownloadTask;
    const uint32_t count = task.CurrentRetryCount + 1;
    if (count < task.RetryCount)
    {
        task.CurrentRetryCount = count;
        AddFailedTask(task);
    }
    else if (task.UrlIndex + 1 < task.Urls.size())
    {
        CDebug::LogWarning("Download File:{0} Failed in url:{1}, Use Next One", task.FileName, task.UrlIndex);
        task.CurrentRetryCount = 0;
        ++task.UrlIndex;
        AddFailedTask(task);
    }
    else
    {
        static ReceivedValueLine s_gaveUp;
        s_gaveUp.Warning("Download File : {0} Error, After Retry {1} Times", LogSafeText(task.FileName),
                         task.RetryCount);
        --m_DownloadSize;
        ReportDownloadFailed(task, task.FileName);
        return;
    }
    --m_DownloadSize;
}

void DownloadThread::AddFailedTask(const DownloadTask& task)
{
    {
        std::lock_guard<std::mutex> guard(m_FailedLock);
        m_FailedTasks.push_back(DownloadFaildTask{task, DownloadFaildTask::NowTicks()});
    }
    m_DownloadEvent.Set();
}

} // namespace CorvaFramework
