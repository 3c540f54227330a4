// The activities' registration: the manager in the feature registry and its rows of the game server
// module.

#include "game/activity/ActivityServices.h"

#include "game/activity/ActivityDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterActivityServices()
{
    using namespace NetworkProtocol;
    LogicDataManager::RegisterFeature("ActivityDataManager", 15,
                                      []() -> IBaseDataManager& { return ActivityDataManager::Instance(); });
    ManagerRoutes::InstallActivityDataManager<ActivityDataManager>();
}

} // namespace CorvaGame
