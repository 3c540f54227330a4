// The trade layer's registration: the player trade and trade mall managers in the feature registry and
// their rows of the game server module. Row 89's player card goes to the chat first; the trade's slot
// comes second.

#include "game/app/LogicDataManager.h"
#include "game/economy/MallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/pet/PetDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Manager, class Message>
void Forward(std::string_view slot, void (Manager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

void InstallTradeRows()
{
    using M = TradeP2PDataManager;
    Forward<TradeP2PNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PNtf", &M::OnRev_TradeP2PNtf);
    Forward<TradeP2POpenNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2POpenNtf",
                                         &M::OnRev_TradeP2POpenNtf);
    Forward<TradeP2PArrangeNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PArrangeNtf",
                                            &M::OnRev_TradeP2PArrangeNtf);
    Forward<TradeP2PClearNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PClearNtf",
                                          &M::OnRev_TradeP2PClearNtf);
    Forward<TradeP2PGoldNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PGoldNtf",
                                         &M::OnRev_TradeP2PGoldNtf);
    Forward<TradeP2PLockNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PLockNtf",
                                         &M::OnRev_TradeP2PLockNtf);
    Forward<TradeP2PConfirmeNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PConfirmeNtf",
                                             &M::OnRev_TradeP2PConfirmeNtf);
    Forward<TradeP2PCloseNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PCloseNtf",
                                          &M::OnRev_TradeP2PCloseNtf);
    Forward<PlayerQueryNtf::protocolid>("TradeP2PDataManager.OnRecv_PlayerQueryNtf",
                                        &M::OnRecv_PlayerQueryNtf);
    Forward<PetQueryNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PQueryPetNtf",
                                     &M::OnRev_TradeP2PQueryPetNtf);
    Forward<ItemQueryNtf::protocolid>("TradeP2PDataManager.OnRev_TradeP2PQueryItemNtf",
                                      &M::OnRev_TradeP2PQueryItemNtf);
}

void InstallMallRows()
{
    using M = MallDataManager;
    Forward<TradeMallBuyAck::protocolid>("MallDataManager.OnRecv_TradeMallBuyAck",
                                         &M::OnRecv_TradeMallBuyAck);
    Forward<TradeMallListAck::protocolid>("MallDataManager.OnRecv_TradeMallListAck",
                                          &M::OnRecv_TradeMallListAck);
    Forward<TradeMallChartsAck::protocolid>("MallDataManager.OnRecv_TradeMallChartsAck",
                                            &M::OnRecv_TradeMallChartsAck);
    Forward<TradeMallQueryAck::protocolid>("MallDataManager.OnRecv_TradeMallQueryAck",
                                           &M::OnRecv_TradeMallQueryAck);
}

} // namespace

void RegisterTradeServices()
{
    LogicDataManager::RegisterFeature("MallDataManager",
                                      []() -> IBaseDataManager& { return MallDataManager::Instance(); });
    LogicDataManager::RegisterFeature("TradeP2PDataManager",
                                      []() -> IBaseDataManager& { return TradeP2PDataManager::Instance(); });
    InstallTradeRows();
    InstallMallRows();
    // A pet looked at in the mall answers the pet detail lookup after the player's own and queried pets.
    PetDataManager::MallPetSource() = [](uint64_t guid)
    { return MallDataManager::Instance().GetMallPetInfo(guid); };
}

} // namespace CorvaGame
