#pragma once
// Small pieces the net module, the server probe, the session and the latency probe share: a frame
// routine slot that stops its routine when it is replaced or dropped (also after the host died), the
// name of the calling thread, and the steps of sending and dispatching that both transports take.

#include <cstdint>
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
