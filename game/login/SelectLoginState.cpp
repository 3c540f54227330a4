#include "game/login/SelectLoginState.h"

#include "framework/kernel/FSMSystem.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"

namespace CorvaGame
{

using CorvaFramework::OnMessage;

SelectLoginState::~SelectLoginState()
{
    // The handlers point at this object; they go with it.
    if (CorvaFramework::MessageModule* bus = m_Registered ? FeatureSupport::Bus() : nullptr)
    {
        bus->UnRegister(NOTIFY::SelectAccountLogin, OnMessage(this, &SelectLoginState::OnAccountLogin));
        bus->UnRegister(NOTIFY::SelectMobileLogin, OnMessage(this, &SelectLoginState::OnMobileLogin));
        bus->UnRegister(NOTIFY::BackToSelectServer, OnMessage(this, &SelectLoginState::OnBackToSelectServer));
    }
}

void SelectLoginState::OnInitialization()
{
    for (GameState key : {GameState::QuickLogin, GameState::Login, GameState::MobileLogin,
                          GameState::SelectServer, GameState::ExitClient})
    {
        AddTransition(key, ActionOf(key));
    }
}

void SelectLoginState::OnEnter(GlobalAction /*lastStateID*/)
{
    CorvaFramework::MessageModule* bus = FeatureSupport::Bus();
    if (bus == nullptr)
    {
        return;
    }
    if (!m_Registered)
    {
        m_Registered = true;
        bus->Register(NOTIFY::SelectAccountLogin, OnMessage(this, &SelectLoginState::OnAccountLogin));
        bus->Register(NOTIFY::SelectMobileLogin, OnMessage(this, &SelectLoginState::OnMobileLogin));
        bus->Register(NOTIFY::BackToSelectServer, OnMessage(this, &SelectLoginState::OnBackToSelectServer));
    }
    bus->Send(NOTIFY::OpenWnd, std::string(LoginTypeWnd));
}

void SelectLoginState::OnAccountLogin(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::Login);
}

void SelectLoginState::OnMobileLogin(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::MobileLogin);
}

void SelectLoginState::OnBackToSelectServer(const CorvaFramework::BaseMessage& /*msg*/)
{
    FSM()->Transition(GameState::SelectServer);
}

} // namespace CorvaGame
