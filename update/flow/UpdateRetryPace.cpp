/*
 * Turns the number of failed rounds into a delay and runs the next round's callback after it.
 * OnRoundFailed lengthens the delay, Start reads it, and Reset begins a new backoff. The pending
 * wait is held in m_Wait.
 */
#include "update/flow/UpdateRetryPace.h"

#include <utility>

#include "framework/kernel/LoomUtility.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

namespace
{

// Takes the callback by value, so the coroutine frame owns it across the wait.
Platform::Routine StartAfter(float seconds, std::function<void()> start)
{
    co_await Platform::WaitForSeconds{seconds};
    start();
}

} // namespace

void UpdateRetryPace::Reset()
{
    m_Wait.Stop();
    m_Backoff = ReconnectBackoff::FromSettings();
}

void UpdateRetryPace::OnRoundFailed(std::string_view what, size_t failed)
{
    // Counted first, so the line below shows the new count and delay.
    m_Backoff.OnConnectFailed(0);
    // A round the peer failed: one line a round (the pace bounds them), without a stack.
    CorvaFramework::CDebug::LogReceived(
        CorvaFramework::LogKind::Warning,
        CorvaFramework::FormatLogText("update retry: round {0} of the {1} files failed again for {2} files; "
                                      "the next round waits {3} ms",
                                      m_Backoff.Failures(), std::string(what), static_cast<int64_t>(failed),
                                      m_Backoff.DelayMs()));
}

void UpdateRetryPace::Start(std::function<void()> start)
{
    const int64_t wait = m_Backoff.DelayMs();
    CorvaFramework::LoomUtility* host = CorvaFramework::LoomUtility::Current();
    if (wait <= 0 || host == nullptr)
    {
        m_Wait.Stop();
        start();
        return;
    }
    // The delay is in milliseconds and the coroutine takes seconds: 2000 becomes 2.0f.
    m_Wait.Start(host, [seconds = static_cast<float>(wait) / 1000.0f, start = std::move(start)]() mutable
                 { return StartAfter(seconds, std::move(start)); });
}

} // namespace CorvaGame
