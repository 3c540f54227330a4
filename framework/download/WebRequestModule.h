#pragma once
// Short HTTP and HTTPS requests from background threads, each answer handed whole, as text, to a
// callback. A dispatcher thread "webrequest" places queued requests in up to five slots and starts a
// worker "WebReq N" per placed request; the placed requests' exchanges run side by side. One host (host
// and port, HostOf) holds at most MAX_HOST_THREAD of the slots while its further requests wait, so
// requests hanging at a slow host leave slots to the others and hold up no request to another host;
// the queue is otherwise served in order. No caller relies on the order of answers: each callback
// stands alone, and the callers that need one request after another send the next from the answer to
// the first.
// At most MAX_THREAD workers are alive at once, a worker whose slot the response timer freed included
// until its cancelled exchange has ended, so a flood of requests waits in the queue and never opens more
// threads or sockets than that.
// The callback gets the answer, or the empty text when the exchange failed, timed out, passed the
// answer cap or ran past the response limit; it runs once, on a worker or the dispatcher, never on the
// main thread. The response limit counts from the start of the request's own exchange; the response
// timer never waits for an exchange: it answers a late request itself and ends its exchange through the
// request's own cancel flag.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/download/DownloadEvent.h"

namespace CorvaFramework
{

class WebRequestObj
{
public:
    enum class State
    {
        Idle = 0,
        Process = 1,
        Finish = 2,
    };
    using Headers = std::vector<std::pair<std::string, std::string>>;

    WebRequestObj() = default;
    WebRequestObj(int _ID, std::string _Url, std::string _Param, std::function<void(const std::string&)> _InvokeMethod,
                  std::string _Method, std::string _Encoding, std::optional<Headers> _HeaderCollection);

    int m_ID = 0;
    std::string m_Url;
    std::string m_Param;
    std::string m_Method;
    std::string m_Encoding;
    std::optional<Headers> m_HeaderCollection;
    // The host its exchange goes to (HostOf its address), which shares the slots.
    std::string m_Host;
    // When its exchange started (the module's millisecond tick): the response limit counts from here.
    int64_t m_RequestStartTime = 0;
    int m_PrecessingID = 0;
    State m_State = State::Idle;
    // Its worker has started the exchange (under the processing lock); until then no time limit runs.
    bool m_Taken = false;
    std::function<void(const std::string&)> m_ResponseInvoke;
    // Set by the response timer (or the module's end) to end a running exchange.
    std::atomic<bool> m_Cancel{false};
    // Whoever sets it first, the exchange or the response timer, gives the one answer.
    std::atomic<bool> m_Answered{false};
};

class WebRequestModule
{
public:
    static constexpr int MAX_THREAD = 5;
    // The slots one host may hold at once, its requests' workers that the response timer freed and
    // that have not ended yet included.
    static constexpr int MAX_HOST_THREAD = 2;
    static constexpr const char* REQUEST_POST_METHOD = "POST";
    static constexpr const char* REQUEST_GET_METHOD = "GET";
    static constexpr const char* REQUEST_CONTENT_TYPE = "application/x-www-form-urlencoded";
    static constexpr const char* REQUEST_RESPONSE_ENCODE = "gb2312";

    // The process-wide instance.
    static WebRequestModule& Instance();

    WebRequestModule() = default;
    // With its own millisecond tick for the response limit (tests); otherwise the steady clock.
    explicit WebRequestModule(std::function<int64_t()> tickMilliseconds);
    // As Stop.
    ~WebRequestModule();
    WebRequestModule(const WebRequestModule&) = delete;
    WebRequestModule& operator=(const WebRequestModule&) = delete;

    // Any thread; never waits for an exchange.
    int AddRequest(const std::string& _Url, const std::string& _Param,
                   std::function<void(const std::string&)> _RequestCallBack, const std::string& _Method = "",
                   const std::string& _Encoding = "", std::optional<WebRequestObj::Headers> _HeaderCollection = {});

    // Stops the dispatcher, ends the placed requests (each answers the empty text), drops the queued
    // ones unanswered and joins every thread, so that nothing runs on after the application has
    // quit. A later AddRequest starts the module again.
    void Stop();

    // Form encoding of `str` in the named encoding ("utf-8", "gb2312"); none for an unknown encoding.
    static std::optional<std::string> UrlEncode(const std::string& str, const std::string& encode);
    // A secure address: "https" anywhere in it, in any letter case. Other addresses get their
    // parameters after the address when sent as GET; a POST carries them in its body only (in its
    // address as well they would reach every server and proxy log on the way).
    static bool OnChoosePOSTMethod(const std::string& _Url);
    // The host an address's exchange goes to, as "host:port" in lower case, the scheme's port when the
    // address names none ("[::1]:443" for "https://[::1]/"); the empty text for an address that
    // cannot be parsed, whose requests share one host. One server has one key: the trailing dot
    // dropped, an address in its canonical text (a mapped IPv6 address as its IPv4 address) and
    // "localhost" as 127.0.0.1.
    static std::string HostOf(const std::string& _Url);

    // Requests placed in slots right now, and the most that were at once (tests).
    int ProcessingCount() const;
    int MostProcessingAtOnce() const;
    // The most worker threads that were alive at once (tests).
    int MostWorkersAtOnce() const;

private:
    void StartProcessing();
    void MainProcessing();
    void DealingRequestPool();
    // The slots each host holds; the caller holds the processing lock.
    std::map<std::string, int> HostShares() const;
    bool FindEmptyProcessing(int& _ID) const;
    void EnqueueProcessing(int _ProcessingID, std::shared_ptr<WebRequestObj> request);
    // The millisecond tick of the response limit.
    int64_t Tick() const;
    // Workers whose thread has not ended yet; the caller holds the worker table's lock.
    int LiveWorkers() const;
    void DealingRequestException();
    void RequestPostThread(const std::shared_ptr<WebRequestObj>& request, int slot,
                           const std::shared_ptr<std::atomic<bool>>& done);
    void Exchange(WebRequestObj& request, int slot);
    // The exchange's answer, unless the response timer gave one; frees the slot if it still holds
    // the request.
    void FinishExchange(WebRequestObj& request, int slot, const std::string& text);
    void OnProcessingEnd(int _ProcessingID);
    void JoinFinished();

    DownloadEvent m_StartEvent;
    std::mutex m_QueueLock;
    std::deque<std::shared_ptr<WebRequestObj>> m_ReqPool;
    int DYNAMIC_REQUEST_ID = 0;
    std::function<int64_t()> m_Clock;
    // Guards the slots; held only briefly, never during an exchange. Taken before the worker table's.
    mutable std::recursive_mutex m_ProcessingLock;
    // A worker holds the request it serves, so a slot freed by the response timer leaves it intact.
    std::map<int, std::shared_ptr<WebRequestObj>> m_ReqProcessingPool;
    int m_MostProcessing = 0;
    std::thread m_MainThread;
    mutable std::recursive_mutex m_ThreadTableLock;
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::string host;
    };
    std::map<int, Worker> m_PrecessingThread;
    // Workers of freed slots, joined once they have ended, and all at the end.
    std::vector<Worker> m_Finished;
    int m_MostWorkers = 0;
    std::vector<int> m_DelCache;
    std::atomic<bool> m_Quit{false};
    // One stop at a time (the application's quit and the process's end).
    std::mutex m_StopLock;
};

} // namespace CorvaFramework
