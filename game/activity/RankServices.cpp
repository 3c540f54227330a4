// The rank list layer's registration: its two rows of the chat and social module. The manager is not one
// of the feature registry's managers.

#include "game/activity/RankServices.h"

#include "game/activity/RankDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

void RegisterRankServices()
{
    using namespace NetworkProtocol;
    ManagerRoutes::InstallRankDataManager<RankDataManager>();
}

} // namespace CorvaGame
