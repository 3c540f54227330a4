// The lost connection: the disconnect prompt and its answers, and the net module's disconnected and
// no-connection notices.

#include "game/net/NetManager.h"

#include <memory>
#include <string>

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetStatus.h"
#include "framework/net/NetworkUtility.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/net/NetManagerSupport.h"

namespace CorvaGame
{

using namespace NetManagerSupport;

namespace
{

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

// OnPromptAnswer opens the window and WaitForNetwork closes it by this same name, so both notices
// must carry one value.
constexpr const char* kWaitingWindow = "MapChangeUI";
constexpr int32_t kDonotNeedSure = 0; // MessageBoxType.DonotNeedSure

} // namespace

// Lets one loss be handled at a time. An unforced call is dropped before m_ReconnectDuration or
// while no keep-alive tick is held. AfterLoginRequest sets up both conditions: after a login
// request at tick 100, unforced calls are dropped until 103, and beyond that for as long as the
// tick stays 0. bForce skips these two checks only.
void NetManager::OnShowDisConnectMsg(bool bForce, std::string_view cause)
{
    if (!bForce && (Now() < m_ReconnectDuration || m_LastSendKeepAliveTick <= 0))
    {
        return;
    }
    // Even a forced call stops here, so code that wants a new prompt has to clear this flag first,
    // as WaitForNetwork and OnNoNetMessage do.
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
    // Inside the time window that OnAutoReEnterGame keeps pushing ahead, the reconnect starts
    // without asking, and ClearForReconnect releases the flag set above.
    if (IsNetworkOnline() && Now() <= m_AppGetFocusToReconnectEndTime)
    {
        OnExecuteAutoReconnect();
        return;
    }
    if (const auto& display = CorvaFramework::NetHooks::Current().DisplaySystemBox)
    {
        // The box may be answered after the manager has gone, so the callback checks this token
        // before it touches any member.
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

// Both answers lead towards a reconnect: a refusal after AUTO_RECONNECT_TIME_DELAY, a confirmation
// at once when the network is online, and otherwise a wait that ends in a forced
// OnShowDisConnectMsg.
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
        // OnNoNetMessage reads 1 as a reconnect the player asked for. ClearForReconnect leaves the
        // value alone; AfterLoginRequest puts it back to 0.
        m_OnNetworkReconnectClickState = 1;
        OnExecuteAutoReconnect();
        return;
    }
    Raise(NOTIFY::OpenWnd, std::string(kWaitingWindow));
    m_AutoReconnectShowTime = Now();
    m_PromptRoutine.Start(Behaviour(), [this] { return WaitForNetwork(); });
}

// The loop watches the clock, not the network. Whether the network is back is looked at by
// OnShowDisConnectMsg once the delay is over.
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
    // A server that takes the connection and drops it before the client has held the world on it has
    // failed all the same.
    if (m_LoginAnswerWatch.TakeUnproven())
    {
        // Counted before ReturnToServerList asks for the wait, so this failure is already known to
        // the back-off.
        m_ReconnectBackoff.OnConnectFailed(NetworkUtility::GetTickCountM());
    }
    NetModule* net = Modules::Net();
    if (net == nullptr)
    {
        return;
    }
    // While the module still reports a connection, only the game and the role choice react to the
    // notice; in other states nothing more happens.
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
    // A waiting reconnect is stopped first, because ReturnToServerList may start its own wait on
    // the same routine.
    m_BackoffRoutine.Stop();
    ReturnToServerList();
    CDebug::Log("已断开网络连接，时间戳：{0}-{1}", NetworkUtility::GetTickCount(), extra);
    // An extra of 1 suppresses only the message box; the way back to the server list has been
    // taken already.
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
    // The answer is not used, since the next line counts a failed connect in either case.
    m_LoginAnswerWatch.TakeUnproven();
    m_ReconnectBackoff.OnConnectFailed(NetworkUtility::GetTickCountM());
    m_IsReLoginMode = false;
    // Left set, this flag would make the forced prompt at the end return without showing.
    m_IsShowNetDisConnectMsg = false;
    m_LastSendKeepAliveTick = 0;
    m_ReconnectTotalDuration = 0;
    if (!IsInGame())
    {
        return;
    }
    // Holds when a reconnect the player confirmed has failed before its login request went out.
    // The choice of going back to the server list then replaces the usual prompt.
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
                        // A refusal here means another try at the same server, which sets the
                        // re-login mode again after it was cleared above.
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
                        if (NetModule* net = Modules::Net())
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

} // namespace CorvaGame
