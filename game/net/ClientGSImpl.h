#pragma once
// The game server module's handler class: entering and leaving the game server, the server's kick,
// the values kept while in game (version data, check values, the server clock offset), the keep-alive
// answer. The forwarding and own-logic handlers go through the routing (GameServerRouting), the others
// keep the dispatcher's empty handlers. Main thread.

#include "game/net/GameServerHooks.h"
#include "game/net/GameServerRoutingTable.h"

namespace CorvaGame
{

class ClientGSImpl : public ClientGSRouted
{
public:
    // Read and cleared by the first map entry.
    static bool& FirstEnter();

    void OnRecv_EnterGSAck(NetworkProtocol::EnterGSAck& protocol) override;
    void OnRecv_ExitGSAck(NetworkProtocol::ExitGSAck& protocol) override;
    void OnRecv_KickRoleNtf(NetworkProtocol::KickRoleNtf& protocol) override;
    void OnRecv_ClientKeepAliveRet(NetworkProtocol::ClientKeepAliveRet& protocol) override;
    void OnRecv_UpdateCheckCode(NetworkProtocol::UpdateCheckCode& protocol) override;
    void OnRecv_GSVersionEx(NetworkProtocol::GSVersionEx& protocol) override;
    void OnRecv_ClientVerReq(NetworkProtocol::ClientVerReq& protocol) override;
    void OnRecv_ClientVerNtfEx(NetworkProtocol::ClientVerNtfEx& protocol) override;
};

} // namespace CorvaGame
