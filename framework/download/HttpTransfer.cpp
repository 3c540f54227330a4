#include "framework/download/HttpTransfer.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

#include "framework/download/DownloadSettings.h"
#include "framework/log/CDebug.h"

namespace CorvaFramework
{

namespace
{

// How often a running exchange looks at its cancel flag and its stall limit.
constexpr int kPollSliceMs = 20;
// Redirects are followed as the runtime's HTTP client does by default: at most this many in a row.
constexpr long kMaxRedirects = 50;

using Clock = std::chrono::steady_clock;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Exchange
{
    const HttpRequest* request = nullptr;
    HttpResult* result = nullptr;
    CURL* easy = nullptr;
    Clock::time_point lastActivity;
    bool headSeen = false;
    bool headStopped = false;
    // The head being read names a further address (Location): a redirect the engine follows.
    bool locationSeen = false;
    bool dataRefused = false;
    // What a receiver threw, for the error text.
    std::string thrown;

    // Runs one of the receivers; what it throws fails the exchange here, since an exception must not
    // unwind through the HTTP engine.
    template <class F> bool Guarded(F&& receive)
    {
        try
        {
            return receive();
        }
        catch (const std::bad_alloc&)
        {
            thrown = "out of memory for the answer";
        }
        catch (const std::exception& error)
        {
            thrown = error.what();
        }
        dataRefused = true;
        return false;
    }

    // Runs onHead once, when the first body byte (or the end) arrives after the final head.
    bool DeliverHead()
    {
        if (headSeen)
        {
            return !headStopped;
        }
        headSeen = true;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        curl_off_t length = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        result->status = status;
        result->contentLength = length;
        // An error status, or a redirect that names no address to follow, is no answer.
        if (status >= 300)
        {
            return false;
        }
        if (request->onHead && !request->onHead(status, length))
        {
            headStopped = true;
            return false;
        }
        return true;
    }
};

// Schemes and header names compare in ASCII case folding.
bool StartsFolded(std::string_view text, std::string_view lower)
{
    return text.size() >= lower.size() &&
           std::equal(lower.begin(), lower.end(), text.begin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// "Location:" with an address after it (the engine follows only a non-empty one).
bool IsLocationLine(std::string_view line)
{
    constexpr std::string_view name = "location:";
    return StartsFolded(line, name) &&
           line.substr(name.size()).find_first_not_of(" \t\r\n") != std::string_view::npos;
}

// The runtime HTTP client's name for why an exchange failed (its web error status).
const char* WebStatusOf(CURLcode code)
{
    switch (code)
    {
    case CURLE_COULDNT_RESOLVE_HOST:
        return "NameResolutionFailure";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "ProxyNameResolutionFailure";
    case CURLE_COULDNT_CONNECT:
        return "ConnectFailure";
    case CURLE_OPERATION_TIMEDOUT:
        return "Timeout";
    case CURLE_SSL_CONNECT_ERROR:
        return "SecureChannelFailure";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return "TrustFailure";
    case CURLE_SEND_ERROR:
        return "SendFailure";
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:
        return "ReceiveFailure";
    case CURLE_GOT_NOTHING:
        return "ConnectionClosed";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_BAD_CONTENT_ENCODING:
        return "ServerProtocolViolation";
    case CURLE_TOO_MANY_REDIRECTS:
        return "ProtocolError";
    case CURLE_FILESIZE_EXCEEDED:
        return "MessageLengthLimitExceeded";
    default:
        return "UnknownError";
    }
}

size_t OnHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->lastActivity = Clock::now();
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/"))
    {
        exchange->locationSeen = false;
    }
    else if (IsLocationLine(line))
    {
        exchange->locationSeen = true;
    }
    // The empty line ends a head; a final (non-1xx) head lets the caller look at it before the body. A
    // redirect's head is not the answer: the engine follows it (or fails the exchange past the limit or
    // at a refused scheme), and its length is not the file's.
    if (bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n'))
    {
        long status = 0;
        curl_easy_getinfo(exchange->easy, CURLINFO_RESPONSE_CODE, &status);
        const bool redirect = status >= 300 && status < 400 && exchange->locationSeen;
        if (status >= 200 && !redirect && !exchange->Guarded([exchange] { return exchange->DeliverHead(); }))
        {
            return 0;
        }
    }
    return bytes;
}

size_t OnBody(char* data, size_t size, size_t count, void* user)
{
    auto* exchange = static_cast<Exchange*>(user);
    exchange->lastActivity = Clock::now();
    const size_t bytes = size * count;
    const bool taken = exchange->Guarded(
        [&]
        {
            if (!exchange->DeliverHead())
            {
                return false;
            }
            if (exchange->request->onData && !exchange->request->onData(std::span<const uint8_t>(
                                                 reinterpret_cast<const uint8_t*>(data), bytes)))
            {
                exchange->dataRefused = true;
                return false;
            }
            return true;
        });
    return taken ? bytes : CURL_WRITEFUNC_ERROR;
}

struct EasyHandle
{
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle()
    {
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
    }
};

struct MultiHandle
{
    CURLM* multi = curl_multi_init();
    CURL* attached = nullptr;
    ~MultiHandle()
    {
        if (attached != nullptr)
        {
            curl_multi_remove_handle(multi, attached);
        }
        curl_multi_cleanup(multi);
    }
};

void Configure(EasyHandle& handle, const HttpRequest& request, Exchange& exchange)
{
    CURL* easy = handle.easy;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // An exchange begun over https stays on https: a redirect to a plain address fails it.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, HttpTransfer::IsHttps(request.url) ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string trust = DownloadSettings::TrustFile();
    if (!trust.empty())
    {
        curl_easy_setopt(easy, CURLOPT_CAINFO, trust.c_str());
    }
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024L);
    if (request.method == "POST")
    {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        const std::string& body = request.body ? *request.body : std::string();
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.c_str());
    }
    else if (request.method == "HEAD")
    {
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    else if (request.method != "GET")
    {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    if (request.range)
    {
        const std::string range =
            std::to_string(request.range->first) + "-" + std::to_string(request.range->second);
        curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
    }
    for (const auto& [key, value] : request.headers)
    {
        handle.headers = curl_slist_append(handle.headers, (key + ": " + value).c_str());
    }
    if (handle.headers != nullptr)
    {
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handle.headers);
    }
}

} // namespace

HttpResult HttpTransfer::Run(const HttpRequest& request)
{
    GlobalInit();
    HttpResult result;
    EasyHandle handle;
    MultiHandle multi;
    if (handle.easy == nullptr || multi.multi == nullptr)
    {
        result.error = "cannot create an HTTP handle";
        return result;
    }
    Exchange exchange;
    exchange.request = &request;
    exchange.result = &result;
    exchange.easy = handle.easy;
    Configure(handle, request, exchange);
    curl_multi_add_handle(multi.multi, handle.easy);
    multi.attached = handle.easy;

    const Clock::time_point start = Clock::now();
    exchange.lastActivity = start;
    CURLcode code = CURLE_OK;
    bool finished = false;
    bool connected = false;
    while (!finished)
    {
        int running = 0;
        if (curl_multi_perform(multi.multi, &running) != CURLM_OK)
        {
            result.error = "the HTTP engine failed";
            return result;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.multi, &queued))
        {
            if (message->msg == CURLMSG_DONE)
            {
                code = message->data.result;
                finished = true;
            }
        }
        if (finished)
        {
            break;
        }
        if (request.cancel != nullptr && request.cancel->load(std::memory_order_acquire))
        {
            result.cancelled = true;
            result.webStatus = "RequestCanceled";
            result.error = "cancelled";
            return result;
        }
        const Clock::time_point now = Clock::now();
        if (!connected)
        {
            // Connecting has its own limit; the stall limit counts from the connection on.
            curl_off_t connectTime = 0;
            curl_easy_getinfo(handle.easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            connected = connectTime > 0;
            if (connected && exchange.lastActivity == start)
            {
                exchange.lastActivity = now;
            }
        }
        if (request.headTimeout && !exchange.headSeen && now - start > *request.headTimeout)
        {
            result.timedOut = true;
            result.webStatus = "Timeout";
            result.error = "no answer within " + std::to_string(request.headTimeout->count()) + " ms";
            return result;
        }
        if (now - start > request.totalTimeout)
        {
            result.timedOut = true;
            result.webStatus = "Timeout";
            result.error = "not done within " + std::to_string(request.totalTimeout.count()) + " ms";
            return result;
        }
        if (connected && now - exchange.lastActivity > request.stallTimeout)
        {
            result.timedOut = true;
            result.webStatus = "Timeout";
            result.error = "nothing received for " + std::to_string(request.stallTimeout.count()) + " ms";
            return result;
        }
        curl_multi_poll(multi.multi, nullptr, 0, kPollSliceMs, nullptr);
    }
    if (code == CURLE_OK && !exchange.headSeen)
    {
        // An empty body: the head is delivered at the end.
        if (!exchange.Guarded([&exchange] { return exchange.DeliverHead(); }) && !exchange.headStopped)
        {
            code = CURLE_HTTP_RETURNED_ERROR;
        }
    }
    if (!exchange.thrown.empty())
    {
        result.error = exchange.thrown;
        return result;
    }
    if (exchange.headStopped)
    {
        result.ok = true;
        result.webStatus = "Success";
        return result;
    }
    if (result.status >= 300)
    {
        result.webStatus = "ProtocolError";
        result.error = "HTTP status " + std::to_string(result.status);
        return result;
    }
    if (code != CURLE_OK)
    {
        long redirects = 0;
        curl_easy_getinfo(handle.easy, CURLINFO_REDIRECT_COUNT, &redirects);
        result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        result.webStatus = WebStatusOf(code);
        if (redirects > 0 && (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT))
        {
            // The address was good; the server redirected to one the exchange may not go to.
            result.webStatus = "ProtocolError";
            result.error = IsHttps(request.url) ? "refused a redirect from https to another scheme"
                                                : "refused a redirect to an address that cannot be requested";
            return result;
        }
        result.badAddress = code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT;
        result.error = exchange.dataRefused ? "the receiver refused the data" : curl_easy_strerror(code);
        return result;
    }
    result.ok = true;
    result.webStatus = "Success";
    return result;
}

std::function<bool(std::span<const uint8_t>)> HttpTransfer::CollectInto(std::vector<uint8_t>& into,
                                                                        int64_t cap)
{
    return [&into, cap](std::span<const uint8_t> piece)
    {
        if (static_cast<int64_t>(into.size() + piece.size()) > cap)
        {
            return false;
        }
        into.insert(into.end(), piece.begin(), piece.end());
        return true;
    };
}

std::string HttpTransfer::LogAddress(std::string_view url)
{
    std::string_view kept = url.substr(0, url.find_first_of("?#"));
    // User information before the host ("user:password@") is left out as well.
    const size_t scheme = kept.find("://");
    const size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    const size_t host = kept.find_first_of("/", authority);
    const size_t at = kept.substr(0, host).rfind('@');
    if (at != std::string_view::npos && at >= authority)
    {
        return std::string(kept.substr(0, authority)) + std::string(kept.substr(at + 1));
    }
    return std::string(kept);
}

bool HttpTransfer::IsHttps(std::string_view url)
{
    return StartsFolded(url, "https://");
}

bool HttpTransfer::AdmitsAddress(std::string_view url)
{
    if (IsHttps(url) || DownloadSettings::AllowHttp())
    {
        return true;
    }
    CDebug::LogError("refused an address that is not https: {0}", LogAddress(url));
    return false;
}

void HttpTransfer::WarnIfHttpAllowed()
{
    if (DownloadSettings::AllowHttp())
    {
        CDebug::LogWarning("download.allow.http is on: lists, code and secrets are taken over plain http "
                           "(development only)");
    }
}

} // namespace CorvaFramework
