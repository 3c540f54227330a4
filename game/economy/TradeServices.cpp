// The trade layer's registration: the player trade and trade mall managers in the feature registry and
// their rows of the game server module. Row 89's player card goes to the chat first; the trade's slot
// comes second.

#include "game/app/LogicDataManager.h"
#include "game/economy/MallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/pet/PetDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

void InstallTradeRows()
{
    ManagerRoutes::InstallTradeP2PDataManager<TradeP2PDataManager>();
}

void InstallMallRows()
{
    ManagerRoutes::InstallMallDataManager<MallDataManager>();
}

} // namespace

void RegisterTradeServices()
{
    LogicDataManager::RegisterFeature("MallDataManager", 18,
                                      []() -> IBaseDataManager& { return MallDataManager::Instance(); });
    LogicDataManager::RegisterFeature("TradeP2PDataManager", 24,
                                      []() -> IBaseDataManager& { return TradeP2PDataManager::Instance(); });
    InstallTradeRows();
    InstallMallRows();
    // A pet looked at in the mall answers the pet detail lookup after the player's own and queried pets.
    PetDataManager::MallPetSource() = [](uint64_t guid)
    { return MallDataManager::Instance().GetMallPetInfo(guid); };
}

} // namespace CorvaGame
