#pragma once
// The mobile-number login (state MobileLogin): after the account web service has verified the number
// and issued a login token, NOTIFY MobileAccountInputCompleted sends the external-account login
// request with that token. Main thread.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "game/app/GameStateRequests.h"

namespace CorvaGame
{

class MobileLoginState : public GameStateBase, public ILoginAgainState
{
public:
    static constexpr const char* MobileLoginWnd = "MobileLoginUI";
    static constexpr const char* Platform = "webst";

    // Its message handlers go with it.
    ~MobileLoginState() override;

    GlobalAction ID() const override { return GlobalAction::MobileLogin; }

    void OnLogin(const CorvaFramework::BaseMessage& msg);
    // The network manager's repeat of a refused login.
    void LoginAgain() override { OnLogin(CorvaFramework::BaseMessage()); }
    void OnLoginSuccessed(uint32_t objID);
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);
    void OnBackToSelectLoginType(const CorvaFramework::BaseMessage& msg);

    // "M^", the login token, "^" and the package identifier, as UTF-8 bytes.
    static std::vector<uint8_t> Token(const std::string& loginToken);

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;

private:
    void StopListening();
};

} // namespace CorvaGame
