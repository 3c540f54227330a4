#include "framework/download/WebRequestModule.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <pthread.h>

#include <curl/curl.h>

#include "framework/download/DownloadSettings.h"
#include "framework/download/HttpTransfer.h"
#include "framework/log/CDebug.h"
#include "framework/text/TextEncoding.h"

namespace CorvaFramework
{

namespace
{

// While requests are placed the dispatcher looks at their time limits this often.
constexpr std::chrono::milliseconds kScanSlice{20};
constexpr std::chrono::milliseconds kQueueSlice{10};

int64_t NowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string IPv4Text(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] = {};
    return inet_ntop(AF_INET, &address, text, sizeof text) != nullptr ? std::string(text) : std::string();
}

// The one spelling of a host, so that its other spellings share its slots: no trailing dot, an address
// in its canonical text (an IPv4-mapped IPv6 address as the IPv4 address), and "localhost" (and the
// names below it, which the transfer also takes for loopback) as 127.0.0.1. Lower case already.
std::string CanonicalHost(std::string host)
{
    if (host.size() > 1 && host.back() == '.')
    {
        host.pop_back();
    }
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    {
        const std::string inner = host.substr(1, host.size() - 2);
        in6_addr v6{};
        if (inet_pton(AF_INET6, inner.c_str(), &v6) != 1)
        {
            return host;
        }
        if (IN6_IS_ADDR_V4MAPPED(&v6))
        {
            in_addr v4{};
            std::memcpy(&v4, &v6.s6_addr[12], sizeof v4);
            return IPv4Text(v4);
        }
        char text[INET6_ADDRSTRLEN] = {};
        return inet_ntop(AF_INET6, &v6, text, sizeof text) != nullptr ? "[" + std::string(text) + "]" : host;
    }
    if (host == "localhost" || host.ends_with(".localhost"))
    {
        return "127.0.0.1";
    }
    // Every spelling the resolver takes for an IPv4 address ("127.1", "0x7f.0.0.1").
    in_addr v4{};
    if (inet_aton(host.c_str(), &v4) != 0)
    {
        return IPv4Text(v4);
    }
    return host;
}

// The encoding of a name, or none for a name the client does not know.
const TextEncoding* EncodingOf(const std::string& name)
{
    const std::string lower = Lower(name);
    if (lower == "utf-8" || lower == "utf8")
    {
        return &TextEncoding::UTF8();
    }
    if (lower == "gb2312" || lower == "gbk" || lower == "cp936" || lower == "936")
    {
        return &TextEncoding::GB2312();
    }
    if (lower == "big5")
    {
        return &TextEncoding::Big5();
    }
    return nullptr;
}

void Answer(WebRequestObj& request, const std::string& text)
{
    try
    {
        request.m_ResponseInvoke(text);
    }
    catch (const std::exception& error)
    {
        CDebug::LogException(error);
    }
}

} // namespace

WebRequestObj::WebRequestObj(int _ID, std::string _Url, std::string _Param,
                             std::function<void(const std::string&)> _InvokeMethod, std::string _Method,
                             std::string _Encoding, std::optional<Headers> _HeaderCollection)
    : m_ID(_ID), m_Url(std::move(_Url)), m_Param(std::move(_Param)), m_Method(std::move(_Method)),
      m_Encoding(std::move(_Encoding)), m_HeaderCollection(std::move(_HeaderCollection)),
      m_ResponseInvoke(std::move(_InvokeMethod))
{
}

WebRequestModule::WebRequestModule(std::function<int64_t()> tickMilliseconds)
    : m_Clock(std::move(tickMilliseconds))
{
}

WebRequestModule& WebRequestModule::Instance()
{
    static WebRequestModule instance;
    return instance;
}

WebRequestModule::~WebRequestModule()
{
    Stop();
}

void WebRequestModule::Stop()
{
    std::lock_guard<std::mutex> stopping(m_StopLock);
    m_Quit = true;
    m_StartEvent.Set();
    if (m_MainThread.joinable())
    {
        m_MainThread.join();
    }
    {
        std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
        for (auto& [slot, request] : m_ReqProcessingPool)
        {
            request->m_Cancel = true;
        }
    }
    std::vector<Worker> workers;
    {
        std::lock_guard<std::recursive_mutex> guard(m_ThreadTableLock);
        for (auto& [slot, worker] : m_PrecessingThread)
        {
            workers.push_back(std::move(worker));
        }
        m_PrecessingThread.clear();
        for (Worker& worker : m_Finished)
        {
            workers.push_back(std::move(worker));
        }
        m_Finished.clear();
    }
    for (Worker& worker : workers)
    {
        worker.thread.join();
    }
    {
        std::lock_guard<std::mutex> guard(m_QueueLock);
        m_ReqPool = {};
    }
    // A placed request whose worker stopped before its exchange began is answered as a cancelled one.
    std::vector<std::shared_ptr<WebRequestObj>> placed;
    {
        std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
        for (auto& [slot, request] : m_ReqProcessingPool)
        {
            placed.push_back(std::move(request));
        }
        m_ReqProcessingPool.clear();
    }
    for (const auto& request : placed)
    {
        if (request->m_ResponseInvoke && !request->m_Answered.exchange(true))
        {
            Answer(*request, std::string());
        }
    }
    m_StartEvent.Reset();
    m_Quit = false;
    CDebug::Test("关闭WebRequestModule接收线程");
}

int WebRequestModule::AddRequest(const std::string& _Url, const std::string& _Param,
                                 std::function<void(const std::string&)> _RequestCallBack, const std::string& _Method,
                                 const std::string& _Encoding, std::optional<WebRequestObj::Headers> _HeaderCollection)
{
    std::lock_guard<std::mutex> guard(m_QueueLock);
    const int id = DYNAMIC_REQUEST_ID++;
    auto request = std::make_shared<WebRequestObj>(id, _Url, _Param, std::move(_RequestCallBack), _Method,
                                                   _Encoding, std::move(_HeaderCollection));
    request->m_Host = HostOf(_Url);
    m_ReqPool.push_back(std::move(request));
    StartProcessing();
    m_StartEvent.Set();
    return id;
}

void WebRequestModule::StartProcessing()
{
    if (!m_MainThread.joinable())
    {
        m_MainThread = std::thread([this] { MainProcessing(); });
    }
}

void WebRequestModule::MainProcessing()
{
    pthread_setname_np(pthread_self(), "webrequest");
    while (!m_Quit)
    {
        if (ProcessingCount() > 0)
        {
            m_StartEvent.WaitFor(kScanSlice);
        }
        else
        {
            m_StartEvent.Wait();
        }
        if (m_Quit)
        {
            return;
        }
        DealingRequestPool();
        DealingRequestException();
        JoinFinished();
        bool empty = false;
        {
            std::lock_guard<std::mutex> guard(m_QueueLock);
            empty = m_ReqPool.empty();
            if (empty)
            {
                m_StartEvent.Reset();
            }
        }
        if (!empty)
        {
            // Every slot is in use: look again shortly, or at once when one is freed.
            m_StartEvent.Reset();
            m_StartEvent.WaitFor(kQueueSlice);
            m_StartEvent.Set();
        }
    }
}

bool WebRequestModule::FindEmptyProcessing(int& _ID) const
{
    std::lock_guard<std::recursive_mutex> guard(m_ProcessingLock);
    if (static_cast<int>(m_ReqProcessingPool.size()) >= MAX_THREAD)
    {
        return false;
    }
    {
        // A freed slot waits until its worker's cancelled exchange has ended, so that threads and
        // sockets stay within the slots' number.
        std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
        if (LiveWorkers() >= MAX_THREAD)
        {
            return false;
        }
    }
    for (int slot = 0; slot < MAX_THREAD; ++slot)
    {
        if (m_ReqProcessingPool.find(slot) == m_ReqProcessingPool.end())
        {
            _ID = slot;
            return true;
        }
    }
    return false;
}

std::map<std::string, int> WebRequestModule::HostShares() const
{
    std::map<std::string, int> shares;
    for (const auto& [slot, request] : m_ReqProcessingPool)
    {
        ++shares[request->m_Host];
    }
    std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
    for (const Worker& worker : m_Finished)
    {
        shares[worker.host] += worker.done->load() ? 0 : 1;
    }
    return shares;
}

void WebRequestModule::DealingRequestPool()
{
    std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
    std::map<std::string, int> shares = HostShares();
    int slot = 0;
    while (FindEmptyProcessing(slot))
    {
        std::shared_ptr<WebRequestObj> request;
        {
            // The oldest request whose host has a share left; the others keep their places.
            std::lock_guard<std::mutex> guard(m_QueueLock);
            const auto next =
                std::find_if(m_ReqPool.begin(), m_ReqPool.end(),
                             [&](const auto& queued) { return shares[queued->m_Host] < MAX_HOST_THREAD; });
            if (next == m_ReqPool.end())
            {
                return;
            }
            request = std::move(*next);
            m_ReqPool.erase(next);
        }
        ++shares[request->m_Host];
        EnqueueProcessing(slot, std::move(request));
    }
}

void WebRequestModule::EnqueueProcessing(int _ProcessingID, std::shared_ptr<WebRequestObj> request)
{
    // The caller holds the processing lock.
    request->m_PrecessingID = _ProcessingID;
    request->m_State = WebRequestObj::State::Process;
    m_ReqProcessingPool[_ProcessingID] = request;
    m_MostProcessing = std::max(m_MostProcessing, static_cast<int>(m_ReqProcessingPool.size()));
    std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
    Worker worker;
    worker.done = std::make_shared<std::atomic<bool>>(false);
    worker.host = request->m_Host;
    const std::string name = "WebReq " + std::to_string(_ProcessingID);
    worker.thread = std::thread(
        [this, request = std::move(request), slot = _ProcessingID, done = worker.done, name] {
            pthread_setname_np(pthread_self(), name.c_str());
            RequestPostThread(request, slot, done);
        });
    auto old = m_PrecessingThread.find(_ProcessingID);
    if (old != m_PrecessingThread.end())
    {
        m_Finished.push_back(std::move(old->second));
    }
    m_PrecessingThread[_ProcessingID] = std::move(worker);
    m_MostWorkers = std::max(m_MostWorkers, LiveWorkers());
}

int64_t WebRequestModule::Tick() const
{
    return m_Clock ? m_Clock() : NowMilliseconds();
}

int WebRequestModule::LiveWorkers() const
{
    int live = 0;
    for (const auto& [slot, worker] : m_PrecessingThread)
    {
        live += worker.done->load() ? 0 : 1;
    }
    for (const Worker& worker : m_Finished)
    {
        live += worker.done->load() ? 0 : 1;
    }
    return live;
}

void WebRequestModule::DealingRequestException()
{
    // Processing lock first, then the worker table: the one order every path takes.
    // The late requests are answered after the locks are let go, so a callback never holds up a slot.
    std::vector<std::shared_ptr<WebRequestObj>> late;
    {
        std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
        std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
        if (m_PrecessingThread.empty())
        {
            return;
        }
        m_DelCache.clear();
        const int64_t now = Tick();
        const int64_t limit = DownloadSettings::WebResponseTimeout().count();
        for (const auto& [slot, worker] : m_PrecessingThread)
        {
            auto placed = m_ReqProcessingPool.find(slot);
            if (placed == m_ReqProcessingPool.end() ||
                placed->second->m_State != WebRequestObj::State::Process || !placed->second->m_Taken ||
                now - placed->second->m_RequestStartTime <= limit)
            {
                continue;
            }
            WebRequestObj& request = *placed->second;
            if (request.m_ResponseInvoke && request.m_Answered.exchange(true))
            {
                continue; // its exchange is answering right now and frees the slot itself
            }
            request.m_Cancel = true;
            if (request.m_ResponseInvoke)
            {
                late.push_back(placed->second);
            }
            request.m_State = WebRequestObj::State::Finish;
            m_DelCache.push_back(slot);
        }
        for (int slot : m_DelCache)
        {
            OnProcessingEnd(slot);
        }
    }
    for (const auto& request : late)
    {
        Answer(*request, std::string());
    }
}

void WebRequestModule::OnProcessingEnd(int _ProcessingID)
{
    std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
    m_ReqProcessingPool.erase(_ProcessingID);
    std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
    auto worker = m_PrecessingThread.find(_ProcessingID);
    if (worker != m_PrecessingThread.end())
    {
        m_Finished.push_back(std::move(worker->second));
        m_PrecessingThread.erase(worker);
    }
    m_StartEvent.Set();
}

void WebRequestModule::JoinFinished()
{
    std::vector<Worker> ended;
    {
        std::lock_guard<std::recursive_mutex> table(m_ThreadTableLock);
        for (auto it = m_Finished.begin(); it != m_Finished.end();)
        {
            if (it->done->load())
            {
                ended.push_back(std::move(*it));
                it = m_Finished.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }
    for (Worker& worker : ended)
    {
        worker.thread.join();
    }
}

int WebRequestModule::ProcessingCount() const
{
    std::lock_guard<std::recursive_mutex> guard(m_ProcessingLock);
    return static_cast<int>(m_ReqProcessingPool.size());
}

int WebRequestModule::MostProcessingAtOnce() const
{
    std::lock_guard<std::recursive_mutex> guard(m_ProcessingLock);
    return m_MostProcessing;
}

int WebRequestModule::MostWorkersAtOnce() const
{
    std::lock_guard<std::recursive_mutex> guard(m_ThreadTableLock);
    return m_MostWorkers;
}

bool WebRequestModule::OnChoosePOSTMethod(const std::string& _Url)
{
    // Decides only the method and where the parameters go; the transfer verifies by the scheme.
    return Lower(_Url).find("https") != std::string::npos;
}

std::string WebRequestModule::HostOf(const std::string& _Url)
{
    // The transfer's own parser, guessing a missing scheme as it does, so the host is the one its
    // exchange connects to.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, _Url.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK)
    {
        return std::string();
    }
    char* host = nullptr;
    char* port = nullptr;
    std::string key;
    if (curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
    {
        key = CanonicalHost(Lower(host)) + ":" + port;
    }
    curl_free(host);
    curl_free(port);
    return key;
}

void WebRequestModule::RequestPostThread(const std::shared_ptr<WebRequestObj>& request, int slot,
                                         const std::shared_ptr<std::atomic<bool>>& done)
{
    bool start = false;
    {
        std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
        // A slot is freed only once its exchange has started, so it still holds the request unless the
        // module is stopping.
        auto placed = m_ReqProcessingPool.find(slot);
        if (!m_Quit && placed != m_ReqProcessingPool.end() && placed->second == request &&
            request->m_State == WebRequestObj::State::Process && !request->m_Taken)
        {
            request->m_Taken = true;
            request->m_RequestStartTime = Tick();
            start = true;
        }
    }
    if (start)
    {
        Exchange(*request, slot);
    }
    done->store(true);
    // The dispatcher may be waiting for a worker to end before it places the next request.
    m_StartEvent.Set();
}

void WebRequestModule::Exchange(WebRequestObj& request, int slot)
{
    std::string text;
    try
    {
        const bool secure = OnChoosePOSTMethod(request.m_Url);
        std::string method = request.m_Method;
        if (method != REQUEST_POST_METHOD && method != REQUEST_GET_METHOD)
        {
            method = secure ? REQUEST_POST_METHOD : REQUEST_GET_METHOD;
        }
        HttpRequest http;
        http.url = request.m_Url;
        // Logged lines name the base address only: the parameters carry passwords and tokens.
        if (!secure && method == REQUEST_GET_METHOD)
        {
            http.url += request.m_Param;
            CDebug::LogError("当前测试以GET方式请求数据：{0}", HttpTransfer::LogAddress(request.m_Url));
        }
        if (request.m_HeaderCollection)
        {
            http.headers = *request.m_HeaderCollection;
        }
        CDebug::Log(request.m_Method);
        http.method = method;
        CDebug::Log("Web下载Method使用{0}方式，下载地址：{1}", method,
                    HttpTransfer::LogAddress(request.m_Url));
        http.headers.emplace_back("Content-Type", REQUEST_CONTENT_TYPE);
        if (method == REQUEST_POST_METHOD)
        {
            http.body = request.m_Param;
        }
        http.connectTimeout = DownloadSettings::WebConnectTimeout();
        http.stallTimeout = DownloadSettings::WebStallTimeout();
        http.totalTimeout = DownloadSettings::WebTotalTimeout();
        http.cancel = &request.m_Cancel;
        const TextEncoding* encoding =
            EncodingOf(request.m_Encoding.empty() ? REQUEST_RESPONSE_ENCODE : request.m_Encoding);
        if (encoding == nullptr)
        {
            throw std::runtime_error("unknown text encoding " + request.m_Encoding);
        }
        std::vector<uint8_t> body;
        http.onData = HttpTransfer::CollectInto(body, DownloadSettings::WebMaxBodyBytes());
        const HttpResult result = HttpTransfer::Run(http);
        if (!result.ok)
        {
            throw std::runtime_error(result.error);
        }
        text = encoding->GetString(body);
    }
    catch (const std::exception& error)
    {
        CDebug::Log("Web请求过程发生异常！");
        CDebug::Log(error.what());
        text.clear();
    }
    FinishExchange(request, slot, text);
    CDebug::Log("本次web请求结束！");
}

void WebRequestModule::FinishExchange(WebRequestObj& request, int slot, const std::string& text)
{
    // A request without a callback keeps its slot until the response timer frees it.
    if (!request.m_ResponseInvoke || request.m_Answered.exchange(true))
    {
        return;
    }
    Answer(request, text);
    std::lock_guard<std::recursive_mutex> processing(m_ProcessingLock);
    request.m_State = WebRequestObj::State::Finish;
    auto placed = m_ReqProcessingPool.find(slot);
    if (placed != m_ReqProcessingPool.end() && placed->second.get() == &request)
    {
        OnProcessingEnd(slot);
    }
}

std::optional<std::string> WebRequestModule::UrlEncode(const std::string& str, const std::string& encode)
{
    const TextEncoding* encoding = EncodingOf(encode);
    if (encoding == nullptr)
    {
        return std::nullopt;
    }
    if (str.empty())
    {
        return std::string();
    }
    static constexpr std::string_view kEscaped = "@&;:<>=?'/\\!#%+$,{}|^[]`\"";
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t byte : encoding->GetBytes(str))
    {
        if (byte == ' ')
        {
            out += '+';
        }
        else if (byte < 32 || byte > 126 || kEscaped.find(static_cast<char>(byte)) != std::string_view::npos)
        {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
        else
        {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace CorvaFramework
