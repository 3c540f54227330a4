#pragma once
// The framework's net module (module type 8): the one TCP connection to the game server.
//
// Connecting: Connect builds the candidate addresses (the requested one, then those of the OEM server
// list's matching entry), lets the server probe choose the best one a second later, and connects on a
// worker thread, which tries the rest of the list in order when the choice fails. The worker writes
// the hand packet and reads the server's answer; a refusal fails the attempt. Only then is the
// connection up (NETSTATE_RUN), its receive thread "net" started and FM.Connected posted. With net.tls
// on, the worker and each probe first make the connection TLS (NetStream), the server's certificate
// and host checked as the downloads check theirs; a refused server fails the attempt or the probe with
// one log line, as a refused connect fails it. Off, the module says once, at the first Connect of the
// run, that the login's secrets go over plain TCP.
//
// Receiving: thread "net" reads whole frames into packages of the receive pool and queues them; the
// keep-alive return is taken on that thread (NetHooks::RecvFrameCheck) and never queued. A header
// announcing less than 8 or more than 65,544 bytes, a header or body that stalls longer than
// RECV_PROTOCOL_BODY_TIME seconds or a connection that ends inside a frame closes the connection with
// one log line; nothing is allocated from a bad length. Past the receive queue's high-water mark the
// thread stops reading until the main thread has dispatched the queue down to its low-water mark (TCP
// then slows the server; nothing is lost). Once a frame the dispatch routine hands at most
// NetBalanceConcurrencyValue packages to the router (attribute notices 3/19 and 3/20 pass without using
// the budget); a connection that a network thread has closed is reported (FM.Disconnected) in the frame
// that finds the queue empty. A body that does not decode is dropped and counted, its line written at
// most once a second; net.malformed.max of them in a row end the connection as a protocol error
// through Disconnect (false, 0), as a lost connection does.
//
// Sending: the main thread never waits for the peer. Frames go into the connection's capped outbound
// buffer, which its writer thread "net-send" drains (a thread of its own, so that writes go on while the
// receive thread waits for the queue to drain); the keep-alive goes before every queued frame. A send
// that does not fit is refused with one log line until the buffer has room again; a frame that cannot be
// written within the stream deadline ends the connection once, with one log line. The send routine
// writes at most NetBalanceConcurrencyValue queued packages a frame.
//
// Threads: the main thread runs everything but the connect worker, the receive and the writer thread.
// The state word, the exit flag, the zone, the receive stage and deadline and the write-failure count
// are atomic; the connection, the candidates and the receive thread's handle are shared under one
// lock, the receive queue under its own. Work a worker hands to the main thread waits in a queue that
// the dispatch routine runs each frame. Disconnect joins the receive and writer threads before it
// returns; a connect still under way is cancelled, and its worker, which cannot be interrupted inside
// the system's connect, ends by itself without touching the module again.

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
#include <utility>
#include <vector>

#include "framework/kernel/Module.h"
#include "framework/net/DispatchGuard.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetRecv.h"
#include "framework/net/NetSend.h"
#include "framework/net/NetStatus.h"
#include "framework/net/ProtocolObjectPool.h"
#include "framework/net/ProtocolPackagePool.h"

namespace CorvaFramework
{

class BaseProtocol;
class NetAdapter;

class NetModule : public Module
{
public:
    static constexpr float TICK_INTERVAL = 0.02f;
    static constexpr const char* NET_CONNECT_TICK = "NET_CONNECT_TICK";
    static constexpr int32_t MAX_OVERLOAD = 100;
    // Seconds a body may take after its header.
    static constexpr int64_t RECV_PROTOCOL_BODY_TIME = 5;

    NetModule();
    ~NetModule() override;

    // Registers the class under "CorvaFramework.NetModule" for the kernel; the client's start-up calls it.
    static void RegisterFactory();

    static constexpr ModuleAttribute Attribute{ModuleType::NetModule};
    ModuleType Type() const override { return ModuleType::NetModule; }

    // The zone (area) id the hand packet carries.
    uint32_t ZoneID() const { return m_ZoneID.load(); }
    void SetZoneID(uint32_t zone) { m_ZoneID = zone; }
    bool InGame() const { return m_InGame; }
    void SetInGame(bool inGame) { m_InGame = inGame; }

    // A connection exists and has not been found closed or broken.
    bool IsConnected() const;
    std::string TcpClientConnectedState() const;
    bool IsConnecting() const { return CurrentNetStatus() == NetStatus::NETSTATE_CONNECTING; }
    // Waits on its network threads (the probe's testers, the connect worker), not on the clock; what
    // they find reaches the main thread with a MainThreadHandOver notice. Main thread.
    bool WaitsOnNetwork() const;
    NetStatus CurrentNetStatus() const { return m_NetStatus.load(); }
    void SetCurrentNetStatus(NetStatus status) { m_NetStatus = status; }
    std::string CurrentIP() const;
    int32_t CurrentPort() const;
    size_t RecvPackageQueueCount() const;
    size_t SendPackageQueueCount() const { return m_SendPackageQueue.size(); }
    int32_t WriteIOExceptionTimes() const { return m_WriteIOException.load(); }
    void SetWriteIOExceptionTimes(int32_t times) { m_WriteIOException = times; }
    // Not readable, or bytes waiting: a readable socket with nothing waiting has been closed by the peer.
    bool IsConnectNormal() const;

    // Starts connecting (after closing any old connection without a notice); false on an error.
    bool Connect(const std::string& ip, int32_t port);
    // Closes everything; posts FM.Disconnected with the parameter unless DenyNotify.
    void Disconnect(bool DenyNotify, int32_t _ExtraParam);

    // Called on every watch tick; one callback per receiver, removed by the same receiver.
    void AddTickNotify(const void* receiver, std::function<void()> callback);
    void RemoveTickNotify(const void* receiver);

    bool TestConnect();
    bool IsSocketConnected();

    // Queues the message; on true it has gone back to its pool (reset). A refused message stays with
    // the caller, as the net module's send path has it, but is no longer pooled, as the message
    // contract has it: its handle now deletes it when it lets go. A message that cannot be encoded
    // throws (WireWriteError) and stays with the sender.
    template <class T> bool Send(ProtocolPtr<T>& message)
    {
        if (!message)
        {
            return false;
        }
        if (QueueMessage(*message))
        {
            message.reset();
            return true;
        }
        message = ProtocolPtr<T>(message.release(), ProtocolReturn{});
        return false;
    }
    // Writes the keep-alive request at once, before anything queued; true once it was encoded.
    template <class T> bool SendKeepAlive(ProtocolPtr<T>& message)
    {
        return message && WriteMessageNow(*message) && (message.reset(), true);
    }
    // Writes the exit request at once on the same path: the connection is closed right after it, so it
    // must not wait behind the send queue's per-frame budget.
    template <class T> bool SendExitGame(ProtocolPtr<T>& message)
    {
        return message && WriteMessageNow(*message) && (m_ExitWritten = true, message.reset(), true);
    }
    bool IsEnableSend() const;
    // Writes one frame; the package goes back to its pool whatever happens.
    bool SocketSend(PackagePtr& package);
    // Hands one package to the router; the caller's handle gives it back (the dispatch routine gives a
    // frame's packages back together). A body that does not decode is dropped and counted.
    void Dispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid);
    // What the frame watch is told: the connection came up (ids 0), a message was queued for sending,
    // or a received one was handled.
    enum class FrameWay
    {
        Connected,
        Queued,
        Handled,
    };
    using FrameWatch = std::function<void(FrameWay way, uint16_t moudleid, uint16_t protocolid)>;
    // One watch (main thread), for the game's answer deadlines; none removes it.
    void SetFrameWatch(FrameWatch watch) { m_FrameWatch = std::move(watch); }
    // Malformed bodies received since the connection came up.
    uint64_t MalformedCount() const { return m_DispatchGuard.MalformedTotal(); }
    // Counts the Disconnect calls: a handler that closes the connection ends the frame's dispatch, so
    // no later frame of the closed connection reaches a handler.
    uint64_t DisconnectCount() const { return m_DisconnectCount.load(); }
    // The current connect attempt's deadline (tick count, ms), 0 when none is under way.
    int64_t ConnectTimeout() const { return m_ConnectTimeout.load(); }

    // Waits until at least `count` received packages are queued (for tests and the benchmark).
    bool WaitForRecvPackages(size_t count, std::chrono::milliseconds timeout) const;
    // The receive thread's progress, for tests that move the clock against it.
    eRecvStage RecvStage() const { return m_RecvStage.load(); }
    // Waits until a header or body has begun and its deadline has been taken from the clock.
    bool WaitForRecvDeadline(std::chrono::milliseconds timeout) const;
    // The receive thread waits for the queue to drain.
    bool IsRecvPaused() const;
    bool WaitForRecvPaused(std::chrono::milliseconds timeout) const;
    // Frame bytes the writer has not written yet; the writer waits for a peer that takes nothing.
    size_t SendBufferedBytes() const;
    bool WaitForSendStalled(std::chrono::milliseconds timeout) const;
    // The send queue is empty and the writer has written all it took; the queue empties only in frames,
    // so a caller steps first (false while it holds anything).
    bool WaitForSendDrained(std::chrono::milliseconds timeout) const;

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnStop() override;
    void OnRelease() override;

private:
    struct NetConnection;
    struct AttemptSetup;
    struct ConnectAttempt;
    struct RecvContext;

    // Connecting, the connection's end and the hand-over to the main thread (NetModule.cpp).
    void OnCombineIPPort(const std::string& ip, int32_t port);
    void AddCandidate(const std::string& ip, const std::string& port);
    Platform::Routine OnChooseIPPort();
    Platform::Routine OnConnectWait();
    void OnIPChosen(const std::string& ip, int32_t port, const std::string& note);
    void OnExcuteConnect();
    void RunAttempt(std::shared_ptr<ConnectAttempt> attempt, AttemptSetup setup);
    static std::shared_ptr<NetConnection> ConnectAndHand(ConnectAttempt& attempt, const AttemptSetup& setup);
    void StartConnection(std::shared_ptr<NetConnection> connection, const AttemptSetup& setup);
    void OnWriteFailed(NetConnection& connection, const NetWriter::Failure& failure);
    void OnConnected();
    bool ChooseIPPort();
    void OnEndConnect(bool _bEndConnect);
    void OnConnectFail(bool _AllIPInvalid);
    void ReportConnectFail(bool _AllIPInvalid);
    void OnTick();
    void StopConnecting();
    // keepOnDisconnect: the action survives a Disconnect (a failure report), else it is dropped there.
    void QueueOnMainThread(std::function<void()> action, bool keepOnDisconnect = false);
    void RunMainThreadActions();
    void Post(NetNotice notice, const std::vector<int32_t>& args) const;
    std::shared_ptr<NetConnection> Connection() const;

    // Receiving: the receive thread and the dispatch routine (NetRecv.cpp).
    void OnRecv(std::shared_ptr<NetConnection> connection,
                std::function<bool(uint16_t, uint16_t)> frameCheck);
    bool RecvPass(NetConnection& connection, RecvContext& context);
    bool RecvHead(NetConnection& connection, RecvContext& context);
    bool RecvBody(NetConnection& connection, RecvContext& context);
    bool Fill(NetConnection& connection, RecvContext& context);
    void TakeFrame(NetConnection& connection, RecvContext& context, uint16_t moudleid, uint16_t protocolid,
                   std::vector<uint8_t> buffer, size_t length);
    // A frame that came whole in the current block: its body is read there.
    void TakeFrameInPlace(NetConnection& connection, RecvContext& context, uint16_t moudleid,
                          uint16_t protocolid, size_t offset, size_t length);
    // The checks of every received frame: taken on this thread, or to be queued once there is room
    // (false when it is dropped, or the thread is to end).
    bool AdmitFrame(NetConnection& connection, RecvContext& context, uint16_t moudleid, uint16_t protocolid,
                    size_t length);
    void CloseFromRecv(NetConnection& connection, bool error, const std::string& line);
    void SetRecvDeadline(int64_t seconds);
    void ClearRecvDeadline();
    static bool HoldsWholeFrame(const RecvContext& context);
    void FlushBatch(RecvContext& context);
    void Pause(RecvContext& context, int milliseconds);
    // Disconnect (false, 0) once a network thread has closed the connection and its frames are handed on.
    void ReportClosedConnection();
    // After an exit request, our end of the stream follows it and the receive thread reads on until the
    // server closes its end (bounded), so that the socket never closes on unread bytes: that close
    // resets the connection, and a reset can cost the server the request still in its buffer.
    void LingerAfterExit();
    // Disconnect (false, 0) once net.malformed.max bodies in a row did not decode; true when it closed.
    bool CloseOnMalformedRun();
    Platform::Routine OnRecvDispatch();
    // Sending: the send queue, its routine and the hand-over to the writer (NetSend.cpp).
    Platform::Routine OnSendDispatch();
    // The message's package, or none when not connected or not encodable (logged).
    PackagePtr EncodeForSend(const BaseProtocol& message) const;
    bool QueueMessage(const BaseProtocol& message);
    bool WriteMessageNow(const BaseProtocol& message);
    // Hands a frame to the writer; a frame that does not fit is refused with a line once per stretch.
    bool PushToWriter(NetConnection& connection, PackagePtr package, bool urgent);
    void RefuseSend(uint16_t moudleid, uint16_t protocolid, size_t bytes);

    // Received frames; declared first, so that it outlives every package taken from it.
    ProtocolPackagePool m_RecvPackagePools{kRecvPoolPackages};

    std::atomic<uint32_t> m_ZoneID{0};
    bool m_InGame = false;
    std::atomic<NetStatus> m_NetStatus{NetStatus::NETSTATE_INI};

    // Receive thread only (reset by Disconnect once the thread has been joined); the stage and the
    // deadline's start are read by tests.
    std::atomic<eRecvStage> m_RecvStage{eRecvStage::Head};
    int32_t m_NeedLength = 8;
    uint16_t m_RecvMoudleId = 0xFFFF;
    uint16_t m_RecvProtocolId = 0xFFFF;
    // Second tick at which the awaited header or body began; 0 when none is awaited.
    std::atomic<int64_t> m_LastRecvProtocolTime{0};
    mutable std::mutex m_RecvStateLock;
    mutable std::condition_variable m_RecvStateChanged;
    std::vector<uint8_t> m_RecvBody;
    size_t m_RecvBodyFilled = 0;

    // Shared with the connect worker and the receive thread under m_Lock.
    mutable std::mutex m_Lock;
    std::shared_ptr<ConnectAttempt> m_ConnectAsy;
    int32_t m_CurrentIndex = -1;
    std::string m_CurrentIP;
    int32_t m_CurrentPort = 0;
    std::vector<std::string> m_IPs;
    std::vector<std::string> m_Ports;
    std::shared_ptr<NetConnection> m_TcpClient;
    std::thread m_RecvThread;
    std::atomic<bool> m_IsExitThread{true};
    std::atomic<bool> m_RecvThreadEnded{true};
    std::atomic<bool> m_Lingering{false}; // the receive thread takes the server's end quietly
    bool m_ExitWritten = false;           // an exit request went to the writer since the last Disconnect
    std::atomic<uint64_t> m_DisconnectCount{0};

    // Main thread.
    NetRoutine m_ChooseRoutine;
    NetRoutine m_IPPortChooseLoop;
    std::atomic<int32_t> m_IPChooseState{0};
    std::string m_IPChooseStateParam;
    int64_t m_StartLinkTime = 0;
    // Milliseconds added to the start of an attempt for m_ConnectTimeout.
    static constexpr int32_t CONNECT_WAIT_TIME = 1000;
    // The current attempt's deadline on the tick count, 0 once the attempt ended. Nothing enforces it:
    // an attempt ends by its own connect and hand-packet limits (the worker thread sets it too).
    std::atomic<int64_t> m_ConnectTimeout{0};
    NetRoutine m_SendDispatchEnumerator;
    NetRoutine m_RecvDispatchEnumerator;
    NetRoutine m_ConnectTick;
    std::deque<PackagePtr> m_SendPackageQueue;
    size_t m_SendQueueBytes = 0; // frame bytes of m_SendPackageQueue
    bool m_SendRefusedLogged = false;
    NetFlowLimits m_FlowLimits;
    NetTlsSettings m_TlsSettings;
    DispatchGuard m_DispatchGuard;
    FrameWatch m_FrameWatch;
    std::vector<PackagePtr> m_TempRecvPackageQueue;
    size_t m_TempRecvPackageQueueIndex = 0;
    std::vector<std::pair<const void*, std::function<void()>>> m_TickCall;
    int64_t m_TestConnectStartTime = 0;
    int32_t m_TestUnConnectDurationTime = 5;
    bool m_IsTempPoll = false;
    bool m_IsTempbAvailable = false;
    bool m_IsTempbConnected = false;
    std::atomic<int32_t> m_WriteIOException{0}; // the writer thread counts and clears it
    std::unique_ptr<NetAdapter> m_NetAdapter;
    std::atomic<int32_t> m_FailIPCount{0};

    // The receive thread appends, the main thread takes.
    NetRecvQueue m_RecvPackageQueue;

    // Wakes the receive thread's pauses when it has to stop.
    std::mutex m_PauseLock;
    std::condition_variable m_PauseWake;

    std::mutex m_ActionLock;
    struct MainThreadAction
    {
        std::function<void()> run;
        bool keepOnDisconnect = false;
    };
    std::vector<MainThreadAction> m_MainThreadActions;
};

} // namespace CorvaFramework
