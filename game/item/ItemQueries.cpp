// The item queries the windows and the other features ask instead of walking the containers. A missing
// container, item or row answers null, 0, -1 or the empty text; only a GUID text that is no number throws,
// since that is the calling script's own mistake.

#include "game/item/ItemDataManager.h"

#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/lua/LuaModule.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemSupport.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::consumable_type;
using Logic_define::container_type;
using Logic_define::item_attr;
using Logic_define::item_type;

namespace
{

// An extension record parsed from a bare record only to read a value from it; it goes back to its pool
// when the query is done. A block that does not fit its layout leaves no record and one line in the log.
template <class T> class Parsed
{
public:
    explicit Parsed(const m_ITEM_INFO& info)
    {
        // Only a block that does not fit is caught: record then stays null and the query goes on
        // without extension data. Any other exception reaches the caller.
        try
        {
            record = T::Create(info.ext_data);
        }
        catch (const CorvaFramework::WireReadError& e)
        {
            // A static inside a template's member exists once for each record type, so the types
            // do not share one log line object.
            static CorvaFramework::ReceivedValueLine s_unreadable;
            s_unreadable.Error("item {0}: extension data of template {1} unreadable: {2}", info.guid, info.id,
                               std::string(e.what()));
        }
    }
    ~Parsed()
    {
        if (!record)
        {
            return;
        }
        // A destructor is noexcept by default, so an exception leaving it would end the program.
        // The error is logged instead and the query still gives its answer.
        try
        {
            record->Clean();
        }
        catch (const std::logic_error& e)
        {
            CDebug::LogError("item query: {0}", std::string(e.what()));
        }
    }
    // Two copies would hold the same record and each would call Clean on it, so copying is
    // switched off.
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    // Null when the block could not be read. The pointer may be used only while this object lives,
    // because the destructor hands the record back.
    const T* get() const { return record.get(); }

private:
    std::shared_ptr<T> record;
};

// The slots a walk "below limitIndex" may visit: never past the slot array. limitIndex is the server's
// size attribute, and one far past the array would make these queries allocate or walk billions of slots
// that can hold no item.
int32_t UsableSlots(const Bag& bag)
{
    // Both numbers are compared in 64 bits, and the result never exceeds the array's length. Over
    // an array of 120 slots, a limitIndex of 1000000 gives 120, 80 gives 80 and -1 gives 0.
    const auto slots = static_cast<int64_t>(bag.BagKeyNameIndexList.size());
    return static_cast<int32_t>(std::clamp<int64_t>(bag.limitIndex, 0, slots));
}

// The slot array's length, which is limitMax.
int32_t AllSlots(const Bag& bag)
{
    // Unlike UsableSlots this takes no account of limitIndex, so a walk over it also reaches slots
    // beyond the container's present size.
    return static_cast<int32_t>(bag.BagKeyNameIndexList.size());
}

// The runtime's parse: FormatException (or OverflowException) for a text that is no 64-bit GUID.
uint64_t StrictGuid(std::string_view text)
{
    return Platform::Runtime::Parse<uint64_t>(text);
}

template <class T> std::string Number(T value)
{
    // The plus promotes narrow types to int, so a one-byte value is written as digits: 7 becomes
    // "7".
    return std::to_string(+value);
}

// The comma goes before every value but the first, so 3, 0, 12 gives "3,0,12" and an empty list
// gives the empty text. Zeros are written too, which keeps a value's place in the text equal to
// its index in the list.
template <class List> std::string Join(const List& values)
{
    std::string text;
    for (size_t at = 0; at < values.size(); ++at)
    {
        if (at != 0)
        {
            text += ',';
        }
        text += Number(values[at]);
    }
    return text;
}

// These kinds are answered from the server record itself, so they need no extension data and work
// for an item of any type.
std::string WireField(item_attr kind, const m_ITEM_INFO& info)
{
    switch (kind)
    {
    case item_attr::item_att_pos:
        return Number(info.site);
    case item_attr::item_att_container:
        return Number(info.container);
    case item_attr::item_att_battle_site:
        return Number(info.battle_site);
    case item_attr::item_att_amount:
        return Number(info.amount);
    case item_attr::item_att_life:
        return Number(info.life);
    case item_attr::item_att_is_bound:
        return Number(info.is_bound);
    default:
        return {};
    }
}

// Single values come out as one number, the list fields as comma-separated numbers through Join.
// The caller must have ruled out a null record.
std::string EquipField(item_attr kind, const Equip& equip)
{
    switch (kind)
    {
    case item_attr::item_equip_durable:
        return Number(equip.Durable);
    case item_attr::item_equip_max_durable:
        return Number(equip.MaxDurable);
    case item_attr::item_equip_att1:
        return Number(equip.Att1);
    case item_attr::item_equip_att2:
        return Number(equip.Att2);
    case item_attr::item_equip_enhance:
        return Number(equip.EnhanceLevel);
    case item_attr::item_equip_refine:
        return Number(equip.RefineLevel);
    case item_attr::item_equip_slotnum:
        return Number(equip.SlotNum);
    case item_attr::item_equip_addattid:
        return Join(equip.AddAttId);
    case item_attr::item_equip_addatt:
        return Join(equip.AddAtt);
    case item_attr::item_equip_drillnum:
        return Number(equip.DrillNum);
    case item_attr::item_equip_gemslot:
        return Join(equip.GemId);
    case item_attr::item_equip_gemprop1:
        return Join(equip.GemAtt1);
    case item_attr::item_equip_gemprop2:
        return Join(equip.GemAtt2);
    case item_attr::item_equip_enchant_id:
        return Number(equip.EnchantAttId);
    case item_attr::item_equip_enchant_value:
        return Number(equip.EnchantValue);
    case item_attr::item_equip_enchant_luckey:
        return Number(equip.luckey);
    default:
        return {};
    }
}

// Callers pass the kind as a plain number, so this check comes before it is treated as an
// item_attr. item_att_max itself is already out of range.
bool IsAttrKind(int32_t kind)
{
    return kind >= 0 && kind < static_cast<int32_t>(item_attr::item_att_max);
}

// The item row's kind, or none without a row.
std::optional<item_type> KindOf(uint16_t itemId)
{
    const auto row = itemDataPool::Instance().Get(itemId);
    // Callers may compare the result with a kind directly: an empty optional equals no kind, so an
    // item without a row simply fails to match.
    return row != nullptr ? std::optional<item_type>(static_cast<item_type>(row->Type)) : std::nullopt;
}

// Type and SubType of the row of the kind's own table; none for a missing row or another kind.
std::optional<std::pair<int32_t, int32_t>> KindTypes(item_type kind, uint16_t itemId)
{
    // One generic lambda serves four unrelated row types, which need only have Type and SubType
    // fields in common.
    const auto types = [](const auto& row) -> std::optional<std::pair<int32_t, int32_t>>
    {
        if (row == nullptr)
        {
            return std::nullopt;
        }
        return std::pair<int32_t, int32_t>{row->Type, row->SubType};
    };
    // The item id is the key in the kind's own table as well as in the general item table, so no
    // second id is needed.
    switch (kind)
    {
    case item_type::item_type_equip:
        return types(item_equipDataPool::Instance().Get(itemId));
    case item_type::item_type_consumable:
        return types(item_consumableDataPool::Instance().Get(itemId));
    case item_type::item_type_material:
        return types(item_materialDataPool::Instance().Get(itemId));
    case item_type::item_type_treasure_map:
        return types(item_surpriseDataPool::Instance().Get(itemId));
    default:
        return std::nullopt;
    }
}

} // namespace

// ---- containers ----------------------------------------------------------------------------------------

int32_t ItemDataManager::GetBagLimit(container_type type) const
{
    const BagPtr bag = GetBag(type);
    // This is the size attribute as stored, not cut to the slot array as UsableSlots does, so it
    // can be larger than the number of slots the walks below visit.
    return bag ? bag->limitIndex : 0;
}

int32_t ItemDataManager::GetBagMaxLimit(container_type type) const
{
    const BagPtr bag = GetBag(type);
    return bag ? bag->limitMax : 0;
}

int32_t ItemDataManager::GetBagCount(container_type type) const
{
    const BagPtr bag = GetBag(type);
    return bag ? bag->getItemCount() : 0;
}

// Gives the lowest free slot below the container's present size; free slots beyond it are not
// offered. With 5 usable slots and items in 0, 1 and 3 the answer is 2. Both a full and a missing
// container give -1.
int32_t ItemDataManager::GetEmptyIndex(container_type type) const
{
    const BagPtr bag = GetBag(type);
    if (!bag)
    {
        return -1;
    }
    for (int32_t slot = 0; slot < UsableSlots(*bag); ++slot)
    {
        if (!bag->getItemInfoByIndex(slot))
        {
            return slot;
        }
    }
    return -1;
}

// Counts over the same slots that GetEmptyIndex searches, so with 5 usable slots and items in 0, 1
// and 3 it gives 2, and it is 0 whenever that method finds none.
int32_t ItemDataManager::GetEmptyCount(container_type type) const
{
    const BagPtr bag = GetBag(type);
    if (!bag)
    {
        return 0;
    }
    int32_t count = 0;
    for (int32_t slot = 0; slot < UsableSlots(*bag); ++slot)
    {
        if (!bag->getItemInfoByIndex(slot))
        {
            ++count;
        }
    }
    return count;
}

std::optional<std::vector<ItemDataManager::ItemPtr>>
ItemDataManager::GetItemsInfoInBag(container_type type) const
{
    const BagPtr bag = GetBag(type);
    // A missing container gives no list at all, which the caller can tell apart from a container
    // without usable slots, whose list is empty.
    if (!bag)
    {
        return std::nullopt;
    }
    // The list gets its full length up front, so an item's index in it is its slot and an empty
    // slot shows as null. Callers must expect null entries.
    std::vector<ItemPtr> items(static_cast<size_t>(UsableSlots(*bag)));
    for (size_t slot = 0; slot < items.size(); ++slot)
    {
        items[slot] = bag->getItemInfoByIndex(static_cast<int32_t>(slot));
    }
    return items;
}

std::optional<std::vector<uint64_t>> ItemDataManager::GetAllItemGuidByType(container_type type) const
{
    const BagPtr bag = GetBag(type);
    // No list can mean a missing container or that the container itself answered with none.
    return bag ? bag->GetAllItemGuid() : std::nullopt;
}

// ---- finding items -------------------------------------------------------------------------------------

ItemDataManager::ItemPtr ItemDataManager::GetItemInfoInBag(uint64_t itemGuid) const
{
    // This form is for callers that do not care which container holds the item, so the container
    // found is thrown away.
    BagPtr bag;
    return GetItemInfoInBag(itemGuid, bag);
}

ItemDataManager::ItemPtr
ItemDataManager::GetItemInfoInBagByGUIDStr(const std::optional<std::string>& guid) const
{
    // A nil text reads as GUID 0 rather than failing the calling script: the item manager's rule holds
    // over the script face's (which raises for any text that is no number).
    if (!guid)
    {
        return GetItemInfoInBag(uint64_t{0});
    }
    return GetItemInfoInBag(StrictGuid(*guid));
}

ItemDataManager::ItemPtr ItemDataManager::GetItemInfoInBag(int32_t index, container_type type) const
{
    const BagPtr bag = GetBag(type);
    return bag ? bag->getItemInfoByIndex(index) : nullptr;
}

ItemDataManager::ItemPtr ItemDataManager::GetItemInfoInBag(item_equip_site site) const
{
    // The equipment container uses the site's number as its slot index, so the cast is the whole
    // mapping.
    return GetItemInfoInBag(static_cast<int32_t>(site), container_type::container_type_equip);
}

ItemDataManager::ItemPtr ItemDataManager::GetItemInfoInBag(item_type type, int32_t subType,
                                                           int32_t thirdType) const
{
    // Only the bag is searched, in the order of its item dictionary and not by slot, and the first
    // match wins. A caller that needs a certain slot order must not rely on this method.
    const BagPtr bag = GetBag(container_type::container_type_bag);
    if (!bag)
    {
        return nullptr;
    }
    for (const auto& [guid, item] : bag->GetItemItemDataDic())
    {
        // The kind is looked up through the id in the server record, so an item without that
        // record cannot match.
        if (!item->Info() || KindOf(item->Info()->id) != type)
        {
            continue;
        }
        // -1 accepts any item of the type. It is tested before the kind's own table is read, so it
        // also works for types that KindTypes has no table for; thirdType is not looked at then.
        if (subType == -1)
        {
            return item;
        }
        const auto types = KindTypes(type, item->Info()->id);
        // The parameters sit one level above the columns: subType is compared with the row's Type,
        // thirdType with its SubType. Asking for equipment with subType 2 and thirdType -1 finds a
        // piece whose row has Type 2, whatever its SubType.
        if (types && types->first == subType && (thirdType == -1 || types->second == thirdType))
        {
            return item;
        }
    }
    return nullptr;
}

std::vector<ItemDataManager::ItemPtr> ItemDataManager::GetItemsInBagByItemId(uint16_t itemId,
                                                                             container_type type) const
{
    std::vector<ItemPtr> items;
    const BagPtr bag = GetBag(type);
    if (!bag)
    {
        return items;
    }
    // The result follows slot order and leaves out slots beyond the container's present size.
    for (int32_t slot = 0; slot < UsableSlots(*bag); ++slot)
    {
        ItemPtr item = bag->getItemInfoByIndex(slot);
        // Every item in the result therefore has a server record; GetItemAmountByItemId reads it
        // without a check of its own.
        if (item && item->Info() && item->Info()->id == itemId)
        {
            items.push_back(std::move(item));
        }
    }
    return items;
}

uint64_t ItemDataManager::GetItemGuidByIndex(int32_t index, container_type type) const
{
    const ItemPtr item = GetItemInfoInBag(index, type);
    return item ? item->guid : 0;
}

uint16_t ItemDataManager::GetItemIdByIndex(int32_t index, container_type type) const
{
    const ItemPtr item = GetItemInfoInBag(index, type);
    return item && item->Info() ? item->Info()->id : 0;
}

uint16_t ItemDataManager::GetItemIdByIndex(item_equip_site site) const
{
    return GetItemIdByIndex(static_cast<int32_t>(site), container_type::container_type_equip);
}

uint16_t ItemDataManager::GetItemIdByGuid(uint64_t guid) const
{
    const ItemPtr item = GetItemInfoInBag(guid);
    return item && item->Info() ? item->Info()->id : 0;
}

uint16_t ItemDataManager::GetItemIdByGuid(const std::string& guid) const
{
    // A text that is no number throws here, while a number that no held item has gives 0.
    return GetItemIdByGuid(StrictGuid(guid));
}

int32_t ItemDataManager::GetItemAmountByItemId(uint16_t itemId, container_type type) const
{
    int32_t amount = 0;
    for (const ItemPtr& item : GetItemsInBagByItemId(itemId, type))
    {
        // Adds up the stacks, so three stacks of 20, 20 and 5 give 45. The result of
        // GetItemsInBagByItemId holds neither null items nor items without a record, so Info() can
        // be read directly.
        amount += item->Info()->amount;
    }
    return amount;
}

std::string ItemDataManager::GetItemGuidInBagById(uint16_t itemId) const
{
    std::string guids;
    // Goes through every container, in the order of allBag, and joins their answers.
    for (const auto& [type, bag] : allBag)
    {
        const std::string own = bag->getItemsGuidById(itemId);
        // Containers without the item are skipped so that no stray comma appears: "11,12", an
        // empty answer and "30" give "11,12,30".
        if (own.empty())
        {
            continue;
        }
        guids = guids.empty() ? own : guids + "," + own;
    }
    return guids;
}

std::string ItemDataManager::GetItemGuidInBagById(uint16_t itemId, container_type type) const
{
    const BagPtr bag = GetBag(type);
    return bag ? bag->getItemsGuidById(itemId) : std::string();
}

std::optional<std::vector<uint64_t>>
ItemDataManager::GetItemGuidinBagByMatch(container_type type,
                                         const std::function<bool(const ItemData&)>& match) const
{
    const BagPtr bag = GetBag(type);
    // A missing container gives no list, which differs from a container in which match accepts
    // nothing.
    if (!bag)
    {
        return std::nullopt;
    }
    return bag->GetItemsGuidByMatch(match);
}

std::optional<std::vector<uint64_t>> ItemDataManager::GetItemGuidinBagByMatch(container_type type,
                                                                              const std::string& function)
{
    const BagPtr bag = GetBag(type);
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    Platform::Lua::LuaState* state = lua != nullptr ? lua->GetMainState() : nullptr;
    // The container, the name of the logic script and a live script state are all needed; without
    // any one of them there is no list rather than an empty one.
    if (!bag || LogicScript().empty() || state == nullptr)
    {
        return std::nullopt;
    }
    // The item goes to the script as the object it is; the module's own argument list would leave it
    // out. The slotted records are taken first, since the script may change the container.
    std::vector<ItemPtr> candidates;
    // The match accepts every item, so this collects all the guids the container offers. The
    // shared pointers taken for them keep the item objects alive while the script runs.
    for (const uint64_t guid : bag->GetItemsGuidByMatch([](const ItemData&) { return true; }))
    {
        candidates.push_back(bag->getItemInfoByGuid(guid));
    }
    // The function is addressed by script name and function name with a dot between: "Shop" and
    // "Accepts" give "Shop.Accepts".
    const std::string name = LogicScript() + "." + function;
    std::vector<uint64_t> guids;
    for (const ItemPtr& item : candidates)
    {
        // Read before the call, so the guid that goes into the list is the one the item had when
        // the script was asked about it.
        const uint64_t guid = item->guid;
        const std::optional<bool> accepted = state->CallAndReturn<bool>(name, item);
        // One call without an answer ends the whole query. The guids accepted so far are dropped,
        // since a partial list would look like a complete one.
        if (!accepted)
        {
            return std::nullopt;
        }
        if (*accepted)
        {
            guids.push_back(guid);
        }
    }
    return guids;
}

int32_t ItemDataManager::GetIdByKeyName(const std::string& keyName) const
{
    return itemDataPool::Instance().GetIdByKeyName(keyName);
}

int32_t ItemDataManager::GetIdByKeyName(const std::optional<std::string>& keyName) const
{
    // No text at all, unlike the empty text, is no key name: the caller's error.
    if (!keyName)
    {
        throw std::invalid_argument("Value cannot be null. (Parameter 'key')");
    }
    return GetIdByKeyName(*keyName);
}

// ---- attribute text ------------------------------------------------------------------------------------

std::string ItemDataManager::GetItemAttr(int32_t kind, const m_ITEM_INFO* info, const Equip* equip,
                                         const Consumable* consumable, const ItemMaterial* material)
{
    // The comparisons below choose a record by the kind's number alone, so a number outside the
    // range must be turned away first.
    if (!IsAttrKind(kind))
    {
        return {};
    }
    const auto attr = static_cast<item_attr>(kind);
    // Kinds are numbered in groups: up to item_att_is_bound they belong to the server record, from
    // there to item_equip_enchant_luckey to the equipment record. The order of the two tests
    // matters, because the second would also accept every kind of the first group. A new kind must
    // be placed inside its group to be found.
    if (kind <= static_cast<int32_t>(item_attr::item_att_is_bound))
    {
        return info != nullptr ? WireField(attr, *info) : std::string();
    }
    if (kind <= static_cast<int32_t>(item_attr::item_equip_enchant_luckey))
    {
        return equip != nullptr ? EquipField(attr, *equip) : std::string();
    }
    // The remaining kinds are named one by one. A null record gives the empty text, so asking an
    // equipment piece for a consumable's value is not an error.
    switch (attr)
    {
    case item_attr::item_consum_att1:
        return consumable != nullptr ? Number(consumable->Att1) : std::string();
    case item_attr::item_consum_att2:
        return consumable != nullptr ? Number(consumable->Att2) : std::string();
    case item_attr::item_material_att1:
        return material != nullptr ? Number(material->Att1) : std::string();
    case item_attr::item_material_att2:
        return material != nullptr ? Number(material->Att2) : std::string();
    default:
        return {};
    }
}

// For an item that is held, the extension records are already there and are read in place; nothing
// is parsed or taken from a pool.
std::string ItemDataManager::GetItemAttr(int32_t kind, const ItemPtr& item)
{
    if (!item || !IsAttrKind(kind))
    {
        return {};
    }
    return GetItemAttr(kind, item->Info().get(), item->equip.get(), item->consumable.get(),
                       item->itemMaterial.get());
}

std::string ItemDataManager::GetItemAttr(int32_t kind, const std::shared_ptr<m_ITEM_INFO>& info)
{
    if (!info || !IsAttrKind(kind))
    {
        return {};
    }
    // The layout of ext_data depends on the item's kind, so the row decides which parser runs.
    // Without a row the kind counts as item_type_null, and only the values of the server record
    // can be answered.
    switch (KindOf(info->id).value_or(item_type::item_type_null))
    {
    case item_type::item_type_material:
    {
        const Parsed<ItemMaterial> material(*info);
        // If the block was unreadable, material.get() is null: the server record's values are
        // still answered and the material's come out empty. The text is finished before material
        // goes out of scope and gives its record back.
        return GetItemAttr(kind, info.get(), nullptr, nullptr, material.get());
    }
    case item_type::item_type_consumable:
    {
        const auto row = item_consumableDataPool::Instance().Get(info->id);
        // Without a row, or for a flight consumable, ext_data is not parsed with the plain
        // consumable layout. The last line of the method then answers from the server record
        // alone.
        if (row == nullptr || row->Type == static_cast<int32_t>(consumable_type::consumable_flight_flag))
        {
            break;
        }
        // A pet-giving consumable is read with the plain consumable layout here.
        const Parsed<Consumable> consumable(*info);
        return GetItemAttr(kind, info.get(), nullptr, consumable.get(), nullptr);
    }
    case item_type::item_type_equip:
    {
        const Parsed<Equip> equip(*info);
        return GetItemAttr(kind, info.get(), equip.get(), nullptr, nullptr);
    }
    default:
        break;
    }
    // Reached by kinds without a parser here and by the consumables left out above. Extension
    // kinds give the empty text, since all three records are null.
    return GetItemAttr(kind, info.get(), nullptr, nullptr, nullptr);
}

std::string ItemDataManager::GetItemAttrByGuid(int32_t kind, uint64_t guid) const
{
    return GetItemAttr(kind, GetItemInfoInBag(guid));
}

std::string ItemDataManager::GetItemAttrByIndex(int32_t kind, item_equip_site site) const
{
    return GetItemAttr(kind, GetItemInfoInBag(site));
}

std::string ItemDataManager::GetItemAttrByIndex(int32_t kind, int32_t index, container_type type) const
{
    return GetItemAttr(kind, GetItemInfoInBag(index, type));
}

std::string ItemDataManager::GetItemAttrByItemInfo(int32_t kind,
                                                   const std::shared_ptr<m_ITEM_INFO>& info) const
{
    if (info)
    {
        // An item held under the same guid wins over the record passed in, so its present values
        // are read even where the two differ. The record itself is parsed only when no such item
        // is held.
        if (ItemPtr item = GetItemInfoInBag(info->guid))
        {
            return GetItemAttr(kind, item);
        }
    }
    return GetItemAttr(kind, info);
}

std::string ItemDataManager::GetItemAttrByItemInfo(int32_t kind, const NetworkProtocol::ITEM_INFO& info) const
{
    // Tested before anything is built, so a wrong kind takes no records from the pools.
    if (!IsAttrKind(kind))
    {
        return {};
    }
    // Built as an arriving item would be; releasing the record also returns its copy and extension.
    const ItemPtr item = ItemData::Create(container_type::container_type_unknow, m_ITEM_INFO::Create(info));
    // The text must be taken before Clean, which gives back the records it is read from.
    std::string text = GetItemAttr(kind, item);
    item->Clean();
    return text;
}

// ---- extension records ---------------------------------------------------------------------------------

namespace
{

// The shared body of the ByItemInfo queries, where field picks the value to return. A held item's
// parsed record is preferred, then a parse of the record passed in, and 0 is the answer when
// neither has the data.
template <class Field>
int32_t SurpriseOf(const ItemDataManager& manager, const std::shared_ptr<m_ITEM_INFO>& info, Field field)
{
    if (!info)
    {
        return 0;
    }
    if (const ItemDataManager::ItemPtr item = manager.GetItemInfoInBag(info->guid))
    {
        // A held item without a surprise record answers 0 at once; the record passed in is not
        // parsed as a second try.
        return item->surprise ? field(*item->surprise) : 0;
    }
    // Must come before the parse: the extension data of another kind has another layout and would
    // be read as coordinates or logged as unreadable.
    if (KindOf(info->id) != item_type::item_type_treasure_map)
    {
        return 0;
    }
    const Parsed<Surprise> surprise(*info);
    return surprise.get() != nullptr ? field(*surprise.get()) : 0;
}

// A guid alone leads only to held items, so there is nothing to parse in this form.
template <class Field> int32_t SurpriseOf(const ItemDataManager& manager, uint64_t guid, Field field)
{
    const ItemDataManager::ItemPtr item = manager.GetItemInfoInBag(guid);
    return item && item->surprise ? field(*item->surprise) : 0;
}

template <class Field>
int32_t SurpriseOf(const ItemDataManager& manager, const std::string& guid, Field field)
{
    return SurpriseOf(manager, StrictGuid(guid), field);
}

// The return type is fixed to int32_t so that all three give the same type whatever the width of
// the field, matching the 0 used for missing data.
constexpr auto PosX = [](const Surprise& surprise) -> int32_t { return surprise.x; };
constexpr auto PosY = [](const Surprise& surprise) -> int32_t { return surprise.y; };
constexpr auto MapId = [](const Surprise& surprise) -> int32_t { return surprise.map_id; };

} // namespace

// The nine queries from here on differ only in how the item is named and which value is picked.
// Since missing data also gives 0, a caller that must tell the two apart has to check for the item
// first.
int32_t ItemDataManager::GetSurprisePosXByGuid(uint64_t guid) const
{
    return SurpriseOf(*this, guid, PosX);
}

int32_t ItemDataManager::GetSurprisePosYByGuid(uint64_t guid) const
{
    return SurpriseOf(*this, guid, PosY);
}

int32_t ItemDataManager::GetSurpriseMapIdByGuid(uint64_t guid) const
{
    return SurpriseOf(*this, guid, MapId);
}

int32_t ItemDataManager::GetSurprisePosXByGuid(const std::string& guid) const
{
    return SurpriseOf(*this, guid, PosX);
}

int32_t ItemDataManager::GetSurprisePosYByGuid(const std::string& guid) const
{
    return SurpriseOf(*this, guid, PosY);
}

int32_t ItemDataManager::GetSurpriseMapIdByGuid(const std::string& guid) const
{
    return SurpriseOf(*this, guid, MapId);
}

int32_t ItemDataManager::GetSurprisePosXByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const
{
    return SurpriseOf(*this, info, PosX);
}

int32_t ItemDataManager::GetSurprisePosYByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const
{
    return SurpriseOf(*this, info, PosY);
}

int32_t ItemDataManager::GetSurpriseMapIdByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info) const
{
    return SurpriseOf(*this, info, MapId);
}

// Group 1 reads Skill1 and group 2 reads Skill2; any other group gives an empty list. Unlike the
// attribute queries, this one parses the record passed in even when an item with that guid is
// held.
std::vector<uint16_t> ItemDataManager::GetEquipSkillByItemInfo(const std::shared_ptr<m_ITEM_INFO>& info,
                                                               int32_t group)
{
    std::vector<uint16_t> skills;
    if (!info || KindOf(info->id) != item_type::item_type_equip)
    {
        return skills;
    }
    const Parsed<Equip> equip(*info);
    if (equip.get() == nullptr || (group != 1 && group != 2))
    {
        return skills;
    }
    for (const uint16_t skill : group == 1 ? equip.get()->Skill1 : equip.get()->Skill2)
    {
        // Zero entries are left out, so the result can be shorter than the stored list and its
        // indexes do not match the record's slots: 0, 310, 0, 42 gives 310, 42.
        if (skill != 0)
        {
            skills.push_back(skill);
        }
    }
    return skills;
}

// ---- equipment rules -----------------------------------------------------------------------------------

int32_t ItemDataManager::GetEquipSite(uint16_t itemId)
{
    // site_equip_end doubles as the answer for no site. A caller must compare with it before using
    // the result as a slot index.
    constexpr int32_t none = static_cast<int32_t>(item_equip_site::site_equip_end);
    const auto row = item_equipDataPool::Instance().Get(itemId);
    if (row == nullptr)
    {
        return none;
    }
    // Type picks the group and SubType the place within it. Type 2 uses SubType 1 to 5 as the site
    // number itself, while types 1 and 4 have a single site and do not look at SubType.
    switch (row->Type)
    {
    case 1:
        return static_cast<int32_t>(item_equip_site::site_weapon);
    case 2:
        return row->SubType >= 1 && row->SubType <= 5 ? row->SubType : none;
    case 3:
        // The sites of type 3 follow the five of type 2, so SubType 1 to 3 becomes site 6 to 8.
        // These are bare numbers and must be changed together with item_equip_site.
        return row->SubType >= 1 && row->SubType <= 3 ? 5 + row->SubType : none;
    case 4:
        return static_cast<int32_t>(item_equip_site::site_amulet);
    default:
        return none;
    }
}

int64_t ItemDataManager::GetEquipEnhanceEffectId(uint16_t itemId, int32_t level)
{
    const auto row = item_equipDataPool::Instance().Get(itemId);
    if (row == nullptr)
    {
        return 0;
    }
    // The two arrays run in parallel: the effect at an index belongs to the threshold at the same
    // index. A column added to one needs its partner in the other, at the same place.
    const int32_t thresholds[] = {row->EnhanceLv,  row->EnhanceLv2, row->EnhanceLv3, row->EnhanceLv4,
                                  row->EnhanceLv5, row->EnhanceLv6, row->EnhanceLv7, row->EnhanceLv8,
                                  row->EnhanceLv9, row->EnhanceLv10};
    const int64_t effects[] = {row->EnhanceEffectM1, row->EnhanceEffectM2, row->EnhanceEffectM3,
                               row->EnhanceEffectM4, row->EnhanceEffectM5, row->EnhanceEffectM6,
                               row->EnhanceEffectM7, row->EnhanceEffectM8, row->EnhanceEffectM9,
                               row->EnhanceEffectM10};
    // Each band includes its own threshold and ends just before the next, which relies on the
    // thresholds rising from column to column. With thresholds starting 3, 5, 7, level 4 gives the
    // first effect and level 5 the second. The loop stops one short of the end because it reads
    // the following threshold too.
    for (size_t band = 0; band + 1 < std::size(thresholds); ++band)
    {
        if (thresholds[band] <= level && level < thresholds[band + 1])
        {
            return effects[band];
        }
    }
    // The last band has no upper end, so the loop cannot cover it. A level below the first
    // threshold matches no band and gives 0.
    return level >= thresholds[9] ? effects[9] : 0;
}

// Counts the worn pieces of each suit and writes them as id:pieces pairs. Three pieces of suit 12
// and one of suit 7, with a piece of suit 12 in the lowest slot, give "12:3,7:1".
std::string ItemDataManager::GetSuitInfo() const
{
    const BagPtr bag = GetBag(container_type::container_type_equip);
    if (!bag)
    {
        return {};
    }
    std::vector<std::pair<uint16_t, int32_t>> counts; // suit id, pieces, in the order first met
    // Equipment is walked over the full slot array, so a worn piece counts whatever the
    // container's size attribute says.
    for (int32_t slot = 0; slot < AllSlots(*bag); ++slot)
    {
        const ItemPtr item = bag->getItemInfoByIndex(slot);
        // An empty slot, an item without a server record and an id without an equipment row all
        // end in null, and the next lookup then stays null as well.
        const auto equipRow =
            item && item->Info() ? item_equipDataPool::Instance().Get(item->Info()->id) : nullptr;
        // A piece belongs to a suit only if its Suit value has a row in the suit table; otherwise
        // it is left out of the count.
        const auto suitRow = equipRow != nullptr ? suitDataPool::Instance().Get(equipRow->Suit) : nullptr;
        if (suitRow == nullptr)
        {
            continue;
        }
        // A plain search through the list keeps the order in which the suits were met, which a map
        // sorted by id would lose. The list cannot grow longer than the number of slots.
        const auto met = std::find_if(counts.begin(), counts.end(),
                                      [&](const auto& entry) { return entry.first == suitRow->Id; });
        if (met != counts.end())
        {
            ++met->second;
        }
        else
        {
            counts.emplace_back(suitRow->Id, 1);
        }
    }
    std::string text;
    for (const auto& [id, pieces] : counts)
    {
        if (!text.empty())
        {
            text += ',';
        }
        text += Number(id) + ":" + Number(pieces);
    }
    return text;
}

// Lists the guids of the equipment that one pet wears. A missing text, a text that ParseGuid
// cannot read and a missing container all give the empty text; nothing is thrown for a bad guid
// here, unlike in the queries that use StrictGuid.
std::string ItemDataManager::GetPetEquipmentList(const std::optional<std::string>& petGuid) const
{
    const BagPtr bag = GetBag(container_type::container_type_pet_equip);
    const std::optional<uint64_t> pet = petGuid ? ItemSupport::ParseGuid(*petGuid) : std::nullopt;
    if (!bag || !pet)
    {
        return {};
    }
    std::string text;
    for (const uint64_t guid : bag->GetItemGUIDsByRole(*pet))
    {
        // The comma follows every guid, the last one included, so two pieces give "41,42,".
        // Readers that split this text get an empty part at the end, which the texts built by Join
        // do not have.
        text += std::to_string(guid) + ",";
    }
    return text;
}

} // namespace CorvaGame
