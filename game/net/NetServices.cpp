/*
 * Connects the network managers to the rest of the client: it registers them with the factory,
 * fills the hooks that loading and server code call, and routes the red-point notice to the
 * message bus. The hooks look up their target on each call instead of keeping a pointer, so they
 * do nothing when the client or manager is absent.
 */
#include "game/net/NetServices.h"

#include <string>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingServices.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/net/GameServerHooks.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/net/MessageTransferManager.h"
#include "game/net/NetManager.h"
#include "protocol/messages/gs_session.h"
#include "protocol/messages/gs_world_travel.h"

namespace CorvaGame
{

// Gives null while no client exists, so callers have to check the result.
NetManager* Managers::Net()
{
    return Client::Exists() ? Get<NetManager>(ManagerType::NetManager) : nullptr;
}

MessageTransferManager* Managers::MessageTransfer()
{
    return Client::Exists() ? Get<MessageTransferManager>(ManagerType::MessageTransferManager) : nullptr;
}

// Registration only makes the managers known to the factory by name; the hooks fetch them later
// through the accessors above.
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
    // The windows read "type,state" (12,1) to light or clear one red point.
    GameServerRouting::Install<NetworkProtocol::RedDotNtf::protocolid>(
        "net",
        [](NetworkProtocol::RedDotNtf& message)
        {
            // Without a message module the notice is dropped, not kept for later.
            if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
            {
                bus->Send(GM::UpdateRedDot,
                          std::to_string(message.type) + "," + std::to_string(message.state));
            }
        });
    ManagerRoutes::InstallGameDataManager<GameDataManager>();
}

} // namespace CorvaGame
