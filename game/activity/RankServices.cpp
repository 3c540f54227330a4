// The rank list layer's registration: its two rows of the chat and social module. The manager is not one
// of the feature registry's managers.

#include "game/activity/RankServices.h"

#include "game/activity/RankDataManager.h"
#include "game/net/ClientCSRouting.h"
#include "game/net/ClientCSRoutingTable.h"
#include "protocol/messages/ClientCSMessages.h"

namespace CorvaGame
{

void RegisterRankServices()
{
    using namespace NetworkProtocol;
    InstallManagerOperation<ClientCSRouting, RankListAck::protocolid>("RankDataManager.OnRecv_RankListAck",
                                                                      &RankDataManager::OnRecv_RankListAck);
    InstallManagerOperation<ClientCSRouting, RankListDetailAck::protocolid>(
        "RankDataManager.OnRecv_RankListDetailAck", &RankDataManager::OnRecv_RankListDetailAck);
}

} // namespace CorvaGame
