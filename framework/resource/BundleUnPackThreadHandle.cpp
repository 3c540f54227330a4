/*
 * Passes each task from the main thread to a worker and its result back. AddTask files the
 * callback under the URL and queues the bytes, the worker deciphers them and queues the result,
 * and OnDispatch hands that to the callbacks. The callback map has no lock, so AddTask, Clear and
 * OnDispatch belong on one thread; the worker uses the queues but not the map.
 */
#include "framework/resource/BundleUnPackThreadHandle.h"

#include <chrono>

#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/resource/BundleUtility.h"

namespace CorvaFramework
{

BundleUnPackThreadHandle::~BundleUnPackThreadHandle()
{
    Exit();
}

bool BundleUnPackThreadHandle::AddTask(const std::string& url, std::vector<uint8_t> bytes, CallBack callBack)
{
    if (url.empty() || bytes.empty())
    {
        return false;
    }
    auto waiting = m_CallBack.find(url);
    // The entry lasts until OnDispatch, so this also covers a URL being deciphered now; the new
    // bytes are dropped and the callback gets the result of the first ones.
    if (waiting != m_CallBack.end())
    {
        waiting->second.push_back(std::move(callBack));
    }
    else
    {
        m_CallBack[url].push_back(std::move(callBack));
        std::lock_guard guard(m_TasksLock);
        m_Tasks.emplace_back(url, std::move(bytes));
    }
    m_ThreadEvent.notify_one();
    return true;
}

void BundleUnPackThreadHandle::Clear()
{
    m_CallBack.clear();
    {
        std::lock_guard guard(m_TasksLock);
        m_Tasks.clear();
    }
    std::lock_guard guard(m_ResultsLock);
    m_Results.clear();
}

void BundleUnPackThreadHandle::Start()
{
    std::lock_guard guard(m_TasksLock);
    if (m_Thread.joinable())
    {
        return;
    }
    // Cleared so that a start after Exit works; tasks left in the queue are then taken up.
    m_IsExitThread = false;
    m_Thread = std::thread([this] { OnHandle(); });
}

void BundleUnPackThreadHandle::Exit()
{
    {
        std::lock_guard guard(m_TasksLock);
        // Set under the lock, or the worker could test the flag, miss the notify and sleep on. The
        // join comes after the lock is released because the worker needs it to wake.
        m_IsExitThread = true;
    }
    m_ThreadEvent.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

bool BundleUnPackThreadHandle::IsRunning() const
{
    return m_Thread.joinable();
}

void BundleUnPackThreadHandle::OnHandle()
{
    HandleTasks();
    m_ThreadLastTick.store(0);
}

void BundleUnPackThreadHandle::HandleTasks()
{
    while (true)
    {
        std::pair<std::string, std::vector<uint8_t>> task;
        {
            std::unique_lock guard(m_TasksLock);
            m_ThreadEvent.wait(guard, [this] { return m_IsExitThread || !m_Tasks.empty(); });
            if (m_IsExitThread)
            {
                return;
            }
            task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
        }
        Bytes plain;
        if (!BundleUtility::BundleUnPack(std::move(task.second), plain))
        {
            // A failure is queued too, as no bytes, so the callbacks are still answered.
            CDebug::LogError("Bundle unpack error : {0}", task.first);
            plain.reset();
        }
        {
            std::lock_guard guard(m_ResultsLock);
            m_Results.emplace_back(std::move(task.first), std::move(plain));
        }
        MainThreadHandOver::Notify();
        // Not to compete with the main thread: one task per file interval, unless told to stop.
        std::unique_lock guard(m_TasksLock);
        // The predicate looks only at the exit flag, so a new task does not cut the pause short.
        m_ThreadEvent.wait_for(guard, std::chrono::milliseconds(ProfilerModule::FileIOInterval()),
                               [this] { return m_IsExitThread; });
        if (m_IsExitThread)
        {
            return;
        }
    }
}

void BundleUnPackThreadHandle::OnDispatch()
{
    std::pair<std::string, Bytes> result;
    {
        std::lock_guard guard(m_ResultsLock);
        if (m_Results.empty())
        {
            return;
        }
        result = std::move(m_Results.front());
        m_Results.pop_front();
    }
    const auto waiting = m_CallBack.find(result.first);
    if (waiting == m_CallBack.end())
    {
        return;
    }
    // Moved out and erased before the calls, so a callback may add the same URL again as a new
    // task.
    const std::vector<CallBack> callbacks = std::move(waiting->second);
    m_CallBack.erase(waiting);
    for (const CallBack& callback : callbacks)
    {
        callback(result.first, result.second);
    }
}

} // namespace CorvaFramework
