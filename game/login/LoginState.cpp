#include "game/login/LoginState.h"

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/UserArchiveHooks.h"
#include "game/login/LoginManager.h"
#include "game/login/LoginSupport.h"
#include "protocol/dispatch/ProtocolVerification.h"
#include "protocol/messages/LoginProof.h"
#include "protocol/messages/login.h"
#include "tables/launcher.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

namespace
{

constexpr uint8_t kClientType = 3;

} // namespace

void LoginState::OnInitialization()
{
    for (GameState key : {GameState::SelectLoginType, GameState::GetRoleList, GameState::SelectServer,
                          GameState::ExitClient, GameState::SelectAgency})
    {
        AddTransition(key, ActionOf(key));
    }
}

void LoginState::OnEnter(GlobalAction /*lastStateID*/)
{
    CDebug::Test("LoginState");
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Register(NOTIFY::AccountInputCompleted, OnMessage(this, &LoginState::OnLogin));
        bus->Register(NOTIFY::BackToSelectServer, OnMessage(this, &LoginState::OnBackToSelectServer));
        bus->Register(NOTIFY::BackToSelectLogin, OnMessage(this, &LoginState::OnBackToSelectLoginType));
        bus->Send(NOTIFY::OpenWnd, std::string(LoginWnd));
    }
}

LoginState::~LoginState()
{
    StopListening();
}

void LoginState::StopListening()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->UnRegister(NOTIFY::AccountInputCompleted, OnMessage(this, &LoginState::OnLogin));
        bus->UnRegister(NOTIFY::BackToSelectServer, OnMessage(this, &LoginState::OnBackToSelectServer));
        bus->UnRegister(NOTIFY::BackToSelectLogin, OnMessage(this, &LoginState::OnBackToSelectLoginType));
    }
}

void LoginState::OnExit()
{
    StopListening();
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::ExitLogin);
    }
}

void LoginState::OnLogin(const CorvaFramework::BaseMessage& /*msg*/)
{
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    if (net == nullptr || net->CurrentIP().empty())
    {
        LoginSupport::ShowMessageBox("提示", "当前服务器无法连接，请稍候再试！");
        FSM()->Transition(GameState::SelectServer);
        return;
    }
    const auto& stored = UserArchiveHooks::Current().StoredLogin;
    const auto [account, password] = stored ? stored() : std::pair<std::string, std::string>();
    if (account.empty() && password.empty())
    {
        return;
    }
    auto request = NetworkProtocol::LoginReq::Create();
    request->UserName = account;
    NetworkProtocol::LoginProof::Fill(*request, password, GameDataManager::Instance().RandKey);
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->client_type = kClientType;
    request->client_version = BootConfigDataPool::Instance().GetClientVersion();
    request->client_protocol_md5 = CorvaFramework::ProtocolVerification::ModuleIdText();
    net->Send(request);
    CDebug::Log("账号密码登录");
}

void LoginState::OnLoginSuccessed(uint32_t objID)
{
    // No last role is known for this account.
    for (const char* key : {"roleName", "roleSchool", "roleGuid"})
    {
        LoginSupport::SetUserArchive(key, "");
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::LoginSuccessed);
    }
    GameDataManager::Instance().LoginUserID = objID;
    FSM()->Transition(GameState::GetRoleList);
    const auto& stored = UserArchiveHooks::Current().StoredLogin;
    LoginManager::Instance().OnRequestBindState(stored ? stored().first : std::string());
}

void LoginState::OnBackToSelectServer(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::SelectServer);
}

void LoginState::OnBackToSelectLoginType(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::SelectServer);
}

} // namespace CorvaGame
