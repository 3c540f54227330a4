#pragma once
// One container of the player's items (equipped items, pet equipment, bag, quest bag, temporary bag,
// warehouse, tokens): a slot array of GUIDs and every record by GUID. A record whose slot is out of range
// or taken waits in the substitute map and moves in when its slot frees up.
//
// Invariants: every GUID in the slot array and every key of substituteBag is a key of BagData; a slotted
// record has `index` equal to its slot and `bagType` equal to the container's; a substitute keeps the
// `index` it wanted. Both maps enumerate in the runtime dictionary's order, where an entry added after
// removals takes the place of the most recently removed one; "the first" match means first in that order.

#include "game/item/ItemData.h"
#include "game/item/ItemDefine.h"
#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaGame
{

// The item manager's slot counts of the bag and the warehouse.
struct BagCapacity
{
    int32_t MAX_BAG_SLOT = 180;
    int32_t MAX_WAREHOUSE_SIZE = 288;
};

class Bag
{
public:
    using ItemMap = Platform::Runtime::OrderedDictionary<uint64_t, std::shared_ptr<ItemData>>;

    int32_t limitIndex = 0;                    // usable slots, counted from slot 0
    int32_t limitMax = 0;                      // all slots: the length of the slot array
    std::vector<uint64_t> BagKeyNameIndexList; // the GUID in each slot, 0 when empty
    ItemMap BagData;                           // every record of the container, slotted or not
    ItemMap substituteBag;                     // records that did not get their slot

    // A container of `type` with its fixed sizes; the bag and the warehouse take their usable slots from
    // the player's size attributes and their lengths from `capacity`.
    static std::shared_ptr<Bag> Create(Logic_define::container_type type, const BagCapacity& capacity = {});

    Logic_define::container_type BagType() const { return bagType; }
    void BagType(Logic_define::container_type value) { bagType = value; }

    // The bag and the warehouse follow `capacity`: cut slots drop their GUIDs, the records stay.
    void Resize(const BagCapacity& capacity = {});

    // Into slot `bagIndex`, or the substitute map when that slot is out of range or taken. False when
    // BagData held the GUID already (the entry is replaced).
    bool addItemInfoInBag(int32_t bagIndex, std::shared_ptr<ItemData> data);
    // False when an entry of the GUID was replaced.
    bool addItemInfoInSubstituteBag(std::shared_ptr<ItemData> data);
    // Frees the record's slot for the first substitute that wants it. The record is not pooled again.
    bool removeItemInfoInBag(uint64_t guid);

    std::shared_ptr<ItemData> getItemInfoByGuid(uint64_t guid) const;
    std::shared_ptr<ItemData> getItemInfoByIndex(int32_t bagIndex) const;
    std::shared_ptr<ItemData> getItemInfoBySite(uint16_t site) const;
    std::shared_ptr<ItemData> getItemInfoByID(uint16_t id) const;

    // Slot order from slot 0; records without a slot are never listed.
    std::vector<uint64_t> GetItemsGuidByMatch(const std::function<bool(const ItemData&)>& match) const;
    // Decimal GUIDs joined by ",", the empty text when none matches.
    std::string getItemsGuidById(uint16_t id) const;
    // None, not an empty list, when every slot is empty.
    std::optional<std::vector<uint64_t>> GetAllItemGuid() const;
    // BagData order.
    std::vector<uint64_t> GetItemGUIDsByRole(uint64_t roleGUID) const;

    int32_t getItemCount() const { return BagData.Count(); }
    ItemMap& GetItemItemDataDic() { return BagData; }

    // Every record of BagData back to its pool; the maps and slots stay as they are for the caller to drop.
    void Clean();

private:
    bool HasSlot(int64_t slot) const
    {
        return slot >= 0 && slot < static_cast<int64_t>(BagKeyNameIndexList.size());
    }
    template <class F> void ForEachSlotted(F&& visit) const;

    Logic_define::container_type bagType = Logic_define::container_type::container_type_unknow;
};

} // namespace CorvaGame
