/*
 * Runs one probe of a server address and settles its outcome exactly once, although the probe's
 * own thread, the main thread's deadline routine and a caller's Stop can all try to end it. Start
 * sets the state to connecting, then launches Run on the thread and OnTimeOut on the frame loop.
 * Run resolves, connects, optionally sets up TLS, sends the hand packet and leaves the reply to
 * ReadAnswer. Whoever first turns m_FinishFlag to true decides the result; later ends change
 * nothing but may still close the socket. m_SocketLock guards the shared socket pointer, through
 * which Disconnect wakes a thread blocked in a read.
 */
#include "framework/net/NetTester.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetStream.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/WireReader.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/TcpSocket.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// The probe connection's read and write time-outs.
constexpr std::chrono::milliseconds kStreamTimeout{15000};
// How much longer than the main thread's time-out the thread's own connect may take. The main thread
// checks its deadline once a frame, so a connect bounded by the same wait would give up first and be
// told as one that could not connect; the thread's bound only keeps a probe from waiting for good.
constexpr std::chrono::milliseconds kConnectBackstop{2000};
constexpr int kSocketBufferSize = 65535;

// The deadline and the measured cost both use this tick count; only Run's own connect bound uses
// steady_clock.
int64_t NowMs()
{
    return NetworkUtility::GetTickCountM();
}

} // namespace

NetTester::NetTester() = default;

NetTester::~NetTester()
{
    // The routine calls into this object, so it stops first. Ending the probe then shuts the
    // socket, which wakes a blocked read so that the join can return; during a connect there is no
    // socket to shut yet, and the join waits for the connect to give up.
    m_TimeOutRoutine.Stop();
    OnHandPkgRet(false);
    if (m_RecvThread.joinable())
    {
        m_RecvThread.join();
    }
}

void NetTester::OnInit()
{
    m_FinishFlag = false;
    m_IsHandTimeOut = 0;
}

void NetTester::Start(const std::string& ip, const std::string& port, uint32_t areaId, int32_t waitTime)
{
    if (m_RecvThread.joinable())
    {
        // A tester probes once; a second start ends the first probe first.
        OnHandPkgRet(false);
        // The join must come before OnInit: with m_FinishFlag cleared earlier, the old thread
        // would take itself for a live probe and go on.
        m_RecvThread.join();
    }
    OnInit();
    if (waitTime != -1)
    {
        // The new wait stays for later starts: -1 keeps the last one given, 3000 ms at first.
        CONNECT_WAIT_TIME = waitTime;
    }
    m_ConnectTimeout = NowMs() + CONNECT_WAIT_TIME;
    m_CurrentIP = ip;
    m_CurrentAreaID = areaId;
    int32_t parsedPort = 0;
    if (!Platform::Runtime::TryParse(port, parsedPort))
    {
        // Neither thread nor routine has been started here, and m_ThreadDone is still true.
        return;
    }
    m_CurrentPort = parsedPort;
    // Set before the thread exists, because Run moves to NETSTATE_RUN only from this state.
    m_CurrentNetStatus.store(NetStatus::NETSTATE_CONNECTING, std::memory_order_release);
    m_StartConnectTime = NowMs();
    // A number outside the range is passed on as port 0, which Run ends as a failed connect. Cast
    // directly, 70000 would become port 4464 and probe the wrong one.
    const bool validPort = parsedPort >= 1 && parsedPort <= 65535;
    // Cleared before the thread starts; cleared afterwards, it could overwrite the true of a
    // thread that had already ended.
    m_ThreadDone = false;
    m_RecvThread = std::thread(&NetTester::Run, this, ip, validPort ? static_cast<uint16_t>(parsedPort) : 0,
                               NetHooks::Current().SystemConnect, NetTlsSettings::FromSettings());
    m_TimeOutRoutine.Start(CoroutineUtility::Instance(), [this] { return OnTimeOut(); });
}

void NetTester::Run(std::string ip, uint16_t port, NetConnector connector, NetTlsSettings tls)
{
    SetCurrentThreadName(ip + ":" + std::to_string(port));
    // With a wait of 3000 ms the bound is 5000 ms from here, and resolving the address uses it up
    // too: after 1200 ms of resolving, the connect gets 3800 ms.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(CONNECT_WAIT_TIME) + kConnectBackstop;
    bool timedOut = false;
    try
    {
        std::shared_ptr<Platform::Net::TcpSocket> socket;
        // Port 0 yields a successful but empty list, so no connect is tried and the probe ends as
        // unable to connect, not as timed out.
        auto endpoints = port != 0 ? Platform::Net::AddressResolver::Resolve(ip, port)
                                   : Platform::Net::SocketResult<std::vector<Platform::Net::Endpoint>>(
                                         std::vector<Platform::Net::Endpoint>{});
        if (endpoints.Ok() && !endpoints.Value().empty())
        {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            Platform::Net::TcpOptions options;
            options.noDelay = true;
            options.receiveBufferSize = kSocketBufferSize;
            options.sendBufferSize = kSocketBufferSize;
            // Only the first resolved endpoint is tried. The lower bound of 1 ms keeps the
            // time-out positive when resolving has used up the whole deadline.
            auto connected = ConnectThrough(connector, endpoints.Value().front(),
                                            std::max(left, std::chrono::milliseconds(1)), options);
            if (connected.Ok())
            {
                socket = std::make_shared<Platform::Net::TcpSocket>(connected.TakeValue());
            }
            else
            {
                timedOut = connected.Error().Kind() == Platform::Net::SocketErrorKind::TimedOut;
            }
        }
        if (!socket)
        {
            // A connect that never completed is a time-out, whichever side saw it first.
            OnConnectFail(timedOut);
        }
        else
        {
            NetStatus connecting = NetStatus::NETSTATE_CONNECTING;
            // The finish check and the storing of m_TcpClient share one lock with Disconnect. An
            // end that comes earlier is seen here through the flag; one that comes later finds the
            // socket and shuts it.
            std::unique_lock<std::mutex> guard(m_SocketLock);
            // Connected after the tester ended: ignored, the socket closes with its last owner.
            if (!m_FinishFlag &&
                m_CurrentNetStatus.compare_exchange_strong(connecting, NetStatus::NETSTATE_RUN))
            {
                m_TcpClient = socket;
                // Released before the handshake and the reads, which may wait for seconds;
                // Disconnect needs the lock to interrupt them.
                guard.unlock();
                int32_t waiting = 0;
                // From here on a time-out counts as a hand time-out, since OnConnectFail moves
                // this value only from 1 to 2.
                m_IsHandTimeOut.compare_exchange_strong(waiting, 1);
                m_NetStage = eNetStage::eEstablish;
                // The server speaks TLS to every connection, the probe's too; a refusal is the probe's
                // one line, unless the probe had ended already (its time-out shut the socket).
                NetStream stream(socket);
                // The handshake gets a full wait of its own, but the main thread's deadline has
                // been running since Start and normally ends it sooner by shutting the socket.
                const auto refusal =
                    tls.enabled ? stream.StartTls(tls, ip, port, std::chrono::milliseconds(CONNECT_WAIT_TIME))
                                : std::nullopt;
                if (refusal)
                {
                    if (!m_FinishFlag)
                    {
                        CDebug::LogError(*refusal);
                    }
                    OnHandPkgRet(false);
                }
                else
                {
                    const auto hand = SCliHandPkg{1, m_CurrentAreaID}.Encode();
                    const Platform::Net::SocketError written = stream.SendAll(hand, kStreamTimeout);
                    CDebug::Log("IP连接成功，发送了握手包... {0}:{1} ，{2}", ip, port, m_CurrentAreaID);
                    if (!written.Ok())
                    {
                        CDebug::Log(written.Text());
                        OnHandPkgRet(false);
                    }
                    else
                    {
                        ReadAnswer(stream);
                    }
                }
            }
        }
    }
    catch (const std::exception& e)
    {
        // An exception leaving a thread's function would terminate the program, so both handlers
        // log it and end the probe as failed.
        CDebug::Log(e.what());
        OnHandPkgRet(false);
    }
    catch (...)
    {
        CDebug::Log("IP {0}:{1} probe failed: an exception not derived from std::exception", ip, port);
        OnHandPkgRet(false);
    }
    {
        std::lock_guard<std::mutex> guard(m_SocketLock);
        m_TcpClient.reset();
    }
    // Stored last, so that a join after seeing it has only the thread's return to wait for.
    m_ThreadDone = true;
}

// Each receive has its own time-out. After an end from elsewhere the read error is only the echo
// of the shut socket, so it is neither logged nor reported.
void NetTester::ReadAnswer(NetStream& socket)
{
    while (!m_FinishFlag)
    {
        std::array<uint8_t, 4> length{};
        Platform::Net::SocketError error = socket.ReceiveExact(length, kStreamTimeout);
        if (!error.Ok())
        {
            if (!m_FinishFlag)
            {
                CDebug::Log(error.Text());
                OnHandPkgRet(false);
            }
            return;
        }
        if (WireReader(length).Read<int32_t>() != SCliHandPkgRet::Length)
        {
            continue; // the next four bytes are read as a new length
        }
        // The length counts its own four bytes: of 16, 12 are still to be read, and the four
        // already here are copied in front so that Parse gets the whole packet.
        std::array<uint8_t, SCliHandPkgRet::Length> answer{};
        std::copy(length.begin(), length.end(), answer.begin());
        error = socket.ReceiveExact(std::span<uint8_t>(answer).subspan(length.size()), kStreamTimeout);
        if (!error.Ok())
        {
            if (!m_FinishFlag)
            {
                CDebug::Log("IP {0}:{1},{2} 连接握手数据异常：{3}", m_CurrentIP, m_CurrentPort,
                            m_CurrentAreaID, error.Text());
                OnHandPkgRet(false);
            }
            return;
        }
        const SCliHandPkgRet ret = *SCliHandPkgRet::Parse(answer);
        // Counted from Start, so it includes resolving, connecting and any TLS handshake.
        const int64_t cost = NowMs() - m_StartConnectTime;
        CDebug::Log("IP  {0}:{1},{2} 得到握手数据 : {3},{4},{5} ->{6}", m_CurrentIP, m_CurrentPort,
                    m_CurrentAreaID, ret.dwRet, ret.iOverload, ret.iDelay, cost);
        // Claims the end itself instead of calling Finish, which stores the state at once; here
        // the answer and the cost must be in place before the state.
        if (!m_FinishFlag.exchange(true))
        {
            m_SCliHandPkgRet = ret;
            m_ConnectCostTime = cost;
            m_CurrentNetStatus.store(ret.Accepted() ? NetStatus::NETSTATE_TEST_SUCESS
                                                    : NetStatus::NETSTATE_TEST_FAILED,
                                     std::memory_order_release);
            MainThreadHandOver::Notify(); // the probe's monitor can decide in the next frame
        }
        Disconnect();
        return;
    }
}

void NetTester::Stop()
{
    OnHandPkgRet(false);
}

void NetTester::OnHandPkgRet(bool accepted)
{
    // The flag is set before the socket is shut; the other way round, the woken thread would log
    // the shutdown as a connection error.
    Finish(accepted ? NetStatus::NETSTATE_TEST_SUCESS : NetStatus::NETSTATE_TEST_FAILED);
    Disconnect();
}

bool NetTester::Finish(NetStatus status)
{
    // exchange returns the old value, so of several callers just one sees false and goes on to
    // store its status.
    if (m_FinishFlag.exchange(true))
    {
        return false;
    }
    m_CurrentNetStatus.store(status, std::memory_order_release);
    return true;
}

void NetTester::OnConnectFail(bool timedOut)
{
    if (m_FinishFlag.exchange(true))
    {
        return;
    }
    m_ConnectCostTime = 0;
    int32_t waiting = 1;
    if (timedOut)
    {
        // Succeeds only if the connection was up. A time-out during the connect leaves the value
        // 0, and IsHandTimeOut stays false although the log line says time-out.
        m_IsHandTimeOut.compare_exchange_strong(waiting, 2);
    }
    // Said before the state shows the tester finished, so whoever sees it finished finds the line.
    CDebug::Log(">>>>>>>>>>>> 本段IP连接失败[{0}]：[{1}] --> {2} : {3} ，{4}", timedOut ? "超时" : "无法连接",
                ToString(NetStatus::NETSTATE_TEST_FAILED), m_CurrentIP, m_CurrentPort, m_CurrentAreaID);
    m_CurrentNetStatus.store(NetStatus::NETSTATE_TEST_FAILED, std::memory_order_release);
    MainThreadHandOver::Notify();
}

void NetTester::Disconnect()
{
    // A repeated call finds the pointer empty and does nothing, so every end may call this.
    std::lock_guard<std::mutex> guard(m_SocketLock);
    if (m_TcpClient)
    {
        // Wakes the tester's thread; the socket closes when that thread lets go of it.
        m_TcpClient->Shutdown(Platform::Net::ShutdownMode::Both);
        m_TcpClient.reset();
    }
}

Platform::Routine NetTester::OnTimeOut()
{
    while (!m_FinishFlag)
    {
        // A deadline of 0 means none is set, and the routine merely waits for the flag.
        if (m_ConnectTimeout == 0 || NowMs() < m_ConnectTimeout)
        {
            co_await Platform::NextFrame{};
            continue;
        }
        m_ConnectTimeout = 0;
        OnConnectFail(true);
        Disconnect();
        break;
    }
}

bool NetTester::ConnectFinish() const
{
    // Loaded once, so both comparisons judge the same state while the thread may be changing it.
    const NetStatus status = CurrentNetStatus();
    return status == NetStatus::NETSTATE_TEST_SUCESS || status == NetStatus::NETSTATE_TEST_FAILED;
}

int64_t NetTester::DelayTime() const
{
    // The state is checked first, since its acquire load makes the other two values readable. A
    // cost of 80 and a server delay of 20 give 100.
    return ConnectSuccess() ? m_ConnectCostTime.load() + m_SCliHandPkgRet.iDelay : -1;
}

int32_t NetTester::OverLoadNum() const
{
    return ConnectSuccess() ? m_SCliHandPkgRet.iOverload : -1;
}

bool NetTester::IsConnected() const
{
    // The thread may reset the pointer at any moment, hence the lock. After a successful probe
    // this is false too, because ReadAnswer disconnects.
    std::lock_guard<std::mutex> guard(m_SocketLock);
    return m_TcpClient != nullptr && m_TcpClient->IsOpen();
}

} // namespace CorvaFramework
