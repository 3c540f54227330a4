// The server's item notices applied to the containers: lists and single items added or replaced,
// attribute changes, destruction, and the bag sizes that follow the own role's attributes. Every change
// asks for one bag refresh through the send queue.

#include "framework/gui/GUIPanel.h"
#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRules.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/Role.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/gs_item_ops.h"
#include "protocol/messages/gs_items.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

#include <algorithm>
#include <charconv>
#include <span>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::container_type;
using Logic_define::item_attr;
using NetworkProtocol::ITEM_INFO;
using Platform::Runtime::Boxed;

namespace
{

using Infos = std::vector<const ITEM_INFO*>;

// ItemAttrNtfRecv divides by this to get the 1-based page it raises with WarehouseMove.
constexpr int32_t WarehousePageSlots = 36;
// Values of a notice's `update` field. New adds and offers the items for quick use, Replace first
// removes the old record by GUID, Quiet only adds. New and Replace also update the selection
// marks.
constexpr uint8_t UpdateNew = 0;
constexpr uint8_t UpdateReplace = 1;
constexpr uint8_t UpdateQuiet = 2;

// container_type's values run from container_type_unknow to container_type_max.
bool IsContainerType(int64_t container)
{
    // The 64-bit parameter takes the record's container field and a notice's int32 value
    // unchanged: -1 is refused here, where a cast to uint16 beforehand would make it 65535. Both
    // ends of the range are accepted.
    return container >= 0 && container <= static_cast<int64_t>(container_type::container_type_max);
}

// The smaller of `num` and the array's length; missing entries are skipped. Filled into `items`, whose
// room is kept from list to list: a fresh list of a full bag would be the add's only large allocation.
void ListedItems(const NetworkProtocol::ItemAddListNtf& proto, Infos& items)
{
    items.clear();
    // With num 5, three entries received and one of them null, count is 3 and two pointers are
    // listed. They point into the notice, so the list may be read only while the notice lives.
    const size_t count = std::min<size_t>(proto.num, proto.info.size());
    items.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        if (proto.info[i])
        {
            items.push_back(proto.info[i].get());
        }
    }
}

using FeatureSupport::Raise;

bool KnownContainer(const ITEM_INFO& info)
{
    if (IsContainerType(info.container))
    {
        return true;
    }
    static CorvaFramework::ReceivedValueLine s_unknownContainer;
    s_unknownContainer.Warning("{0} is not  container_type", info.container);
    return false;
}

// The first `num` entries, never more than there are.
std::span<const ITEM_INFO* const> FirstOf(int32_t num, const Infos& items)
{
    // A negative num is raised to 0 before the cast, since -1 as size_t would be huge and min
    // would then pick the whole list. With three items, num 5 gives three entries, num 2 the first
    // two and num -1 none. The span only views `items`, which must outlive it.
    return std::span(items).first(std::min<size_t>(static_cast<size_t>(std::max(num, 0)), items.size()));
}

// Narrows the value to the element type. False means the index lies past the end and nothing was
// written; it is unsigned, so one comparison is enough.
template <class List> bool WriteArray(List& array, uint32_t index, int32_t value)
{
    if (index >= array.size())
    {
        return false;
    }
    array[index] = static_cast<typename List::value_type>(value);
    return true;
}

} // namespace

// ---- adding and replacing -----------------------------------------------------------------------------

bool ItemDataManager::AddOne(const ITEM_INFO& info)
{
    // Copies the wire record into a pooled one, wraps it in an ItemData and files it under its
    // slot in the bag of its container, making that bag if there is none. The result is the bag's
    // own answer, or false for an unknown container.
    if (!KnownContainer(info))
    {
        return false;
    }
    const auto type = static_cast<container_type>(info.container);
    ItemPtr record = ItemData::Create(type, m_ITEM_INFO::Create(info));
    // AddItemInfoInBag without copying the container's handle twice per item.
    const BagPtr* found = allBag.Find(type);
    Bag& bag = found != nullptr ? **found : *AddBag(type);
    return bag.addItemInfoInBag(info.site, std::move(record));
}

bool ItemDataManager::AddItems(int32_t num, const Infos& items)
{
    // A refused entry does not stop the rest: AddOne's result is dropped and the list form returns
    // true. The single form below reports its item's result.
    for (const ITEM_INFO* info : FirstOf(num, items))
    {
        AddOne(*info);
    }
    return true;
}

bool ItemDataManager::AddItems(const ITEM_INFO& items)
{
    return AddOne(items);
}

bool ItemDataManager::ChangeItems(int32_t num, const Infos& items)
{
    for (const ITEM_INFO* info : FirstOf(num, items))
    {
        ChangeItems(*info);
    }
    return true;
}

bool ItemDataManager::ChangeItems(const ITEM_INFO& items)
{
    // The check comes before the removal because AddOne would refuse the same record only after
    // the old one was gone, and the item would vanish from the client.
    if (!KnownContainer(items))
    {
        return false;
    }
    // The old record is looked for by GUID alone, so the new one may name another container or
    // slot.
    RemoveItemInfoInBag(items.guid);
    return AddOne(items);
}

void ItemDataManager::AddQuickUseItem(const Infos& infos)
{
    for (const ITEM_INFO* info : infos)
    {
        const auto row = itemDataPool::Instance().Get(info->id);
        if (row == nullptr || row->JustUseIt != 1)
        {
            // The pass ends at the first item that is not offered, as the window expects.
            return;
        }
        // Read before the first branch edits the list; only the second branch uses it, to keep a
        // GUID from being queued twice.
        const bool held = std::find(m_quickUseItemGuids.begin(), m_quickUseItemGuids.end(), info->guid) !=
                          m_quickUseItemGuids.end();
        const int32_t level = ItemSupport::SelfAttr(static_cast<int32_t>(role_attr::role_level));
        if (row->Type != static_cast<uint8_t>(Logic_define::item_type::item_type_equip) &&
            level >= row->Level)
        {
            // A newer potion of the same template takes the older one's place.
            for (size_t i = m_quickUseItemGuids.size(); i-- > 0;)
            {
                // Walking from the back keeps the indexes still to visit valid, since erase shifts
                // only later elements. With offered GUIDs 5 (id 300) and 9 (id 410), a new GUID 12
                // of id 300 erases 5 and the list becomes 9, 12.
                BagPtr bag;
                const ItemPtr older = GetItemInfoInBag(m_quickUseItemGuids[i], bag);
                const uint16_t olderId = older && older->Info() ? older->Info()->id : 0;
                if (olderId == info->id)
                {
                    m_quickUseItemGuids.erase(m_quickUseItemGuids.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            // The loop also erases the new GUID itself when it was already listed and its record
            // was found, so it moves to the end. The search covers the case where its record was
            // not found and the entry stayed.
            if (std::find(m_quickUseItemGuids.begin(), m_quickUseItemGuids.end(), info->guid) ==
                m_quickUseItemGuids.end())
            {
                m_quickUseItemGuids.push_back(info->guid);
            }
        }
        else if (ItemRules::CheckEquipCanUse(info->id) && !held)
        {
            // Reached by equipment of any level and by other items above the own role's level;
            // CheckEquipCanUse decides for both.
            m_quickUseItemGuids.push_back(info->guid);
        }
    }
    if (!m_quickUseItemGuids.empty())
    {
        GameGeneralScriptUtility::SendNotify(NOTIFY::OpenWnd,
                                             std::vector<Boxed>{Boxed(std::string("QuickUseUI"))});
    }
}

void ItemDataManager::AddUnSelectedItem(const Infos& infos)
{
    for (const ITEM_INFO* info : infos)
    {
        if (info->container != static_cast<uint16_t>(container_type::container_type_bag))
        {
            continue;
        }
        // The first arrival of a GUID stores false. try_emplace leaves a present mark alone and
        // reports it, and the later arrival turns it to true: GUID 7 added and then replaced goes
        // from false to true.
        auto [mark, added] = m_selectedState.try_emplace(info->guid, false);
        if (!added)
        {
            mark->second = true;
        }
    }
}

void ItemDataManager::DoAddItemAnim(uint16_t itemId)
{
    // The item id is handed to the script only while the panel is on screen. With the panel absent
    // or hidden, or without a script module, nothing is kept for later.
    const auto panel = CorvaFramework::GUIScript::GetWnd("AddItemTweenUI");
    if (panel == nullptr || !panel->Visible())
    {
        return;
    }
    if (CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script())
    {
        const std::vector<Boxed> args{Boxed(static_cast<int64_t>(itemId))};
        lua->CallFunction("AddItemTweenUI.AddItem", &args);
    }
}

// ---- watched items ----------------------------------------------------------------------------------

void ItemDataManager::InitNeedNotifyChangeItems()
{
    // Fills the map from template id to message on first use. If the tables gave no ids, the map
    // is still empty and the next call reads them again.
    auto& watched = NeedNotifyChangeItems();
    if (!watched.empty())
    {
        return;
    }
    const int32_t message = static_cast<int32_t>(GM::ItemChange_BattleSeat);
    for (const auto& [key, row] : seatDataPool::Instance().Data())
    {
        if (row != nullptr)
        {
            // try_emplace keeps the first entry, so an item named by several seats, or by a seat
            // and the setting, is watched once.
            watched.try_emplace(row->UpItem, message);
        }
    }
    const auto config = GameGlobalConfigDataPool::Instance().Get("CanUpdateItems");
    if (config == nullptr)
    {
        return;
    }
    const std::string& value = config->Value;
    size_t start = 0;
    while (start <= value.size())
    {
        // The npos of the last piece is cut down to the text's length, so start ends at size + 1
        // and the loop stops. For "12,,15" the pieces are "12", an empty one that fails to parse
        // and is skipped, and "15"; start runs 0, 3, 4, 7.
        const size_t comma = std::min(value.find(',', start), value.size());
        uint16_t id = 0;
        if (Platform::Runtime::TryParse(std::string_view(value).substr(start, comma - start), id))
        {
            watched.try_emplace(id, message);
        }
        start = comma + 1;
    }
}

void ItemDataManager::OnNotifyItemChange(const std::vector<uint16_t>& IDs, bool NotifyOnce)
{
    // Raises the message of the watched ids in list order. With NotifyOnce the pass ends at the
    // first watched id, so a list with ten of them raises one message; ids that are not watched
    // are passed over and do not end it.
    InitNeedNotifyChangeItems();
    const auto& watched = NeedNotifyChangeItems();
    for (const uint16_t id : IDs)
    {
        const auto found = watched.find(id);
        if (found == watched.end())
        {
            continue;
        }
        Raise(static_cast<GM>(found->second), 0);
        if (NotifyOnce)
        {
            return;
        }
    }
}

void ItemDataManager::OnNotifyItemChange(uint16_t ID)
{
    OnNotifyItemChange(std::vector<uint16_t>{ID}, true);
}

// ---- the notices ------------------------------------------------------------------------------------

bool ItemDataManager::ItemAddListNtfRecv(const NetworkProtocol::ItemAddListNtf& proto)
{
    // Taken out for the call: a list handled inside this one (a script reacting) fills its own.
    Infos items = std::move(m_ListedScratch);
    // ListedItems clears the reused vector first, so pointers left from an earlier notice are not
    // read.
    ListedItems(proto, items);
    const int32_t num = static_cast<int32_t>(items.size());
    bool result = true;
    switch (proto.update)
    {
    case UpdateQuiet:
        AddItems(num, items);
        break;
    case UpdateReplace:
        ChangeItems(num, items);
        AddUnSelectedItem(items);
        break;
    case UpdateNew:
        AddItems(num, items);
        AddQuickUseItem(items);
        AddUnSelectedItem(items);
        break;
    default:
        // An unknown update changes no container, yet the refresh and the watched-item message
        // below still go out; only the result tells.
        result = false;
        break;
    }
    SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
    std::vector<uint16_t> ids;
    ids.reserve(items.size());
    for (const ITEM_INFO* info : items)
    {
        ids.push_back(info->id);
    }
    OnNotifyItemChange(ids, true);
    // Handed back last, when nothing here reads the list any more, so its capacity serves the next
    // notice.
    m_ListedScratch = std::move(items);
    return result;
}

bool ItemDataManager::ItemAddNtfRecv(const NetworkProtocol::ItemAddNtf& proto)
{
    if (!proto.info)
    {
        static CorvaFramework::ReceivedValueLine s_noItem;
        s_noItem.Error("ItemAddNtf without its item dropped");
        return false;
    }
    const ITEM_INFO& info = *proto.info;
    const Infos items{&info};
    bool result = false;
    switch (proto.update)
    {
    case UpdateQuiet:
        result = AddItems(info);
        break;
    case UpdateReplace:
        result = ChangeItems(info);
        AddUnSelectedItem(items);
        break;
    case UpdateNew:
        result = AddItems(info);
        AddQuickUseItem(items);
        AddUnSelectedItem(items);
        // Only a single new item plays the add animation; the list notice leaves it out.
        DoAddItemAnim(info.id);
        break;
    default:
        break;
    }
    SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
    OnNotifyItemChange(info.id);
    return result;
}

bool ItemDataManager::ItemAttrNtfRecv(const NetworkProtocol::ItemAttrNtf& proto)
{
    // GetItemInfoInBag also fills `bag` with the bag that holds the item, and the moves below rely
    // on it. Without the item or its record nothing changes and no refresh is asked for.
    BagPtr bag;
    const ItemPtr item = GetItemInfoInBag(proto.item_guid, bag);
    if (!item || !item->Info())
    {
        return false;
    }
    m_ITEM_INFO& info = *item->Info();
    const int32_t value = proto.attr_value;
    const uint32_t index = proto.attr_index;
    Equip* equip = item->equip.get();
    const auto notEquip = [&]
    {
        static CorvaFramework::ReceivedValueLine s_notEquip;
        s_notEquip.Warning("{0} is not a equip", proto.item_guid);
    };
    const auto withEquip = [&](auto write)
    {
        if (equip != nullptr)
        {
            write(*equip);
        }
        else
        {
            notEquip();
        }
    };
    // Kept: an array attribute on an item without an equipment record changes nothing and writes no
    // line, unlike the scalar ones; the manager applies the notice by its own rule, not by the message's
    // general "warn for another kind of item". An index past a piece's array warns.
    const auto equipArray = [&](auto member)
    {
        // The arrays differ in element type, so the member pointer is a generic parameter and
        // WriteArray casts to what the array holds.
        if (equip != nullptr && !WriteArray(equip->*member, index, value))
        {
            notEquip();
        }
    };
    switch (static_cast<item_attr>(proto.attr_name))
    {
    case item_attr::item_att_pos:
        // The item leaves its bag, takes the new slot and is filed again, because a bag files
        // items by slot. item->index is read back from info.site, so both hold the same 16-bit
        // number.
        bag->removeItemInfoInBag(proto.item_guid);
        info.site = static_cast<uint16_t>(value);
        item->index = info.site;
        AddItemInfoInBag(item->index, item, item->bagType);
        break;
    case item_attr::item_att_container:
        // The value becomes the key of the item's bag: one outside the container types would make a new
        // bag for each such value and file the item where no view reads it, so it is refused and the
        // item stays where it is.
        if (!IsContainerType(value))
        {
            static CorvaFramework::ReceivedValueLine s_unknownContainer;
            s_unknownContainer.Warning("{0} is not  container_type", value);
            break;
        }
        // Record and item name the new container before the move, while `bag` still points to the
        // old one, so the removal reaches the old bag and the insert the new one. The slot number
        // is carried over.
        info.container = static_cast<uint16_t>(value);
        item->bagType = static_cast<container_type>(value);
        bag->removeItemInfoInBag(proto.item_guid);
        AddItemInfoInBag(item->index, item, item->bagType);
        OnNotifyItemChange(info.id);
        break;
    case item_attr::item_att_battle_site:
        info.battle_site = static_cast<int16_t>(value);
        break;
    case item_attr::item_att_amount:
        info.amount = static_cast<uint16_t>(value);
        break;
    case item_attr::item_att_life:
        info.life = static_cast<uint32_t>(value);
        break;
    case item_attr::item_att_is_bound:
        info.is_bound = static_cast<uint8_t>(value);
        break;
    case item_attr::item_equip_durable:
        withEquip([&](Equip& e) { e.Durable = static_cast<uint16_t>(value); });
        break;
    case item_attr::item_equip_max_durable:
        withEquip([&](Equip& e) { e.MaxDurable = static_cast<uint16_t>(value); });
        break;
    case item_attr::item_equip_att1:
        withEquip([&](Equip& e) { e.Att1 = value; });
        break;
    case item_attr::item_equip_att2:
        withEquip([&](Equip& e) { e.Att2 = value; });
        break;
    case item_attr::item_equip_enhance:
        withEquip([&](Equip& e) { e.EnhanceLevel = static_cast<uint8_t>(value); });
        break;
    case item_attr::item_equip_refine:
        withEquip([&](Equip& e) { e.RefineLevel = static_cast<uint8_t>(value); });
        break;
    case item_attr::item_equip_slotnum:
        withEquip([&](Equip& e) { e.SlotNum = static_cast<uint8_t>(value); });
        break;
    case item_attr::item_equip_addattid:
        equipArray(&Equip::AddAttId);
        break;
    case item_attr::item_equip_addatt:
        equipArray(&Equip::AddAtt);
        break;
    case item_attr::item_equip_drillnum:
        withEquip([&](Equip& e) { e.DrillNum = static_cast<uint8_t>(value); });
        break;
    case item_attr::item_equip_gemslot:
        equipArray(&Equip::GemId);
        break;
    case item_attr::item_equip_gemprop1:
        equipArray(&Equip::GemAtt1);
        break;
    case item_attr::item_equip_gemprop2:
        equipArray(&Equip::GemAtt2);
        break;
    case item_attr::item_equip_enchant_id:
        withEquip([&](Equip& e) { e.EnchantAttId = static_cast<uint16_t>(value); });
        break;
    case item_attr::item_equip_enchant_value:
        withEquip([&](Equip& e) { e.EnchantValue = value; });
        break;
    case item_attr::item_equip_enchant_luckey:
        withEquip([&](Equip& e) { e.luckey = static_cast<uint16_t>(value); });
        break;
    case item_attr::item_consum_att1:
    case item_attr::item_consum_att2:
        // One branch serves both attributes: attr_name picks the member that the value is assigned
        // to.
        if (Consumable* consumable = item->consumable.get())
        {
            (proto.attr_name == static_cast<uint32_t>(item_attr::item_consum_att1) ? consumable->Att1
                                                                                   : consumable->Att2) =
                value;
        }
        else
        {
            static CorvaFramework::ReceivedValueLine s_notConsumable;
            s_notConsumable.Warning("{0} is not a consumable", proto.item_guid);
        }
        break;
    case item_attr::item_material_att1:
    case item_attr::item_material_att2:
        if (ItemMaterial* material = item->itemMaterial.get())
        {
            (proto.attr_name == static_cast<uint32_t>(item_attr::item_material_att1) ? material->Att1
                                                                                     : material->Att2) =
                value;
        }
        else
        {
            static CorvaFramework::ReceivedValueLine s_notMaterial;
            s_notMaterial.Warning("{0} is not a material", proto.item_guid);
        }
        break;
    case item_attr::item_warehouse_move:
        // Changes no item and only tells the listeners. Values 0 to 35 give page 1 and 36 gives
        // page 2. -1 is passed on as it is, since -1 / 36 + 1 would give 1, the first page.
        Raise(GM::WarehouseMove, value == -1 ? -1 : value / WarehousePageSlots + 1);
        break;
    default:
        static CorvaFramework::ReceivedValueLine s_unknownAttribute;
        s_unknownAttribute.Warning("todo now");
        return false;
    }
    // Reached also when a value was refused or did not fit the item's kind; the notice then still
    // counts as handled.
    SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
    return true;
}

bool ItemDataManager::ItemDestroyNtfRecv(const NetworkProtocol::ItemDestroyNtf& proto)
{
    BagPtr bag;
    const ItemPtr item = GetItemInfoInBag(proto.item_guid, bag);
    if (!item)
    {
        // Nothing to take away and no template to tell about; the warning names the GUID.
        static CorvaFramework::ReceivedValueLine s_unknownGuid;
        s_unknownGuid.Warning("bag dont have {0} guid", proto.item_guid);
        return false;
    }
    // Taken before the removal because the watched-item message needs the template id afterwards;
    // an item without a record counts as 0.
    const uint16_t id = item->Info() ? item->Info()->id : 0;
    RemoveItemInfoInBag(proto.item_guid);
    SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
    OnNotifyItemChange(id);
    return true;
}

// ---- bag sizes ----------------------------------------------------------------------------------------

void ItemDataManager::OnRecv_RoleAttrNtf()
{
    CDebug::Log("ItemDataManager.OnRecv_RoleAttrNtf");
    if (BagPtr bag = GetBag(container_type::container_type_bag))
    {
        // The limit comes from the role's current attributes. A 0 can mean an attribute of 0 or no
        // own role, as SelfAttr answers both alike.
        bag->limitIndex = ItemSupport::SelfAttr(static_cast<int32_t>(role_attr::role_bag_size));
        if (bag->limitIndex == 0)
        {
            CDebug::Log("ItemDataManager.OnRecv_RoleAttrNtf->role_attr.role_bag_size==0");
        }
    }
    else
    {
        AddBag(container_type::container_type_bag);
    }
    if (BagPtr warehouse = GetBag(container_type::container_type_warehouse))
    {
        warehouse->limitIndex =
            ItemSupport::SelfAttr(static_cast<int32_t>(role_attr::role_warehouse_item_size));
    }
    else
    {
        AddBag(container_type::container_type_warehouse);
    }
    AddBag(container_type::container_type_pet_equip);
}

void ItemDataManager::OnRoleAttributeChange(role_attr attr, uint64_t guid, int32_t /*oldval*/, int32_t newval)
{
    // The change may concern another role, and only the own one sizes these containers. The new
    // limit is taken from newval; the role is not asked again.
    const Role* self = ItemSupport::Self();
    if (self == nullptr || self->ID() != guid)
    {
        return;
    }
    const auto resize = [&](container_type type)
    {
        if (BagPtr bag = GetBag(type))
        {
            bag->limitIndex = newval;
        }
        else
        {
            AddBag(type);
        }
    };
    switch (attr)
    {
    case role_attr::role_bag_size:
        resize(container_type::container_type_bag);
        SendItemDataMsg(ItemDataMgrMsg::RefreshBag, {Boxed(true)});
        break;
    case role_attr::role_warehouse_item_size:
        resize(container_type::container_type_warehouse);
        SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
        break;
    case role_attr::role_warehouse_pet_size:
        // No limit is stored here for the pet size; only the refresh is sent.
        SendItemDataMsg(ItemDataMgrMsg::RefreshBag);
        break;
    default:
        break;
    }
}

} // namespace CorvaGame
