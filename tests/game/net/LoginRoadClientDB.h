#pragma once
// The login module's part of the reconnect road, as the login module's handler class does it: the
// random key is stored and offered to the network manager's three re-login steps in turn; a refused
// re-login falls back to the account login (an accepted one tells that the client is back in the world),
// a login refused with code 3 is retried. Installed through the network manager's handler factory, so
// the end-to-end tests run without the login states.

#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/app/GameDataManager.h"
#include "game/app/Managers.h"
#include "game/net/NetManager.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/messages/login.h"

namespace NetManagerSupport
{

class LoginRoadClientDB : public ClientDB
{
public:
    // How many random keys reached the normal login (none of the three steps took it).
    static int& NormalLogins()
    {
        static int count = 0;
        return count;
    }

    void OnRecv_RandKeyNtf(NetworkProtocol::RandKeyNtf& protocol) override
    {
        CorvaGame::GameDataManager::Instance().RandKey = protocol.code;
        CorvaGame::NetManager* net = CorvaGame::Managers::Net();
        if (net == nullptr || !(net->OnReConnect() || net->OnLoginReqInGame() || net->OnLoginReqFail_3()))
        {
            ++NormalLogins();
        }
    }
    void OnRecv_ReLoginAck(NetworkProtocol::ReLoginAck& protocol) override
    {
        if (protocol.errcode == 0)
        {
            // Back in the world, as the login module tells it.
            CorvaGame::FeatureSupport::Raise(CorvaGame::GM::EnterGameSucessed);
        }
        else
        {
            if (CorvaGame::NetManager* net = CorvaGame::Managers::Net())
            {
                net->OnExecuteAutoLoginReq();
            }
        }
    }
    void OnRecv_LoginAck(NetworkProtocol::LoginAck& protocol) override
    {
        if (protocol.errcode == 3)
        {
            if (CorvaGame::NetManager* net = CorvaGame::Managers::Net())
            {
                net->OnSetUpLoginReqFail3Flag();
            }
        }
    }
};

} // namespace NetManagerSupport
