#pragma once
// The game-side owner of the server connection: registers the wire modules' handlers, sends the
// keep-alive, watches the connection on the net module's tick and turns a silent or broken connection
// into the disconnect prompt, and handles the net module's disconnected and no-connection notices.
//
// The keep-alive return is noted on the net module's receive thread (the frame check installed by
// InstallRecvFrameCheck) into one class-wide atomic arrival time; the main thread reads it. The tick's
// network check answers from the interface watch's thread, started and stopped with the manager.
// Everything else runs on the main thread. Time is NetworkUtility::GetTickCount (whole seconds, 0 = not set).
//
// The same object also runs the lost-connection prompt, the reconnect, re-login and exit flows
// (NetManagerPrompt.cpp, NetManagerReconnect.cpp, NetManagerExit.cpp): a reconnect is a fresh Connect to
// the current server; the login module's handler of the random key asks OnReConnect, OnLoginReqInGame
// and OnLoginReqFail_3 in turn which of them logs back in. The archived password is read only to make
// the login proof and never reaches a log line.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/net/NetModuleSupport.h"
#include "game/app/GameStates.h"
#include "game/app/Manager.h"
#include "game/net/LoginAnswerWatch.h"
#include "game/net/ReconnectBackoff.h"

class ClientDB;

namespace CorvaFramework
{
class InterfaceWatch;
} // namespace CorvaFramework

namespace NetworkProtocol
{
class KeepAliveReturn;
} // namespace NetworkProtocol

namespace CorvaGame
{

// What the network manager asks of the layers built on it, which fill it from their registrations.
struct NetManagerHooks
{
    // GameSceneManager.IsSceneRunning: the keep-alive's silence check waits while a map loads.
    std::function<bool()> IsSceneRunning;
    // The login module's handler class; empty: the generated dispatcher, which acts on nothing.
    std::function<std::unique_ptr<ClientDB>()> MakeClientDB;
    // RoleManager.DeleteAllRole(true): every role but the player's own. Empty: no roles to delete.
    std::function<void()> DeleteOtherRoles;

    // Class-wide; reset with the class-wide state.
    static NetManagerHooks& Current();
};

class NetManager : public Manager
{
public:
    static constexpr uint32_t KEEPALIVE_DELAYTICK = 150;
    static constexpr uint32_t RELOGIN_DELAYTICK = 210;
    static constexpr uint32_t IOEXCEPTION_TIMES = 3;
    static constexpr uint32_t NET_LINK_ECP_TIME = 1;
    static constexpr int32_t AUTO_RECONNECT_TIME_DELAY = 10;
    static constexpr int32_t AUTO_RECONNECT_SHOWTIME_DELAY = 2;

    NetManager();
    ~NetManager() override;

    // Installs the net module's receive frame check that notes the keep-alive return's arrival; the
    // game layer's registration calls it, and so does the manager's initialisation. Idempotent.
    static void InstallRecvFrameCheck();
    // The arrival time shared with the receive thread.
    static NetworkProtocol::KeepAliveReturn& KeepAliveArrival();

    int64_t LastSendKeepAliveTick() const { return m_LastSendKeepAliveTick; }
    int64_t LastReciveKeepAliveTick() const;
    bool AutoReconnectFailFlag() const { return m_AutoReconnectFailFlag; }
    bool LoginReqFailError3Flag() const { return m_LoginReqFailError3Flag; }
    bool AutoReconnectLoginInGameFlag() const { return m_AutoReconnectLoginInGame; }
    void SetAutoReconnectLoginInGameFlag(bool value) { m_AutoReconnectLoginInGame = value; }
    bool IsShowNetDisConnectMsg() const { return m_IsShowNetDisConnectMsg; }
    bool IsReLoginMode() const { return m_IsReLoginMode; }
    int32_t OnNetworkReconnectClickState() const { return m_OnNetworkReconnectClickState; }
    bool IsNoNetworkShowWnd() const { return m_IsNoNetworkShowWnd; }
    int64_t ReconnectTotalDuration() const { return m_ReconnectTotalDuration; }
    void SetReconnectTotalDuration(int64_t tick) { m_ReconnectTotalDuration = tick; }
    void SetReconnectDuration(int64_t tick) { m_ReconnectDuration = tick; }
    void SetAppGetFocusToReconnectEndTime(int64_t tick) { m_AppGetFocusToReconnectEndTime = tick; }

    void OnKeepAliveRet();
    void SendKeepAliveManual();
    void SendKeepAlive();
    void OnTick();
    // `cause`, when given, is logged once the prompt (or a silent reconnect) really starts.
    void OnShowDisConnectMsg(bool bForce, std::string_view cause = {});
    void OnDisconnectedMessage(const CorvaFramework::BaseMessage& message);
    void OnNoNetMessage(const CorvaFramework::BaseMessage& message);

    // The reconnect, re-login and exit flows.
    void OnExecuteAutoReconnect();
    void OnStartReConnect();
    bool OnReConnect();
    bool OnLoginReqInGame();
    bool OnLoginReqFail_3();
    void OnExecuteAutoLoginReq();
    void OnSetUpLoginReqFail3Flag();
    bool OnAutoReEnterGame(bool _NeedTip);
    void RequestEnterGame(uint64_t guid);
    void OnResetGameData();
    void SendExitToSelectRole();
    // The keep-alive test switch: off, no keep-alive is sent.
    bool TestSend() const { return m_TestSend; }
    void SetTestSend(bool send) { m_TestSend = send; }
    void SendExitGame();
    void SendLogout();
    void ExitToSelectServer();
    void ReturnLogin();
    void ExitGame();
    void OnBackToLoginMessage(const CorvaFramework::BaseMessage& message);
    void OnBackToSelectRoleMessage(const CorvaFramework::BaseMessage& message);
    void OnKickBackToLoginMessage(const CorvaFramework::BaseMessage& message);
    void OnForceExitServerListMessage(const CorvaFramework::BaseMessage& message);
    void StartNetworkReconnect();
    void StopNetworkReconnect();
    bool IsNetworkReconnectRunning() const { return m_OnNetworkCoroutine.IsRunning(); }
    // Failed connects in a row and the wait they put before the next reconnect's connect and before
    // the way back to the server list after a failed connect or a lost connection. A connection counts
    // as up only once the client has been in the world on it for the back-off's bound.
    const ReconnectBackoff& Backoff() const { return m_ReconnectBackoff; }
    bool IsReconnectWaiting() const { return m_BackoffRoutine.IsRunning(); }
    bool IsAwaitingLoginAnswer() const { return m_LoginAnswerWatch.AwaitsLoginAnswer(); }
    // A login or role-list answer is awaited, with its deadline running.
    bool IsAwaitingAnswer() const { return m_LoginAnswerWatch.IsWaiting(); }
    // The way back to the server list after a failed connect or a lost connection, at once or once the
    // back-off has passed.
    void ReturnToServerList();
    // Points the net module's connect-failure box (NetHooks::GoToSelectServer) at ReturnToServerList;
    // the game layer's registration calls it, and so does the manager's initialisation. Idempotent.
    static void InstallSelectServerHook();
    // What the tick's network check reads; none outside start and release.
    CorvaFramework::InterfaceWatch* InterfaceState() const { return m_InterfaceWatch.get(); }

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnRelease() override;

private:
    Platform::Routine KeepAliveLoop();
    Platform::Routine WaitForNetwork();
    Platform::Routine DelayedReconnect();
    Platform::Routine NetworkReconnectLoop();
    void AfterLoginRequest();
    void SendExitRequest(uint8_t exittype);
    void ClearForReconnect();
    void OnConnectionProven();
    void OnEnterGameMessage(const CorvaFramework::BaseMessage& message);
    Platform::Routine ServerListAfterBackoff(int64_t dueMs, GlobalAction from);
    // The reconnect's connect, at once or once the back-off has passed.
    void ConnectForReconnect(const std::string& ip, int32_t port);
    Platform::Routine ConnectAfterBackoff(std::string ip, int32_t port, int64_t dueMs);
    bool IsReconnecting() const;
    void OnPromptAnswer(bool confirmed);
    void RaiseNetworkMessageBox(const std::string& body);
    void GoToSelectServer();
    bool IsNetworkOnline();

    bool m_TestSend = true;
    int64_t m_LastSendKeepAliveTick = 0;
    int64_t m_LastNetExcepTime = 0;
    bool m_ExitHeartbeat = false;
    bool m_IsShowNetDisConnectMsg = false;
    bool m_IsReLoginMode = false;
    int64_t m_ReconnectDuration = 0;
    int64_t m_ReconnectTotalDuration = 0;
    bool m_IsNoNetworkShowWnd = false;
    int32_t m_OnNetworkCoroutineStep = 0;
    int32_t m_OnNetworkReconnectClickState = 0;
    int64_t m_StartAutoReconnectTime = 0;
    int64_t m_AutoReconnectShowTime = 0;
    int64_t m_AppGetFocusToReconnectEndTime = 0;
    bool m_AutoReconnectFailFlag = false;
    bool m_AutoReconnectLoginInGame = false;
    bool m_LoginReqFailError3Flag = false;

    CorvaFramework::NetRoutine m_KeepAliveRoutine;
    LoginAnswerWatch m_LoginAnswerWatch;
    CorvaFramework::NetRoutine m_PromptRoutine;
    CorvaFramework::NetRoutine m_OnNetworkCoroutine;
    ReconnectBackoff m_ReconnectBackoff;
    CorvaFramework::NetRoutine m_BackoffRoutine;
    int64_t m_OnNetworkCoroutineTime = 0;
    // Cleared on release, so that a prompt answered after it does nothing.
    std::shared_ptr<bool> m_Alive;
    std::unique_ptr<CorvaFramework::InterfaceWatch> m_InterfaceWatch;
};

} // namespace CorvaGame
