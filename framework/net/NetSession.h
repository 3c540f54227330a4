#pragma once
// A second TCP transport beside the net module: Connect starts the connect on a worker and waits for
// it only a few milliseconds; once connected the worker writes the hand packet and a receive thread
// reads frames (an 8-byte head, then the body) into packages of the session's own pool and queues
// them. The owner runs OnRecvDispatch and OnSendDispatch once a frame; they dispatch through the
// protocol router and write queued packages, at most the profiler's budget of each per frame.
//
// Besides what the net module does, the session has no candidate list, keep-alive or reconnect. It
// bounds what it receives as the net module does: the server's answer to the hand packet is read as
// such (a refusal fails the session) and never queued, a head announcing less than its own length or
// a body over 65,536 bytes, or a connection that ends, stop the session with one log line. Every wait
// on the server has a deadline: the hand answer must come within the stream time-out, and a head that
// has begun, or a body, within RECV_PROTOCOL_BODY_TIME seconds, as on the net module; a server that
// stalls inside a frame would otherwise hold the receive thread for good. A quiet server between frames
// is no fault. An error on the receive thread is logged and the next frame is read. Past the receive
// queue's high-water mark the receive thread stops reading until the queue has been dispatched down to
// its low-water mark. Outgoing packages carry the 8-byte head the receiving side expects and go through
// a capped buffer that a writer thread drains, so the main thread never waits for the peer; a failed
// write is recorded in LastSendErr and stops the session, since a frame cut short leaves the server
// reading the next one from its middle.
//
// Threads: the connect worker runs detached and touches the session only under its attempt's gate,
// until the session gives the attempt up (a timed-out Connect, destruction). The receive and writer
// threads are the session's own and are joined by the destructor. The receive queue and the writer
// are locked; everything else is the main thread's.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/DispatchGuard.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetRecv.h"
#include "framework/net/NetSend.h"
#include "framework/net/NetStatus.h"
#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/ProtocolPackagePool.h"
#include "platform/engine/Routine.h"
#include "platform/net/SocketError.h"
#include "platform/net/TcpSocket.h"

namespace CorvaFramework
{

class BaseProtocol;

class NetSession
{
public:
    static constexpr int32_t HEAD_LEN = 8;
    // The system's protocol number of TCP, the only protocol a session speaks.
    static constexpr int32_t ProtocolTcp = 6;
    // Spare packages the receive pool keeps.
    static constexpr int32_t kRecvPackages = 200;

    NetSession(int32_t protocolType, int32_t recvBufferSize, int32_t sendBufferSize, int32_t recvTimeOut,
               int32_t headLen = HEAD_LEN);
    virtual ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    int64_t ID() const { return m_ID; }
    uint32_t ZoneID() const { return m_ZoneID; }
    void SetZoneID(uint32_t zone) { m_ZoneID = zone; }
    // The receive buffer of the connection, or of the one still to be made.
    void SetReceiveBuffer(int32_t size);
    // The send buffer of the connection still to be made: the platform's socket cannot change it later.
    void SetSendBuffer(int32_t size);

    bool IsConnected() const;
    bool IsInvalid() const { return !m_Socket; }
    NetStatus CurrentNetStatus() const { return m_NetStatus.load(); }
    Platform::Net::SocketError LastRecvErr() const;
    Platform::Net::SocketError LastSendErr() const;

    // Starts the connect and waits for it at most m_ConnectTimeoutMSec; a session connects once.
    void Connect(const std::string& host, int32_t port);

    // Queues the message; on true it has gone back to its pool (reset), on false the caller keeps it.
    template <class T> bool Send(ProtocolPtr<T>& message)
    {
        return message && QueueMessage(*message) && (message.reset(), true);
    }

    // The two per-frame routines the owner starts on a host behaviour.
    Platform::Routine OnRecvDispatch();
    Platform::Routine OnSendDispatch();
    // Hands one received package to the router; it goes back to the receive pool.
    virtual void RecvDispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid);
    // Writes one framed package; it goes back to its pool.
    bool SocketSend(PackagePtr& package);

    bool NoNeedDispatchBuffer() const { return false; }
    bool NoNeedDispatchQueuePackage() const { return false; }
    bool ExclusivePerformanceControlProtocol() const { return false; }

    size_t RecvPackageQueueCount() const;
    // Waits until at least `count` received packages are queued (for tests).
    bool WaitForRecvPackages(size_t count, std::chrono::milliseconds timeout) const;
    // The receive thread waits for the queue to drain.
    bool IsRecvPaused() const { return m_RecvPackageQueue.IsPaused(); }
    bool WaitForRecvPaused(std::chrono::milliseconds timeout) const;
    // Waits until a read with a deadline (the hand answer, a begun head, a body) has taken its start
    // from the network's clock (for tests, which move that clock only after).
    bool WaitForRecvDeadline(std::chrono::milliseconds timeout) const;

protected:
    // Makes the socket (its options; the system socket itself comes with the connect). Called by the
    // constructor, where no derived class is reached yet, so it is not virtual.
    void OnCreate(int32_t protocolType, int32_t recvBufferSize, int32_t sendBufferSize, int32_t recvTimeOut,
                  int32_t headLen);
    // On the connect worker, before the session counts as connected: writes the hand packet; a failed
    // write throws.
    virtual void OnConnected(Platform::Net::TcpSocket& socket);

    // How long Connect waits for the connect to complete, in milliseconds.
    int32_t m_ConnectTimeoutMSec = 5;

private:
    struct SocketState;
    struct Attempt;

    static void RunConnect(std::shared_ptr<Attempt> attempt, NetSession* session, std::string host,
                           int32_t port, Platform::Net::TcpOptions options, NetConnector connector);
    void OnConnectCallback(Platform::Net::SocketResult<Platform::Net::TcpSocket> result);
    void OnRecv(std::shared_ptr<Platform::Net::TcpSocket> socket);
    bool ReceiveHandReply(Platform::Net::TcpSocket& socket);
    bool ReceiveFrame(Platform::Net::TcpSocket& socket);
    // How long a read may take once it runs, and the line that ends an overdue one (bytes got, wanted).
    struct ReadLimit
    {
        bool idleUntilFirstByte = false; // between frames: no deadline until a byte has come
        int64_t limitMs = 0;
        std::function<std::string(size_t got, size_t wanted)> overdue;
    };
    bool ReadFull(Platform::Net::TcpSocket& socket, std::span<uint8_t> into, const ReadLimit& limit);
    void SetRecvDeadline(int64_t startMs);
    // Ends the connection; the first thread to end it logs the line.
    void Stop(const std::string& error);
    void SetLastSendErr(const Platform::Net::SocketError& error);
    bool QueueMessage(const BaseProtocol& message);
    void AbandonAttempt();

    // Declared first, so that it outlives every package taken from it.
    ProtocolPackagePool m_RecvPackagePools{kRecvPackages};

    int64_t m_ID = 0;
    uint32_t m_ZoneID = 0;
    std::unique_ptr<SocketState> m_Socket;
    std::string m_Host;
    int32_t m_Port = 0;
    std::atomic<NetStatus> m_NetStatus{NetStatus::NETSTATE_INI};
    std::vector<uint8_t> m_HeadBuffers;
    int32_t m_HeaderLen = HEAD_LEN;
    std::chrono::milliseconds m_RecvTimeOut{1000};

    // The pending connect and its completion event.
    std::shared_ptr<Attempt> m_ConnectAttempt;
    std::mutex m_ConnectLock;
    std::condition_variable m_ConnectTimeoutObject;
    bool m_ConnectDone = false; // under m_ConnectLock

    std::thread m_RecvThread;
    // Start of the running read's deadline on NetNowMs, 0 while none runs.
    mutable std::mutex m_DeadlineLock;
    mutable std::condition_variable m_DeadlineChanged;
    int64_t m_RecvDeadlineStartMs = 0;   // under m_DeadlineLock
    std::unique_ptr<NetWriter> m_Writer; // made by the connect callback, before the state says RUN
    std::atomic<bool> m_Stopping{false};
    mutable std::mutex m_ErrLock;
    Platform::Net::SocketError m_LastRecvErr; // under m_ErrLock
    Platform::Net::SocketError m_LastSendErr; // under m_ErrLock

    NetFlowLimits m_FlowLimits;
    NetRecvQueue m_RecvPackageQueue;
    std::vector<PackagePtr> m_TempRecvPackageQueue;
    DispatchGuard m_DispatchGuard;
    std::deque<PackagePtr> m_SendPackageQueue;
    bool m_SendRefusedLogged = false;
};

} // namespace CorvaFramework
