#include "game/net/NetManager.h"

#include <charconv>
#include <utility>

#include "framework/base/ClassStatic.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/net/InterfaceWatch.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetStatus.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/ProtocolRouter.h"
#include "framework/text/LogText.h"
#include "framework/text/TextEncoding.h"
#include "game/app/Client.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateRequests.h"
#include "game/app/GlobalImpl.h"
#include "game/app/InGameState.h"
#include "game/app/Managers.h"
#include "game/app/UserArchiveHooks.h"
#include "game/net/ClientCSImpl.h"
#include "game/net/ClientGSImpl.h"
#include "platform/runtime/Format.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/ProtocolVerification.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "protocol/messages/LoginProof.h"
#include "protocol/messages/gs_keepalive.h"
#include "protocol/messages/gs_session.h"
#include "protocol/messages/login.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::NetModule;
using CorvaFramework::NetworkUtility;

namespace
{

// The module handlers the router holds; their classes with logic replace the generated dispatchers
// as they land. Made once, like the global module's handler.
struct Handlers
{
    std::unique_ptr<ClientDB> clientDB;
    std::unique_ptr<ClientCSImpl> clientCS;
    std::unique_ptr<ClientGSImpl> clientGS;
};

Handlers& RegisteredHandlers()
{
    return CorvaFramework::ClassStatic<Handlers>();
}

// Shared with the receive thread's frame check, which keeps its own reference.
struct Arrival
{
    std::shared_ptr<NetworkProtocol::KeepAliveReturn> keepAlive;
};

std::shared_ptr<NetworkProtocol::KeepAliveReturn>& ArrivalSlot()
{
    auto& arrival = CorvaFramework::ClassStatic<Arrival>().keepAlive;
    if (!arrival)
    {
        arrival =
            std::make_shared<NetworkProtocol::KeepAliveReturn>([] { return NetworkUtility::GetTickCount(); });
    }
    return arrival;
}

template <class T, class Pools = T> void AddHandler(std::unique_ptr<T>& slot, int32_t bufferPoolCount)
{
    Pools::PackagePools().SetBufferPoolCount(bufferPoolCount);
    if (!slot)
    {
        slot = std::make_unique<T>();
        CorvaFramework::ProtocolRouter::Instance().AddListener(slot.get());
    }
}

NetModule* Net()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Net() : nullptr;
}

CorvaFramework::MessageModule* Bus()
{
    return CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Message() : nullptr;
}

template <class Id, class... A> void Raise(Id id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(id, std::forward<A>(args)...);
    }
}

int64_t Now()
{
    return NetworkUtility::GetTickCount();
}

bool IsInGame()
{
    return Client::Exists() && Client::Instance().IsInGame();
}

bool IsInSelectRole()
{
    return Client::Exists() && Client::Instance().IsInSelectRole();
}

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

// The archived role GUID as a decimal number; 0 when missing or not a number.
uint64_t ParseRoleGuid(const std::string& text)
{
    uint64_t guid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), guid);
    return error == std::errc() && end == text.data() + text.size() ? guid : 0;
}

std::string StoredRoleGuid()
{
    const auto& stored = UserArchiveHooks::Current().StoredRoleGuid;
    return stored ? stored() : std::string();
}

// "0" (account login) when the archive holds none.
std::string StoredLoginType()
{
    const auto& stored = UserArchiveHooks::Current().GetLoginType;
    std::string type = stored ? stored() : std::string();
    return type.empty() || type == "nil" ? std::string("0") : type;
}

constexpr const char* kWaitingWindow = "MapChangeUI";
constexpr int32_t kDonotNeedSure = 0; // MessageBoxType.DonotNeedSure

} // namespace

NetManagerHooks& NetManagerHooks::Current()
{
    return CorvaFramework::ClassStatic<NetManagerHooks>();
}

NetManager::NetManager() : m_Alive(std::make_shared<bool>(true)) {}

NetManager::~NetManager()
{
    *m_Alive = false;
    if (NetModule* net = Net())
    {
        net->RemoveTickNotify(this);
    }
}

void NetManager::InstallRecvFrameCheck()
{
    std::shared_ptr<NetworkProtocol::KeepAliveReturn> keepAlive = ArrivalSlot();
    CorvaFramework::NetHooks::Current().RecvFrameCheck = [keepAlive](uint16_t moudleid, uint16_t protocolid)
    { return keepAlive->OnFrame(moudleid, protocolid); };
}

NetworkProtocol::KeepAliveReturn& NetManager::KeepAliveArrival()
{
    return *ArrivalSlot();
}

int64_t NetManager::LastReciveKeepAliveTick() const
{
    return KeepAliveArrival().LastArrival();
}

bool NetManager::OnInitialization()
{
    m_ReconnectBackoff = ReconnectBackoff::FromSettings();
    Handlers& handlers = RegisteredHandlers();
    if (!handlers.clientDB && NetManagerHooks::Current().MakeClientDB)
    {
        handlers.clientDB = NetManagerHooks::Current().MakeClientDB();
        if (handlers.clientDB)
        {
            CorvaFramework::ProtocolRouter::Instance().AddListener(handlers.clientDB.get());
        }
    }
    AddHandler(handlers.clientDB, 40);
    AddHandler(handlers.clientCS, 80);
    AddHandler(handlers.clientGS, 60);
    GlobalImpl::Register();
    InstallRecvFrameCheck();
    InGameStateHooks& inGame = InGameStateHooks::Current();
    inGame.OnKeepAliveRet = []
    {
        if (NetManager* manager = Managers::Net())
        {
            manager->OnKeepAliveRet();
        }
    };
    inGame.SendExitGame = []
    {
        if (NetManager* manager = Managers::Net())
        {
            manager->SendExitGame();
        }
    };

    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::FM;
        using CorvaFramework::OnMessage;
        bus->Register(FM::Connected, OnMessage(this, &NetManager::OnConnectedMessage));
        bus->Register(FM::Disconnected, OnMessage(this, &NetManager::OnDisconnectedMessage));
        bus->Register(FM::NoNet, OnMessage(this, &NetManager::OnNoNetMessage));
        bus->Register(NOTIFY::BackToLogin, OnMessage(this, &NetManager::OnBackToLoginMessage));
        bus->Register(NOTIFY::BackToSelectRole, OnMessage(this, &NetManager::OnBackToSelectRoleMessage));
        bus->Register(NOTIFY::KickBackToLogin, OnMessage(this, &NetManager::OnKickBackToLoginMessage));
        bus->Register(NOTIFY::ForceExitServerList,
                      OnMessage(this, &NetManager::OnForceExitServerListMessage));
    }
    EnableMono();
    return true;
}

Platform::Routine NetManager::OnStart()
{
    m_ExitHeartbeat = false;
    m_KeepAliveRoutine.Start(Behaviour(), [this] { return KeepAliveLoop(); });
    if (NetModule* net = Net())
    {
        if (!m_InterfaceWatch)
        {
            m_InterfaceWatch = std::make_unique<CorvaFramework::InterfaceWatch>();
        }
        m_LoginAnswerWatch.Attach(*net);
        net->RemoveTickNotify(this);
        net->AddTickNotify(this, [this] { OnTick(); });
    }
    co_await Platform::NextFrame{};
}

void NetManager::OnRelease()
{
    if (NetModule* net = Net())
    {
        net->RemoveTickNotify(this);
    }
    m_LoginAnswerWatch.Detach();
    m_InterfaceWatch.reset();
    m_ExitHeartbeat = true;
    m_ReconnectTotalDuration = 0;
    m_KeepAliveRoutine.Stop();
    m_PromptRoutine.Stop();
    m_BackoffRoutine.Stop();
    m_OnNetworkCoroutine.Stop();
    m_OnNetworkCoroutineStep = 0;
    // The handlers point at this object; they must not outlive it.
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::FM;
        using CorvaFramework::OnMessage;
        bus->UnRegister(FM::Connected, OnMessage(this, &NetManager::OnConnectedMessage));
        bus->UnRegister(FM::Disconnected, OnMessage(this, &NetManager::OnDisconnectedMessage));
        bus->UnRegister(FM::NoNet, OnMessage(this, &NetManager::OnNoNetMessage));
        bus->UnRegister(NOTIFY::BackToLogin, OnMessage(this, &NetManager::OnBackToLoginMessage));
        bus->UnRegister(NOTIFY::BackToSelectRole, OnMessage(this, &NetManager::OnBackToSelectRoleMessage));
        bus->UnRegister(NOTIFY::KickBackToLogin, OnMessage(this, &NetManager::OnKickBackToLoginMessage));
        bus->UnRegister(NOTIFY::ForceExitServerList,
                        OnMessage(this, &NetManager::OnForceExitServerListMessage));
    }
}

Platform::Routine NetManager::KeepAliveLoop()
{
    while (!m_ExitHeartbeat)
    {
        if (Now() - m_LastSendKeepAliveTick > 0)
        {
            SendKeepAlive();
        }
        m_LoginAnswerWatch.Check();
        co_await Platform::NextFrame{};
    }
}

void NetManager::OnKeepAliveRet()
{
    KeepAliveArrival().Note();
}

void NetManager::SendKeepAliveManual()
{
    if (Now() - m_LastSendKeepAliveTick > 0)
    {
        SendKeepAlive();
    }
}

void NetManager::SendKeepAlive()
{
    if (!IsInGame() && !GameDataManager::Instance().IsLogicEnterGS)
    {
        return;
    }
    if (!m_TestSend)
    {
        return;
    }
    if (NetModule* net = Net())
    {
        auto message = NetworkProtocol::ClientKeepAlive::Create();
        net->SendKeepAlive(message);
    }
    m_LastSendKeepAliveTick = Now();
}

void NetManager::OnTick()
{
    NetModule* net = Net();
    if (net == nullptr)
    {
        return;
    }
    const auto& isSceneRunning = NetManagerHooks::Current().IsSceneRunning;
    const bool sceneRunning = isSceneRunning ? isSceneRunning() : IsInGame();
    if (sceneRunning)
    {
        if (!net->IsConnected())
        {
            CDebug::Log("与服务器连接断开了！！！TcpClientConnectedState : {0} , NetState:{1}",
                        net->TcpClientConnectedState(), CorvaFramework::ToString(net->CurrentNetStatus()));
        }
        else if (!(Client::Exists() && Client::Instance().IsNetDebug()))
        {
            const int64_t lastReturn = LastReciveKeepAliveTick();
            if (lastReturn > 0)
            {
                const int64_t silence = Now() - lastReturn;
                if (silence > RELOGIN_DELAYTICK || silence > KEEPALIVE_DELAYTICK)
                {
                    OnShowDisConnectMsg(
                        false, Platform::Runtime::Format("no keep-alive return for {0} s (limit {1} s)",
                                                         silence, KEEPALIVE_DELAYTICK));
                }
                else if (net->WriteIOExceptionTimes() >= static_cast<int32_t>(IOEXCEPTION_TIMES))
                {
                    CDebug::Log("网络IO异常，尝试重连！");
                    net->SetWriteIOExceptionTimes(0);
                    OnShowDisConnectMsg(false, "writes failed");
                }
                else if (silence > NET_LINK_ECP_TIME && !net->IsConnectNormal())
                {
                    CDebug::Log("检测到网络IO异常，尝试重连！");
                    net->SetWriteIOExceptionTimes(0);
                    OnShowDisConnectMsg(false, "the connection was closed by the peer");
                }
            }
        }
    }
    if (m_ReconnectTotalDuration > 0 && Now() > m_ReconnectTotalDuration)
    {
        CDebug::Log("重连游戏超时，回到选服界面！");
        m_ReconnectTotalDuration = 0;
        RaiseNetworkMessageBox("网络连接已断开，请重新进入");
        ExitToSelectServer();
    }
    if (!IsNetworkOnline())
    {
        if (!m_IsNoNetworkShowWnd)
        {
            m_IsNoNetworkShowWnd = true;
            CDebug::Log("检测到网络已经断开了...");
            StopNetworkReconnect();
            StartNetworkReconnect();
        }
    }
    else if (m_IsNoNetworkShowWnd)
    {
        OnAutoReEnterGame(true);
    }
}

// The interfaces are read off the main thread (the tick asks every 0.8 s) and the last reading
// decides, for every check of this manager alike, so that no two checks disagree.
bool NetManager::IsNetworkOnline()
{
    return m_InterfaceWatch ? m_InterfaceWatch->IsNetworkOnline() : NetworkUtility::IsNetworkOnline();
}

void NetManager::OnShowDisConnectMsg(bool bForce, std::string_view cause)
{
    if (!bForce && (Now() < m_ReconnectDuration || m_LastSendKeepAliveTick <= 0))
    {
        return;
    }
    if (m_IsShowNetDisConnectMsg)
    {
        return;
    }
    if (!cause.empty())
    {
        CDebug::Log("connection lost: {0}", cause);
    }
    m_IsShowNetDisConnectMsg = true;
    m_OnNetworkReconnectClickState = 0;
    if (IsNetworkOnline() && Now() <= m_AppGetFocusToReconnectEndTime)
    {
        OnExecuteAutoReconnect();
        return;
    }
    if (const auto& display = CorvaFramework::NetHooks::Current().DisplaySystemBox)
    {
        std::weak_ptr<bool> alive = m_Alive;
        display("网络异常，请检查网络",
                [this, alive](bool confirmed)
                {
                    if (auto living = alive.lock(); living && *living)
                    {
                        OnPromptAnswer(confirmed);
                    }
                });
    }
}

void NetManager::OnPromptAnswer(bool confirmed)
{
    if (!confirmed)
    {
        m_OnNetworkReconnectClickState = 2;
        m_StartAutoReconnectTime = Now();
        m_PromptRoutine.Start(Behaviour(), [this] { return DelayedReconnect(); });
        return;
    }
    if (IsNetworkOnline())
    {
        m_OnNetworkReconnectClickState = 1;
        OnExecuteAutoReconnect();
        return;
    }
    Raise(NOTIFY::OpenWnd, std::string(kWaitingWindow));
    m_AutoReconnectShowTime = Now();
    m_PromptRoutine.Start(Behaviour(), [this] { return WaitForNetwork(); });
}

Platform::Routine NetManager::WaitForNetwork()
{
    while (Now() - m_AutoReconnectShowTime <= AUTO_RECONNECT_SHOWTIME_DELAY)
    {
        co_await Platform::NextFrame{};
    }
    Raise(NOTIFY::CloseWnd, std::string(kWaitingWindow));
    m_IsShowNetDisConnectMsg = false;
    OnShowDisConnectMsg(true);
}

Platform::Routine NetManager::DelayedReconnect()
{
    while (Now() - m_StartAutoReconnectTime <= AUTO_RECONNECT_TIME_DELAY)
    {
        co_await Platform::NextFrame{};
    }
    OnExecuteAutoReconnect();
}

void NetManager::OnDisconnectedMessage(const CorvaFramework::BaseMessage& message)
{
    const int32_t extra = message.Get<int32_t>(0);
    NetModule* net = Net();
    if (net == nullptr)
    {
        return;
    }
    if (net->IsConnected())
    {
        if (IsInGame())
        {
            CDebug::Log("收到Disconnect 信息，IsInGame");
            OnShowDisConnectMsg(false);
        }
        else if (IsInSelectRole())
        {
            ExitToSelectServer();
            RaiseNetworkMessageBox("游戏连接已断开");
        }
        return;
    }
    const bool connected = net->IsConnected();
    const bool running = net->CurrentNetStatus() == CorvaFramework::NetStatus::NETSTATE_RUN && connected;
    CDebug::Log("此时连接状态是[{0}]：Modules.Net.CurrentNetStatus：{1}, Modules.Net.IsConnected ：{2}",
                TrueFalse(running), CorvaFramework::ToString(net->CurrentNetStatus()), TrueFalse(connected));
    m_IsReLoginMode = false;
    m_BackoffRoutine.Stop();
    GoToSelectServer();
    CDebug::Log("已断开网络连接，时间戳：{0}-{1}", NetworkUtility::GetTickCountM(), extra);
    if (extra == 1)
    {
        return;
    }
    RaiseNetworkMessageBox("网络连接已断开，请检查网络");
}

void NetManager::OnNoNetMessage(const CorvaFramework::BaseMessage& message)
{
    if (message.Get<int32_t>(0) != 0)
    {
        return;
    }
    CDebug::Log("收到 OnNoNetMessage");
    m_ReconnectBackoff.OnConnectFailed(NetworkUtility::GetTickCountM());
    m_IsReLoginMode = false;
    m_IsShowNetDisConnectMsg = false;
    m_LastSendKeepAliveTick = 0;
    m_ReconnectTotalDuration = 0;
    if (!IsInGame())
    {
        return;
    }
    if (message.Get<int32_t>(1) == 1 && m_OnNetworkReconnectClickState == 1)
    {
        if (const auto& display = CorvaFramework::NetHooks::Current().DisplaySystemBox)
        {
            std::weak_ptr<bool> alive = m_Alive;
            display("服务器无法连接，是否回到选服界面？",
                    [this, alive](bool confirmed)
                    {
                        auto living = alive.lock();
                        if (!living || !*living)
                        {
                            return;
                        }
                        if (!confirmed)
                        {
                            OnExecuteAutoReconnect();
                            return;
                        }
                        Raise(GM::ResetGameData);
                        if (LogicDataManager* logicData = Managers::LogicData())
                        {
                            logicData->Clear();
                        }
                        if (NetModule* net = Net())
                        {
                            net->Disconnect(false, 0);
                        }
                        GoToSelectServer();
                    });
        }
        return;
    }
    OnShowDisConnectMsg(true);
}

void NetManager::RaiseNetworkMessageBox(const std::string& body)
{
    Raise(NOTIFY::MessageBox, kDonotNeedSure, std::string("网络断开"), body);
}

void NetManager::GoToSelectServer()
{
    if (Client::Exists())
    {
        Client::Instance().FSM().Transition(GameState::SelectServer);
    }
}

// Step 5 of every reconnect: the watchdog stays disarmed until the next keep-alive return, and the next
// loss is caught again.
void NetManager::ClearForReconnect()
{
    m_TestSend = true;
    KeepAliveArrival().Clear();
    m_LastNetExcepTime = 0;
    m_IsNoNetworkShowWnd = false;
    m_IsShowNetDisConnectMsg = false;
}

// After a login request: no unforced prompt in the next 3 s, no reconnect deadline.
void NetManager::AfterLoginRequest()
{
    m_IsShowNetDisConnectMsg = false;
    m_OnNetworkReconnectClickState = 0;
    m_LastSendKeepAliveTick = 0;
    m_ReconnectDuration = Now() + 3;
    m_ReconnectTotalDuration = 0;
}

void NetManager::OnExecuteAutoReconnect()
{
    CDebug::Log("重連--------------------------");
    OnResetGameData();
    m_IsReLoginMode = true;
    OnStartReConnect();
    ClearForReconnect();
}

void NetManager::OnStartReConnect()
{
    CDebug::Log("OnStartReConnect--------------------------");
    GameDataManager& data = GameDataManager::Instance();
    const int32_t groupId = data.GroupID;
    const std::string serverName = data.ServerName;
    const uint32_t areaId = data.AreaID();
    // Written back so the boot configuration and the hand packet carry the area again.
    data.SetAreaID(areaId);
    const auto list = ServerListDataPool::Instance().Get(groupId);
    if (!list || list->ServerInfo.empty())
    {
        return;
    }
    const ServerData* chosen = nullptr;
    for (const auto& server : list->ServerInfo)
    {
        if (server && server->ServerName == serverName)
        {
            chosen = server.get();
            break;
        }
    }
    if (chosen == nullptr)
    {
        return;
    }
    CDebug::Log("点击重连，开始建立连接...（gid:{0},serverName:{1},aid:{2})", groupId,
                CorvaFramework::LogSafeText(serverName), areaId);
    const int64_t wait = m_ReconnectBackoff.WaitMs(NetworkUtility::GetTickCountM());
    if (wait <= 0)
    {
        m_BackoffRoutine.Stop();
        ConnectForReconnect(chosen->ServerIP, chosen->ServerPort);
        return;
    }
    CDebug::Log("reconnect: {0} failed connects in a row, the connect waits {1} ms",
                m_ReconnectBackoff.Failures(), wait);
    const int64_t due = NetworkUtility::GetTickCountM() + wait;
    m_BackoffRoutine.Start(Behaviour(), [this, ip = chosen->ServerIP, port = chosen->ServerPort, due]
                           { return ConnectAfterBackoff(ip, port, due); });
}

void NetManager::ConnectForReconnect(const std::string& ip, int32_t port)
{
    if (NetModule* net = Net())
    {
        net->Connect(ip, port);
    }
    m_ReconnectTotalDuration = Now() + 15;
}

Platform::Routine NetManager::ConnectAfterBackoff(std::string ip, int32_t port, int64_t dueMs)
{
    while (NetworkUtility::GetTickCountM() < dueMs)
    {
        co_await Platform::NextFrame{};
    }
    // The flow may have ended meanwhile (the server list, a connection made by another road).
    NetModule* net = Net();
    if (!IsReconnecting() || net == nullptr || net->IsConnected() || net->IsConnecting())
    {
        CDebug::Log("reconnect: the waiting connect is dropped, the reconnect has ended");
        co_return;
    }
    ConnectForReconnect(ip, port);
}

bool NetManager::IsReconnecting() const
{
    return m_IsReLoginMode || m_AutoReconnectFailFlag || m_LoginReqFailError3Flag;
}

void NetManager::OnConnectedMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    m_ReconnectBackoff.OnConnected();
}

std::string NetManager::ClientProtocolMd5()
{
    std::string ids;
    for (const auto& [moduleId, data] : CorvaFramework::ProtocolVerification::Datas())
    {
        ids += std::to_string(moduleId);
        ids += ',';
    }
    if (!ids.empty())
    {
        ids.pop_back();
    }
    return ids.size() > 256 ? ids.substr(0, 256) : ids;
}

bool NetManager::OnReConnect()
{
    if (!m_IsReLoginMode)
    {
        return false;
    }
    CDebug::Log("OnReConnect");
    const GameDataManager& data = GameDataManager::Instance();
    auto request = NetworkProtocol::ReLoginReq::Create();
    request->user_id = data.LoginUserID;
    request->role_guid = ParseRoleGuid(StoredRoleGuid());
    request->session_key = CorvaFramework::TextEncoding::UTF8().GetString(data.RandKey);
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->client_type = 3;
    request->client_version = BootConfigDataPool::Instance().GetClientVersion();
    request->client_protocol_md5 = ClientProtocolMd5();
    if (NetModule* net = Net())
    {
        net->Send(request);
    }
    m_IsReLoginMode = false;
    AfterLoginRequest();
    return true;
}

void NetManager::OnExecuteAutoLoginReq()
{
    CDebug::Log("游戏中重新登录--------------------------");
    if (LogicDataManager* logicData = Managers::LogicData())
    {
        logicData->Clear();
    }
    m_AutoReconnectFailFlag = true;
    m_AutoReconnectLoginInGame = false;
    // A new connection; the re-login mode stays clear, so its random key reaches OnLoginReqInGame.
    OnStartReConnect();
    ClearForReconnect();
}

bool NetManager::OnLoginReqInGame()
{
    if (!m_AutoReconnectFailFlag)
    {
        return false;
    }
    CDebug::Log("OnLoginReqInGame");
    if (StoredLoginType() == "0")
    {
        const auto& storedLogin = UserArchiveHooks::Current().StoredLogin;
        const auto [account, password] = storedLogin ? storedLogin() : std::pair<std::string, std::string>();
        auto request = NetworkProtocol::LoginReq::Create();
        request->UserName = account;
        NetworkProtocol::LoginProof::Fill(*request, password, GameDataManager::Instance().RandKey);
        request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
        if (NetModule* net = Net())
        {
            net->Send(request);
        }
        CDebug::Log("ReLoginAck失败，将使用账号密码重新登录");
        m_AutoReconnectLoginInGame = true;
    }
    else
    {
        GoToSelectServer();
        CDebug::Log("ReLoginAck失败，使用第三方账号重新登录");
    }
    m_AutoReconnectFailFlag = false;
    AfterLoginRequest();
    return true;
}

void NetManager::OnSetUpLoginReqFail3Flag()
{
    CDebug::Log("账号登陆失败标记3，将重新发起登陆！");
    m_LoginReqFailError3Flag = true;
    m_ReconnectTotalDuration = 0;
    OnStartReConnect();
}

bool NetManager::OnLoginReqFail_3()
{
    if (!m_LoginReqFailError3Flag)
    {
        return false;
    }
    CDebug::Log("连接成功，尝试再次请求LoginReq...");
    m_LoginReqFailError3Flag = false;
    m_OnNetworkReconnectClickState = 0;
    m_LastSendKeepAliveTick = 0;
    m_ReconnectDuration = Now() + 3;
    m_ReconnectTotalDuration = 0;
    if (!Client::Exists())
    {
        return false;
    }
    GlobalFSM& fsm = Client::Instance().FSM();
    switch (fsm.CurrentStateID())
    {
    case GlobalAction::Login:
    case GlobalAction::QuickLogin:
    case GlobalAction::MobileLogin:
    case GlobalAction::SdkLogin:
        if (auto* state = dynamic_cast<ILoginAgainState*>(fsm.CurrentState()))
        {
            state->LoginAgain();
        }
        return true;
    default:
        return false;
    }
}

void NetManager::StartNetworkReconnect()
{
    CDebug::Log("启动 OnNetworkReconnect.. ");
    m_OnNetworkCoroutineStep = 1;
    m_OnNetworkCoroutine.Start(Behaviour(), [this] { return NetworkReconnectLoop(); });
    m_OnNetworkCoroutineStep = 2;
}

void NetManager::StopNetworkReconnect()
{
    CDebug::Log("停止 OnNetworkReconnect.. ");
    m_OnNetworkCoroutine.Stop();
    m_OnNetworkCoroutineStep = 0;
}

Platform::Routine NetManager::NetworkReconnectLoop()
{
    // The first step runs inside the start, while the step still says "starting".
    while (m_OnNetworkCoroutineStep == 1 ||
           (m_OnNetworkCoroutineStep == 2 && m_OnNetworkCoroutine.IsRunning()))
    {
        if (Now() - m_OnNetworkCoroutineTime > 0)
        {
            m_OnNetworkCoroutineTime = Now();
            if (OnAutoReEnterGame(false))
            {
                co_return;
            }
        }
        co_await Platform::NextFrame{};
    }
}

bool NetManager::OnAutoReEnterGame(bool _NeedTip)
{
    if (!m_IsNoNetworkShowWnd)
    {
        m_AppGetFocusToReconnectEndTime = Now() + 3;
        return false;
    }
    if (IsNetworkOnline())
    {
        CDebug::Log("网络连接已恢复，自动重连游戏！");
        if (NetModule* net = Net())
        {
            net->SetWriteIOExceptionTimes(0);
        }
        OnExecuteAutoReconnect();
        StopNetworkReconnect();
        return true;
    }
    if (_NeedTip)
    {
        Raise(NOTIFY::ShowMessageBubble, std::string("无法连接网络"));
        CDebug::Log("无网络，暂无法重连");
    }
    return false;
}

void NetManager::RequestEnterGame(uint64_t guid)
{
    auto request = NetworkProtocol::EnterGSReq::Create();
    request->entertype = 0;
    request->roleguid = guid;
    request->fangchenmi = 0;
    request->clienttype = 2;
    if (NetModule* net = Net())
    {
        net->Send(request);
    }
    CDebug::Log("Req Enter GS. ");
    m_IsNoNetworkShowWnd = false;
    m_IsShowNetDisConnectMsg = false;
    StopNetworkReconnect();
}

void NetManager::OnResetGameData()
{
    Raise(GM::ResetGameData, std::string("1"));
    if (LogicDataManager* logicData = Managers::LogicData())
    {
        logicData->Clear();
    }
    if (const auto& deleteOthers = NetManagerHooks::Current().DeleteOtherRoles)
    {
        deleteOthers();
    }
}

// The exit requests go out ahead of the queue: the exits that close the connection do so right after,
// and a queued request would be dropped with the connection.
void NetManager::SendExitToSelectRole()
{
    CDebug::Log("SendExitToSelectRole");
    SendExitRequest(2);
}

void NetManager::SendExitGame()
{
    CDebug::Log("SendExitGame");
    SendExitRequest(1);
}

void NetManager::SendLogout()
{
    if (NetModule* net = Net())
    {
        auto message = NetworkProtocol::LogoutRpt::Create();
        message->info = 0;
        net->SendExitGame(message);
    }
}

void NetManager::ExitToSelectServer()
{
    SendLogout();
    if (NetModule* net = Net())
    {
        net->Disconnect(false, 0);
    }
    GoToSelectServer();
}

void NetManager::ReturnLogin()
{
    if (IsInGame())
    {
        SendExitToSelectRole();
    }
    else if (IsInSelectRole())
    {
        ExitToSelectServer();
    }
}

void NetManager::ExitGame()
{
    NetModule* net = Net();
    if (net == nullptr || !net->IsConnected())
    {
        return;
    }
    if (IsInGame())
    {
        SendExitToSelectRole();
    }
    else if (IsInSelectRole())
    {
        SendLogout();
    }
    else
    {
        return;
    }
    net->Disconnect(false, 0);
}

void NetManager::OnBackToLoginMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    ReturnLogin();
    Raise(GM::ExitGame);
}

void NetManager::OnBackToSelectRoleMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    CDebug::Log("BackToSelectRole");
    SendExitToSelectRole();
    Raise(GM::BackToSelectRole);
}

void NetManager::OnKickBackToLoginMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    GoToSelectServer();
    Raise(GM::ExitGame);
}

void NetManager::OnForceExitServerListMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    if (NetModule* net = Net())
    {
        net->Disconnect(false, 0);
    }
    GoToSelectServer();
}

void NetManager::SendExitRequest(uint8_t exittype)
{
    if (NetModule* net = Net())
    {
        auto message = NetworkProtocol::ExitGSReq::Create();
        message->exittype = exittype;
        net->SendExitGame(message);
    }
}

} // namespace CorvaGame
