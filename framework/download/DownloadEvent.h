#pragma once
// A manual-reset signal: set wakes every waiter until it is reset.

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace CorvaFramework
{

class DownloadEvent
{
public:
    void Set()
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Set = true;
        }
        m_Changed.notify_all();
    }
    void Reset()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Set = false;
    }
    bool IsSet() const
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Set;
    }
    void Wait()
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        m_Changed.wait(guard, [this] { return m_Set; });
    }
    // True when it was set before the time-out.
    bool WaitFor(std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> guard(m_Lock);
        return m_Changed.wait_for(guard, timeout, [this] { return m_Set; });
    }

private:
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Set = false;
};

} // namespace CorvaFramework
