// The commerce exchange's registration: the manager in the feature registry and its answer rows of the
// game server module.

#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/shop/CommerceDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterCommerceServices()
{
    using namespace NetworkProtocol;
    LogicDataManager::RegisterFeature("CommerceDataManager", 16,
                                      []() -> IBaseDataManager& { return CommerceDataManager::Instance(); });
    ManagerRoutes::InstallCommerceDataManager<CommerceDataManager>();
}

} // namespace CorvaGame
