#pragma once
// The game server's keep-alive return (ClientKeepAliveRet). The network's receive thread checks
// every complete frame's ids and takes this one itself: it notes the arrival time and drops the
// frame, body unread. The main thread's connection watch reads the time; both sides go through
// one atomic 64-bit value, without a lock.

#include <atomic>
#include <cstdint>
#include <functional>

namespace NetworkProtocol
{

class KeepAliveReturn
{
public:
    // Whole seconds since 1970-01-01 00:00 UTC; safe to call from any thread.
    using Clock = std::function<int64_t()>;

    explicit KeepAliveReturn(Clock now = &UtcSeconds);

    static bool IsKeepAliveReturn(uint16_t moudleid, uint16_t protocolid);

    // Receive thread, for every complete frame: true when it was the keep-alive return, whose
    // arrival is now noted; the caller drops that frame instead of queueing it.
    bool OnFrame(uint16_t moudleid, uint16_t protocolid);
    // Notes an arrival now (the main-thread handler, entering the game).
    void Note();
    // The last arrival in seconds; 0 when none since construction or Clear.
    int64_t LastArrival() const { return m_LastArrival.load(std::memory_order_acquire); }
    // Disarms the watch (a reconnect).
    void Clear() { m_LastArrival.store(0, std::memory_order_release); }

    // The system clock in whole seconds, halves rounded to the even second.
    static int64_t UtcSeconds();

private:
    Clock m_Now;
    std::atomic<int64_t> m_LastArrival{0};
};

} // namespace NetworkProtocol
