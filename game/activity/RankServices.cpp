// The rank list layer's registration: the manager in the feature registry and its two rows of the chat
// and social module.

#include "game/activity/RankServices.h"

#include "game/activity/RankDataManager.h"
#include "game/app/LogicDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

void RegisterRankServices()
{
    using namespace NetworkProtocol;
    LogicDataManager::RegisterFeature("RankDataManager",
                                      []() -> IBaseDataManager& { return RankDataManager::Instance(); });
    InstallManagerOperation<ClientCSRouting, RankListAck::protocolid>("RankDataManager.OnRecv_RankListAck",
                                                                      &RankDataManager::OnRecv_RankListAck);
    InstallManagerOperation<ClientCSRouting, RankListDetailAck::protocolid>(
        "RankDataManager.OnRecv_RankListDetailAck", &RankDataManager::OnRecv_RankListDetailAck);
}

} // namespace CorvaGame
