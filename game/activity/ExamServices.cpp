// The exam's registration: the manager in the feature registry and its rows of the game server module.

#include "game/activity/ExamServices.h"

#include "game/activity/ExamDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterExamServices()
{
    LogicDataManager::RegisterFeature("ExamDataManager", 20,
                                      []() -> IBaseDataManager& { return ExamDataManager::Instance(); });
    ManagerRoutes::InstallExamDataManager<ExamDataManager>();
}

} // namespace CorvaGame
