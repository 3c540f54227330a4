#pragma once
// Paces the rounds of an update retry as the reconnect is paced: the first retry of a run starts at once;
// each round that fails again makes the next one wait the reconnect's doubling delay (its two settings:
// 2, 4, 8, 16, then 30 s by default), so a file the server keeps failing is neither fetched nor logged
// every two seconds. Each failed round writes one line. The wait runs in game time on the main thread's
// queue behaviour. Main thread.

#include <cstddef>
#include <functional>
#include <string_view>

#include "framework/net/NetModuleSupport.h"
#include "game/net/ReconnectBackoff.h"

namespace CorvaGame
{

class UpdateRetryPace
{
public:
    // A run's start: no round has failed.
    void Reset();
    // A retry round of `what` ended with `failed` files failing again: one line, and a longer wait.
    void OnRoundFailed(std::string_view what, size_t failed);
    // The wait before the next round.
    int64_t WaitMs() const { return m_Backoff.DelayMs(); }
    int32_t FailedRounds() const { return m_Backoff.Failures(); }
    // Runs `start` once the wait has passed (at once when nothing is to be waited). A later call replaces
    // a round still waiting.
    void Start(std::function<void()> start);

private:
    ReconnectBackoff m_Backoff = ReconnectBackoff::FromSettings();
    CorvaFramework::NetRoutine m_Wait;
};

} // namespace CorvaGame
