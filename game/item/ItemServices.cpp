// The item layer's registration.

#include "game/app/LogicDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRequests.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/role/FightState.h"
#include "game/role/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

template <uint16_t Id, class Message>
void Forward(std::string_view slot, bool (ItemDataManager::*operation)(const Message&))
{
    InstallManagerOperation<GameServerRouting, Id>(slot, operation);
}

} // namespace

std::shared_ptr<IItemRequests> MakeItemNetRequests();

void RegisterItemServices()
{
    LogicDataManager::RegisterFeature("ItemDataManager",
                                      []() -> IBaseDataManager& { return ItemDataManager::Instance(); });
    Forward<ItemAddNtf::protocolid>("ItemDataManager.ItemAddNtfRecv", &ItemDataManager::ItemAddNtfRecv);
    Forward<ItemDestroyNtf::protocolid>("ItemDataManager.ItemDestroyNtfRecv",
                                        &ItemDataManager::ItemDestroyNtfRecv);
    Forward<ItemAttrNtf::protocolid>("ItemDataManager.ItemAttrNtfRecv", &ItemDataManager::ItemAttrNtfRecv);
    Forward<ItemAddListNtf::protocolid>("ItemDataManager.ItemAddListNtfRecv",
                                        &ItemDataManager::ItemAddListNtfRecv);
    Forward<ItemMove::protocolid>("ItemDataManager.ItemMoveRecv", &ItemDataManager::ItemMoveRecv);
    Forward<ItemDrop::protocolid>("ItemDataManager.ItemDropRecv", &ItemDataManager::ItemDropRecv);
    Forward<ItemArrange::protocolid>("ItemDataManager.ItemArrangeRecv", &ItemDataManager::ItemArrangeRecv);
    Forward<ItemApply::protocolid>("ItemDataManager.ItemApplyRecv", &ItemDataManager::ItemApplyRecv);
    Forward<ShowLoadingBarNtf::protocolid>("ItemDataManager.ShowLoadingBarNtfRecv",
                                           &ItemDataManager::ShowLoadingBarNtfRecv);
    Forward<PathfindingNtf::protocolid>("ItemDataManager.PathfindingNtfRecv",
                                        &ItemDataManager::PathfindingNtfRecv);
    Forward<SetFlightPointAck::protocolid>("ItemDataManager.OnRecv_SetFlightPointAck",
                                           &ItemDataManager::OnRecv_SetFlightPointAck);
    Forward<ApplyFlightPointAck::protocolid>("ItemDataManager.OnRecv_ApplyFlightPointAck",
                                             &ItemDataManager::OnRecv_ApplyFlightPointAck);
    Forward<ExpandSiteReq::protocolid>("ItemDataManager.ExpandSiteReqRecv",
                                       &ItemDataManager::ExpandSiteReqRecv);
    // No treasure search opens over a running fight: the order is dropped.
    GameServerRouting::Install<DigTreasureNtf::protocolid>(
        "item",
        [](DigTreasureNtf& notice)
        {
            if (!FightState::IsFighting())
            {
                ItemDataManager::Instance().DigTreasureNtfRecv(notice);
            }
        });
    GameServerRouting::Install<OpenWareHouseAck::protocolid>(
        "item", [](OpenWareHouseAck& answer) { ItemDataManager::Instance().OpenWareHouseAck(answer); });
    GameServerRouting::Install<WareHouseInfo::protocolid>(
        "item", [](WareHouseInfo& notice) { ItemDataManager::Instance().WareHouseInfo(notice); });
    IItemRequests::Install(MakeItemNetRequests());
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    roles.OnSelfRoleAttrNtf = [] { ItemDataManager::Instance().OnRecv_RoleAttrNtf(); };
    roles.OnSelfPlayerAppearNtf = [](const PlayerAppearNtf& notice)
    { ItemDataManager::Instance().OnRecv_PlayerAppearNtf(notice); };
}

} // namespace CorvaGame
