#include "game/app/QuickLoginState.h"

#include <utility>

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/net/NetModule.h"
#include "framework/text/LogText.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GameStateSupport.h"
#include "game/app/UserArchiveHooks.h"
#include "platform/engine/Application.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/LoginProof.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

namespace
{

std::pair<std::string, std::string> StoredLogin()
{
    const auto& stored = UserArchiveHooks::Current().StoredLogin;
    return stored ? stored() : std::pair<std::string, std::string>();
}

// "0" (account and password) unless the archive says otherwise.
std::string LoginType()
{
    const auto& type = UserArchiveHooks::Current().GetLoginType;
    return type ? type() : std::string("0");
}

std::string LoginToken()
{
    const auto& token = GameStateHooks::Current().LoginToken;
    return token ? token() : std::string();
}

void SetArchiver(const std::string& key, const std::string& value)
{
    if (const auto& set = UserArchiveHooks::Current().SetArchiver)
    {
        set(key, value);
    }
}

void UnRemindPwd()
{
    if (const auto& forget = UserArchiveHooks::Current().UnRemindPwd)
    {
        forget("pwd");
    }
}

template <class T> void SendToServer(T& message)
{
    FeatureSupport::Send(message);
}

} // namespace

QuickLoginState::~QuickLoginState()
{
    GameStateSupport::StopListening(NOTIFY::QuickLogin_LoginAccount,
                                    OnMessage(this, &QuickLoginState::OnLoginAccountMessage));
    GameStateSupport::StopListening(NOTIFY::MobileQuickLoginTokenOutOfDate,
                                    OnMessage(this, &QuickLoginState::OnMobileQuickLoginTokenOutOfDate));
    GameStateSupport::StopListening(NOTIFY::BackToSelectLogin,
                                    OnMessage(this, &QuickLoginState::OnBackToSelectLoginType));
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    OnMessage(this, &QuickLoginState::OnBackToSelectServer));
}

void QuickLoginState::OnInitialization()
{
    for (GameState key :
         {GameState::QuickLogin, GameState::SelectLoginType, GameState::SelectServer, GameState::GetRoleList,
          GameState::Login, GameState::InGame, GameState::ExitClient, GameState::SdkLogin})
    {
        AddTransition(key, ActionOf(key));
    }
}

void QuickLoginState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Test("QuickLoginState");
    GameStateSupport::Listen(NOTIFY::QuickLogin_LoginAccount,
                             OnMessage(this, &QuickLoginState::OnLoginAccountMessage));
    GameStateSupport::Listen(NOTIFY::MobileQuickLoginTokenOutOfDate,
                             OnMessage(this, &QuickLoginState::OnMobileQuickLoginTokenOutOfDate));
    GameStateSupport::Listen(NOTIFY::BackToSelectLogin,
                             OnMessage(this, &QuickLoginState::OnBackToSelectLoginType));
    GameStateSupport::Listen(NOTIFY::BackToSelectServer,
                             OnMessage(this, &QuickLoginState::OnBackToSelectServer));
    GameStateSupport::OpenWnd(QuickLoginWnd);
    m_MobileLoginCheck = false;
}

void QuickLoginState::OnExit()
{
    GameStateSupport::StopListening(NOTIFY::BackToSelectServer,
                                    OnMessage(this, &QuickLoginState::OnBackToSelectServer));
    GameStateSupport::StopListening(NOTIFY::BackToSelectLogin,
                                    OnMessage(this, &QuickLoginState::OnBackToSelectLoginType));
}

void QuickLoginState::OnLoginAccountMessage(const BaseMessage& /*msg*/)
{
    OnLoginAccount();
}

void QuickLoginState::OnLoginAccount()
{
    const auto [account, password] = StoredLogin();
    const std::string loginType = LoginType();
    if (loginType == "1" && !m_MobileLoginCheck)
    {
        // The token may have expired: the web service refreshes it first and the window script starts
        // the second step.
        CDebug::Log("使用手机号快速登录,第一步：查询Token是否过期");
        m_MobileLoginCheck = true;
        if (const auto& refresh = GameStateHooks::Current().RequestRefreshLoginToken)
        {
            refresh(account, password);
        }
        return;
    }
    if (loginType == "1")
    {
        CDebug::Log("使用手机号快速登录,第二步：得到新Token后请求登录, user_name : " + account);
        if (account.empty())
        {
            return;
        }
        auto request = NetworkProtocol::LoginReq3rd::Create();
        request->user_name = account;
        const std::string token = "M^" + LoginToken() + "^" + Platform::Engine::Application::Identifier();
        request->token.assign(token.begin(), token.end());
        // The server reads exactly this many bytes of the UTF-8 token.
        request->token_len = static_cast<uint32_t>(request->token.size());
        request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
        request->platform = MobilePlatform;
        request->login_ip = 0;
        SendToServer(request);
        return;
    }
    if (loginType == "2" && CorvaFramework::AppServices::ChannelSDK().ChannelPlatform() != 0)
    {
        if (const auto& login = GameStateHooks::Current().RequestLogin)
        {
            login();
        }
        return;
    }
    auto request = NetworkProtocol::LoginReq::Create();
    request->UserName = account;
    NetworkProtocol::LoginProof::Fill(*request, password, GameDataManager::Instance().RandKey);
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    SendToServer(request);
    CDebug::Log("使用账号密码快速登录");
}

void QuickLoginState::OnLoginSuccessed(uint32_t objID)
{
    objId = objID;
    GameStateSupport::SendGetRoleListReq();
    const std::string loginType = LoginType();
    if (loginType == "0")
    {
        if (const auto& bind = GameStateHooks::Current().OnRequestBindState)
        {
            bind(StoredLogin().first);
        }
    }
    else if (loginType == "1")
    {
        SetArchiver("pwd", LoginToken());
    }
}

void QuickLoginState::OnLoginFailed(const std::string& msg, int32_t errorCode)
{
    if (LoginType() == "2")
    {
        UnRemindPwd();
        SetArchiver("pwd", "");
        if (const auto& clear = UserArchiveHooks::Current().ClearRoleInfo)
        {
            clear();
        }
    }
    if (errorCode == 3)
    {
        static CorvaFramework::ReceivedValueLine s_refused;
        s_refused.Error("登录失败");
        GameStateSupport::Fire(*this, GameState::SelectServer);
        return;
    }
    CDebug::Test("登录失败:" + CorvaFramework::LogSafeText(msg));
    ConnectServer();
    GameStateSupport::Fire(*this, GameState::Login);
}

void QuickLoginState::OnMobileQuickLoginTokenOutOfDate(const BaseMessage& /*msg*/)
{
    SetArchiver("del_account", StoredLogin().first);
    OnLoginFailed("手机登录Token过期", 3);
}

void QuickLoginState::OnGetRolelistSuccessed(uint64_t guid)
{
    GameDataManager& data = GameDataManager::Instance();
    data.LoginUserID = objId;
    const auto& roleNameHook = UserArchiveHooks::Current().GetRoleName;
    const std::string roleName = roleNameHook ? roleNameHook() : std::string();
    if (guid == 0 || roleName.empty() || roleName == "nil")
    {
        GameStateSupport::Fire(*this, GameState::GetRoleList);
        return;
    }
    GameStateSupport::SendGM(GM::QuickLogin_LoginSuccessed);
    data.CurrentEnterPlayer = roleName;
    data.LastSelectRole = guid;
    SetArchiver("roleGuid", std::to_string(guid));
    OnEnterGame(guid);
}

void QuickLoginState::OnGetRolelistFailed()
{
    CDebug::Test("获取人物列表失败,返回GetRoleList");
    ConnectServer();
    GameStateSupport::Fire(*this, GameState::Login);
}

void QuickLoginState::OnEnterGame(uint64_t guid)
{
    GameStateSupport::RequestEnterGame(guid);
}

void QuickLoginState::OnEnterGameSuccess()
{
    SaveServerArchiver();
    GameStateSupport::SendGM(GM::QuickLogin_EnterGameSucessed);
}

void QuickLoginState::OnEnterGameFail()
{
    GameStateSupport::Fire(*this, GameState::GetRoleList);
}

void QuickLoginState::OnBackToSelectLoginType(const BaseMessage& /*msg*/)
{
    if (CorvaFramework::AppServices::ChannelSDK().ChannelPlatform() != 0)
    {
        ClearSavedSdkData();
        GameStateSupport::Fire(*this, GameState::SdkLogin);
        return;
    }
    GameStateSupport::Fire(*this, GameState::Login);
}

void QuickLoginState::OnBackToSelectServer(const BaseMessage& /*msg*/)
{
    CDebug::Test("quicklogin back");
    GameStateSupport::Fire(*this, GameState::SelectServer);
}

void QuickLoginState::ClearSavedSdkData()
{
    SetArchiver("loginType", "0");
    UnRemindPwd();
}

void QuickLoginState::ConnectServer()
{
    if (const ServerData* server = GameStateSupport::ChosenServer())
    {
        CDebug::Test("{0}-----{1}", server->ServerIP, server->ServerPort);
        GameStateSupport::Connect(*server);
    }
}

void QuickLoginState::SaveServerArchiver()
{
    GameStateSupport::SaveServerArchiver();
}

} // namespace CorvaGame
