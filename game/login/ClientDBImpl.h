#pragma once
// The handlers of the game server's login module (1): the connection key, the login and re-login
// replies, the role list, role creation, deletion and recovery, kicks and the server's heartbeat. They
// store what the server sent in the game data manager, call the operation of the game state that waits
// for the reply, drive the network manager's recovery paths and tell the window scripts. The network
// manager creates the one handler and adds it to the protocol router. Main thread, during package
// dispatch; message objects go back to their pool when a handler returns, so nothing keeps them.

#include "protocol/dispatch/ClientDB.h"

namespace CorvaGame
{

class ClientDBImpl : public ClientDB
{
public:
    void OnRecv_LoginReq(NetworkProtocol::LoginReq& /*protocol*/) override {}
    void OnRecv_LoginAck(NetworkProtocol::LoginAck& protocol) override;
    void OnRecv_LogoutRpt(NetworkProtocol::LogoutRpt& /*protocol*/) override {}
    void OnRecv_CreateRoleAck(NetworkProtocol::CreateRoleAck& protocol) override;
    void OnRecv_DeleteRoleReq(NetworkProtocol::DeleteRoleReq& /*protocol*/) override {}
    void OnRecv_DeleteRoleAck(NetworkProtocol::DeleteRoleAck& protocol) override;
    void OnRecv_RecoverRoleReq(NetworkProtocol::RecoverRoleReq& /*protocol*/) override {}
    void OnRecv_RecoverRoleAck(NetworkProtocol::RecoverRoleAck& protocol) override;
    void OnRecv_GetRoleListReq(NetworkProtocol::GetRoleListReq& /*protocol*/) override {}
    void OnRecv_GetRoleListAck(NetworkProtocol::GetRoleListAck& protocol) override;
    void OnRecv_KickUserNtf(NetworkProtocol::KickUserNtf& protocol) override;
    void OnRecv_RandKeyNtf(NetworkProtocol::RandKeyNtf& protocol) override;
    void OnRecv_ReLoginReq(NetworkProtocol::ReLoginReq& /*protocol*/) override {}
    void OnRecv_ReLoginAck(NetworkProtocol::ReLoginAck& protocol) override;
    void OnRecv_VerifyReLoginReq(NetworkProtocol::VerifyReLoginReq& /*protocol*/) override {}
    void OnRecv_VerifyReLoginAck(NetworkProtocol::VerifyReLoginAck& /*protocol*/) override {}
    void OnRecv_LoginReq3rd(NetworkProtocol::LoginReq3rd& /*protocol*/) override {}
    void OnRecv_EncryptNtf(NetworkProtocol::EncryptNtf& /*protocol*/) override {}
    void OnRecv_KickUserReq(NetworkProtocol::KickUserReq& /*protocol*/) override {}
    void OnRecv_KickUserAck(NetworkProtocol::KickUserAck& /*protocol*/) override {}
    void OnRecv_HeartBeatReq(NetworkProtocol::HeartBeatReq& protocol) override;
    void OnRecv_HeartBeatAck(NetworkProtocol::HeartBeatAck& /*protocol*/) override {}
};

} // namespace CorvaGame
