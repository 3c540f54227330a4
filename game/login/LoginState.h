#pragma once
// The account login (state Login): the window "AccountLoginUI" stores account and password in the
// user archive and sends NOTIFY AccountInputCompleted; each one sends a login request with the proof of
// the stored password and the connection's key. The login reply handler calls OnLoginSuccessed.
// Main thread.

#include <cstdint>
#include <string>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "game/app/GameStateRequests.h"

namespace CorvaGame
{

class LoginState : public GameStateBase, public ILoginAgainState
{
public:
    static constexpr const char* LoginWnd = "AccountLoginUI";

    // Its message handlers go with it.
    ~LoginState() override;

    GlobalAction ID() const override { return GlobalAction::Login; }

    void OnLogin(const CorvaFramework::BaseMessage& msg);
    // The network manager's repeat of a refused login.
    void LoginAgain() override { OnLogin(CorvaFramework::BaseMessage()); }
    void OnConnectSuccess() {}
    void OnLoginSuccessed(uint32_t objID);
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);
    void OnBackToSelectLoginType(const CorvaFramework::BaseMessage& msg);

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;

private:
    void StopListening();
};

} // namespace CorvaGame
