#pragma once
// Small pieces the net module, the server probe, the session and the latency probe share: a frame
// routine slot that stops its routine when it is replaced or dropped (also after the host died), the
// name of the calling thread, the flow limits, the connect, the network's clock and the per-frame
// budget. The two directions of a connection have their own files: NetRecv.h and NetSend.h.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "framework/net/NetHooks.h"
#include "platform/net/TcpSocket.h"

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

// How much a connection may hold back in each direction; deployment settings with sound defaults.
struct NetFlowLimits
{
    // The receive thread stops reading once the queue holds either high mark, and goes on once the
    // main thread has taken it down to both low marks.
    size_t recvHighCount = 4096;
    size_t recvHighBytes = size_t{8} << 20;
    size_t recvLowCount = 1024;
    size_t recvLowBytes = size_t{2} << 20;
    // Frame bytes waiting to be written; a send that does not fit is refused.
    size_t sendBufferBytes = size_t{1} << 20;
    // Malformed bodies in a row after which the game connection is closed as a protocol error.
    size_t malformedMax = 64;

    // "net.recv.high.count", "net.recv.high.bytes", "net.recv.low.count", "net.recv.low.bytes",
    // "net.send.buffer.bytes", "net.malformed.max". A value that is not a positive number keeps the default
    // (one warning); a low mark above its high mark is taken down to the high mark.
    static NetFlowLimits FromSettings();
};

// At most 15 bytes reach the system; a longer name is cut.
void SetCurrentThreadName(std::string_view name);

// Connects through the installed connector (none: the platform's own connect).
Platform::Net::SocketResult<Platform::Net::TcpSocket>
ConnectThrough(const NetConnector& connector, const Platform::Net::Endpoint& to,
               std::chrono::milliseconds timeout, const Platform::Net::TcpOptions& options);
// Milliseconds of the network's tick count (injectable, any thread).
int64_t NetNowMs();
// The profiler's per-frame budget of packages (main thread).
size_t NetBudget();
// Spare packages (200) and body buffers (300) a connection's receive pool keeps. The spare bodies are
// bounded in bytes too: by count alone a peer sending bodies of the largest accepted size (64 KiB)
// would have the client hold 300 of them (19 MiB) for good.
constexpr int32_t kRecvPoolPackages = 200;
constexpr int32_t kRecvPoolBuffers = 300;
constexpr size_t kRecvPoolSpareBytes = size_t{1} << 20;

} // namespace CorvaFramework
