#pragma once
// What drives the timer module's ticks: a worker thread in the client, a hand-driven source in tests.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>

namespace CorvaFramework
{

class ITimerTickSource
{
public:
    // For WakeAfter: no tick matters until told again.
    static constexpr std::int64_t NoTick = std::numeric_limits<std::int64_t>::max();

    virtual ~ITimerTickSource() = default;
    // Counts a tick at once and then one every `periodMs` milliseconds, until Stop, and calls `tick` when
    // the tick named by WakeAfter is due. `tick` takes the ticks passed with TakeTicks and names the next
    // one that matters; a `tick` that takes nothing is called every period.
    virtual void Start(int periodMs, std::function<void()> tick) = 0;
    // No tick runs once this returns. Idempotent.
    virtual void Stop() = 0;
    // Any thread: the ticks passed since the last take, now counted as taken; 0 while stopped.
    virtual std::int64_t TakeTicks() = 0;
    // Any thread: the next tick that can matter is the `ticks`-th (>= 1) after the last taken one.
    virtual void WakeAfter(std::int64_t ticks) = 0;
};

// Ticks on its own thread ("TimerModule"), timed by the engine's timer tick (Time::TickCount: the
// injectable clock's, the machine's steady count without an engine). The thread sleeps through the ticks
// that cannot matter and wakes for the one WakeAfter names.
class ThreadTickSource final : public ITimerTickSource
{
public:
    ~ThreadTickSource() override;
    void Start(int periodMs, std::function<void()> tick) override;
    void Stop() override;
    std::int64_t TakeTicks() override;
    void WakeAfter(std::int64_t ticks) override;

private:
    std::int64_t TakeLocked(std::int64_t now);

    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    bool m_Running = false;
    // Set by a WakeAfter that brings the wake closer, for the sleeping thread.
    bool m_Changed = false;
    std::int64_t m_PeriodMs = 1;
    // The timer tick of the first tick not yet taken.
    std::int64_t m_Next = 0;
    std::int64_t m_WakeTicks = 1;
    std::thread m_Thread;
};

// Ticks only when told; the first tick of a start is left to the caller too.
class ManualTickSource final : public ITimerTickSource
{
public:
    void Start(int periodMs, std::function<void()> tick) override;
    void Stop() override;
    std::int64_t TakeTicks() override;
    void WakeAfter(std::int64_t ticks) override;

    bool IsStarted() const { return static_cast<bool>(m_Tick); }
    int Period() const { return m_Period; }
    int Starts() const { return m_Starts; }
    // The tick last named by WakeAfter, counted from the last taken one.
    std::int64_t WakeTicks() const;
    // `count` periods pass while the thread sleeps: no tick runs, the next take counts them.
    void Pass(int count);
    // `count` periods pass and the tick runs once on the calling thread, as the thread does when it
    // wakes; nothing while stopped.
    void Tick(int count = 1);

private:
    std::function<void()> m_Tick;
    int m_Period = 0;
    int m_Starts = 0;
    mutable std::mutex m_Lock;
    std::int64_t m_Pending = 0;
    std::int64_t m_WakeTicks = 1;
};

} // namespace CorvaFramework
