#pragma once
// The receive direction of a connection to the game server.
//
// Threads: the reader thread of a transport ("net" for the net module, "net-session" for a session)
// reads whole frames, cuts them into packages from the receive slab and pushes them into the receive
// queue; it takes the keep-alive return itself and never queues it. The main thread's dispatch routine
// takes at most the frame's budget of packages out of the queue and hands each to the router through
// the dispatch guard, which drops and counts a body that does not decode. The queue is the only thing
// both threads touch, and it is locked; past its high-water mark the reader waits until the main thread
// has taken it down to the low-water mark.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/ProtocolPackage.h"

namespace CorvaFramework
{

// Received packages between a transport's reader thread and the main thread; every access is locked.
// Past its high-water mark the reader waits in WaitForRoom until the main thread has taken the queue
// down to the low-water mark, so a flooding peer is slowed by TCP instead of filling memory.
class NetRecvQueue
{
public:
    void SetLimits(const NetFlowLimits& limits);
    void Push(PackagePtr package);

    // What the reader knows of the queue: it only grows by the reader's pushes, so the figures of the
    // last push plus what the reader holds back are an upper bound of the queue between two pushes.
    struct Level
    {
        size_t count = 0;
        size_t bytes = 0;
        size_t highCount = 0;
        size_t highBytes = 0;
    };
    // Appends the whole batch (left empty) under one lock with at most one wake-up.
    Level PushAll(std::vector<PackagePtr>& batch);
    Level CurrentLevel() const;
    size_t Count() const;
    size_t Bytes() const;
    // Waits until at least `count` packages are queued.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;
    void Clear();
    // Reader thread, before each Push: returns at once below the high marks; otherwise the queue counts
    // as paused until the main thread has drained it to the low marks, or until `stop` holds (checked
    // whenever Wake is called). True when it waited.
    template <class Stop> bool WaitForRoom(Stop stop)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        if (!AboveHighLocked())
        {
            return false;
        }
        m_Paused = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [&] { return !m_Paused || stop(); });
        m_Paused = false;
        m_Changed.notify_all();
        return true;
    }
    // Wakes a waiting reader so that it looks at its stop condition again.
    void Wake();
    // The reader is waiting for the queue to drain.
    bool IsPaused() const;
    bool WaitForPaused(std::chrono::milliseconds timeout) const;
    // Moves the oldest packages to the end of `into` until `budget` of them have been moved; packages
    // that `free` accepts are moved without using up the budget.
    template <class Free> void TakeInto(std::vector<PackagePtr>& into, size_t budget, Free free)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        size_t end = m_Head;
        while (end < m_Packages.size() && budget > 0)
        {
            if (!free(*m_Packages[end]))
            {
                --budget;
            }
            m_Bytes -= WireSize(*m_Packages[end]);
            ++end;
        }
        TakeLocked(into, end);
        ResumeIfDrainedLocked();
    }

private:
    static size_t WireSize(const ProtocolPackage& package)
    {
        return static_cast<size_t>(NetworkDefine::HEAD_LEN) + package.bodyLength;
    }
    size_t CountLocked() const { return m_Packages.size() - m_Head; }
    bool AboveHighLocked() const;
    void ResumeIfDrainedLocked();
    // Moves the queued packages up to index end to the end of `into`.
    void TakeLocked(std::vector<PackagePtr>& into, size_t end);

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    mutable int m_Waiters = 0; // a push wakes only when someone waits
    // The queued packages are those from m_Head on: a whole batch moves in and out as one vector,
    // not package by package, and the taken front is dropped once it is half of the vector.
    std::vector<PackagePtr> m_Packages;
    size_t m_Head = 0;
    size_t m_Bytes = 0; // wire bytes (head and body) of the queued frames
    NetFlowLimits m_Limits;
    bool m_Paused = false;
};

} // namespace CorvaFramework
