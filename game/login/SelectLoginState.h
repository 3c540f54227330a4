#pragma once
// The choice of the login type (state SelectLoginType): the window "LoginTypeUI" leads to the account
// or the mobile-number login. Its handlers stay registered after it is left, so the choice still
// fires its key, which the current state accepts or refuses. Main thread.

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"

namespace CorvaGame
{

class SelectLoginState : public GameStateBase
{
public:
    static constexpr const char* LoginTypeWnd = "LoginTypeUI";

    ~SelectLoginState() override;

    GlobalAction ID() const override { return GlobalAction::SelectLoginType; }

    void OnAccountLogin(const CorvaFramework::BaseMessage& msg);
    void OnMobileLogin(const CorvaFramework::BaseMessage& msg);
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override {}

private:
    // Entering again does not add the handlers a second time.
    bool m_Registered = false;
};

} // namespace CorvaGame
