/*
 * Drives a channel login from the SDK request to entering the game. Entering the state asks the
 * SDK for a login; its success leads to the server connection, and the login reply then stores
 * objId and asks for the role list. That list's reply either enters the last role directly or
 * moves to the role list state. A failed login and the BackToSelectServer notice both lead to
 * SelectServer. Channel-specific work goes through optional hooks, so an unset one is skipped.
 */
#include "game/app/SdkLoginState.h"

#include <string>

#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetworkUtility.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GameStateSupport.h"
#include "game/app/UserArchiveHooks.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

namespace
{
void Call(const std::function<void()>& hook)
{
    // Calling an empty std::function throws, so an unset hook is tested for and skipped.
    if (hook)
    {
        hook();
    }
}

std::string Text(const std::function<std::string()>& hook)
{
    return hook ? hook() : std::string();
}
} // namespace

SdkLoginState::~SdkLoginState()
{
    // Repeats the removal in OnExit for a state destroyed while it is still current; the handler
    // points at this object.
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    OnMessage(this, &SdkLoginState::OnBackToServer));
}

void SdkLoginState::OnInitialization()
{
    // The states this one may move to. The Fire calls below use SelectServer and GetRoleList, so
    // both must stay in the list.
    for (GameState key :
         {GameState::SdkLogin, GameState::LoadConfig, GameState::InGame, GameState::SelectServer,
          GameState::QuickLogin, GameState::GetRoleList, GameState::ExitClient})
    {
        AddTransition(key, ActionOf(key));
    }
}

void SdkLoginState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Log("SdkLogin State");
    GameStateSupport::Listen(NOTIFY::BackToSelectServer, OnMessage(this, &SdkLoginState::OnBackToServer));
    GameStateSupport::OpenWnd(SdkLoginWnd);
    OnLoginSdk();
}

void SdkLoginState::OnExit()
{
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    OnMessage(this, &SdkLoginState::OnBackToServer));
}

void SdkLoginState::OnLoginSdk()
{
    Call(GameStateHooks::Current().RequestLogin);
}

void SdkLoginState::OnSdkLoginSuccess()
{
    GameStateSupport::SendGM(GM::SdkLoginSuccess);
    OnConnectServer();
}

void SdkLoginState::OnConnectServer()
{
    const ServerData* server = GameStateSupport::ChosenServer();
    // With no server chosen nothing is connected and no message is shown.
    if (server == nullptr)
    {
        return;
    }
    CDebug::Test("{0}-----{1}-----{2}", server->ServerIP, server->ServerPort, server->AreaID);
    if (CorvaFramework::NetworkUtility::IsNetworkOnline())
    {
        GameStateSupport::Connect(*server);
        return;
    }
    constexpr const char* kText = "无可用网络，请联网后再试。";
    // The message-box manager makes a notified box with the basic style, the buttons "确定" and "取消",
    // the title "提示", 130 by 46, colour "178,92,30,255" and no count-down.
    constexpr int32_t kDonotNeedSure = 0;
    // Offline, the player only gets a box; the state does not change.
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(NOTIFY::MessageBox, kDonotNeedSure, std::string("网络"), std::string(kText));
    }
}

void SdkLoginState::OnConnectSuccess()
{
    Call(GameStateHooks::Current().OnConnectServerSuccess);
}

void SdkLoginState::OnLoginSuccess(uint32_t id)
{
    CDebug::Log("sdk login id:" + std::to_string(id));
    // Kept for GetRoleListSuccessed, which copies it to LoginUserID, so it is stored before the
    // role list is requested.
    objId = id;
    Call(GameStateHooks::Current().OnLoginSucessed);
    GameStateSupport::SendGetRoleListReq();
    const GameStateHooks& hooks = GameStateHooks::Current();
    // An unset hook contributes an empty part: with only the platform name "abc" the result is
    // "abc-".
    const std::string name = Text(hooks.GetPlatformName) + "-" + Text(hooks.GetUerName);
    if (hooks.OnRequestBindState)
    {
        hooks.OnRequestBindState(name);
    }
    CDebug::Log("查询账号是否绑定手机：" + name);
}

void SdkLoginState::OnLoginFailed()
{
    Call(GameStateHooks::Current().OnLoginFailed);
    // The account-change flag is set before the move, so it already holds when SelectServer is
    // entered.
    if (const auto& change = GameStateHooks::Current().SetChangeAccount)
    {
        change(true);
    }
    GameStateSupport::Fire(*this, GameState::SelectServer);
}

void SdkLoginState::GetRoleListSuccessed(uint64_t roleGuid, uint8_t roleNum,
                                         const RoleListReply::Records& rolelist)
{
    GameDataManager& data = GameDataManager::Instance();
    // Set before the branch, so the role list state finds the user id too.
    data.LoginUserID = objId;
    CDebug::Log("objid sdk get role:" + std::to_string(objId));
    const std::string roleName = Text(UserArchiveHooks::Current().GetRoleName);
    // Direct entry needs a last role from the server, at least one counted role and an archived
    // role name. The text "nil" counts as no name, so guid 77 with 2 roles and "nil" still goes to
    // the role list.
    if (roleGuid == 0 || roleName.empty() || roleName == "nil" || roleNum == 0)
    {
        GameStateSupport::Fire(*this, GameState::GetRoleList);
        return;
    }
    // Must precede the enter request: OnEnterGameSuccess looks the entered guid up in this list.
    SaveRoleInfos(roleNum, roleGuid, rolelist);
    GameStateSupport::SendGM(GM::QuickLogin_LoginSuccessed);
    data.CurrentEnterPlayer = roleName;
    data.LastSelectRole = roleGuid;
    if (const auto& set = UserArchiveHooks::Current().SetArchiver)
    {
        set("roleGuid", std::to_string(roleGuid));
    }
    OnEnterGame(roleGuid);
}

void SdkLoginState::SaveRoleInfos(uint8_t rolenum, uint64_t /*last_role*/,
                                  const RoleListReply::Records& rolelist)
{
    // Replaces the whole list rather than merging; roles with an unlisted status, such as 3, are
    // left out.
    GameDataManager::Instance().RoleBriefInfos = RoleListReply::Listed(rolenum, rolelist);
}

void SdkLoginState::OnEnterGame(uint64_t guid)
{
    GameStateSupport::RequestEnterGame(guid);
}

void SdkLoginState::OnEnterGameSuccess(uint64_t guid)
{
    SaveServerArchiver();
    GameDataManager& data = GameDataManager::Instance();
    GameDataManager::RoleBrief entered;
    if (data.RoleBriefInfos)
    {
        for (const GameDataManager::RoleBrief& brief : *data.RoleBriefInfos)
        {
            // The search runs to the end, so of several entries with this guid the last one
            // becomes current. With no match the current summary stays as it was, and success is
            // still announced below.
            if (brief && brief->guid == guid)
            {
                entered = brief;
                data.SetCurrentBriefInfo(brief);
            }
        }
    }
    if (entered)
    {
        CDebug::Log("{0} {1}", entered->guid, CorvaFramework::LogSafeText(entered->name));
    }
    CDebug::Log("进入游戏成功");
    // Sent last, so its receivers find the current summary already set.
    GameStateSupport::SendGM(GM::EnterGameSucessed);
}

void SdkLoginState::SaveServerArchiver()
{
    GameStateSupport::SaveServerArchiver();
}

void SdkLoginState::OnBackToServer(const BaseMessage& /*msg*/)
{
    // The channel hook runs before the transition, while this state is still current.
    Call(GameStateHooks::Current().BackServer);
    GameStateSupport::Fire(*this, GameState::SelectServer);
}

} // namespace CorvaGame
