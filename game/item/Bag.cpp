/*
 * Keeps the items of one container in three linked structures: BagData finds a record by GUID,
 * BagKeyNameIndexList gives the GUID in a slot with 0 for a free one, and substituteBag holds
 * records that found no free slot. Adding fills the slot or the waiting map and then BagData, so a
 * waiting record is in both maps. Removing frees the slot and lets a waiting record with the same
 * index take it. Searches that go through the slots see placed items only, while those that walk
 * BagData also see waiting ones.
 */
#include "game/item/Bag.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"

#include <algorithm>
#include <stdexcept>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::container_type;
using Logic_define::role_attr;

namespace
{

// The own role's attribute, 0 while there is no live own role.
int32_t SelfAttr(role_attr attr)
{
    const RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    // The order matters: Attribute() is called only after IsLive has accepted the role.
    if (!RoleManager::IsLive(self) || self->Attribute() == nullptr)
    {
        return 0;
    }
    return self->Attribute()->Get(attr);
}

// limitMax sets the length of the slot list; limitIndex does not affect it.
struct Sizes
{
    int32_t limitIndex = 0;
    int32_t limitMax = 0;
};

Sizes SizesOf(container_type type, const BagCapacity& capacity)
{
    switch (type)
    {
    case container_type::container_type_equip:
        return {11, 11};
    case container_type::container_type_pet_equip:
        return {999, 999};
    case container_type::container_type_bag:
    {
        const int32_t size = SelfAttr(role_attr::role_bag_size);
        if (size == 0)
        {
            // Only limitIndex suffers from the missing attribute: with MAX_BAG_SLOT 100 the result
            // is {0, 100}, and the slot list still gets its 100 entries.
            CDebug::Log("Bag.Create->role_attr.role_bag_size==0");
        }
        return {size, capacity.MAX_BAG_SLOT};
    }
    case container_type::container_type_quest_bag:
        return {36, 36};
    case container_type::container_type_temp_bag:
        return {6, 6};
    case container_type::container_type_warehouse:
        return {SelfAttr(role_attr::role_warehouse_item_size), capacity.MAX_WAREHOUSE_SIZE};
    case container_type::container_type_token:
        return {180, 180};
    default:
        return {0, 0};
    }
}

// A slot array never takes a negative length.
size_t SlotCount(int32_t limitMax)
{
    return static_cast<size_t>(std::max(limitMax, 0));
}

} // namespace

std::shared_ptr<Bag> Bag::Create(container_type type, const BagCapacity& capacity)
{
    auto bag = std::make_shared<Bag>();
    const Sizes sizes = SizesOf(type, capacity);
    bag->limitIndex = sizes.limitIndex;
    bag->limitMax = sizes.limitMax;
    bag->bagType = type;
    bag->BagKeyNameIndexList.assign(SlotCount(sizes.limitMax), 0);
    return bag;
}

// Touches only the two containers whose maximum comes from capacity, and leaves limitIndex as
// Create read it. Growing adds free slots. Shrinking from 100 to 80 drops the GUIDs of slots 80 to
// 99 from the list, while their records stay in BagData.
void Bag::Resize(const BagCapacity& capacity)
{
    int32_t target = 0;
    if (bagType == container_type::container_type_bag)
    {
        target = capacity.MAX_BAG_SLOT;
    }
    else if (bagType == container_type::container_type_warehouse)
    {
        target = capacity.MAX_WAREHOUSE_SIZE;
    }
    else
    {
        return;
    }
    if (limitMax != target)
    {
        limitMax = target;
        BagKeyNameIndexList.resize(SlotCount(target), 0);
    }
}

// True means that BagData did not hold the GUID before, whether the record got its slot or has to
// wait. False means null data, or a known GUID whose record has been replaced by the new one.
bool Bag::addItemInfoInBag(int32_t bagIndex, std::shared_ptr<ItemData> data)
{
    if (!data)
    {
        return false;
    }
    if (!HasSlot(bagIndex) || BagKeyNameIndexList[static_cast<size_t>(bagIndex)] != 0)
    {
        // The record keeps the index it came with, which removeItemInfoInBag later compares with
        // the freed slot. With GUID 7 in slot 3, a GUID 9 whose index is 3 waits here until 7 is
        // removed.
        addItemInfoInSubstituteBag(data);
    }
    else
    {
        data->bagType = bagType;
        data->index = bagIndex;
        BagKeyNameIndexList[static_cast<size_t>(bagIndex)] = data->guid;
    }
    // Read now because data is moved from below.
    const uint64_t guid = data->guid;
    // A new GUID, the usual case, takes one probe of the map; the handle copy costs less than a second.
    if (BagData.TryAdd(guid, data))
    {
        return true;
    }
    CDebug::Log("bag have item at {0} now", bagIndex);
    BagData.Set(guid, std::move(data));
    return false;
}

bool Bag::addItemInfoInSubstituteBag(std::shared_ptr<ItemData> data)
{
    if (!data)
    {
        return false;
    }
    data->bagType = bagType;
    const uint64_t guid = data->guid;
    if (substituteBag.TryAdd(guid, data))
    {
        return true;
    }
    // A GUID already waiting gets the newer record, and the result is false.
    substituteBag.Set(guid, std::move(data));
    return false;
}

bool Bag::removeItemInfoInBag(uint64_t guid)
{
    const std::shared_ptr<ItemData>* found = BagData.Find(guid);
    if (found == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_unknownGuid;
        s_unknownGuid.Warning("{0} bag dont dont have item guid {1}", ContainerTypeName(bagType), guid);
        return false;
    }
    const int32_t slot = (*found)->index;
    // The slot is freed only if it names this GUID: removing the waiting GUID 9 of index 3 must
    // not clear GUID 7 out of slot 3.
    if (HasSlot(slot) && BagKeyNameIndexList[static_cast<size_t>(slot)] == guid)
    {
        BagKeyNameIndexList[static_cast<size_t>(slot)] = 0;
        for (const auto& [waiting, record] : substituteBag)
        {
            // A record added again over its own slot also waits for that slot; moving it back in would
            // leave a GUID in the slot that BagData no longer holds and block the slot until a clear.
            if (record->index == slot && waiting != guid)
            {
                // Copied first because waiting refers into the entry that Remove takes out; the
                // loop then ends at once, since the map it walks has changed.
                const uint64_t mover = waiting;
                BagKeyNameIndexList[static_cast<size_t>(slot)] = mover;
                substituteBag.Remove(mover);
                break;
            }
        }
    }
    // Needed when the removed GUID was itself waiting, or it could later be moved into a slot
    // without a record in BagData.
    substituteBag.Remove(guid);
    BagData.Remove(guid);
    return true;
}

std::shared_ptr<ItemData> Bag::getItemInfoByGuid(uint64_t guid) const
{
    const std::shared_ptr<ItemData>* found = BagData.Find(guid);
    return found != nullptr ? *found : nullptr;
}

std::shared_ptr<ItemData> Bag::getItemInfoByIndex(int32_t bagIndex) const
{
    if (!HasSlot(bagIndex))
    {
        return nullptr;
    }
    const uint64_t guid = BagKeyNameIndexList[static_cast<size_t>(bagIndex)];
    return guid == 0 ? nullptr : getItemInfoByGuid(guid);
}

// Walks BagData and gives the first match in the map's order; records without Info() are passed
// over.
std::shared_ptr<ItemData> Bag::getItemInfoBySite(uint16_t site) const
{
    for (const auto& [guid, record] : BagData)
    {
        if (record->Info() && record->Info()->site == site)
        {
            return record;
        }
    }
    return nullptr;
}

std::shared_ptr<ItemData> Bag::getItemInfoByID(uint16_t id) const
{
    for (const auto& [guid, record] : BagData)
    {
        if (record->Info() && record->Info()->id == id)
        {
            return record;
        }
    }
    return nullptr;
}

// Visits in rising slot order and skips GUIDs without a record. The visitor must not add or remove
// items, because the loop and the record reference point into the containers.
template <class F> void Bag::ForEachSlotted(F&& visit) const
{
    for (const uint64_t guid : BagKeyNameIndexList)
    {
        if (guid == 0)
        {
            continue;
        }
        if (const std::shared_ptr<ItemData>* found = BagData.Find(guid))
        {
            visit(guid, **found);
        }
    }
}

// An empty match function selects nothing.
std::vector<uint64_t> Bag::GetItemsGuidByMatch(const std::function<bool(const ItemData&)>& match) const
{
    std::vector<uint64_t> guids;
    ForEachSlotted(
        [&](uint64_t guid, const ItemData& record)
        {
            if (match && match(record))
            {
                guids.push_back(guid);
            }
        });
    return guids;
}

// Joins the GUIDs in slot order: items 17 and 42 give "17,42", and no match gives an empty text.
std::string Bag::getItemsGuidById(uint16_t id) const
{
    std::string text;
    ForEachSlotted(
        [&](uint64_t guid, const ItemData& record)
        {
            if (record.Info() && record.Info()->id == id)
            {
                if (!text.empty())
                {
                    text += ',';
                }
                text += std::to_string(guid);
            }
        });
    return text;
}

// Reports an empty container as none, not as an empty list, and reads the slots without checking
// BagData.
std::optional<std::vector<uint64_t>> Bag::GetAllItemGuid() const
{
    std::vector<uint64_t> guids;
    for (const uint64_t guid : BagKeyNameIndexList)
    {
        if (guid != 0)
        {
            guids.push_back(guid);
        }
    }
    if (guids.empty())
    {
        return std::nullopt;
    }
    return guids;
}

// The result follows the map's order, not the slots', and includes waiting items.
std::vector<uint64_t> Bag::GetItemGUIDsByRole(uint64_t roleGUID) const
{
    std::vector<uint64_t> guids;
    for (const auto& [guid, record] : BagData)
    {
        if (record->Info() && record->Info()->role == roleGUID)
        {
            guids.push_back(guid);
        }
    }
    return guids;
}

// Cleans the records but leaves the maps and slots filled. Walking BagData alone also reaches
// records that addItemInfoInBag left waiting.
void Bag::Clean()
{
    // Handing a record back touches neither map, so the walk needs no copy of the entries.
    for (const auto& [guid, record] : BagData)
    {
        // Only std::logic_error is absorbed; another exception type would end the walk before the
        // remaining records.
        try
        {
            record->Clean();
        }
        catch (const std::logic_error& e)
        {
            // A record handed back twice; the others still go back.
            CDebug::LogError("Bag.Clean: item {0}: {1}", guid, std::string(e.what()));
        }
    }
}

} // namespace CorvaGame
