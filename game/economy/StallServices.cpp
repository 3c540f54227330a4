// The stall's registration: the manager in the feature registry and its rows of the game server module.

#include "game/app/LogicDataManager.h"
#include "game/economy/StallDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterStallServices()
{
    LogicDataManager::RegisterFeature("StallDataManager", 19,
                                      []() -> IBaseDataManager& { return StallDataManager::Instance(); });
    ManagerRoutes::InstallStallDataManager<StallDataManager>();
    // A walk's end hands the stall its item to put away.
    RoleNeighbours::Current().SetDefaultPutAwayItemGuid = [](uint64_t itemGuid)
    { StallDataManager::Instance().SetDefaultPutAwayItemGuid(itemGuid); };
    // The name plates' stall signs and their clicks.
    RoleNameStallHooks& plates = RoleNameStallHooks::Current();
    plates.GetStallSubState = [](uint64_t guid) { return StallDataManager::Instance().GetStallSubState(guid); };
    plates.OnStallClick = [](uint64_t guid) { StallDataManager::Instance().OnStallClick(guid); };
}

} // namespace CorvaGame
