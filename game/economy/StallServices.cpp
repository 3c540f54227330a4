// The stall's registration: the manager in the feature registry and its rows of the game server module.

#include "game/app/LogicDataManager.h"
#include "game/economy/StallDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/role/RoleName.h"
#include "game/role/RoleNeighbours.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, void (StallDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

void RegisterStallServices()
{
    LogicDataManager::RegisterFeature("StallDataManager",
                                      []() -> IBaseDataManager& { return StallDataManager::Instance(); });
    Forward<TradeStallReadyNtf::protocolid>("StallDataManager.OnRev_StallReadyNtf",
                                            &StallDataManager::OnRev_StallReadyNtf);
    Forward<TradeStallNtf::protocolid>("StallDataManager.OnRev_StallNtf", &StallDataManager::OnRev_StallNtf);
    Forward<TradeStallQueryNtf::protocolid>("StallDataManager.OnRev_StallQueryNtf",
                                            &StallDataManager::OnRev_StallQueryNtf);
    Forward<TradeStallQueryPetInfoAck::protocolid>("StallDataManager.OnRev_StallQueryPetInfoAck",
                                                   &StallDataManager::OnRev_StallQueryPetInfoAck);
    Forward<TradeStallQueryRecordAck::protocolid>("StallDataManager.OnRev_StallQueryRecordAck",
                                                  &StallDataManager::OnRev_StallQueryRecordAck);
    Forward<TradeStallBuyNtf::protocolid>("StallDataManager.OnRev_StallBuyNtf",
                                          &StallDataManager::OnRev_StallBuyNtf);
    Forward<TradeStallCloseNtf::protocolid>("StallDataManager.OnRev_StallCloseNtf",
                                            &StallDataManager::OnRev_StallCloseNtf);
    // A walk's end hands the stall its item to put away.
    RoleNeighbours::Current().SetDefaultPutAwayItemGuid = [](uint64_t itemGuid)
    { StallDataManager::Instance().SetDefaultPutAwayItemGuid(itemGuid); };
    // The name plates' stall signs and their clicks.
    RoleNameStallHooks& plates = RoleNameStallHooks::Current();
    plates.GetStallSubState = [](uint64_t guid) { return StallDataManager::Instance().GetStallSubState(guid); };
    plates.OnStallClick = [](uint64_t guid) { StallDataManager::Instance().OnStallClick(guid); };
}

} // namespace CorvaGame
