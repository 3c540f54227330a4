// The battlefield layer's registration: its five rows of the game server module and the scene manager's
// map-entry hook. The manager is not one of the feature registry's managers.

#include "game/activity/PVPServices.h"

#include "game/activity/PVPDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

void RegisterPVPServices()
{
    using namespace NetworkProtocol;
    ManagerRoutes::InstallPVPDataManager<PVPDataManager>();
    SceneRoleHooks::Current().EnteredMap = [] { PVPDataManager::Instance().OnEnterMap(); };
}

} // namespace CorvaGame
