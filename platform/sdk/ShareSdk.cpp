/*
 * Logs each share and queues its callback until Answer or Reset removes it. The queue is first in,
 * first out across both kinds of share, so answers must be given in the order the shares were
 * made.
 */
#include "platform/sdk/ShareSdk.h"

#include <deque>
#include <mutex>

#include "platform/sdk/SdkCallLog.h"

namespace Platform::Sdk
{

namespace
{

struct ShareState
{
    std::mutex lock;
    std::deque<ShareSdk::Callback> waiting;
};

ShareState& State()
{
    static ShareState state;
    return state;
}

// An empty callback is queued too, so such a share still counts as waiting and uses up one answer.
void Wait(ShareSdk::Callback callback)
{
    ShareState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.waiting.push_back(std::move(callback));
}

} // namespace

void ShareSdk::OpenShareBoard(const std::vector<int32_t>& platforms, const std::string& text,
                              const std::string& imagePath, const std::string& title,
                              const std::string& targetUrl, Callback callback)
{
    // Platforms are joined with blanks, because commas separate the arguments in a log line: 1 and
    // 2 give "[1 2]", an empty list "[]".
    std::string numbers = "[";
    for (size_t i = 0; i < platforms.size(); ++i)
    {
        numbers += (i == 0 ? "" : " ") + SdkArg(platforms[i]);
    }
    SdkCallLog::Record("Share", "OpenShareBoard", {numbers + "]", text, imagePath, title, targetUrl});
    Wait(std::move(callback));
}

void ShareSdk::DirectShare(int32_t platform, const std::string& text, const std::string& imagePath,
                           const std::string& title, const std::string& targetUrl, Callback callback)
{
    SdkCallLog::Record("Share", "DirectShare", {SdkArg(platform), text, imagePath, title, targetUrl});
    Wait(std::move(callback));
}

bool ShareSdk::Answer(int32_t platform, int32_t status, const std::string& message)
{
    Callback callback;
    {
        ShareState& state = State();
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.waiting.empty())
        {
            return false;
        }
        // Removed before it is called, so a share made by the callback joins the back of the queue
        // and waits for its own answer.
        callback = std::move(state.waiting.front());
        state.waiting.pop_front();
    }
    // Outside the lock: the callback may share again.
    if (callback)
    {
        // Calling an empty std::function would throw, hence the check; the share still counts as
        // answered.
        callback(platform, status, message);
    }
    return true;
}

size_t ShareSdk::WaitingCount()
{
    ShareState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.waiting.size();
}

void ShareSdk::Reset()
{
    ShareState& state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Drops the callbacks without calling them; shares already logged stay in SdkCallLog.
    state.waiting.clear();
}

} // namespace Platform::Sdk
