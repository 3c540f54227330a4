/*
 * Runs one TCP session with the game server. A detached worker resolves the host, connects, sends
 * the hand packet and starts the writer and the receive thread, while Connect waits for the
 * outcome. The receive thread checks the hand answer, then cuts the byte stream into packages for
 * m_RecvPackageQueue, which OnRecvDispatch empties frame by frame. Messages go out from
 * QueueMessage through OnSendDispatch and SocketSend to the writer. The writer and receive threads
 * both end a session through Stop, which shuts the socket down without joining anything; the joins
 * are left to the destructor.
 */
#include "framework/net/NetSession.h"

#include <algorithm>
#include <array>
#include <exception>
#include <optional>
#include <stdexcept>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/text/LogText.h"
#include "framework/net/BaseProtocol.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/SCliHandPkg.h"
#include "framework/net/WireReader.h"
#include "framework/utility/GUIDUtility.h"
#include "platform/net/AddressResolver.h"

namespace CorvaFramework
{

namespace
{

// Bounds the connect on the worker, every write and the wait for the hand answer.
constexpr std::chrono::milliseconds kStreamTimeout{15000};
// A read that has begun; the net module's bound.
constexpr int64_t kFrameLimitMs = NetModule::RECV_PROTOCOL_BODY_TIME * 1000;
// The receive thread looks at a running deadline at least this often while no byte comes.
constexpr std::chrono::milliseconds kRecvSlice{1000};

} // namespace

// The session's socket: its options until the connect, then the connection itself.
struct NetSession::SocketState
{
    // Copied to the worker when Connect starts it, so a later change here does not reach the
    // socket by itself.
    Platform::Net::TcpOptions options;
    bool used = false; // main thread: a session connects once
    std::atomic<bool> connected{false};
    std::atomic<bool> ending{false}; // the end has been logged
    std::mutex lock;
    std::shared_ptr<Platform::Net::TcpSocket> tcp; // under lock

    // Hands out a shared reference, so a caller can shut the socket down without holding the lock
    // and the socket stays alive meanwhile. Null until the hand packet has been sent.
    std::shared_ptr<Platform::Net::TcpSocket> Tcp()
    {
        std::lock_guard<std::mutex> guard(lock);
        return tcp;
    }
};

// The detached connect worker touches the session only under the gate, and only until the session
// has given the attempt up.
struct NetSession::Attempt
{
    // Held by the worker for the whole of OnConnectCallback, so whoever takes it knows that the
    // callback has either finished or not begun.
    std::mutex gate;
    bool abandoned = false;
};

NetSession::NetSession(int32_t protocolType, int32_t recvBufferSize, int32_t sendBufferSize,
                       int32_t recvTimeOut, int32_t headLen)
    : m_ID(GUIDUtility::Generate_Int64())
{
    // Received bodies come from pooled buffers; the net module keeps as many.
    m_RecvPackagePools.SetBufferPoolCount(kRecvPoolBuffers, kRecvPoolSpareBytes);
    m_FlowLimits = NetFlowLimits::FromSettings();
    m_RecvPackageQueue.SetLimits(m_FlowLimits);
    // For a protocol other than TCP this leaves m_Socket null; the session then exists but Connect
    // does nothing and IsConnected stays false.
    OnCreate(protocolType, recvBufferSize, sendBufferSize, recvTimeOut, headLen);
}

NetSession::~NetSession()
{
    // Has to come first. Once it returns, the worker no longer touches the session, so m_Writer
    // and m_RecvThread cannot appear while the steps below stop and join them.
    AbandonAttempt();
    m_Stopping = true;
    if (m_Socket)
    {
        // Marks the end as already told, so the shutdown below does not produce an error line from
        // Stop on another thread.
        m_Socket->ending = true;
        m_Socket->connected = false;
        if (const auto tcp = m_Socket->Tcp())
        {
            tcp->Shutdown(Platform::Net::ShutdownMode::Both);
        }
    }
    // The receive thread may be waiting for room in the queue, where a socket shutdown does not
    // reach it. The condition it waits on reads m_Stopping, which is why that flag was set
    // earlier.
    m_RecvPackageQueue.Wake();
    if (m_Writer)
    {
        // Stopped before the members go, since its failure callback uses this session.
        m_Writer->Stop();
    }
    if (m_RecvThread.joinable())
    {
        m_RecvThread.join();
    }
}

void NetSession::OnCreate(int32_t protocolType, int32_t recvBufferSize, int32_t sendBufferSize,
                          int32_t recvTimeOut, int32_t headLen)
{
    if (protocolType != ProtocolTcp)
    {
        CDebug::LogError("NetSession speaks TCP only, not protocol {0}", protocolType);
        return;
    }
    m_Socket = std::make_unique<SocketState>();
    m_Socket->options.noDelay = true;
    m_Socket->options.receiveBufferSize = recvBufferSize;
    m_Socket->options.sendBufferSize = sendBufferSize;
    // The head is read at offsets 0, 4 and 6, so it is never shorter than the frame's own head.
    m_HeaderLen = std::max(headLen, HEAD_LEN);
    // Each header read fills this buffer completely. With a headLen of 12, twelve bytes are read
    // per frame, the first eight are parsed, and the body length is the total less 12.
    m_HeadBuffers.assign(static_cast<size_t>(m_HeaderLen), 0);
    // Zero or a negative value means no time-out of its own; ReadFull still waits in slices of at
    // most kRecvSlice.
    m_RecvTimeOut = recvTimeOut > 0 ? std::chrono::milliseconds(recvTimeOut) : Platform::Net::kWaitForever;
}

void NetSession::SetReceiveBuffer(int32_t size)
{
    if (!m_Socket)
    {
        return;
    }
    // Stored first for a connect still to come, then applied to the socket if there is one
    // already.
    m_Socket->options.receiveBufferSize = size;
    if (const auto tcp = m_Socket->Tcp())
    {
        const Platform::Net::SocketError error = tcp->SetReceiveBufferSize(size);
        if (!error.Ok())
        {
            static ReceivedValueLine s_bufferRefused;
            s_bufferRefused.Error("NetSession: the receive buffer of {0} bytes is refused: {1}", size,
                                  LogSafeText(error.Text()));
        }
    }
}

void NetSession::SetSendBuffer(int32_t size)
{
    if (m_Socket)
    {
        m_Socket->options.sendBufferSize = size;
    }
}

bool NetSession::IsConnected() const
{
    return m_Socket && m_Socket->connected;
}

Platform::Net::SocketError NetSession::LastRecvErr() const
{
    // The receive thread writes this error while other threads may ask for it, so a copy is made
    // under the lock.
    std::lock_guard<std::mutex> guard(m_ErrLock);
    return m_LastRecvErr;
}

Platform::Net::SocketError NetSession::LastSendErr() const
{
    std::lock_guard<std::mutex> guard(m_ErrLock);
    return m_LastSendErr;
}

void NetSession::SetLastSendErr(const Platform::Net::SocketError& error)
{
    std::lock_guard<std::mutex> guard(m_ErrLock);
    m_LastSendErr = error;
}

// Blocks the caller until the attempt is decided or m_ConnectTimeoutMSec has passed. A session
// takes one attempt, so a new try needs a new session.
void NetSession::Connect(const std::string& host, int32_t port)
{
    if (!m_Socket)
    {
        return;
    }
    if (m_Socket->used)
    {
        CDebug::LogError("Socket connect failed!");
        return;
    }
    m_Socket->used = true;
    m_Host = host;
    m_Port = port;
    m_NetStatus = NetStatus::NETSTATE_CONNECTING;
    // The worker gets its own reference to the attempt, so the gate still exists if the session is
    // destroyed while the connect is running.
    m_ConnectAttempt = std::make_shared<Attempt>();
    std::thread(&NetSession::RunConnect, m_ConnectAttempt, this, host, port, m_Socket->options,
                NetHooks::Current().SystemConnect)
        .detach();
    std::unique_lock<std::mutex> lock(m_ConnectLock);
    if (!m_ConnectTimeoutObject.wait_for(lock, std::chrono::milliseconds(m_ConnectTimeoutMSec),
                                         [this] { return m_ConnectDone; }))
    {
        // The callback holds the gate when it takes m_ConnectLock to report its result. Waiting
        // for the gate with this lock held would leave both threads waiting for each other.
        lock.unlock();
        AbandonAttempt(); // waits for a callback that is under way
        lock.lock();
        // The callback may have finished between the time-out and the closing of the gate. Its
        // result then stands, and the status is judged below as after a connect in time.
        if (!m_ConnectDone)
        {
            // The connect is given up; when it completes, its worker just lets the socket go.
            m_NetStatus = NetStatus::NETSTATE_CONNECTFAILED;
            CDebug::LogError("Socket connect timeout.");
            return;
        }
    }
    if (CurrentNetStatus() != NetStatus::NETSTATE_RUN)
    {
        CDebug::LogError("Socket connect failed!");
    }
}

// Returns once no callback is running and none can start any more. Does nothing before the first
// Connect.
void NetSession::AbandonAttempt()
{
    if (m_ConnectAttempt)
    {
        std::lock_guard<std::mutex> gate(m_ConnectAttempt->gate);
        m_ConnectAttempt->abandoned = true;
    }
}

// Works on its own copies of the arguments and uses the session pointer under the gate alone,
// because the session may be gone when the connect completes.
void NetSession::RunConnect(std::shared_ptr<Attempt> attempt, NetSession* session, std::string host,
                            int32_t port, Platform::Net::TcpOptions options, NetConnector connector)
{
    SetCurrentThreadName("net-session");
    // Starts out as the port error, which stays the result for a port such as 0 or 70000; no
    // address is looked up then.
    Platform::Net::SocketResult<Platform::Net::TcpSocket> result(Platform::Net::SocketError(
        Platform::Net::SocketErrorKind::InvalidArgument, "connect", 0, "port out of range"));
    if (port >= 1 && port <= 65535)
    {
        // The lookup and the connect both run before the gate is taken, so a slow one does not
        // hold up AbandonAttempt and, through it, the destructor.
        const auto endpoints = Platform::Net::AddressResolver::Resolve(host, static_cast<uint16_t>(port),
                                                                       Platform::Net::AddressFamily::IPv4);
        result = endpoints.Ok() && !endpoints.Value().empty()
                     ? ConnectThrough(connector, endpoints.Value().front(), kStreamTimeout, options)
                     : Platform::Net::SocketResult<Platform::Net::TcpSocket>(endpoints.Error());
    }
    std::lock_guard<std::mutex> gate(attempt->gate);
    if (!attempt->abandoned)
    {
        session->OnConnectCallback(std::move(result));
    }
}

// Runs on the connect worker with the gate held. Each path ends by setting m_ConnectDone, which
// Connect waits for.
void NetSession::OnConnectCallback(Platform::Net::SocketResult<Platform::Net::TcpSocket> result)
{
    std::shared_ptr<Platform::Net::TcpSocket> socket;
    if (result.Ok())
    {
        socket = std::make_shared<Platform::Net::TcpSocket>(result.TakeValue());
    }
    // The session counts as connected once the hand packet is out. A failed write is the failure
    // "raised while finishing": its state line first, then its text.
    std::optional<std::string> handFailure;
    bool handed = false;
    if (socket)
    {
        try
        {
            // Written straight to the socket before a writer exists, so the hand packet is sure to
            // be the first thing the server gets.
            OnConnected(*socket);
            handed = true;
        }
        catch (const std::exception& e)
        {
            handFailure = e.what();
        }
    }
    if (handed)
    {
        {
            std::lock_guard<std::mutex> guard(m_Socket->lock);
            m_Socket->tcp = socket;
        }
        m_Writer =
            std::make_unique<NetWriter>(std::make_shared<NetStream>(socket), m_FlowLimits.sendBufferBytes,
                                        kStreamTimeout.count(), nullptr,
                                        [this](const NetWriter::Failure& failure)
                                        {
                                            // Stored before Stop, so a thread that sees the
                                            // session ended also finds the reason.
                                            // NetSession::Stop does not join the writer, so it may
                                            // be called from this callback on the writer thread.
                                            SetLastSendErr(failure.error);
                                            Stop("Sending to the server failed: " + failure.error.Text());
                                        });
        m_Writer->Start("net-session-w");
        // Set after the writer is in place, because SocketSend pushes to the writer once the
        // session counts as connected.
        m_Socket->connected = true;
        m_NetStatus = NetStatus::NETSTATE_RUN;
        // Started last: ReceiveHandReply may set NETSTATE_CONNECTFAILED, and the assignment of
        // NETSTATE_RUN above could overwrite that if the thread were already running.
        m_RecvThread = std::thread(&NetSession::OnRecv, this, socket);
    }
    else
    {
        CDebug::LogError("NETSTATE_CONNECTFAILED");
        m_NetStatus = NetStatus::NETSTATE_CONNECTFAILED;
        if (!result.Ok())
        {
            CDebug::LogError(result.Error().Text());
        }
        else if (handFailure)
        {
            static ReceivedValueLine s_handFailure;
            s_handFailure.Error("{0}", LogSafeText(*handFailure));
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_ConnectLock);
        // The status is final for this callback before the flag is set, so Connect can read it as
        // soon as it wakes.
        m_ConnectDone = true;
    }
    m_ConnectTimeoutObject.notify_all();
}

// Reports a failed send by throwing; OnConnectCallback catches it and turns it into a failed
// connect.
void NetSession::OnConnected(Platform::Net::TcpSocket& socket)
{
    const Platform::Net::SocketError error =
        socket.SendAll(SCliHandPkg{1, m_ZoneID}.Encode(), kStreamTimeout);
    if (!error.Ok())
    {
        throw std::runtime_error(error.Text());
    }
}

void NetSession::OnRecv(std::shared_ptr<Platform::Net::TcpSocket> socket)
{
    SetCurrentThreadName("net-session");
    if (!ReceiveHandReply(*socket))
    {
        return;
    }
    while (!m_Stopping)
    {
        // An error here must not end the process: it is logged and the next frame is read.
        try
        {
            // False means the session has ended and the thread with it, whereas an exception costs
            // just the current frame.
            if (!ReceiveFrame(*socket))
            {
                return;
            }
        }
        catch (const std::exception& e)
        {
            // An exception can leave the clock of a read running, and WaitForRecvDeadline would
            // then report a read that is no longer going on.
            SetRecvDeadline(0);
            // The peer's bytes may fail every frame: bounded, and the text is the peer's as much as ours.
            static ReceivedValueLine s_recvFailed;
            s_recvFailed.Error("NetSession: a received frame failed: {0}", LogSafeText(e.what()));
        }
    }
}

bool NetSession::ReceiveHandReply(Platform::Net::TcpSocket& socket)
{
    std::array<uint8_t, SCliHandPkgRet::Length> answer{};
    // The clock runs from the start of the read, because the server owes an answer at once.
    // ReadFull calls the text function before Stop, which is what lets it set the status first.
    const ReadLimit limit{false, kStreamTimeout.count(),
                          [this](size_t, size_t)
                          {
                              // Set before the line, so whoever sees the session end sees it failed.
                              m_NetStatus = NetStatus::NETSTATE_CONNECTFAILED;
                              return FormatLogText(
                                  "The server {0}:{1} did not answer the hand packet within {2} ms", m_Host,
                                  m_Port, kStreamTimeout.count());
                          }};
    if (!ReadFull(socket, answer, limit))
    {
        return false;
    }
    const std::optional<SCliHandPkgRet> ret = SCliHandPkgRet::Parse(answer);
    if (!ret || !ret->Accepted())
    {
        // Set before Stop for the same reason as in the time-out above. An answer that cannot be
        // parsed has no code to show and is logged as -1.
        m_NetStatus = NetStatus::NETSTATE_CONNECTFAILED;
        Stop(FormatLogText("The server {0}:{1} refused the hand packet: {2}", m_Host, m_Port,
                           ret ? static_cast<int64_t>(ret->dwRet) : int64_t{-1}));
        return false;
    }
    return true;
}

bool NetSession::ReceiveFrame(Platform::Net::TcpSocket& socket)
{
    // Silence between frames is normal, so the clock starts with the first byte of a header. The
    // body read further down has no such grace, since its header has already arrived.
    const ReadLimit headLimit{true, kFrameLimitMs, [](size_t got, size_t wanted) {
                                  return FormatLogText("Protocol Receiving timeout : header {0} of {1} bytes",
                                                       got, wanted);
                              }};
    if (!ReadFull(socket, m_HeadBuffers, headLimit))
    {
        return false;
    }
    WireReader reader(m_HeadBuffers);
    const int32_t total = reader.Read<int32_t>();
    const uint16_t moudleid = reader.Read<uint16_t>();
    const uint16_t protocolid = reader.Read<uint16_t>();
    std::fill(m_HeadBuffers.begin(), m_HeadBuffers.end(), uint8_t{0});
    // The total on the wire includes the header: 108 with a header of 8 leaves a body of 100. The
    // subtraction is done in 64 bits, because a hugely negative total would overflow 32.
    const int64_t need = int64_t{total} - m_HeaderLen;
    // The length comes from the peer and is checked before anything is allocated for it. With a
    // wrong length the start of the next frame is unknown, so the session ends here.
    if (need < 0 || need > NetworkDefine::MAX_RECV_BODY_LEN)
    {
        Stop(FormatLogText("Protocol Size Length Out Of Range : {0}-{1}-{2}", moudleid, protocolid, total));
        return false;
    }
    // A frame without a body still gets a buffer of one byte. Reading is skipped for it, and the
    // package is given the true length of 0.
    std::vector<uint8_t> buffer = m_RecvPackagePools.Alloc(need == 0 ? 1 : static_cast<size_t>(need));
    const ReadLimit bodyLimit{false, kFrameLimitMs, [moudleid, protocolid](size_t got, size_t wanted) {
                                  return FormatLogText("Protocol Receiving timeout : {0}-{1}-{2}-{3}",
                                                       moudleid, protocolid, got, wanted);
                              }};
    if (need > 0 && !ReadFull(socket, std::span<uint8_t>(buffer).first(static_cast<size_t>(need)), bodyLimit))
    {
        m_RecvPackagePools.Free(std::move(buffer));
        return false;
    }
    // Past the high-water mark nothing more is read until the main thread has drained the queue.
    m_RecvPackageQueue.WaitForRoom([this] { return m_Stopping.load(); });
    // The wait above also ends when the session is being destroyed; the frame is then dropped and
    // its buffer goes back to the pool, as after a failed read.
    if (m_Stopping)
    {
        m_RecvPackagePools.Free(std::move(buffer));
        return false;
    }
    m_RecvPackageQueue.Push(m_RecvPackagePools.PopByBufferLock(moudleid, protocolid, std::move(buffer),
                                                               static_cast<size_t>(need)));
    return true;
}

bool NetSession::WaitForRecvPaused(std::chrono::milliseconds timeout) const
{
    return m_RecvPackageQueue.WaitForPaused(timeout);
}

bool NetSession::WaitForRecvDeadline(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_DeadlineLock);
    return m_DeadlineChanged.wait_for(lock, timeout, [this] { return m_RecvDeadlineStartMs != 0; });
}

// Zero stands for no running clock, the value that WaitForRecvDeadline tests against.
void NetSession::SetRecvDeadline(int64_t startMs)
{
    {
        std::lock_guard<std::mutex> guard(m_DeadlineLock);
        m_RecvDeadlineStartMs = startMs;
    }
    m_DeadlineChanged.notify_all();
}

// Fills the whole span or ends the session and returns false. It waits in slices, so a running
// deadline and m_Stopping are looked at even when the peer sends nothing.
bool NetSession::ReadFull(Platform::Net::TcpSocket& socket, std::span<uint8_t> into, const ReadLimit& limit)
{
    // Kept because the span shrinks as bytes arrive. With 8 wanted and 5 still open, the time-out
    // text says 3 of 8.
    const size_t wanted = into.size();
    // The receive time-out given at construction, within the slice that lets a deadline be seen.
    const std::chrono::milliseconds slice =
        m_RecvTimeOut.count() < 0 || m_RecvTimeOut > kRecvSlice ? kRecvSlice : m_RecvTimeOut;
    int64_t started = 0;
    if (!limit.idleUntilFirstByte)
    {
        started = NetNowMs();
        SetRecvDeadline(started);
    }
    while (!into.empty())
    {
        auto received = socket.Receive(into, slice);
        if (received.Ok())
        {
            into = into.subspan(received.Value());
            // Starts the clock when the first bytes leave the span unfilled; a header that arrives
            // in one piece needs none.
            if (started == 0 && !into.empty())
            {
                started = NetNowMs();
                SetRecvDeadline(started);
            }
        }
        else if (!received.Error().Is(Platform::Net::SocketErrorKind::TimedOut) || m_Stopping)
        {
            // Reached on a real error, or on a mere time-out once the session is being destroyed.
            // In the second case Stop is not called, as the destructor has already shut the socket
            // down.
            SetRecvDeadline(0);
            {
                std::lock_guard<std::mutex> guard(m_ErrLock);
                m_LastRecvErr = received.Error();
            }
            if (!m_Stopping)
            {
                Stop("Connection to the server ended: " + received.Error().Text());
            }
            return false;
        }
        // Measured from the start of the read, not from the last byte, so a slow trickle does not
        // extend it. With the hand answer's 15000 ms and a start at tick 40000, tick 55000 still
        // passes and 55001 ends the session.
        if (started != 0 && !into.empty() && NetNowMs() - started > limit.limitMs)
        {
            SetRecvDeadline(0);
            Stop(limit.overdue(wanted - into.size(), wanted));
            return false;
        }
    }
    SetRecvDeadline(0);
    return true;
}

// May be called from several threads and more than once: the shutdown after a write error makes
// the receive thread fail too, and its own call then logs nothing. It needs m_Socket, so it is for
// sessions that OnCreate accepted.
void NetSession::Stop(const std::string& error)
{
    // The first thread to end the session says so before anyone can see it ended.
    if (!m_Socket->ending.exchange(true))
    {
        CDebug::LogError(error);
    }
    m_Socket->connected = false;
    if (const auto tcp = m_Socket->Tcp())
    {
        // A shutdown rather than a release, since other threads may still be using the socket; it
        // makes their blocked calls return so that they can finish.
        tcp->Shutdown(Platform::Net::ShutdownMode::Both);
    }
}

size_t NetSession::RecvPackageQueueCount() const
{
    return m_RecvPackageQueue.Count();
}

bool NetSession::WaitForRecvPackages(size_t count, std::chrono::milliseconds timeout) const
{
    return m_RecvPackageQueue.WaitFor(count, timeout);
}

Platform::Routine NetSession::OnRecvDispatch()
{
    while (true)
    {
        m_TempRecvPackageQueue.clear();
        // Moves at most one frame's budget out of the shared queue before anything is dispatched;
        // what is left waits for the next frame.
        m_RecvPackageQueue.TakeInto(m_TempRecvPackageQueue, NetBudget(),
                                    [](const ProtocolPackage&) { return false; });
        for (PackagePtr& package : m_TempRecvPackageQueue)
        {
            RecvDispatch(package, package->moudleid, package->protocolid);
        }
        co_await Platform::NextFrame{};
    }
}

void NetSession::RecvDispatch(PackagePtr& package, uint16_t moudleid, uint16_t protocolid)
{
    m_DispatchGuard.Dispatch(package, moudleid, protocolid);
}

Platform::Routine NetSession::OnSendDispatch()
{
    // Clears an error left from before the routine began, so LastSendErr speaks of sends made
    // since.
    SetLastSendErr({});
    while (true)
    {
        // The count is fixed here, so messages queued while this batch is being sent wait for the
        // next frame.
        const size_t count = std::min(m_SendPackageQueue.size(), NetBudget());
        for (size_t i = 0; i < count; ++i)
        {
            PackagePtr package = std::move(m_SendPackageQueue.front());
            m_SendPackageQueue.pop_front();
            SocketSend(package);
        }
        co_await Platform::NextFrame{};
    }
}

// Leaves the caller's pointer empty in every case. A refusal shows in the result and in
// LastSendErr, except for a null package, which returns false and leaves that error as it was.
bool NetSession::SocketSend(PackagePtr& package)
{
    if (!package)
    {
        return false;
    }
    if (!m_Writer || !IsConnected())
    {
        SetLastSendErr(Platform::Net::SocketError(Platform::Net::SocketErrorKind::Closed, "send"));
        package.reset();
        return false;
    }
    // Copied out because the package is released before the push, while a refusal still has to
    // name both ids.
    const uint16_t moudleid = package->moudleid;
    const uint16_t protocolid = package->protocolid;
    std::vector<uint8_t> frame;
    WriteFrame(*package, frame);
    package.reset();
    const size_t bytes = frame.size();
    if (!m_Writer->Push(std::move(frame), moudleid, protocolid, false))
    {
        SetLastSendErr(Platform::Net::SocketError(Platform::Net::SocketErrorKind::Failed, "send", 0,
                                                  "the send buffer is full"));
        // One line for a stretch of refusals; every refused send still answers false.
        if (!std::exchange(m_SendRefusedLogged, true))
        {
            CDebug::LogWarning("Send buffer full, send refused  mid={0}  pid={1}  len={2}  waiting={3}",
                               moudleid, protocolid, bytes, m_Writer->PendingBytes());
        }
        return false;
    }
    // An accepted frame ends the stretch of refusals, so the next refusal is logged again.
    m_SendRefusedLogged = false;
    return true;
}

// True means that the message waits for OnSendDispatch, not that it has been sent. It is encoded
// right here, so later changes to the message object are not picked up by an encoding at sending
// time.
bool NetSession::QueueMessage(const BaseProtocol& message)
{
    if (!IsConnected())
    {
        return false;
    }
    PackagePtr package = ToSendPackage(message);
    if (!package)
    {
        return false;
    }
    m_SendPackageQueue.push_back(std::move(package));
    return true;
}

} // namespace CorvaFramework
