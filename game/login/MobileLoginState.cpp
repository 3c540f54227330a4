#include "game/login/MobileLoginState.h"

#include "framework/device/DeviceUtility.h"
#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/login/LoginManager.h"
#include "game/login/LoginSupport.h"
#include "platform/engine/Application.h"
#include "protocol/messages/login.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

void MobileLoginState::OnInitialization()
{
    for (GameState key :
         {GameState::SelectLoginType, GameState::SelectRole, GameState::SelectServer, GameState::ExitClient,
          GameState::GetRoleList, GameState::SelectAgency, GameState::Login})
    {
        AddTransition(key, ActionOf(key));
    }
}

void MobileLoginState::OnEnter(GlobalAction /*lastStateID*/)
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Register(NOTIFY::BackToSelectServer, OnMessage(this, &MobileLoginState::OnBackToSelectServer));
        bus->Register(NOTIFY::MobileAccountInputCompleted, OnMessage(this, &MobileLoginState::OnLogin));
        bus->Register(NOTIFY::BackToSelectLogin, OnMessage(this, &MobileLoginState::OnBackToSelectLoginType));
        bus->Send(NOTIFY::OpenWnd, std::string(MobileLoginWnd));
    }
}

MobileLoginState::~MobileLoginState()
{
    StopListening();
}

void MobileLoginState::StopListening()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->UnRegister(NOTIFY::BackToSelectServer, OnMessage(this, &MobileLoginState::OnBackToSelectServer));
        bus->UnRegister(NOTIFY::MobileAccountInputCompleted, OnMessage(this, &MobileLoginState::OnLogin));
        bus->UnRegister(NOTIFY::BackToSelectLogin,
                        OnMessage(this, &MobileLoginState::OnBackToSelectLoginType));
    }
}

void MobileLoginState::OnExit()
{
    StopListening();
}

std::vector<uint8_t> MobileLoginState::Token(const std::string& loginToken)
{
    const std::string text = "M^" + loginToken + "^" + Platform::Engine::Application::Identifier();
    return std::vector<uint8_t>(text.begin(), text.end());
}

void MobileLoginState::OnLogin(const CorvaFramework::BaseMessage& /*msg*/)
{
    LoginManager& web = LoginManager::Instance();
    CDebug::Log("已经发送第三方登录信息，UserName：" + web.UserName());
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    if (net == nullptr)
    {
        return;
    }
    auto request = NetworkProtocol::LoginReq3rd::Create();
    request->user_name = web.UserName();
    request->token = Token(web.LoginToken());
    // The length counts the token's bytes, which is what the server reads.
    request->token_len = static_cast<uint32_t>(request->token.size());
    request->hwid = CorvaFramework::DeviceUtility::GetMACInfo();
    request->platform = Platform;
    request->login_ip = 0;
    net->Send(request);
}

void MobileLoginState::OnLoginSuccessed(uint32_t objID)
{
    CDebug::Log("手机号登录成功了！");
    LoginManager& web = LoginManager::Instance();
    LoginSupport::SetUserArchive("account", web.UserName());
    LoginSupport::SetUserArchive("current", web.UserName());
    LoginSupport::SetUserArchive("pwd", web.LoginToken());
    LoginSupport::SetUserArchive("loginType", "1");
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::LoginSuccessed);
    }
    GameDataManager::Instance().LoginUserID = objID;
    FSM()->Transition(GameState::GetRoleList);
}

void MobileLoginState::OnBackToSelectServer(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::SelectServer);
}

void MobileLoginState::OnBackToSelectLoginType(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::Login);
}

} // namespace CorvaGame
