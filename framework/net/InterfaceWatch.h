#pragma once
// The device's reachability for a check that runs every few frames on the main thread. Reading the
// interfaces is a system dump of all of them, too slow for a frame, so a worker thread ("net-ifaddrs")
// reads them (NetworkUtility::ReadInterfaces) and publishes the result; the main thread takes the
// last published reading and asks for the next one, and never waits for it. A simulated
// reachability answers at once, as NetworkUtility::IsNetworkOnline does.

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
    // is in); asks for a fresh reading for the next call.
    bool IsNetworkOnline();

    // The last published reading; none before the first.
    std::optional<Platform::Engine::NetworkReachability> LastReading() const;
    // Readings published so far.
    uint64_t Readings() const;
    // Waits until at least `count` readings have been published.
    bool WaitForReadings(uint64_t count, std::chrono::milliseconds timeout) const;
    // Waits until the last published reading is `reading`.
    bool WaitForReading(Platform::Engine::NetworkReachability reading,
                        std::chrono::milliseconds timeout) const;

private:
    static constexpr int kNone = -1;

    void Run();

    std::atomic<int> m_Last{kNone};
    // Bumped by every ask; the thread sleeps on it between readings.
    std::atomic<uint32_t> m_Asked{0};
    std::atomic<bool> m_Stop{false};
    // Only the thread and waiting tests take the lock; the main thread's check never does.
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Published;
    uint64_t m_Readings = 0;
    std::thread m_Thread;
};

} // namespace CorvaFramework
