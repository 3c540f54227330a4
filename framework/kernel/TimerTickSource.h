#pragma once
// What drives the timer module's ticks: a worker thread in the client, a hand-driven source in tests.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace CorvaFramework
{

class ITimerTickSource
{
public:
    virtual ~ITimerTickSource() = default;
    // Calls `tick` at once and then every `periodMs` milliseconds, until Stop.
    virtual void Start(int periodMs, std::function<void()> tick) = 0;
    // No tick runs once this returns. Idempotent.
    virtual void Stop() = 0;
};

// Ticks on its own thread ("TimerModule"), timed by the engine's timer tick (Time::TickCount: the
// injectable clock's, the machine's steady count without an engine).
class ThreadTickSource final : public ITimerTickSource
{
public:
    ~ThreadTickSource() override;
    void Start(int periodMs, std::function<void()> tick) override;
    void Stop() override;

private:
    std::mutex m_Lock;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    std::thread m_Thread;
};

// Ticks only when told; the first tick of a start is left to the caller too.
class ManualTickSource final : public ITimerTickSource
{
public:
    void Start(int periodMs, std::function<void()> tick) override;
    void Stop() override;

    bool IsStarted() const { return static_cast<bool>(m_Tick); }
    int Period() const { return m_Period; }
    int Starts() const { return m_Starts; }
    // Runs `count` ticks on the calling thread; nothing while stopped.
    void Tick(int count = 1);

private:
    std::function<void()> m_Tick;
    int m_Period = 0;
    int m_Starts = 0;
};

} // namespace CorvaFramework
