#include "framework/kernel/TimerTickSource.h"

#include "platform/engine/Time.h"

#include <chrono>
#include <cstdint>
#include <pthread.h>

namespace CorvaFramework
{

ThreadTickSource::~ThreadTickSource()
{
    Stop();
}

void ThreadTickSource::Start(int periodMs, std::function<void()> tick)
{
    Stop();
    m_Stopping = false;
    const auto period = std::chrono::milliseconds(periodMs > 0 ? periodMs : 1);
    m_Thread = std::thread(
        [this, period, tick = std::move(tick)]
        {
            pthread_setname_np(pthread_self(), "TimerModule");
            // Due times advance by whole periods of the engine's timer tick, so a slow tick does not shift
            // the ones after it, and a manual clock in tests moves the ticks with its frames.
            const std::int64_t periodMs = period.count();
            std::int64_t due = Platform::Engine::Time::TickCount();
            std::unique_lock guard(m_Lock);
            while (!m_Stopping)
            {
                guard.unlock();
                tick();
                guard.lock();
                due += periodMs;
                while (!m_Stopping)
                {
                    const std::int64_t now = Platform::Engine::Time::TickCount();
                    if (now - due > 100 * periodMs || due - now > periodMs)
                    {
                        // The clock jumped (another engine's clock, a long stall): start over from now.
                        due = now + periodMs;
                    }
                    if (now >= due)
                    {
                        break;
                    }
                    m_Wake.wait_for(guard, std::chrono::milliseconds(due - now),
                                    [this] { return m_Stopping; });
                }
            }
        });
}

void ThreadTickSource::Stop()
{
    {
        std::lock_guard guard(m_Lock);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

void ManualTickSource::Start(int periodMs, std::function<void()> tick)
{
    m_Period = periodMs;
    m_Tick = std::move(tick);
    ++m_Starts;
}

void ManualTickSource::Stop()
{
    m_Tick = nullptr;
}

void ManualTickSource::Tick(int count)
{
    for (int i = 0; i < count && m_Tick; ++i)
    {
        m_Tick();
    }
}

} // namespace CorvaFramework
