// The crafting manager's registration: the manager in the feature registry and the two answers of the
// game server module.

#include "game/app/LogicDataManager.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterEnhanceServices()
{
    using namespace NetworkProtocol;
    LogicDataManager::RegisterFeature("EnhanceDataManager", 13,
                                      []() -> IBaseDataManager& { return EnhanceDataManager::Instance(); });
    ManagerRoutes::InstallEnhanceDataManager<EnhanceDataManager>();
}

} // namespace CorvaGame
