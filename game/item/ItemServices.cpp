// The item layer's registration.

#include "game/app/LogicDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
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
    RoleCustomHooks::Current().OnSelfRoleAttrNtf = [] { ItemDataManager::Instance().OnRecv_RoleAttrNtf(); };
}

} // namespace CorvaGame
