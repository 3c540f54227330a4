// The ladder's registration: the manager in the feature registry and its rows of the chat and social
// module.

#include "game/activity/LadderServices.h"

#include "game/activity/LadderDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

void RegisterLadderServices()
{
    LogicDataManager::RegisterFeature("LadderDataManager", 22,
                                      []() -> IBaseDataManager& { return LadderDataManager::Instance(); });
    ManagerRoutes::InstallLadderDataManager<LadderDataManager>();
}

} // namespace CorvaGame
