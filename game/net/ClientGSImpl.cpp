/*
 * Handles the game server's answers and notices about entering, leaving, kicks, keep-alive,
 * version data and the clock offset. An accepted entry sets IsLogicEnterGS, tells the waiting
 * state or raises an event, then runs the hooks in a fixed order before the state machine is sent
 * to InGame. A refused entry, a kick and some exits send the player back to the role list, the
 * server list or the login through transitions and raised messages. Work that belongs to upper
 * layers is reached through GameServerHooks.
 */
#include "game/net/ClientGSImpl.h"

#include <string>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/text/LogText.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateRequests.h"
#include "game/app/Managers.h"
#include "game/net/NetManager.h"
#include "platform/engine/Time.h"
#include "protocol/errors/Error.h"
#include "protocol/messages/gs_keepalive.h"
#include "protocol/messages/gs_session.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

using FeatureSupport::Raise;

void ShowMessageBox(const std::string& title, const std::string& body)
{
    Raise(NOTIFY::MessageBox, int32_t{0}, title, body); // MessageBoxType.DonotNeedSure
}

GlobalAction CurrentState()
{
    // With no client the answer is None, which sends the switches below into their default
    // branches.
    return Client::Exists() ? Client::Instance().FSM().CurrentStateID() : GlobalAction::None;
}

void GoTo(GameState state)
{
    // Without a client there is no state machine, so the transition is dropped.
    if (Client::Exists())
    {
        Client::Instance().FSM().Transition(state);
    }
}

// The answer sends the player to the server list: the old connection is closed on it, so that nothing
// more of it is handled there. The raised messages drive the next step, so no disconnect notice.
void CloseForServerList()
{
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Disconnect(true, 0);
    }
}

template <class F, class... A> void CallHook(const F& hook, A&&... args)
{
    // Calling an empty std::function throws std::bad_function_call, so a hook that no layer filled
    // has to be tested for here.
    if (hook)
    {
        hook(std::forward<A>(args)...);
    }
}

} // namespace

bool& ClientGSImpl::FirstEnter()
{
    return GameServerHooks::FirstEnter();
}

void ClientGSImpl::OnRecv_EnterGSAck(NetworkProtocol::EnterGSAck& protocol)
{
    Error::PrintfErrorCode(protocol.errcode);
    GameDataManager& data = GameDataManager::Instance();
    // Cleared before the error check, so a refusal leaves it false; LoginAnswerWatch reads it
    // after this handler to tell an accepted entry from a refused one.
    data.IsLogicEnterGS = false;
    if (protocol.errcode != 0)
    {
        CDebug::Log(CorvaFramework::LogSafeText(protocol.errmsg));
        // Quick login and login return to the role list without closing the connection here, and
        // differ only in the event they raise. Any other state, SelectRole and SdkLogin included,
        // closes the connection and goes to the server list.
        switch (CurrentState())
        {
        case GlobalAction::QuickLogin:
            GoTo(GameState::GetRoleList);
            Raise(GM::QuickLogin_EnterGameFailed, protocol.errcode, protocol.errmsg);
            break;
        case GlobalAction::Login:
            GoTo(GameState::GetRoleList);
            Raise(GM::EnterGameFailed, protocol.errcode, protocol.errmsg);
            break;
        default:
            CloseForServerList();
            GoTo(GameState::SelectServer);
            break;
        }
        // The state in the brackets is read here, after the transition was requested, so it need
        // not be the one in which the entry failed.
        ShowMessageBox("错误",
                       CorvaFramework::FormatLogText("{0} ( {1} - {2} )", protocol.errmsg, protocol.errcode,
                                                     static_cast<int32_t>(CurrentState())));
        return;
    }
    data.IsLogicEnterGS = true;
    // An entry answered while already in game leaves the loading module alone.
    const bool inGame = CurrentState() == GlobalAction::InGame;
    if (!inGame)
    {
        if (CorvaFramework::LoadingModule* loading =
                CorvaFramework::Kernels::Modules() != nullptr ? CorvaFramework::Modules::Loading() : nullptr)
        {
            loading->Ready();
        }
    }
    switch (CurrentState())
    {
    case GlobalAction::QuickLogin:
    case GlobalAction::SelectRole:
    case GlobalAction::SdkLogin:
        // The cast gives null for a state without this interface, and no event is raised in its
        // place, since only the default branch raises one.
        if (auto* state = dynamic_cast<IEnterGameSuccessState*>(Client::Instance().FSM().CurrentState()))
        {
            state->OnEnterGameSuccess(protocol.roleguid);
        }
        break;
    default:
        Raise(GM::EnterGameSucessed);
        break;
    }
    const GameServerHooks& hooks = GameServerHooks::Current();
    // The order matters to the hooks: OnEnterGame runs before CreateSelf, LastEnterRole is already
    // stored when CreateSelf runs, and RegisterMsg comes after it.
    CallHook(hooks.OnEnterGame);
    data.FangChenMi = protocol.fangchenmi == 1;
    data.LastEnterRole = protocol.roleguid;
    CallHook(hooks.CreateSelf, protocol.roleguid);
    CallHook(hooks.RegisterMsg);
    // Read afresh instead of reusing inGame, because the state or a hook called above may already
    // have moved the machine.
    if (CurrentState() != GlobalAction::InGame)
    {
        GoTo(GameState::InGame);
    }
    data.OnReqAgentKey();
}

void ClientGSImpl::OnRecv_ExitGSAck(NetworkProtocol::ExitGSAck& protocol)
{
    const Platform::Engine::LocalDateTime now = Platform::Engine::Time::LocalNow();
    CDebug::Test("{0}-{1}-{2}___OnRecv_ {3} , code:{4}, type:{5}\n", now.second, now.millisecond,
                 Platform::Engine::Time::FrameCount() % 999, "ExitGSAck", protocol.errcode,
                 protocol.exittype);
    // A refused exit stops here: IsLogicEnterGS keeps its value and OnExitGS does not run.
    if (protocol.errcode != 0)
    {
        Error::PrintfErrorCode(protocol.errcode);
        return;
    }
    GameDataManager::Instance().IsLogicEnterGS = false;
    const GameServerHooks& hooks = GameServerHooks::Current();
    switch (protocol.exittype)
    {
    case 1:
        CDebug::Test("关闭客户端，结束游戏！");
        break;
    case 2:
        Raise(GM::ExitToSelectRole);
        GoTo(GameState::GetRoleList);
        CDebug::Test("小退到选角界面！");
        break;
    case 4:
    case 5:
    case 6:
    case 10:
    {
        // The kick types raise their notices, close the connection and only then call OnExitGS.
        // The return below keeps the call at the end from running the hook a second time.
        Raise(NOTIFY::KickBackToLogin);
        Raise(NOTIFY::ShowMessageBubble,
              CorvaFramework::FormatLogText("您已被请离服务器( EX-{0} )", protocol.exittype));
        CDebug::Test("被踢出服务器，需要重新登录！Type : {0} - {1}", protocol.exittype,
                     CorvaFramework::LogSafeText(protocol.errmsg));
        // Without a net manager lastSend is 0 and the logged gap is the whole tick count. With now
        // 65000 and lastSend 60000 the line reads 65000 - 60000 = 5000.
        const int64_t lastSend = Managers::Net() != nullptr ? Managers::Net()->LastSendKeepAliveTick() : 0;
        const int64_t now = CorvaFramework::NetworkUtility::GetTickCount();
        CDebug::Log("{0} - {1} = {2}", now, lastSend, now - lastSend);
        CloseForServerList();
        CallHook(hooks.OnExitGS);
        return;
    }
    default:
        CDebug::Test("退出GS，退出类型：{0}", protocol.exittype);
        break;
    }
    CallHook(hooks.OnExitGS);
}

void ClientGSImpl::OnRecv_KickRoleNtf(NetworkProtocol::KickRoleNtf& protocol)
{
    CDebug::Test("OnRecv_KickRoleNtf = {0} :", CorvaFramework::LogSafeText(protocol.errmsg));
    // A missing net module skips only the disconnect; the transition and the message box still
    // follow.
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Disconnect(false, 1);
    }
    GoTo(GameState::SelectServer);
    ShowMessageBox("网络断开", protocol.errmsg);
}

void ClientGSImpl::OnRecv_ClientKeepAliveRet(NetworkProtocol::ClientKeepAliveRet& /*protocol*/)
{
    if (NetManager* manager = Managers::Net())
    {
        manager->OnKeepAliveRet();
    }
}

void ClientGSImpl::OnRecv_UpdateCheckCode(NetworkProtocol::UpdateCheckCode& protocol)
{
    GameDataManager& data = GameDataManager::Instance();
    data.SetMiscData("CheckCode1", protocol.seed_1);
    data.SetMiscData("CheckCode2", protocol.seed_2);
}

void ClientGSImpl::OnRecv_GSVersionEx(NetworkProtocol::GSVersionEx& protocol)
{
    GameDataManager::Instance().SetMiscData("GSVersionEx", Platform::Runtime::Boxed::Bytes(protocol.version));
}

void ClientGSImpl::OnRecv_ClientVerReq(NetworkProtocol::ClientVerReq& protocol)
{
    // Both cut to 32 bits before the subtraction, wrapping around.
    const auto local = static_cast<uint32_t>(CorvaFramework::NetworkUtility::GetTickCount());
    // For example, time stamp 100 with local 250 gives -150, and time stamp 5 with local
    // 4294967290 gives 11, so a wrapped tick count still yields the short distance.
    const auto offset = static_cast<int32_t>(protocol.time_stamp - local);
    CallHook(GameServerHooks::Current().SetServerTimeOffset, offset);
}

void ClientGSImpl::OnRecv_ClientVerNtfEx(NetworkProtocol::ClientVerNtfEx& protocol)
{
    CDebug::Test("{0}:{1}:{2}", protocol.seed_1, protocol.seed_2, protocol.client_ver);
}

} // namespace CorvaGame
