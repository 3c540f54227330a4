// The reconnect, re-login and re-entry flows: a fresh connect to the current server after the back-off,
// the login request that fits the reason, and the wait for the network to come back.

#include "game/net/NetManager.h"

#include <charconv>
#include <string>
#include <utility>

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/text/LogText.h"
#include "framework/text/TextEncoding.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateRequests.h"
#include "game/app/Managers.h"
#include "game/app/UserArchiveHooks.h"
#include "game/net/NetManagerSupport.h"
#include "platform/runtime/NumberText.h"
#include "protocol/dispatch/ProtocolVerification.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "protocol/messages/LoginProof.h"
#include "protocol/messages/gs_session.h"
#include "protocol/messages/login.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using namespace NetManagerSupport;

namespace
{

// The archived role GUID as a decimal number; 0 when missing or not a number.
uint64_t ParseRoleGuid(const std::string& text)
{
    uint64_t guid = 0;
    return Platform::Runtime::TryParse(text, guid) ? guid : 0;
}

// Gives an empty text when no archive hook is installed.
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
    // The literal text "nil" counts as missing too, so it also falls back to the account login.
    return type.empty() || type == "nil" ? std::string("0") : type;
}
} // namespace

// Step 5 of every reconnect: the watchdog stays disarmed until the next keep-alive return, and the next
// loss is caught again.
void NetManager::ClearForReconnect()
{
    m_TestSend = true;
    KeepAliveArrival().Clear();
    m_LastNetExcepTime = 0;
    // With this flag down, OnAutoReEnterGame stops looking for a returned network and goes back to
    // extending the time for a silent reconnect.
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

// The re-login mode has to be set before OnStartReConnect: a connect that waits for the back-off
// checks it through IsReconnecting, and OnReConnect sends its request only while it is set. The
// flags are cleared last, even when no connect could be started.
void NetManager::OnExecuteAutoReconnect()
{
    CDebug::Log("重連--------------------------");
    OnResetGameData();
    m_IsReLoginMode = true;
    OnStartReConnect();
    ClearForReconnect();
}

// Looks the current server up again by group and name and connects to it, at once or after the
// back-off. When the group has no list, or no entry bears the name, it returns without connecting
// and leaves the reconnect flags as the caller set them.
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
        // Empty entries are skipped, and the first entry with the name wins if there are several.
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
        // Ends an earlier wait, so that it cannot follow this connect with one of its own.
        m_BackoffRoutine.Stop();
        ConnectForReconnect(chosen->ServerIP, chosen->ServerPort);
        return;
    }
    CDebug::Log("reconnect: {0} failed connects in a row, the connect waits {1} ms",
                m_ReconnectBackoff.Failures(), wait);
    // The wait becomes a fixed point on the millisecond clock: at tick 100000 with a wait of 4000
    // the connect is due at 104000, however long the frames take.
    const int64_t due = NetworkUtility::GetTickCountM() + wait;
    // Address and port are copied because chosen points into the list, which this call holds only
    // until it returns.
    m_BackoffRoutine.Start(Behaviour(), [this, ip = chosen->ServerIP, port = chosen->ServerPort, due]
                           { return ConnectAfterBackoff(ip, port, due); });
}

void NetManager::ConnectForReconnect(const std::string& ip, int32_t port)
{
    if (NetModule* net = Modules::Net())
    {
        net->Connect(ip, port);
    }
    // The deadline counts from the actual connect, not from the start of a back-off wait. It is in
    // seconds, unlike the back-off times: a connect at 200 gives 215, and a login request clears
    // it to 0.
    m_ReconnectTotalDuration = Now() + 15;
}

// Takes the address by value, so the coroutine owns its copy across the frames it waits.
Platform::Routine NetManager::ConnectAfterBackoff(std::string ip, int32_t port, int64_t dueMs)
{
    while (NetworkUtility::GetTickCountM() < dueMs)
    {
        co_await Platform::NextFrame{};
    }
    // The flow may have ended meanwhile (the server list, a connection made by another road).
    NetModule* net = Modules::Net();
    // Each of these ends the wait without a connect; connecting anyway would disturb a connection
    // already made or being made, or revive a flow that a disconnect notice has closed.
    if (!IsReconnecting() || net == nullptr || net->IsConnected() || net->IsConnecting())
    {
        CDebug::Log("reconnect: the waiting connect is dropped, the reconnect has ended");
        co_return;
    }
    ConnectForReconnect(ip, port);
}

// One flag stands for each flow that goes through OnStartReConnect: the re-login, the fresh login
// from within the game, and the repeated login after failure 3. Each flag falls when its flow is
// taken up on the new connection, so a new flow needs its own flag here or its delayed connect is
// dropped.
bool NetManager::IsReconnecting() const
{
    return m_IsReLoginMode || m_AutoReconnectFailFlag || m_LoginReqFailError3Flag;
}

void NetManager::OnConnectionProven()
{
    // The count is read before OnConnected is told, and the log line is written only if there were
    // failures to forget.
    if (m_ReconnectBackoff.Failures() > 0)
    {
        CDebug::Log("reconnect: the connection has held the world for {0} ms; the back-off starts again",
                    m_ReconnectBackoff.MaxMs());
    }
    m_ReconnectBackoff.OnConnected();
}

// A re-login enters the world without an EnterGSAck; its success is told on the bus.
void NetManager::OnEnterGameMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    m_LoginAnswerWatch.EnteredWorld();
}

void NetManager::InstallSelectServerHook()
{
    // The hook captures nothing and looks the manager up on every call, so it holds no pointer
    // that could outlive the manager. Without a manager the state changes directly, with no
    // back-off.
    CorvaFramework::NetHooks::Current().GoToSelectServer = []
    {
        if (NetManager* manager = Managers::Net())
        {
            manager->ReturnToServerList();
        }
        else if (Client::Exists())
        {
            Client::Instance().FSM().Transition(GameState::SelectServer);
        }
    };
}

// Applies the back-off of the failed connects to the way back as well, so that repeated failures
// do not send the client round through the server list without a pause. With no wait left it goes
// there at once.
void NetManager::ReturnToServerList()
{
    const int64_t now = NetworkUtility::GetTickCountM();
    const int64_t wait = m_ReconnectBackoff.WaitMs(now);
    if (wait <= 0 || !Client::Exists())
    {
        GoToSelectServer();
        return;
    }
    // The server list's road runs the update check and loads the tables again before its connect.
    CDebug::Log("reconnect: {0} failed connects in a row, the server list waits {1} ms",
                m_ReconnectBackoff.Failures(), wait);
    // Remembered so that ServerListAfterBackoff can tell whether the client is still where it was
    // when the wait began.
    const GlobalAction from = Client::Instance().FSM().CurrentStateID();
    // Shares its routine with the waiting reconnect, so a caller that gets here stops that one
    // first.
    m_BackoffRoutine.Start(Behaviour(),
                           [this, due = now + wait, from] { return ServerListAfterBackoff(due, from); });
}

Platform::Routine NetManager::ServerListAfterBackoff(int64_t dueMs, GlobalAction from)
{
    while (NetworkUtility::GetTickCountM() < dueMs)
    {
        co_await Platform::NextFrame{};
    }
    // The player may have gone on meanwhile (another state, a connection of its own).
    NetModule* net = Modules::Net();
    // All conditions are checked after the wait, since a late transition would pull the client out
    // of a new state or away from a live connection.
    if (!Client::Exists() || Client::Instance().FSM().CurrentStateID() != from ||
        (net != nullptr && (net->IsConnected() || net->IsConnecting())))
    {
        CDebug::Log("reconnect: the way back to the server list is dropped, the client has gone on");
        co_return;
    }
    GoToSelectServer();
}

// Sends the re-login request on the new connection, using the session data kept from the login.
// False means that no re-login was due and nothing was sent.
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
    // RandKey is read at the moment of sending, so it has to hold the key this session is to be
    // resumed with.
    request->session_key = CorvaFramework::TextEncoding::UTF8().GetString(data.RandKey);
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->client_type = 3;
    request->client_version = BootConfigDataPool::Instance().GetClientVersion();
    request->client_protocol_md5 = CorvaFramework::ProtocolVerification::ModuleIdText();
    FeatureSupport::Send(request);
    // The mode is used up by one request; a later connection does not send a second one unless
    // OnExecuteAutoReconnect sets it again.
    m_IsReLoginMode = false;
    AfterLoginRequest();
    return true;
}

// Logs in afresh from within the game instead of resuming the session. Only the logic data is
// cleared here; OnResetGameData, with its bus notice and role clean-up, belongs to
// OnExecuteAutoReconnect.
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

// Second half of OnExecuteAutoLoginReq, for when the connection stands. An account login repeats
// the archived name and password; any other type goes to the server choice and sends no login
// request. Both ways use up the flag and return true.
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
        // The password is handed to the proof together with the current RandKey, so this must run
        // after the new connection has delivered its key.
        NetworkProtocol::LoginProof::Fill(*request, password, GameDataManager::Instance().RandKey);
        request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
        FeatureSupport::Send(request);
        CDebug::Log("ReLoginAck失败，将使用账号密码重新登录");
        // Set only once a login request has gone out; OnExecuteAutoLoginReq clears it at the start
        // of each attempt.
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
    // Must come before OnStartReConnect, which may connect at once and set the new deadline;
    // clearing afterwards would wipe it.
    m_ReconnectTotalDuration = 0;
    OnStartReConnect();
}

// Repeats the login from the state the client is in. The flag is used up before that state is
// checked, so false can mean either that no repeat was due or that the client is not in one of the
// four login states.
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
        // The cast gives null for a state that offers no LoginAgain, and nothing is repeated then.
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
    // The steps are 0 for stopped, 1 for starting and 2 for started. The 1 must be set before
    // Start, or the loop would find its condition false in its first step and end at once.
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
        // Lets one check through per tick of the second clock, although the loop runs every frame:
        // with 50 stored, frames at 50 pass by and the first frame at 51 checks.
        if (Now() - m_OnNetworkCoroutineTime > 0)
        {
            m_OnNetworkCoroutineTime = Now();
            if (OnAutoReEnterGame(false))
            {
                // OnAutoReEnterGame has already stopped this routine when it returns true, so the
                // loop leaves without waiting for another frame.
                co_return;
            }
        }
        co_await Platform::NextFrame{};
    }
}

// Returns true only when it has started a reconnect. While no no-network window is flagged it just
// moves the silent-reconnect limit ahead: a last call at 100 lets OnShowDisConnectMsg reconnect
// unasked up to and including 103.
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
        if (NetModule* net = Modules::Net())
        {
            net->SetWriteIOExceptionTimes(0);
        }
        OnExecuteAutoReconnect();
        StopNetworkReconnect();
        return true;
    }
    // The loop passes false, so its check every second does not raise a bubble each time.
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
    FeatureSupport::Send(request);
    CDebug::Log("Req Enter GS. ");
    // Entering the game drops what is left of a lost connection: both window flags fall and the
    // network loop ends.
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
    // The hook is optional; without it the reset ends with the cleared logic data.
    if (const auto& deleteOthers = NetManagerHooks::Current().DeleteOtherRoles)
    {
        deleteOthers();
    }
}

} // namespace CorvaGame
