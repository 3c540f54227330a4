#pragma once
// The one HTTP and HTTPS exchange of the download engine and the web requests, over libcurl. Only the
// http and https schemes are allowed; HTTPS always verifies the server's certificate and name (against
// the system's store, or the file of the setting "download.ca.file"). No exchange can hang its thread:
// connecting is bounded by its time limit, an exchange that receives nothing for the stall limit fails,
// and one that is not done by its total limit fails however steadily it trickles; a cancel flag ends it
// within a short poll slice. Redirects are followed as the runtime's HTTP client does by default (at
// most 50 in a row; a POST becomes a GET after 301, 302 and 303), all within the one exchange's limits,
// and never from https to a plain address; a redirect not followed (past the limit, to a refused
// scheme, or a 3xx naming no address) fails the exchange, and only the final answer reaches onHead and
// onData.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace CorvaFramework
{

struct HttpRequest
{
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;
    // Sent for POST (with its length); none sends no body.
    std::optional<std::string> body;
    // Inclusive byte range, sent as a Range header.
    std::optional<std::pair<int64_t, int64_t>> range;
    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds stallTimeout{30000};
    // When set, the answer's head must be in this long after the start.
    std::optional<std::chrono::milliseconds> headTimeout;
    // The whole exchange must be done this long after the start.
    std::chrono::milliseconds totalTimeout{600000};
    // Ends the exchange once set (checked at least every poll slice).
    const std::atomic<bool>* cancel = nullptr;
    // Called once the answer's head is in, with its status and announced length (-1 when none); false
    // ends the exchange there (a head-only query).
    std::function<bool(long status, int64_t contentLength)> onHead;
    // Called for each piece of the body; false fails the exchange. An exception from onHead or onData
    // (an allocation failure) fails the exchange too; it never passes through the HTTP engine.
    std::function<bool(std::span<const uint8_t> bytes)> onData;
};

struct HttpResult
{
    // The whole final answer arrived with a status below 300 (or onHead stopped it on purpose).
    bool ok = false;
    // The final answer's status (0 when none arrived).
    long status = 0;
    int64_t contentLength = -1;
    bool cancelled = false;
    bool timedOut = false;
    // The address cannot be requested at all: malformed, or of a scheme other than http and https.
    bool badAddress = false;
    // Why it failed, for logs.
    std::string error;
    // The runtime HTTP client's name for the outcome (its web error status): "Success", "ProtocolError"
    // for an error status or a redirect not followed, "Timeout", "ConnectFailure", "RequestCanceled" ...;
    // "UnknownError" when the exchange failed outside the HTTP engine (a receiver that threw).
    std::string webStatus = "UnknownError";
};

class HttpTransfer
{
public:
    static HttpResult Run(const HttpRequest& request);

    // The address without its user information, query and fragment, for log lines (they carry
    // passwords and tokens).
    static std::string LogAddress(std::string_view url);
    // An onData that appends to `into` and fails once it would pass `cap` bytes.
    static std::function<bool(std::span<const uint8_t>)> CollectInto(std::vector<uint8_t>& into, int64_t cap);
    // The lower-cased scheme is exactly "https".
    static bool IsHttps(std::string_view url);
    // Whether an address may carry what the client trusts (lists, digests, code, secrets): https, or
    // plain http while the development setting "download.allow.http" is on. A refused address gets one
    // error line naming it as LogAddress does.
    static bool AdmitsAddress(std::string_view url);
    // The one start-up warning while plain http is allowed.
    static void WarnIfHttpAllowed();
};

} // namespace CorvaFramework
