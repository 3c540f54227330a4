#pragma once
// Small pieces the net module, the server probe, the session and the latency probe share: a frame
// routine slot that stops its routine when it is replaced or dropped (also after the host died), the
// name of the calling thread, and the steps of sending and dispatching that both transports take.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/net/ProtocolPackage.h"

#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{

// Main thread only, like the routines themselves.
class NetRoutine
{
public:
    NetRoutine() = default;
    ~NetRoutine() { Stop(); }
    NetRoutine(const NetRoutine&) = delete;
    NetRoutine& operator=(const NetRoutine&) = delete;

    // Stops the routine held so far, then starts the factory's routine on the host (none without one).
    template <class F> void Start(Platform::Engine::Behaviour* host, F&& factory)
    {
        Stop();
        if (host != nullptr)
        {
            m_Host = host;
            m_Handle = host->StartRoutine(std::forward<F>(factory));
        }
    }
    void Stop();
    bool IsRunning() const { return m_Handle.IsRunning(); }

private:
    Platform::Engine::ObjectRef<Platform::Engine::Behaviour> m_Host;
    Platform::RoutineHandle m_Handle;
};

// Received packages between a transport's reader thread and the main thread; every access is locked.
class NetRecvQueue
{
public:
    void Push(PackagePtr package);
    size_t Count() const;
    // Waits until at least `count` packages are queued.
    bool WaitFor(size_t count, std::chrono::milliseconds timeout) const;
    void Clear();
    // Moves the oldest packages to the end of `into` until `budget` of them have been moved; packages
    // that `free` accepts are moved without using up the budget.
    template <class Free> void TakeInto(std::vector<PackagePtr>& into, size_t budget, Free free)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        while (!m_Packages.empty() && budget > 0)
        {
            if (!free(*m_Packages.front()))
            {
                --budget;
            }
            into.push_back(std::move(m_Packages.front()));
            m_Packages.pop_front();
        }
    }

private:
    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    mutable int m_Waiters = 0; // a push wakes only when someone waits
    std::deque<PackagePtr> m_Packages;
};

// At most 15 bytes reach the system; a longer name is cut.
void SetCurrentThreadName(std::string_view name);

class BaseProtocol;

// The message's package for the send queue; none (logged) when the message cannot give one.
PackagePtr ToSendPackage(const BaseProtocol& message);
// The frame of a package as it goes on the wire: the 8-byte header, then the body.
void WriteFrame(const ProtocolPackage& package, std::vector<uint8_t>& out);
// Hands a received package to the router, logs a refusal or a handler's error, and lets the package go.
void DispatchToRouter(PackagePtr& package, uint16_t moudleid, uint16_t protocolid);
// The profiler's per-frame budget of packages (main thread).
size_t NetBudget();

} // namespace CorvaFramework
