#include "framework/net/NetModule.h"

#include <algorithm>
#include <array>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetAdapter.h"
#include "framework/net/NetModuleConnection.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/SCliHandPkg.h"
#include "platform/net/AddressResolver.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

namespace
{

// Nothing is probed or connected until this long after Connect.
constexpr int64_t kChooseDelayMs = 1000;
constexpr float kWatchTickSeconds = 0.8f;
constexpr int kSocketBufferSize = 65535;
// The hand answer's read looks at its deadline (on the tick count) at least this often.
constexpr std::chrono::milliseconds kHandAnswerSlice{100};
// How long a disconnect waits for the urgent frames (exit, logout) already handed to the writer.
constexpr std::chrono::milliseconds kUrgentFlushBound{500};

} // namespace

NetModule* Modules::Net()
{
    return Modules::CallCondition<NetModule>(ModuleType::NetModule);
}

void NetModule::RegisterFactory()
{
    FrameworkFactory::RegisterModule<NetModule>("CorvaFramework.NetModule");
}

NetModule::NetModule() = default;

NetModule::~NetModule()
{
    // Normally Release did all of this; a module dropped without it still stops its threads.
    m_RecvDispatchEnumerator.Stop();
    m_SendDispatchEnumerator.Stop();
    StopConnecting();
    Disconnect(true, 0);
    m_TempRecvPackageQueue.clear();
}

bool NetModule::OnInitialization()
{
    EnableMono();
    m_RecvPackagePools.SetBufferPoolCount(kRecvPoolBuffers, kRecvPoolSpareBytes);
    return true;
}

Platform::Routine NetModule::OnStart()
{
    m_RecvDispatchEnumerator.Start(Behaviour(), [this] { return OnRecvDispatch(); });
    m_SendDispatchEnumerator.Start(Behaviour(), [this] { return OnSendDispatch(); });
    co_await Platform::NextFrame{};
}

void NetModule::OnStop()
{
    m_ConnectTick.Stop();
}

void NetModule::OnRelease()
{
    m_RecvDispatchEnumerator.Stop();
    m_SendDispatchEnumerator.Stop();
    m_ConnectTick.Stop();
    m_TickCall.clear();
    StopConnecting();
    Disconnect(false, 0);
}

std::shared_ptr<NetModule::NetConnection> NetModule::Connection() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_TcpClient;
}

bool NetModule::IsConnected() const
{
    const auto connection = Connection();
    return connection && connection->IsConnected();
}

bool NetModule::WaitsOnNetwork() const
{
    return IsConnecting() || (m_IPChooseState == 1 && m_NetAdapter && m_NetAdapter->IsProbing());
}

std::string NetModule::TcpClientConnectedState() const
{
    const auto connection = Connection();
    if (!connection)
    {
        return "m_TcpClient is null";
    }
    const std::string flag = connection->IsConnected() ? "True" : "False";
    return "m_TcpClient.Client.Connected: " + flag + " , " + "m_TcpClient.Connected :" + flag;
}

std::string NetModule::CurrentIP() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_CurrentIP;
}

int32_t NetModule::CurrentPort() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_CurrentPort;
}

bool NetModule::IsConnectNormal() const
{
    const auto connection = Connection();
    if (!connection)
    {
        return false;
    }
    // One look: a readable test followed by a count would read an open stream as ended whenever the
    // receive thread takes the waiting bytes between the two.
    const auto ended = connection->socket->PeerEnded();
    return ended.Ok() && !ended.Value();
}

bool NetModule::Connect(const std::string& ip, int32_t port)
{
    try
    {
        Disconnect(true, 0);
        // A second Connect replaces the first one's choice instead of running beside it.
        StopConnecting();
        m_FlowLimits = NetFlowLimits::FromSettings();
        m_TlsSettings = NetTlsSettings::FromSettings();
        // At the connect, not at start: the set-up holds the log at errors until the player's level is
        // known.
        SayOnceIfPlain(m_TlsSettings);
        m_RecvPackageQueue.SetLimits(m_FlowLimits);
        OnCombineIPPort(ip, port);
        m_StartLinkTime = NetworkUtility::GetTickCountM();
        CoroutineUtility* host = CoroutineUtility::Instance();
        m_ChooseRoutine.Start(host, [this] { return OnChooseIPPort(); });
        m_IPPortChooseLoop.Start(host, [this] { return OnConnectWait(); });
        return true;
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
        return false;
    }
    catch (...)
    {
        CDebug::LogError("Connect failed: an exception not derived from std::exception");
        return false;
    }
}

void NetModule::StopConnecting()
{
    m_ChooseRoutine.Stop();
    m_IPPortChooseLoop.Stop();
    if (m_NetAdapter)
    {
        m_NetAdapter->Stop();
    }
}

void NetModule::OnCombineIPPort(const std::string& ip, int32_t port)
{
    const std::string portText = std::to_string(port);
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_IPs.clear();
        m_Ports.clear();
    }
    AddCandidate(ip, portText);
    const auto& oemList = NetHooks::Current().OEMServerIPData;
    const auto entries = oemList ? oemList() : std::nullopt;
    if (entries)
    {
        for (const OEMServerIPEntry& entry : *entries)
        {
            const auto& pairs = entry.ip_ports;
            if (pairs.empty() || pairs.front().first != ip || pairs.front().second != portText)
            {
                continue;
            }
            for (size_t i = 1; i < pairs.size(); ++i)
            {
                AddCandidate(pairs[i].first, pairs[i].second);
            }
            break;
        }
    }
    std::string line = "IPS:";
    std::lock_guard<std::mutex> guard(m_Lock);
    for (const std::string& candidate : m_IPs)
    {
        line += candidate + " - ";
    }
    line += "PORTS:";
    for (const std::string& candidate : m_Ports)
    {
        line += candidate + " - ";
    }
    CDebug::Log(line);
}

void NetModule::AddCandidate(const std::string& ip, const std::string& port)
{
    // Every candidate is kept, a bad one too: the probe counts it in its note, and an attempt at it fails
    // as a refused connect does (the resolver refuses a text that is no host name, and a port text that
    // is not a number in 1 to 65535 reads as port 0, which is never connected).
    std::lock_guard<std::mutex> guard(m_Lock);
    m_IPs.push_back(ip);
    m_Ports.push_back(port);
}

Platform::Routine NetModule::OnChooseIPPort()
{
    if (m_NetAdapter)
    {
        m_NetAdapter->Stop();
    }
    m_IPChooseState = 1;
    while (NetworkUtility::GetTickCountM() - m_StartLinkTime <= kChooseDelayMs)
    {
        co_await Platform::NextFrame{};
    }
    if (!m_NetAdapter)
    {
        m_NetAdapter = std::make_unique<NetAdapter>();
    }
    m_FailIPCount = 0;
    std::vector<std::string> ips;
    std::vector<std::string> ports;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        ips = m_IPs;
        ports = m_Ports;
    }
    if (ips.empty())
    {
        // No candidate at all: the probe would never report.
        OnIPChosen("", 0, "");
        co_return;
    }
    m_NetAdapter->Start(ips, ports, ZoneID(),
                        [this](const std::string& ip, int32_t port, const std::string& note)
                        { OnIPChosen(ip, port, note); });
}

void NetModule::OnIPChosen(const std::string& ip, int32_t port, const std::string& note)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_CurrentIP = ip;
        m_CurrentPort = port;
    }
    m_IPChooseStateParam = note;
    m_IPChooseState = 2;
}

Platform::Routine NetModule::OnConnectWait()
{
    while (m_IPChooseState != 2)
    {
        co_await Platform::NextFrame{};
    }
    if (CurrentIP().empty())
    {
        OnConnectFail(true);
        co_return;
    }
    while (NetworkUtility::GetTickCountM() - m_StartLinkTime <= kChooseDelayMs)
    {
        co_await Platform::NextFrame{};
    }
    OnExcuteConnect();
}

void NetModule::OnExcuteConnect()
{
    m_NetStatus = NetStatus::NETSTATE_INI;
    auto attempt = std::make_shared<ConnectAttempt>();
    std::shared_ptr<ConnectAttempt> previous;
    // The worker gets its own copies of the hooks it needs, so it never reads the hooks themselves.
    AttemptSetup setup;
    setup.zone = ZoneID();
    setup.frameCheck = NetHooks::Current().RecvFrameCheck;
    setup.connector = NetHooks::Current().SystemConnect;
    setup.limits = m_FlowLimits;
    setup.tls = m_TlsSettings;
    if (m_NetAdapter)
    {
        setup.handDeadlineMs = m_NetAdapter->IPDelay();
    }
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        previous = std::exchange(m_ConnectAsy, attempt);
        setup.ip = m_CurrentIP;
        setup.port = m_CurrentPort;
    }
    if (previous)
    {
        previous->Cancel();
    }
    m_NetStatus = NetStatus::NETSTATE_CONNECTING;
    m_ConnectTimeout = NetworkUtility::GetTickCountM() + CONNECT_WAIT_TIME;
    CDebug::Log("开始连接[" + std::to_string(NetworkUtility::GetTickCountM()) + "]：" + setup.ip + ":" +
                std::to_string(setup.port));
    std::thread(&NetModule::RunAttempt, this, attempt, std::move(setup)).detach();
}

void NetModule::RunAttempt(std::shared_ptr<ConnectAttempt> attempt, AttemptSetup setup)
{
    SetCurrentThreadName("net-connect");
    while (true)
    {
        std::shared_ptr<NetConnection> connection;
        try
        {
            connection = ConnectAndHand(*attempt, setup);
        }
        catch (const std::exception& e)
        {
            attempt->Log("{0}", e.what());
        }
        catch (...)
        {
            attempt->Log("Connect {0}:{1} failed: an exception not derived from std::exception", setup.ip,
                         setup.port);
        }
        // The module is touched only here, with the gate held and the attempt still wanted.
        std::lock_guard<std::mutex> gate(attempt->gate);
        if (attempt->cancelled)
        {
            return;
        }
        std::lock_guard<std::mutex> guard(m_Lock);
        if (connection)
        {
            CDebug::Log("连接成功");
            attempt->ReleaseLocked();
            StartConnection(std::move(connection), setup);
            return;
        }
        if (!ChooseIPPort())
        {
            CDebug::Log("所有IP连接失败！！！");
            ReportConnectFail(false);
            return;
        }
        setup.ip = m_CurrentIP;
        setup.port = m_CurrentPort;
        m_ConnectTimeout = NetworkUtility::GetTickCountM() + CONNECT_WAIT_TIME;
        CDebug::Log("开始连接[" + std::to_string(NetworkUtility::GetTickCountM()) + "]：" + setup.ip + ":" +
                    std::to_string(setup.port));
    }
}

std::shared_ptr<NetModule::NetConnection> NetModule::ConnectAndHand(ConnectAttempt& attempt,
                                                                    const AttemptSetup& setup)
{
    const std::string& ip = setup.ip;
    const int32_t port = setup.port;
    if (port < 1 || port > 65535)
    {
        attempt.Log("Connect {0}:{1} failed: not a port", ip, port);
        return nullptr;
    }
    const auto endpoints = Platform::Net::AddressResolver::Resolve(ip, static_cast<uint16_t>(port));
    if (!endpoints.Ok() || endpoints.Value().empty())
    {
        attempt.Log("Connect {0}:{1} failed: {2}", ip, port, endpoints.Error().Text());
        return nullptr;
    }
    Platform::Net::TcpOptions options;
    options.noDelay = true;
    options.receiveBufferSize = kSocketBufferSize;
    options.sendBufferSize = kSocketBufferSize;
    auto connected =
        ConnectThrough(setup.connector, endpoints.Value().front(), NetConnection::kStreamTimeout, options);
    if (!connected.Ok())
    {
        attempt.Log("Connect {0}:{1} failed: {2}", ip, port, connected.Error().Text());
        return nullptr;
    }
    auto connection = std::make_shared<NetConnection>(connected.TakeValue());
    if (!attempt.Adopt(connection->socket))
    {
        return nullptr;
    }
    // TLS before the first byte of the game's stream, with the connect's bound; a refused server is one
    // line, and the attempt fails as a refused connect does.
    if (setup.tls.enabled)
    {
        if (const auto refusal =
                connection->stream->StartTls(setup.tls, ip, port, NetConnection::kStreamTimeout))
        {
            attempt.LogError(*refusal);
            return nullptr;
        }
    }
    // The hand packet goes first, before anything of the send queue; the answer decides, and it has the
    // probe's time to come, not the stream's.
    const int64_t answerDeadline = NetNowMs() + setup.handDeadlineMs;
    Platform::Net::SocketError error =
        connection->stream->SendAll(SCliHandPkg{1, setup.zone}.Encode(), NetConnection::kStreamTimeout);
    std::array<uint8_t, SCliHandPkgRet::Length> answer{};
    std::span<uint8_t> rest(answer);
    while (error.Ok() && !rest.empty())
    {
        auto received = connection->stream->Receive(rest, kHandAnswerSlice);
        if (received.Ok())
        {
            rest = rest.subspan(received.Value());
        }
        else if (!received.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
        {
            error = received.Error();
        }
        else if (NetNowMs() > answerDeadline)
        {
            error = Platform::Net::SocketError(Platform::Net::SocketErrorKind::TimedOut, "receive", 0,
                                               "no answer to the hand packet in time");
        }
    }
    if (!error.Ok())
    {
        attempt.Log("Hand packet to {0}:{1} failed: {2}", ip, port, error.Text());
        return nullptr;
    }
    const std::optional<SCliHandPkgRet> ret = SCliHandPkgRet::Parse(answer);
    if (!ret || !ret->Accepted())
    {
        attempt.Log("The server {0}:{1} refused the hand packet: {2}", ip, port,
                    ret ? static_cast<int64_t>(ret->dwRet) : int64_t{-1});
        return nullptr;
    }
    return connection;
}

void NetModule::StartConnection(std::shared_ptr<NetConnection> connection, const AttemptSetup& setup)
{
    // Called with m_Lock held. Connect's Disconnect joined the previous receive thread, and an attempt
    // cancels the one before it, so no connection can stand here already.
    if (m_RecvThread.joinable())
    {
        connection->Close();
        return;
    }
    NetConnection* raw = connection.get();
    connection->writer = std::make_unique<NetWriter>(
        connection->stream, setup.limits.sendBufferBytes, NetConnection::kStreamTimeout.count(),
        [this] { m_WriteIOException = 0; },
        [this, raw](const NetWriter::Failure& failure) { OnWriteFailed(*raw, failure); });
    m_TcpClient = connection;
    m_ConnectAsy.reset();
    m_RecvStage = eRecvStage::Head;
    m_NeedLength = NetworkDefine::HEAD_LEN;
    m_IsExitThread = false;
    m_RecvThreadEnded = false;
    m_NetStatus = NetStatus::NETSTATE_RUN;
    connection->writer->Start("net-send");
    m_RecvThread = std::thread(&NetModule::OnRecv, this, std::move(connection), setup.frameCheck);
    QueueOnMainThread([this] { OnConnected(); });
}

void NetModule::LingerAfterExit()
{
    const auto connection = Connection();
    // Only once everything taken has gone out: a write after our end would fail.
    if (!connection || !connection->writer || !connection->IsConnected() ||
        !connection->writer->WaitForUrgentOut(kUrgentFlushBound) || connection->writer->PendingBytes() > 0)
    {
        return;
    }
    m_Lingering = true;
    connection->stream->Shutdown(Platform::Net::ShutdownMode::Send);
    const auto deadline = std::chrono::steady_clock::now() + kUrgentFlushBound;
    while (!m_RecvThreadEnded && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_Lingering = false;
}

void NetModule::OnWriteFailed(NetConnection& connection, const NetWriter::Failure& failure)
{
    // Writer thread. Counted whoever ended the connection; logged only by the thread that ended it.
    ++m_WriteIOException;
    connection.EndWith(
        [&]
        {
            CDebug::LogWarning("{0} : {1} ----len = {2}  mid={3}  pid={4}",
                               Platform::Net::KindName(failure.error.Kind()), failure.error.Text(),
                               failure.length, failure.moudleid, failure.protocolid);
        });
}

void NetModule::OnConnected()
{
    m_WriteIOException = 0;
    // A failing stretch of an earlier connection would otherwise end this one at its first failed test.
    m_TestConnectStartTime = 0;
    m_SendRefusedLogged = false;
    m_DispatchGuard.Reset();
    m_ConnectTick.Start(Behaviour(),
                        [this]() -> Platform::Routine
                        {
                            while (true)
                            {
                                co_await Platform::WaitForSecondsRealtime{kWatchTickSeconds};
                                OnTick();
                            }
                        });
    if (m_FrameWatch)
    {
        m_FrameWatch(FrameWay::Connected, 0, 0);
    }
    Post(NetNotice::Connected, {});
    OnEndConnect(false);
}

bool NetModule::ChooseIPPort()
{
    // Called with m_Lock held.
    if (m_IPs.size() != m_Ports.size() || m_IPs.empty())
    {
        return false;
    }
    if (m_CurrentIndex != -1 && static_cast<size_t>(m_CurrentIndex) >= m_IPs.size() - 1)
    {
        return false;
    }
    m_CurrentIndex = m_CurrentIndex == -1 ? 0 : m_CurrentIndex + 1;
    m_CurrentIP = m_IPs[static_cast<size_t>(m_CurrentIndex)];
    Platform::Runtime::TryParse(m_Ports[static_cast<size_t>(m_CurrentIndex)], m_CurrentPort);
    return true;
}

void NetModule::OnEndConnect(bool _bEndConnect)
{
    try
    {
        m_IPPortChooseLoop.Stop();
        m_ConnectTimeout = 0;
        std::shared_ptr<ConnectAttempt> attempt;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_CurrentIndex = -1;
            attempt = std::move(m_ConnectAsy);
        }
        if (_bEndConnect)
        {
            CDebug::Log("结束本IP连接.");
            if (attempt)
            {
                attempt->Cancel();
            }
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogException(e);
    }
    catch (...)
    {
        CDebug::LogError("Ending the connect failed: an exception not derived from std::exception");
    }
}

void NetModule::OnConnectFail(bool _AllIPInvalid)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    ReportConnectFail(_AllIPInvalid);
}

void NetModule::ReportConnectFail(bool _AllIPInvalid)
{
    // Called with m_Lock held, so that a cancelled attempt reports nothing.
    m_NetStatus = NetStatus::NETSTATE_TEST_FAILED;
    ++m_FailIPCount;
    const uint64_t disconnects = m_DisconnectCount.load();
    QueueOnMainThread(
        [this, _AllIPInvalid, disconnects]
        {
            // A Disconnect since (a Connect begins with one) has ended this attempt already; ending the
            // attempt now could end the next one.
            if (m_DisconnectCount.load() == disconnects)
            {
                OnEndConnect(true);
            }
            Post(NetNotice::NoNet, {0, _AllIPInvalid ? 1 : 0});
            if (!AppServices::Client().IsInGame())
            {
                CDebug::Log("当前不在游戏中....");
                if (const auto& display = NetHooks::Current().DisplaySystemBox)
                {
                    display("服务器连接异常" + m_IPChooseStateParam,
                            [this](bool confirmed)
                            {
                                if (confirmed)
                                {
                                    m_IPChooseStateParam.clear();
                                    if (const auto& selectServer = NetHooks::Current().GoToSelectServer)
                                    {
                                        selectServer();
                                    }
                                }
                            });
                }
            }
            else
            {
                CDebug::Log("当前在游戏中....");
                m_IPChooseStateParam.clear();
            }
        },
        true);
}

void NetModule::OnTick()
{
    if (CurrentNetStatus() != NetStatus::NETSTATE_RUN)
    {
        return;
    }
    if (!TestConnect())
    {
        const int64_t now = NetworkUtility::GetTickCount();
        if (m_TestConnectStartTime == 0)
        {
            m_TestConnectStartTime = now;
            CDebug::Log("检测到网络连接可能异常，起始时间：{0}", m_TestConnectStartTime);
        }
        else if (now - m_TestConnectStartTime > m_TestUnConnectDurationTime)
        {
            CDebug::Log("连接断开，网络持续检测异常，持续时长：{0}", now - m_TestConnectStartTime);
            m_TestConnectStartTime = 0;
            Disconnect(false, 0);
        }
    }
    else if (m_TestConnectStartTime != 0)
    {
        m_TestConnectStartTime = 0;
        CDebug::Log(">>>>>>>>>>>>>>>>>>>>>>>>连接已恢复<<<<<<<<<<<<<<<<<<<<<<");
    }
    // No receive thread is started again here: it ends only with its connection, and the dispatch
    // routine then disconnects (ReportClosedConnection), so a fresh thread would read a closed stream.
    // A callback may add or remove callbacks: the ones added wait for the next tick, and one removed by
    // an earlier callback is not called, since its receiver may be gone.
    const auto calls = m_TickCall;
    for (const auto& call : calls)
    {
        const bool registered = std::any_of(m_TickCall.begin(), m_TickCall.end(),
                                            [&call](const auto& held) { return held.first == call.first; });
        if (registered)
        {
            call.second();
        }
    }
}

bool NetModule::TestConnect()
{
    if (IsConnected())
    {
        return true;
    }
    const auto connection = Connection();
    if (!connection)
    {
        return false;
    }
    // Waiting bytes are looked at, never taken: they belong to the receive thread's stream.
    const auto readable = connection->socket->WaitReadable(std::chrono::milliseconds(0));
    const auto waiting = connection->socket->Available();
    m_IsTempPoll = readable.Ok() && readable.Value();
    m_IsTempbAvailable = waiting.Ok() && waiting.Value() > 0;
    if (m_IsTempbAvailable)
    {
        return true;
    }
    m_IsTempbConnected = IsSocketConnected();
    if (m_IsTempbConnected)
    {
        return true;
    }
    const int64_t seconds =
        m_TestConnectStartTime == 0 ? 0 : NetworkUtility::GetTickCount() - m_TestConnectStartTime;
    CDebug::Log("连接断开，网络持续检测异常，持续时长：{0} . Poll={1}  Available={2}  Connected={3}", seconds,
                m_IsTempPoll, m_IsTempbAvailable, m_IsTempbConnected);
    return false;
}

bool NetModule::IsSocketConnected()
{
    // The connection's flag already records every failed write, end of stream and close, which is what
    // a zero-byte send would find out.
    return !IsConnecting() && IsConnected();
}

void NetModule::AddTickNotify(const void* receiver, std::function<void()> callback)
{
    if (callback)
    {
        m_TickCall.emplace_back(receiver, std::move(callback));
    }
}

void NetModule::RemoveTickNotify(const void* receiver)
{
    std::erase_if(m_TickCall, [receiver](const auto& call) { return call.first == receiver; });
}

void NetModule::Disconnect(bool DenyNotify, int32_t _ExtraParam)
{
    ++m_DisconnectCount;
    m_ConnectTick.Stop();
    if (std::exchange(m_ExitWritten, false))
    {
        LingerAfterExit();
    }
    m_SendPackageQueue.clear();
    m_SendQueueBytes = 0;
    std::shared_ptr<ConnectAttempt> attempt;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_IsExitThread = true;
        attempt = std::move(m_ConnectAsy);
    }
    // First the attempt: once cancelled it starts no connection behind our back.
    if (attempt)
    {
        attempt->Cancel();
    }
    std::shared_ptr<NetConnection> connection;
    std::thread recvThread;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_IsExitThread = true;
        connection = std::move(m_TcpClient);
        recvThread = std::move(m_RecvThread);
        // The connection's own queued steps go with it; a failure report already queued stays, so
        // that FM.NoNet and the failure box are not lost to a Disconnect in the same frame.
        std::lock_guard<std::mutex> actions(m_ActionLock);
        std::erase_if(m_MainThreadActions, [](const MainThreadAction& action) { return !action.keepOnDisconnect; });
    }
    if (connection)
    {
        // An exit or logout request written just before leaves before the close, within a bound.
        if (connection->writer)
        {
            connection->writer->WaitForUrgentOut(kUrgentFlushBound);
        }
        connection->Close(); // wakes a blocked receive or write
        if (connection->writer)
        {
            connection->writer->Stop();
        }
    }
    {
        std::lock_guard<std::mutex> guard(m_PauseLock);
        m_PauseWake.notify_all();
    }
    m_RecvPackageQueue.Wake(); // a receive thread waiting for the queue to drain
    if (recvThread.joinable())
    {
        recvThread.join();
        CDebug::Test("关闭网络接收线程");
    }
    m_RecvPackageQueue.Clear();
    SetRecvDeadline(0);
    m_NeedLength = NetworkDefine::HEAD_LEN;
    m_RecvStage = eRecvStage::Head;
    m_RecvBodyFilled = 0;
    m_RecvPackagePools.Free(std::exchange(m_RecvBody, {}));
    if (connection)
    {
        CDebug::Log("Disconnect");
        connection.reset();
        // The connection's refusals still held are told now that nothing more comes from it.
        ReceivedValueLine::TellAll();
    }
    m_NetStatus = NetStatus::NETSTATE_INI;
    if (!DenyNotify && NetHooks::Current().PostNotice)
    {
        CDebug::Log("发送了消息 FM.Disconnected");
        Post(NetNotice::Disconnected, {_ExtraParam});
    }
}

void NetModule::QueueOnMainThread(std::function<void()> action, bool keepOnDisconnect)
{
    {
        std::lock_guard<std::mutex> guard(m_ActionLock);
        m_MainThreadActions.push_back(MainThreadAction{std::move(action), keepOnDisconnect});
    }
    MainThreadHandOver::Notify();
}

void NetModule::RunMainThreadActions()
{
    std::vector<MainThreadAction> actions;
    {
        std::lock_guard<std::mutex> guard(m_ActionLock);
        actions.swap(m_MainThreadActions);
    }
    for (auto& action : actions)
    {
        try
        {
            action.run();
        }
        catch (const std::exception& e)
        {
            CDebug::LogException(e);
        }
        catch (...)
        {
            CDebug::LogError("A network action on the main thread failed: an exception not derived from "
                             "std::exception");
        }
    }
}

void NetModule::Post(NetNotice notice, const std::vector<int32_t>& args) const
{
    if (const auto& post = NetHooks::Current().PostNotice)
    {
        post(notice, args);
    }
}

} // namespace CorvaFramework
