// The shop layer's registration: the manager in the feature registry and its rows of the game server
// module. The faction shop's two notices ask the guild's state first.

#include "game/app/LogicDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

namespace
{

using namespace NetworkProtocol;

void QueryGuildInfo()
{
    GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(NOTIFY::QueryGuildInfo), {});
}

} // namespace

void RegisterShopServices()
{
    LogicDataManager::RegisterFeature("ShopDataManager", 9,
                                      []() -> IBaseDataManager& { return ShopDataManager::Instance(); });
    RoleNeighbours::Current().SetDefaultSelectShopItem = [](uint16_t itemId)
    { ShopDataManager::Instance().SetDefaultSelectItem(itemId); };
    ManagerRoutes::InstallShopDataManager<ShopDataManager>();
    GameServerRouting::Install<TradeNpcFactionShopNtf::protocolid>(
        "shop",
        [](TradeNpcFactionShopNtf& notice)
        {
            QueryGuildInfo();
            ShopDataManager::Instance().SetFactionShopInfo(notice);
        });
    GameServerRouting::Install<TradeNpcFactionShopNumNtf::protocolid>(
        "shop",
        [](TradeNpcFactionShopNumNtf& notice)
        {
            QueryGuildInfo();
            ShopDataManager::Instance().OnReceiveFactionShopNumNtf(notice.shop_id, notice.item_id,
                                                                   notice.item_amount);
        });
}

} // namespace CorvaGame
