/*
 * Turns server replies on login, roles and the connection into calls on the game state that is
 * current when they arrive. Handlers look up the current state by its ID and fetch it as a typed
 * pointer, so a reply that meets another state is logged, dropped or handled without it. The chain
 * starts with the connection key, goes on to the login reply and then to the role list; a login
 * made during play runs the same chain and ends in a new request to enter the game. The role list
 * lives in the game data manager, and the handlers for deletion and recovery edit it there.
 * Managers, the client and the network module may be absent, so their pointers are tested before
 * use.
 */
#include "game/login/ClientDBImpl.h"

#include <algorithm>

#include "framework/base/EnumText.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/text/LogText.h"
#include "game/app/Client.h"
#include "game/app/CreateRoleState.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GetRoleListState.h"
#include "game/app/Managers.h"
#include "game/app/QuickLoginState.h"
#include "game/app/SdkLoginState.h"
#include "game/app/SelectServerState.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/login/LoginManager.h"
#include "game/login/LoginState.h"
#include "game/login/LoginSupport.h"
#include "game/login/MobileLoginState.h"
#include "game/net/NetManager.h"
#include "protocol/messages/ClientDBMessages.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

constexpr int32_t kDonotNeedSure = 0; // MessageBoxType.DonotNeedSure
// A role with this or the next status already counts as being deleted; a further delete reply
// takes it off the list.
constexpr uint8_t kStatusDeleting = 2;
constexpr uint8_t kStatusDeleted = 4;

using FeatureSupport::Raise;

// Without a client the result is None, which matches no case in the handlers and so lands in their
// fallback branches.
GlobalAction CurrentStateID()
{
    return Client::Exists() ? Client::Instance().FSM().CurrentStateID() : GlobalAction::None;
}

std::string StateName(GlobalAction id)
{
    return CorvaFramework::EnumText<GlobalAction>::Name(id);
}

// The current state as the class or interface that has the operation; none when it is another.
template <class T> T* Current()
{
    if (!Client::Exists())
    {
        return nullptr;
    }
    // The cast gives null both when there is no current state and when it is of another class, so
    // callers test the pointer even after they have compared the state ID.
    return dynamic_cast<T*>(Client::Instance().FSM().CurrentState());
}

void Fire(GameState key)
{
    if (Client::Exists())
    {
        Client::Instance().FSM().Transition(key);
    }
}

NetManager* Net()
{
    return Managers::CallCondition(ManagerType::NetManager) ? Managers::Net() : nullptr;
}

ArchiverManager* Archives()
{
    return Managers::CallCondition(ManagerType::ArchiverManager) ? Managers::Archiver() : nullptr;
}

// Drops the remembered password and the archived role, then connects again to the chosen server of
// the same name, so that the user logs in anew.
void ForgetPasswordAndReconnect()
{
    // The stored credentials are cleared before the connection is opened, so the new login cannot
    // pick up the rejected ones. Without an archive manager this step is skipped and the reconnect
    // still takes place.
    if (ArchiverManager* archives = Archives())
    {
        archives->RemovePwd("UserArchiver", "pwd");
        archives->SetData("UserArchiver", "pwd", Boxed(std::string()));
        if (UserArchiver* user = archives->Get<UserArchiver>())
        {
            user->ClearRoleInfo();
        }
    }
    const GameDataManager& data = GameDataManager::Instance();
    const auto group = ServerListDataPool::Instance().Get(data.GroupID);
    if (!group)
    {
        return;
    }
    for (const auto& server : group->ServerInfo)
    {
        // The server is matched by name within the chosen group, and the first match ends the
        // search. If the group is unknown or no entry has the name, no connection is made.
        if (server && server->ServerName == data.ServerName)
        {
            if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
            {
                net->Connect(server->ServerIP, server->ServerPort);
            }
            return;
        }
    }
}

std::vector<GameDataManager::RoleBrief>* RoleBriefs()
{
    // Null means that no list is stored, which differs from an empty list. The pointer refers to
    // the manager's own data: edits through it are seen everywhere, and it must not be used after
    // RoleBriefInfos is assigned anew.
    auto& infos = GameDataManager::Instance().RoleBriefInfos;
    return infos ? &*infos : nullptr;
}

} // namespace

void ClientDBImpl::OnRecv_RandKeyNtf(NetworkProtocol::RandKeyNtf& protocol)
{
    GameDataManager& data = GameDataManager::Instance();
    // The sent length is capped by the bytes present, so that the copy cannot run past the end: a
    // code_len of 40 with 32 bytes gives 32. RandKey ends up exactly this long, without padding.
    const size_t length = std::min<size_t>(protocol.code_len, protocol.code.size());
    std::fill(data.RandKey.begin(), data.RandKey.end(), uint8_t{0});
    data.RandKey.assign(protocol.code.begin(), protocol.code.begin() + static_cast<std::ptrdiff_t>(length));
    CDebug::Log("连接服务器成功");
    Raise(GM::NetConnected);
    if (NetManager* net = Net())
    {
        // The order matters: evaluation stops at the first call that returns true, and that call
        // has then taken over the new connection. Only if all three decline does a waiting login
        // screen hear of it, so a recovery is not also treated as a fresh login.
        if (net->OnReConnect() || net->OnLoginReqInGame() || net->OnLoginReqFail_3())
        {
            return;
        }
    }
    const GlobalAction state = CurrentStateID();
    CDebug::Log("Client.Instance.FSM.CurrentStateID : " + StateName(state));
    if (state == GlobalAction::Login)
    {
        if (LoginState* login = Current<LoginState>())
        {
            login->OnConnectSuccess();
        }
    }
    else if (state == GlobalAction::SdkLogin)
    {
        if (SdkLoginState* sdk = Current<SdkLoginState>())
        {
            sdk->OnConnectSuccess();
        }
    }
}

void ClientDBImpl::OnRecv_LoginAck(NetworkProtocol::LoginAck& protocol)
{
    CDebug::Log("LoginAck " + std::to_string(protocol.errcode) +
                ", dbobjid : " + std::to_string(protocol.dbobjid));
    // Read once, before any callback or event runs, so the whole handler judges by the state in
    // which the reply arrived, even if a callback switches it.
    const GlobalAction state = CurrentStateID();
    if (protocol.errcode != 0)
    {
        CDebug::Log("登录失败服务器：{0} - {1}", protocol.errcode, CorvaFramework::LogSafeText(protocol.errmsg));
        // Code 3 is left to the network manager: it sets a flag there, shows no message and keeps
        // the current state.
        if (protocol.errcode == 3)
        {
            if (NetManager* net = Net())
            {
                net->OnSetUpLoginReqFail3Flag();
            }
            return;
        }
        if (state == GlobalAction::QuickLogin)
        {
            GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(NOTIFY::ShowMessageBubble),
                                                 {Boxed(protocol.errmsg)});
            if (QuickLoginState* quick = Current<QuickLoginState>())
            {
                quick->OnLoginFailed(protocol.errmsg, protocol.errcode);
            }
            return;
        }
        if (state == GlobalAction::SdkLogin)
        {
            if (SdkLoginState* sdk = Current<SdkLoginState>())
            {
                sdk->OnLoginFailed();
            }
            return;
        }
        // Reached only by states other than quick login and SDK login, which handle their own
        // failures above and return.
        Raise(GM::LoginFailed, protocol.errcode);
        LoginSupport::ShowMessageBox("passwordError", protocol.errmsg);
        // These two codes drop the saved password and reconnect to the same server while the state
        // stays. Any other code leads back to server selection, unless that is already the current
        // state.
        if (protocol.errcode == 46 || protocol.errcode == 47)
        {
            CDebug::Log(CorvaFramework::LogSafeText(protocol.errmsg));
            ForgetPasswordAndReconnect();
        }
        else
        {
            CDebug::Log("{0}:{1}", CorvaFramework::LogSafeText(protocol.errmsg), protocol.errcode);
            if (state != GlobalAction::SelectServer)
            {
                Fire(GameState::SelectServer);
            }
        }
        return;
    }
    switch (state)
    {
    case GlobalAction::Login:
        if (LoginState* login = Current<LoginState>())
        {
            login->OnLoginSuccessed(protocol.dbobjid);
        }
        break;
    case GlobalAction::QuickLogin:
        if (QuickLoginState* quick = Current<QuickLoginState>())
        {
            quick->OnLoginSuccessed(protocol.dbobjid);
        }
        break;
    case GlobalAction::SelectServer:
        if (SelectServerState* select = Current<SelectServerState>())
        {
            select->OnLoginSuccessed(protocol.dbobjid);
        }
        break;
    case GlobalAction::MobileLogin:
        if (MobileLoginState* mobile = Current<MobileLoginState>())
        {
            mobile->OnLoginSuccessed(protocol.dbobjid);
        }
        break;
    case GlobalAction::SdkLogin:
        if (SdkLoginState* sdk = Current<SdkLoginState>())
        {
            sdk->OnLoginSuccess(protocol.dbobjid);
        }
        break;
    // A login during play has no login screen to report to. It asks for the role list instead, and
    // the InGame case of OnRecv_GetRoleListAck then enters the game with the last role.
    case GlobalAction::InGame:
        CDebug::Log("走LoginReq重新登陆流程 ");
        if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
        {
            auto request = NetworkProtocol::GetRoleListReq::Create();
            net->Send(request);
        }
        break;
    default:
        CDebug::Log("Client state error ! {0}", StateName(state));
        break;
    }
    // Runs after the state callbacks, so what they changed in the archives is saved too. The
    // default case also gets here, since only a failed login returns early.
    if (ArchiverManager* archives = Archives())
    {
        archives->Save();
    }
    LoginManager::Instance().RequestSubPackageNotify(std::to_string(protocol.dbobjid));
}

void ClientDBImpl::OnRecv_GetRoleListAck(NetworkProtocol::GetRoleListAck& protocol)
{
    CDebug::Log("------------- OnRecv_GetRoleListAck");
    const GlobalAction state = CurrentStateID();
    // Only these five states accept a role list. As four of them have their own case below, the
    // default case there stands for GetRoleList alone.
    if (state != GlobalAction::GetRoleList && state != GlobalAction::QuickLogin &&
        state != GlobalAction::CreateRole && state != GlobalAction::SdkLogin && state != GlobalAction::InGame)
    {
        CDebug::Log("Client state error ! {0}", StateName(state));
        return;
    }
    if (protocol.errcode != 0)
    {
        if (state == GlobalAction::QuickLogin)
        {
            if (QuickLoginState* quick = Current<QuickLoginState>())
            {
                quick->OnGetRolelistFailed();
            }
        }
        else
        {
            CDebug::Log("获取角色列表失败 ： {0}", CorvaFramework::LogSafeText(protocol.errmsg));
        }
        return;
    }
    // The count the states see never passes the records that came.
    const uint8_t rolenum =
        static_cast<uint8_t>(std::min<size_t>(protocol.rolenum, protocol.rolelist.size()));
    // With a sent count of 5 and 3 records, rolenum is 3. Quick login and the in-game path use
    // just last_role and ignore the records.
    switch (state)
    {
    case GlobalAction::QuickLogin:
        if (QuickLoginState* quick = Current<QuickLoginState>())
        {
            quick->OnGetRolelistSuccessed(protocol.last_role);
        }
        break;
    case GlobalAction::InGame:
        if (NetManager* net = Net())
        {
            net->RequestEnterGame(protocol.last_role);
        }
        break;
    case GlobalAction::CreateRole:
        if (CreateRoleState* create = Current<CreateRoleState>())
        {
            create->OnRefreshRoleList(rolenum, protocol.last_role, protocol.rolelist);
        }
        break;
    case GlobalAction::SdkLogin:
        if (SdkLoginState* sdk = Current<SdkLoginState>())
        {
            sdk->GetRoleListSuccessed(protocol.last_role, rolenum, protocol.rolelist);
        }
        break;
    default:
        if (GetRoleListState* list = Current<GetRoleListState>())
        {
            list->OnRoleList(rolenum, protocol.last_role, protocol.rolelist);
        }
        break;
    }
}

void ClientDBImpl::OnRecv_CreateRoleAck(NetworkProtocol::CreateRoleAck& protocol)
{
    if (protocol.errcode != 0)
    {
        LoginSupport::ShowMessageBox("CreateRoleFailed", protocol.errmsg);
        Raise(GM::CreateRoleFailed, protocol.errcode, protocol.errmsg);
        return;
    }
    // A success that arrives in another state, or without a role record, is passed over without an
    // event.
    if (CurrentStateID() == GlobalAction::CreateRole && protocol.newrole)
    {
        if (CreateRoleState* create = Current<CreateRoleState>())
        {
            create->OnCreateRoleSuccess(GameDataManager::GetRole_Brief_Info(*protocol.newrole));
        }
    }
}

// Deletion takes two steps. The first confirmed reply marks the role as deleting and keeps it in
// the list; a reply for a role already marked removes it. A role with status 0, for example, gets
// status 2 and stays, and the next reply for the same guid drops it.
void ClientDBImpl::OnRecv_DeleteRoleAck(NetworkProtocol::DeleteRoleAck& protocol)
{
    if (protocol.errcode != 0)
    {
        CDebug::Test("删除角色失败");
        Raise(GM::DeleteRoleFailed, protocol.errmsg);
        return;
    }
    std::vector<GameDataManager::RoleBrief>* roles = RoleBriefs();
    // The empty iterator is only a placeholder for a missing list. The test below checks roles
    // first, so it is never compared.
    const auto found = roles == nullptr ? std::vector<GameDataManager::RoleBrief>::iterator()
                                        : std::find_if(roles->begin(), roles->end(),
                                                       [&](const auto& role)
                                                       { return role && role->guid == protocol.guid; });
    if (roles == nullptr || found == roles->end())
    {
        // The server confirmed a role the list does not hold: the list stays as it is.
        static CorvaFramework::ReceivedValueLine s_unknownRole;
        s_unknownRole.Error("删除角色返回的角色不在角色列表中：{0}", protocol.guid);
        Raise(GM::DeleteRoleFailed, protocol.errmsg);
        return;
    }
    // A copy of the handle rather than a reference into the list: the vector is replaced further
    // down, which invalidates found, while the final event still needs the name. Writes through
    // the copy reach the same role object that the list holds.
    const GameDataManager::RoleBrief role = *found;
    const bool leaves = role->status == kStatusDeleting || role->status == kStatusDeleted;
    if (!leaves)
    {
        role->status = kStatusDeleting;
        // Set before the sort below, which uses it as its key. The time is the client's own tick
        // count, not a value from the reply.
        role->delete_time = static_cast<uint64_t>(CorvaFramework::NetworkUtility::GetTickCount());
    }
    std::vector<GameDataManager::RoleBrief> list;
    for (const auto& each : *roles)
    {
        if (!(leaves && each == role))
        {
            list.push_back(each);
        }
    }
    // Latest deletion first: times 0, 500 and 900 come out as 900, 500, 0. Null entries count as
    // 0, and the stable sort keeps roles with equal times in their previous order.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b)
                     { return (a ? a->delete_time : 0) > (b ? b->delete_time : 0); });
    // Stored before the event is raised, so listeners that read the list find the new one.
    GameDataManager::Instance().RoleBriefInfos = std::move(list);
    Raise(GM::DeleteRoleSucessed, protocol.guid, role->name);
}

void ClientDBImpl::OnRecv_RecoverRoleAck(NetworkProtocol::RecoverRoleAck& protocol)
{
    if (protocol.errcode != 0)
    {
        CDebug::Test("恢复角色失败");
        Raise(GM::RecoverRoleFailed, protocol.errmsg);
        return;
    }
    if (!protocol.recoverrole)
    {
        return;
    }
    const NetworkProtocol::ROLE_BRIEF_INFO& recovered = *protocol.recoverrole;
    // A recovered role the list does not hold changes nothing, silently.
    if (std::vector<GameDataManager::RoleBrief>* roles = RoleBriefs())
    {
        for (auto& role : *roles)
        {
            if (role && role->guid == recovered.guid)
            {
                // Replaces the entry with a newly built brief instead of editing the old one. The
                // list is not sorted again, so the role keeps its position.
                role = GameDataManager::GetRole_Brief_Info(recovered);
                CDebug::Log("角色状态:" + std::to_string(role->status));
                break;
            }
        }
    }
    CDebug::Test("恢复角色成功:" + std::to_string(recovered.delete_time));
    // Raised whether or not an entry was replaced above.
    Raise(GM::RecoverRoleSucessed, recovered.guid, protocol.errmsg);
}

void ClientDBImpl::OnRecv_KickUserNtf(NetworkProtocol::KickUserNtf& protocol)
{
    CDebug::Log("玩家被踢出下线，则主动退出到选服，KickUserNtf {0}  {1}", protocol.errcode,
                CorvaFramework::LogSafeText(protocol.errmsg));
    // Game data is reset and cleared first, then the connection is dropped, and only then does the
    // state change. The message box comes last and shows just the code; the server's text goes to
    // the log.
    Raise(GM::ResetGameData);
    if (Managers::CallCondition(ManagerType::LogicDataManager))
    {
        if (LogicDataManager* logic = Managers::LogicData())
        {
            logic->Clear();
        }
    }
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        net->Disconnect(false, 0);
    }
    Fire(GameState::SelectServer);
    Raise(NOTIFY::MessageBox, kDonotNeedSure, std::string("提示"),
          "您已被请离服务器( " + std::to_string(protocol.errcode) + " )");
}

void ClientDBImpl::OnRecv_ReLoginAck(NetworkProtocol::ReLoginAck& protocol)
{
    CDebug::Log("重新登录返回，protocol.errcode : " + std::to_string(protocol.errcode));
    if (protocol.errcode == 0)
    {
        Raise(GM::EnterGameSucessed);
        return;
    }
    CDebug::Log("游戏连接异常，将尝试自动重新登陆({0})", protocol.errcode);
    // A non-zero channel platform sends the user back to server selection. With zero, the network
    // manager logs in again by itself, and if there is none the state simply stays.
    if (CorvaFramework::AppServices::ChannelSDK().ChannelPlatform() != 0)
    {
        Fire(GameState::SelectServer);
    }
    else if (NetManager* net = Net())
    {
        net->OnExecuteAutoLoginReq();
    }
}

void ClientDBImpl::OnRecv_HeartBeatReq(NetworkProtocol::HeartBeatReq& /*protocol*/)
{
    // The reply goes out at once from within the handler; without a network module the request
    // stays unanswered.
    if (CorvaFramework::NetModule* net = CorvaFramework::Modules::Net())
    {
        auto reply = NetworkProtocol::HeartBeatAck::Create();
        net->Send(reply);
    }
}

} // namespace CorvaGame
