#include "game/net/NetServices.h"

#include "framework/loading/LoadingServices.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/GameServerHooks.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/MessageTransferManager.h"
#include "game/net/NetManager.h"
#include "protocol/messages/gs_session.h"

namespace CorvaGame
{

NetManager* Managers::Net()
{
    return Client::Exists() ? Get<NetManager>(ManagerType::NetManager) : nullptr;
}

void RegisterNetServices()
{
    ManagerFactory::Register<NetManager>("CorvaGame.NetManager");
    NetManager::InstallRecvFrameCheck();
    // Keep-alives go on through long loads, at every finished loading step.
    CorvaFramework::LoadingServices::Current().SendKeepAliveManual = []
    {
        if (NetManager* net = Managers::Net())
        {
            net->SendKeepAliveManual();
        }
    };
    ManagerFactory::Register<MessageTransferManager>("CorvaGame.MessageTransferManager");
    GameServerHooks::Current().OnExitGS = []
    {
        if (Client::Exists())
        {
            Client::Instance().OnExitGS();
        }
    };
    GameServerRouting::Install<NetworkProtocol::AgentKeyAck::protocolid>(
        "GameDataManager.OnRecv_AgentKeyAck",
        [](NetworkProtocol::AgentKeyAck& message) { GameDataManager::Instance().OnRecv_AgentKeyAck(message); });
}

} // namespace CorvaGame
