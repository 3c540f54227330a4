#pragma once
// Small pieces the net module, the server probe, the session and the latency probe share: a frame
// routine slot that stops its routine when it is replaced or dropped (also after the host died), the
// name of the calling thread, the flow limits, the receive queue and the writer of a connection, and
// the steps of sending and dispatching that both transports take.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "framework/net/NetHooks.h"
#include "framework/net/ProtocolPackage.h"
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
        while (!m_Packages.empty() && budget > 0)
        {
            if (!free(*m_Packages.front()))
            {
                --budget;
            }
            m_Bytes -= WireSize(*m_Packages.front());
            into.push_back(std::move(m_Packages.front()));
            m_Packages.pop_front();
        }
        ResumeIfDrainedLocked();
    }

private:
    static size_t WireSize(const ProtocolPackage& package);
    bool AboveHighLocked() const;
    void ResumeIfDrainedLocked();

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    mutable int m_Waiters = 0; // a push wakes only when someone waits
    std::deque<PackagePtr> m_Packages;
    size_t m_Bytes = 0; // wire bytes (head and body) of the queued frames
    NetFlowLimits m_Limits;
    bool m_Paused = false;
};

// The outgoing side of a connection: frames wait in a capped buffer that the writer thread drains,
// so the main thread never waits for the peer. Urgent frames (the keep-alive) go before every normal
// frame that has not begun to go out. A frame that is not out within the stream deadline of being
// handed over (measured on the network's tick count, so tests move it) fails the writer once, as does
// a write error: the failure callback runs on the writer thread, everything still waiting is dropped
// and nothing more is written.
class NetWriter
{
public:
    struct Failure
    {
        Platform::Net::SocketError error;
        uint16_t moudleid = 0;
        uint16_t protocolid = 0;
        size_t length = 0;
    };
    using WrittenCallback = std::function<void()>;
    using FailureCallback = std::function<void(const Failure& failure)>;

    NetWriter(std::shared_ptr<Platform::Net::TcpSocket> socket, size_t capacity, int64_t deadlineMs,
              WrittenCallback written, FailureCallback failed);
    // Stops and joins the thread.
    ~NetWriter();
    NetWriter(const NetWriter&) = delete;
    NetWriter& operator=(const NetWriter&) = delete;

    void Start(std::string_view threadName);
    // Wakes the thread, which ends without writing more; waits for it.
    void Stop();

    // False (nothing kept) when the frame does not fit in what the buffer has left.
    bool Push(std::vector<uint8_t> frame, uint16_t moudleid, uint16_t protocolid, bool urgent);
    bool HasRoom(size_t bytes) const;
    size_t PendingBytes() const;
    // Waits until the urgent frames handed over so far are out (or the writer failed or stopped), at
    // most `timeout`; true when they are out. Lets a request written just before closing leave.
    bool WaitForUrgentOut(std::chrono::milliseconds timeout) const;
    // The frame being written has waited a whole slice without the peer taking a byte (for tests).
    bool IsStalled() const;
    bool WaitForStalled(std::chrono::milliseconds timeout) const;
    // Until every frame taken has been written (false on a time-out, a stop or a failed write).
    bool WaitForDrained(std::chrono::milliseconds timeout) const;

private:
    struct Frame
    {
        std::vector<uint8_t> bytes;
        uint16_t moudleid = 0;
        uint16_t protocolid = 0;
        int64_t deadlineMs = 0; // tick count by which the frame must be out
    };
    void Run(std::string name);
    void SetStalled(bool stalled);
    // The error that ended the frame; none once it is out, or when the writer was stopped.
    std::optional<Platform::Net::SocketError> Write(const Frame& frame);

    const std::shared_ptr<Platform::Net::TcpSocket> m_Socket;
    const size_t m_Capacity;
    const int64_t m_DeadlineMs;
    const WrittenCallback m_Written;
    const FailureCallback m_Failed;

    mutable std::mutex m_Lock;
    mutable std::condition_variable m_Changed;
    std::deque<Frame> m_Urgent;
    std::deque<Frame> m_Normal;
    size_t m_Bytes = 0; // waiting and in the frame being written
    bool m_Stop = false;
    bool m_Broken = false; // failed once; takes nothing more
    bool m_Stalled = false;
    bool m_WritingUrgent = false; // the frame being written came from the urgent lane
    std::thread m_Thread;
};

// At most 15 bytes reach the system; a longer name is cut.
void SetCurrentThreadName(std::string_view name);

class BaseProtocol;

// The message's package for the send queue; none (logged) when the message cannot give one.
PackagePtr ToSendPackage(const BaseProtocol& message);
// The frame of a package as it goes on the wire: the 8-byte header, then the body.
void WriteFrame(const ProtocolPackage& package, std::vector<uint8_t>& out);
// Connects through the installed connector (none: the platform's own connect).
Platform::Net::SocketResult<Platform::Net::TcpSocket>
ConnectThrough(const NetConnector& connector, const Platform::Net::Endpoint& to,
               std::chrono::milliseconds timeout, const Platform::Net::TcpOptions& options);
// Milliseconds of the network's tick count (injectable, any thread).
int64_t NetNowMs();
// The profiler's per-frame budget of packages (main thread).
size_t NetBudget();

} // namespace CorvaFramework
