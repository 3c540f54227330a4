/*
 * Holds the player's containers by type and turns window messages into item requests, most of them
 * queued and a few sent at once. Initialization subscribes the handlers, starts the send queue and
 * sets up the state machine. Entering the game then creates the standing containers and follows
 * the own role's size attributes, and leaving it drops those notices. Clear gives the records back
 * to their pool, drops the containers and resets the states. Lookups by GUID walk the containers
 * in creation order and stop at the first hit.
 */
#include "game/item/ItemDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageParams.h"
#include "framework/message/OnMessage.h"
#include "game/app/Managers.h"
#include "game/item/ItemRequests.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::OnMessage;

// One map for the whole process, built on the first call; Clear does not touch it.
std::unordered_map<uint16_t, int32_t>& ItemDataManager::NeedNotifyChangeItems()
{
    static std::unordered_map<uint16_t, int32_t> items;
    return items;
}

ItemDataManager::ItemDataManager()
    : roleAttrNotifyType{role_attr::role_bag_size, role_attr::role_warehouse_item_size,
                         role_attr::role_warehouse_pet_size}
{
}

void ItemDataManager::Initialization()
{
    CDebug::Test("ItemDataManager Initialization");
    // Without a message bus the handlers are left out, but the send queue, the states and the
    // logic script are still set up.
    CorvaFramework::MessageModule* bus = FeatureSupport::Bus();
    if (bus != nullptr)
    {
        bus->Register(GM::EnterGameSucessed, OnMessage(this, &ItemDataManager::OnEnterGameMessage));
        bus->Register(GM::EnterGame, OnMessage(this, &ItemDataManager::OnEnterGameMessage));
    }
    // Emptied before the routine starts, so its first pass cannot send requests left from an
    // earlier run.
    waitForSendList.clear();
    StartSendQueue();
    if (bus != nullptr)
    {
        bus->Register(NOTIFY::OnReqArrange, OnMessage(this, &ItemDataManager::OnReqArrange));
        bus->Register(NOTIFY::OnReqUse, OnMessage(this, &ItemDataManager::OnReqUse));
        bus->Register(GM::OnRoleMoveEnd, OnMessage(this, &ItemDataManager::OnRoleMoveEnd));
        bus->Register(NOTIFY::OnDragTreasure, OnMessage(this, &ItemDataManager::OnDragTreasure));
        bus->Register(NOTIFY::OnBreakLoadingBar, OnMessage(this, &ItemDataManager::OnBreakLoadingBar));
        bus->Register(NOTIFY::OnLoadingBarFinsh, OnMessage(this, &ItemDataManager::OnLoadingBarFinsh));
        bus->Register(NOTIFY::ItemMove, OnMessage(this, &ItemDataManager::OnReqMoveItem));
        bus->Register(NOTIFY::ExpandSite, OnMessage(this, &ItemDataManager::OnReqExpandSite));
        bus->Register(NOTIFY::OperateWareHouseCoin,
                      OnMessage(this, &ItemDataManager::RecvWareHouseCoinOperate));
        bus->Register(NOTIFY::RecycleBindCoin, OnMessage(this, &ItemDataManager::OnRecycleBindCoinReq));
        bus->Register(NOTIFY::ConsumeAll, OnMessage(this, &ItemDataManager::OnConsumeAllReq));
    }
    AddStates();
    SetLogicScript(LogicScriptName);
}

void ItemDataManager::AddStates()
{
    m_FSM.AddState(std::make_shared<ItemState>());
    m_FSM.AddState(std::make_shared<ItemArrangeState>());
    m_FSM.AddState(std::make_shared<ItemUseState>());
}

void ItemDataManager::Clear()
{
    CDebug::Test("ItemDataManager Clear");
    // Clean returns the records but leaves the container's maps pointing at them. allBag must
    // therefore be emptied before anything looks up an item again, or a lookup could hand out a
    // record that the pool has already taken back.
    for (const auto& [type, bag] : allBag)
    {
        bag->Clean();
    }
    CDebug::Test("Pools count {0}", ItemData::GetItemDataPoolsCount());
    allBag.Clear();
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        // The exit handler is subscribed here, not in Initialization. Taking it off first keeps a
        // single registration however often Clear runs.
        bus->UnRegister(GM::ExitGame, OnMessage(this, &ItemDataManager::OnExitGameMessage));
        bus->Register(GM::ExitGame, OnMessage(this, &ItemDataManager::OnExitGameMessage));
    }
    // The machine goes back to its three states at None rather than staying empty, so a dig after the
    // next entry into the game still blocks item use.
    m_FSM.Clear();
    // Must follow m_FSM.Clear(), so that the three states are added to an empty machine.
    AddStates();
    m_quickUseItemGuids.clear();
    m_selectedState.clear();
}

// Null when no container of the type has been created yet; unlike AddBag, this never creates one.
ItemDataManager::BagPtr ItemDataManager::GetBag(container_type type) const
{
    const BagPtr* found = allBag.Find(type);
    return found != nullptr ? *found : nullptr;
}

// Keeps allBag at one container per type: an existing one is returned with its items and its
// present size, and only a new one is built from the current capacities.
ItemDataManager::BagPtr ItemDataManager::AddBag(container_type type)
{
    if (BagPtr bag = GetBag(type))
    {
        return bag;
    }
    BagPtr bag = Bag::Create(type, Capacity());
    allBag.Add(type, bag);
    return bag;
}

// A container keeps the sizes it was built with until this runs, so a change to MAX_BAG_SLOT or
// MAX_WAREHOUSE_SIZE has no effect on existing containers before the call.
void ItemDataManager::BagResize()
{
    const BagCapacity capacity = Capacity();
    for (const auto& [type, bag] : allBag)
    {
        bag->Resize(capacity);
    }
}

// `bag` is written in both outcomes, to the holder or to null, so the caller need not set it
// beforehand.
ItemDataManager::ItemPtr ItemDataManager::GetItemInfoInBag(uint64_t itemGuid, BagPtr& bag) const
{
    for (const auto& [type, container] : allBag)
    {
        if (ItemPtr item = container->getItemInfoByGuid(itemGuid))
        {
            bag = container;
            return item;
        }
    }
    bag = nullptr;
    return nullptr;
}

// Creates the container if needed, so items may arrive for a type that OnEnterGameMessage does not
// set up. False does not mean the item was refused: it replaced an entry with the same GUID.
bool ItemDataManager::AddItemInfoInBag(int32_t bagIndex, ItemPtr item, container_type bagType)
{
    return AddBag(bagType)->addItemInfoInBag(bagIndex, std::move(item));
}

// Removes from the first container that knows the GUID and returns at once, so a second container
// holding the same GUID would keep its record. An unknown GUID changes nothing and logs a warning.
bool ItemDataManager::RemoveItemInfoInBag(uint64_t guid)
{
    for (const auto& [type, bag] : allBag)
    {
        if (bag->getItemInfoByGuid(guid))
        {
            return bag->removeItemInfoInBag(guid);
        }
    }
    static CorvaFramework::ReceivedValueLine s_unknownGuid;
    s_unknownGuid.Warning("bag dont have {0} guid", guid);
    return false;
}

std::string ItemDataManager::ToString() const
{
    std::string text;
    for (const auto& [type, bag] : allBag)
    {
        text.append(ContainerTypeName(type)).append(":\n");
        // Runs over all slots, not just the usable ones. With limitIndex 30 and limitMax 180,
        // vacant slots 0 to 29 print "empty item" and vacant slots 30 to 179 print "lock item".
        for (int32_t slot = 0; slot < bag->limitMax; ++slot)
        {
            if (ItemPtr item = bag->getItemInfoByIndex(slot))
            {
                text.append(item->ToString());
            }
            else
            {
                text.append(slot < bag->limitIndex ? "empty item" : "lock item");
            }
            text.append("\n");
        }
    }
    return text;
}

// ---- window requests --------------------------------------------------------------------------------

// The handlers read their parameters typed, so a missing or unconvertible one queues 0.
void ItemDataManager::OnReqArrange(const CorvaFramework::BaseMessage& message)
{
    SendItemDataMsg(ItemDataMgrMsg::Arrange, {Boxed(message.Get<int32_t>(0))});
}

void ItemDataManager::OnReqUse(const CorvaFramework::BaseMessage& message)
{
    // A true second parameter asks to equip the item instead of using it. This branch returns even
    // when the checks below fail, so such a request never ends up in the queue as a plain use.
    if (!message.Get(1).IsNull() && message.Get<bool>(1))
    {
        const uint64_t guid = message.Get<uint64_t>(0);
        BagPtr bag;
        const ItemPtr item = GetItemInfoInBag(guid, bag);
        // Whether the item lies in the bag is read from the server's copy, not from the container
        // that the lookup found. An item without a decoded equipment record is ignored.
        if (item && item->equip && item->Info() &&
            item->Info()->container == static_cast<uint16_t>(container_type::container_type_bag))
        {
            IItemRequests::Current().SendItemMove(guid, container_type::container_type_equip,
                                                  static_cast<int16_t>(GetEquipSite(item->Info()->id)));
        }
        return;
    }
    SendItemDataMsg(ItemDataMgrMsg::Use, {Boxed(message.Get<uint64_t>(0))});
}

void ItemDataManager::OnReqMoveItem(const CorvaFramework::BaseMessage& message)
{
    // One entry per kind can wait, so of two moves asked for before the next pass of the queue
    // only the first is kept.
    SendItemDataMsg(ItemDataMgrMsg::MoveItem, {Boxed(message.Get<uint64_t>(0))});
}

void ItemDataManager::OnReqExpandSite(const CorvaFramework::BaseMessage& message)
{
    SendItemDataMsg(ItemDataMgrMsg::ExpandSite, {Boxed(message.Get<int32_t>(0))});
}

void ItemDataManager::RecvWareHouseCoinOperate(const CorvaFramework::BaseMessage& message)
{
    SendItemDataMsg(ItemDataMgrMsg::OperateWareHouseCoin,
                    {Boxed(message.Get<int32_t>(0)), Boxed(message.Get<uint64_t>(1))});
}

namespace
{

// The item GUID text of parameter 0 and the amount text of parameter 1 (`missing` when the message has
// `fewer` parameters or less); none, with one error line, when a text is not a decimal number. A line
// rather than a throw: a handler that throws costs the message's later handlers their call.
std::optional<std::pair<uint64_t, uint16_t>> GuidAndAmount(const CorvaFramework::BaseMessage& message,
                                                           size_t fewer, uint16_t missing,
                                                           std::string_view request)
{
    const std::optional<uint64_t> guid = ItemSupport::ParseGuid(message.Get<std::string>(0));
    // With `fewer` 1, a message holding only the GUID takes `missing`, while one with two
    // parameters must have a readable amount. A bad amount text is not replaced by `missing`; it
    // fails the whole request below.
    const std::optional<uint16_t> amount = message.Params().Count() <= fewer
                                               ? std::optional<uint16_t>(missing)
                                               : ItemSupport::ParseAmount(message.Get<std::string>(1));
    if (!guid || !amount)
    {
        CDebug::LogError("{0} not sent: item {1} amount {2} is not a decimal number", std::string(request),
                         CorvaFramework::DescribeParam(message.Get(0)),
                         CorvaFramework::DescribeParam(message.Get(1)));
        return std::nullopt;
    }
    return std::pair{*guid, *amount};
}

} // namespace

// Sent at once, not queued: one item recycled for bound coin, one unit unless an amount is given.
void ItemDataManager::OnRecycleBindCoinReq(const CorvaFramework::BaseMessage& message)
{
    if (const auto request = GuidAndAmount(message, 1, 1, "RecycleItemListReq"))
    {
        // The two lists pair up by position; here each holds a single entry.
        IItemRequests::Current().SendRecycleItemListReq(
            static_cast<uint8_t>(Logic_define::role_attr_ext::role_bind_gold), {request->first},
            {request->second});
    }
}

// Sent at once: a message with the GUID alone consumes amount 0.
void ItemDataManager::OnConsumeAllReq(const CorvaFramework::BaseMessage& message)
{
    if (const auto request = GuidAndAmount(message, 1, 0, "ItemConsumeReq"))
    {
        IItemRequests::Current().SendItemConsumeReq(request->first, request->second);
    }
}

void ItemDataManager::OnEnterGameMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    // Without an own role or its attributes only the notices are skipped; the containers below are
    // still created.
    if (Role* self = ItemSupport::Self(); self != nullptr && self->Attribute() != nullptr)
    {
        for (const role_attr attr : roleAttrNotifyType)
        {
            // Two messages lead to this handler, so the old notice is removed first; otherwise one
            // attribute change could be reported twice.
            self->Attribute()->UnRegisterNotify(attr, this, &ItemDataManager::OnRoleAttributeChange);
            self->Attribute()->RegisterNotify(attr, this, &ItemDataManager::OnRoleAttributeChange);
        }
    }
    // Repeating this is harmless because AddBag returns a container that already exists. Types not
    // listed, such as the equipped items, get their container when AddItemInfoInBag first needs
    // it.
    for (const container_type type :
         {container_type::container_type_bag, container_type::container_type_warehouse,
          container_type::container_type_quest_bag, container_type::container_type_pet_equip,
          container_type::container_type_token})
    {
        AddBag(type);
    }
}

// Only detaches the attribute notices from the own role; the containers and their records stay
// until Clear.
void ItemDataManager::OnExitGameMessage(const CorvaFramework::BaseMessage& /*message*/)
{
    if (Role* self = ItemSupport::Self(); self != nullptr && self->Attribute() != nullptr)
    {
        for (const role_attr attr : roleAttrNotifyType)
        {
            self->Attribute()->UnRegisterNotify(attr, this, &ItemDataManager::OnRoleAttributeChange);
        }
    }
}

} // namespace CorvaGame
