#pragma once
// How long a reconnect waits after connects that failed in a row: nothing before the first failure, then
// the base delay doubling with each further failure up to the bound. A connection that comes up (for
// the network manager: once the client has been in the world on it for the bound) clears it. The wait
// counts from the last failure, so a player who answers the prompt late waits no longer.
// Times are milliseconds of the caller's clock (the network tick count), so tests move it. Main thread.

#include <cstdint>

namespace CorvaGame
{

class ReconnectBackoff
{
public:
    static constexpr const char* BaseSetting = "net.reconnect.backoff.base.ms";
    static constexpr const char* MaxSetting = "net.reconnect.backoff.max.ms";
    static constexpr int64_t kDefaultBaseMs = 2000;
    static constexpr int64_t kDefaultMaxMs = 30000;
    // Bounds a setting may take: a deployment cannot make the client wait for ever.
    static constexpr int64_t kLimitMs = 10 * 60 * 1000;

    ReconnectBackoff() = default;
    ReconnectBackoff(int64_t baseMs, int64_t maxMs);
    // The two settings, each a positive number up to kLimitMs; the bound is never below the base.
    static ReconnectBackoff FromSettings();

    void OnConnectFailed(int64_t nowMs);
    void OnConnected() { m_Failures = 0; }

    int32_t Failures() const { return m_Failures; }
    // The bound, which is also how long a connection must hold the world to clear the count: a server
    // that drops sooner is never reconnected to faster than once per bound.
    int64_t MaxMs() const { return m_MaxMs; }
    // The delay after the failures so far: 0, base, 2 base, 4 base, ... at most the bound.
    int64_t DelayMs() const;
    // What remains of it at `nowMs`; 0 once it has passed.
    int64_t WaitMs(int64_t nowMs) const;

private:
    int64_t m_BaseMs = kDefaultBaseMs;
    int64_t m_MaxMs = kDefaultMaxMs;
    int32_t m_Failures = 0;
    int64_t m_LastFailureMs = 0;
};

} // namespace CorvaGame
