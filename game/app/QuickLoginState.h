#pragma once
// Logs in again with what the user archive kept from the last login (account and password, a mobile
// login token, or the channel login) and, when the server names a last role the archive knows, enters
// the game at once instead of showing the role list. Main thread.
//
// The login reply handlers call OnLoginSuccessed, OnLoginFailed, OnGetRolelistSuccessed,
// OnGetRolelistFailed and OnEnterGameSuccess while this state is current; the network manager calls
// OnLoginAccount when it repeats a login.

#include <cstdint>
#include <string>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "game/app/GameStateRequests.h"

namespace CorvaGame
{

class QuickLoginState : public GameStateBase, public ILoginAgainState, public IEnterGameSuccessState
{
public:
    static constexpr const char* QuickLoginWnd = "QuickLogin";
    // The platform text of the mobile-number login request.
    static constexpr const char* MobilePlatform = "webst";

    QuickLoginState() = default;
    // Its message handlers go with it.
    ~QuickLoginState() override;

    GlobalAction ID() const override { return GlobalAction::QuickLogin; }

    void OnLoginAccount();
    void OnLoginSuccessed(uint32_t objID);
    void OnLoginFailed(const std::string& msg, int32_t errorCode);
    void OnMobileQuickLoginTokenOutOfDate(const CorvaFramework::BaseMessage& msg);
    // `guid` is the reply's last role.
    void OnGetRolelistSuccessed(uint64_t guid);
    void OnGetRolelistFailed();
    void OnEnterGame(uint64_t guid);
    void OnEnterGameSuccess();
    void OnEnterGameSuccess(uint64_t /*roleguid*/) override { OnEnterGameSuccess(); }
    void LoginAgain() override { OnLoginAccount(); }
    void OnEnterGameFail();
    void OnBackToSelectLoginType(const CorvaFramework::BaseMessage& msg);
    void OnBackToSelectServer(const CorvaFramework::BaseMessage& msg);
    void ClearSavedSdkData();
    void ConnectServer();
    void SaveServerArchiver();

    uint32_t ObjId() const { return objId; }
    bool MobileLoginCheck() const { return m_MobileLoginCheck; }

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    // The ways back are dropped; the login and token notices stay registered.
    void OnExit() override;

private:
    void OnLoginAccountMessage(const CorvaFramework::BaseMessage& msg);

    uint32_t objId = 0;
    bool m_MobileLoginCheck = false;
};

} // namespace CorvaGame
