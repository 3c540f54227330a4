#pragma once
// The device's reachability for a check that runs every few frames on the main thread. Reading the
// interfaces is a system dump of all of them, too slow for a frame, so a worker thread ("net-ifaddrs")
// reads them (NetworkUtility::ReadInterfaces) and publishes the result; the main thread takes the
// last published reading and never waits for it. Where the system tells of interface and address
// changes (a route netlink subscription), the machine's interfaces are read once and again on each
// change, and the checks only take the last reading; otherwise (and with an installed interface
// reader) each check asks for the next reading. A simulated reachability answers at once, as
// NetworkUtility::IsNetworkOnline does.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/SystemInfo.h"

namespace CorvaFramework
{

class InterfaceWatch
{
public:
    // Starts the thread, which takes its first reading at once.
    InterfaceWatch();
    // Stops the thread; a reading under way is finished first.
    ~InterfaceWatch();
    InterfaceWatch(const InterfaceWatch&) = delete;
    InterfaceWatch& operator=(const InterfaceWatch&) = delete;

    // Main thread. Online unless the last reading found no interface (online until the first reading
    // is in); asks for a fresh reading for the next call unless the thread reads on changes.
    bool IsNetworkOnline();
    // The thread is told of the machine's interface changes (false when the subscription failed).
    bool WatchesChanges() const { return m_ChangeFd >= 0; }

    // The last published reading; none before the first.
    std::optional<Platform::Engine::NetworkReachability> LastReading() const;
    // Readings published so far.
    uint64_t Readings() const;
    // Checks that woke the thread for a new reading so far.
    uint64_t Asks() const { return m_Asks.load(); }
    // Waits until at least `count` readings have been published.
    bool WaitForReadings(uint64_t count, std::chrono::milliseconds timeout) const;
    // Waits until the last published reading is `reading`.
    bool WaitForReading(Platform::Engine::NetworkReachability reading,
                        std::chrono::milliseconds timeout) const;

private:
    static constexpr int kNone = -1;

    void Run();

    // Wakes the thread: an ask or the stop.
    void Wake();

    std::atomic<int> m_Last{kNone};
    std::atomic<bool> m_Stop{false};
    std::atomic<uint64_t> m_Asks{0};
    // The thread sleeps on both between readings: the wake event (asks, stop) and, where there is
    // one, the route netlink socket subscribed to link and address changes.
    int m_WakeFd = -1;
    int m_ChangeFd = -1;
    // Only the thread and waiting tests take the lock; the main thread's check never does.
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Published;
    uint64_t m_Readings = 0;
    std::thread m_Thread;
};

} // namespace CorvaFramework
