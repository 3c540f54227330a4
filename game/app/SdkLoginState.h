#pragma once
// The login road of a channel build: the channel SDK logs the player in, the client connects to the
// chosen server, the channel adapter sends the login and the role list follows; when the server names
// a last role the archive knows, the game is entered at once. Main thread.
//
// The channel adapters call OnSdkLoginSuccess; the login reply handlers call OnConnectSuccess,
// OnLoginSuccess, OnLoginFailed, GetRoleListSuccessed and OnEnterGameSuccess while this state is
// current; the network manager calls OnLoginSdk when it repeats a login.

#include <cstdint>

#include "framework/message/BaseMessage.h"
#include "game/app/GameStateBase.h"
#include "game/app/GameStateRequests.h"
#include "game/app/RoleListReply.h"

namespace CorvaGame
{

class SdkLoginState : public GameStateBase, public ILoginAgainState, public IEnterGameSuccessState
{
public:
    static constexpr const char* SdkLoginWnd = "SdkLoginUI";

    SdkLoginState() = default;
    // Its message handler goes with it.
    ~SdkLoginState() override;

    GlobalAction ID() const override { return GlobalAction::SdkLogin; }

    void OnLoginSdk();
    void OnSdkLoginSuccess();
    void OnConnectServer();
    void OnConnectSuccess();
    void OnLoginSuccess(uint32_t id);
    // A login error other than 3.
    void OnLoginFailed();
    void GetRoleListSuccessed(uint64_t roleGuid, uint8_t roleNum, const RoleListReply::Records& rolelist);
    void SaveRoleInfos(uint8_t rolenum, uint64_t last_role, const RoleListReply::Records& rolelist);
    void OnEnterGame(uint64_t guid);
    void OnEnterGameSuccess(uint64_t guid) override;
    void LoginAgain() override { OnLoginSdk(); }
    void SaveServerArchiver();
    void OnBackToServer(const CorvaFramework::BaseMessage& msg);

    uint32_t ObjId() const { return objId; }

protected:
    void OnInitialization() override;
    void OnEnter(GlobalAction lastStateID) override;
    void OnExit() override;

private:
    uint32_t objId = 0;
};

} // namespace CorvaGame
