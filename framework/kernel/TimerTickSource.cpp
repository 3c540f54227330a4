#include "framework/kernel/TimerTickSource.h"

#include "platform/engine/Time.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <pthread.h>
#include <utility>

namespace CorvaFramework
{

namespace
{
// A manual clock in tests moves without telling the thread, so a long sleep looks at it again this often.
constexpr std::int64_t LongestWaitMs = 1000;
} // namespace

ThreadTickSource::~ThreadTickSource()
{
    Stop();
}

void ThreadTickSource::Start(int periodMs, std::function<void()> tick)
{
    Stop();
    {
        std::lock_guard guard(m_Lock);
        m_Stopping = false;
        m_Running = true;
        m_Changed = false;
        m_PeriodMs = periodMs > 0 ? periodMs : 1;
        // Due times advance by whole periods of the engine's timer tick, so a slow tick does not shift
        // the ones after it, and a manual clock in tests moves the ticks with its frames.
        m_Next = Platform::Engine::Time::TickCount();
        m_WakeTicks = 1;
    }
    m_Thread = std::thread(
        [this, tick = std::move(tick)]
        {
            pthread_setname_np(pthread_self(), "TimerModule");
            std::unique_lock guard(m_Lock);
            while (!m_Stopping)
            {
                const std::int64_t now = Platform::Engine::Time::TickCount();
                if (now < m_Next - m_PeriodMs)
                {
                    m_Next = now + m_PeriodMs; // the clock went back: start over from now
                }
                m_Changed = false;
                if (m_WakeTicks == NoTick)
                {
                    m_Wake.wait(guard, [this] { return m_Stopping || m_Changed; });
                    continue;
                }
                const std::int64_t wakeAt = m_Next + (m_WakeTicks - 1) * m_PeriodMs;
                if (now < wakeAt)
                {
                    m_Wake.wait_for(guard, std::chrono::milliseconds(std::min(wakeAt - now, LongestWaitMs)),
                                    [this] { return m_Stopping || m_Changed; });
                    continue;
                }
                const std::int64_t next = m_Next;
                guard.unlock();
                tick();
                guard.lock();
                if (m_Next == next)
                {
                    // The tick took nothing: it counts as one, and the next comes a period later.
                    m_Next += m_PeriodMs;
                    if (Platform::Engine::Time::TickCount() - m_Next > 100 * m_PeriodMs)
                    {
                        m_Next = Platform::Engine::Time::TickCount() + m_PeriodMs;
                    }
                    m_WakeTicks = 1;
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
    std::lock_guard guard(m_Lock);
    m_Running = false;
}

std::int64_t ThreadTickSource::TakeTicks()
{
    std::lock_guard guard(m_Lock);
    return m_Running ? TakeLocked(Platform::Engine::Time::TickCount()) : 0;
}

std::int64_t ThreadTickSource::TakeLocked(std::int64_t now)
{
    const std::int64_t period = m_PeriodMs;
    if (now < m_Next - period)
    {
        m_Next = now + period; // the clock went back: start over from now
        return 0;
    }
    if (now < m_Next)
    {
        return 0;
    }
    std::int64_t ticks = (now - m_Next) / period + 1;
    if (m_WakeTicks != NoTick && now - (m_Next + (m_WakeTicks - 1) * period) > 100 * period)
    {
        // The clock jumped past the tick that matters (another engine's clock, a long stall): the ticks
        // that could not matter count, the rest are dropped and the ticks start over from now.
        ticks = m_WakeTicks - 1;
        m_Next = now + period;
        m_WakeTicks = 1;
        return ticks;
    }
    m_Next += ticks * period;
    if (m_WakeTicks != NoTick)
    {
        m_WakeTicks = std::max<std::int64_t>(m_WakeTicks - ticks, 1);
    }
    return ticks;
}

void ThreadTickSource::WakeAfter(std::int64_t ticks)
{
    {
        std::lock_guard guard(m_Lock);
        ticks = std::max<std::int64_t>(ticks, 1);
        if (ticks == m_WakeTicks)
        {
            return;
        }
        m_Changed = m_Changed || ticks < m_WakeTicks;
        m_WakeTicks = ticks;
        if (!m_Changed)
        {
            return;
        }
    }
    m_Wake.notify_all();
}

void ManualTickSource::Start(int periodMs, std::function<void()> tick)
{
    m_Period = periodMs;
    m_Tick = std::move(tick);
    ++m_Starts;
    std::lock_guard guard(m_Lock);
    m_Pending = 0;
    m_WakeTicks = 1;
}

void ManualTickSource::Stop()
{
    m_Tick = nullptr;
}

std::int64_t ManualTickSource::TakeTicks()
{
    std::lock_guard guard(m_Lock);
    return std::exchange(m_Pending, 0);
}

void ManualTickSource::WakeAfter(std::int64_t ticks)
{
    std::lock_guard guard(m_Lock);
    m_WakeTicks = ticks;
}

std::int64_t ManualTickSource::WakeTicks() const
{
    std::lock_guard guard(m_Lock);
    return m_WakeTicks;
}

void ManualTickSource::Pass(int count)
{
    if (m_Tick)
    {
        std::lock_guard guard(m_Lock);
        m_Pending += count;
    }
}

void ManualTickSource::Tick(int count)
{
    if (!m_Tick || count <= 0)
    {
        return;
    }
    Pass(count);
    m_Tick();
}

} // namespace CorvaFramework
