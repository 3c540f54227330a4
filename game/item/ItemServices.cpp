// The item layer's registration.

#include "game/app/LogicDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRequests.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/net/ManagerRoutes.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

// Declared here by hand, so a change to the definition's signature must be repeated in this line.
std::shared_ptr<IItemRequests> MakeItemNetRequests();

using namespace NetworkProtocol;

// Connects the item manager to the feature list, the server messages and the role hooks, and
// installs the request senders. The handlers capture nothing and fetch the manager through
// Instance() on each call, so they hold no pointer that could go stale.
void RegisterItemServices()
{
    LogicDataManager::RegisterFeature("ItemDataManager", 2,
                                      []() -> IBaseDataManager& { return ItemDataManager::Instance(); });
    ManagerRoutes::InstallItemDataManager<ItemDataManager>();
    // No treasure search opens over a running fight: the order is dropped.
    GameServerRouting::Install<DigTreasureNtf::protocolid>(
        "item",
        [](DigTreasureNtf& notice)
        {
            // Asked when the message arrives, not at registration, so the answer fits the fight
            // state of that moment.
            if (!FightState::IsFighting())
            {
                ItemDataManager::Instance().DigTreasureNtfRecv(notice);
            }
        });
    GameServerRouting::Install<OpenWareHouseAck::protocolid>(
        "item", [](OpenWareHouseAck& answer) { ItemDataManager::Instance().OpenWareHouseAck(answer); });
    GameServerRouting::Install<WareHouseInfo::protocolid>(
        "item", [](WareHouseInfo& notice) { ItemDataManager::Instance().WareHouseInfo(notice); });
    // From here Current returns these senders. A queue entry handled earlier has only been logged
    // and is not sent later.
    IItemRequests::Install(MakeItemNetRequests());
    RoleCustomHooks& roles = RoleCustomHooks::Current();
    // Assigned, not added: whatever was set on these two hooks before is replaced.
    roles.OnSelfRoleAttrNtf = [] { ItemDataManager::Instance().OnRecv_RoleAttrNtf(); };
    roles.OnSelfPlayerAppearNtf = [](const PlayerAppearNtf& notice)
    { ItemDataManager::Instance().OnRecv_PlayerAppearNtf(notice); };
}

} // namespace CorvaGame
