#pragma once
// The client's record of one item the player owns: where it sits, its own copy of the server record and,
// by the item's kind, at most one decoded extension record. Records are pooled and shared: containers,
// managers, windows and scripts may hold the same record.

#include "framework/utility/PooledRecord.h"
#include "game/item/ItemDefine.h"
#include "game/item/ItemExtensionData.h"
#include "game/item/m_ITEM_INFO.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvaGame
{

class ItemData : public CorvaFramework::PooledRecord<ItemData>
{
public:
    Logic_define::container_type bagType = Logic_define::container_type::container_type_unknow;
    int32_t index = 0; // the slot it occupies, or wants to
    uint64_t guid = 0;
    std::shared_ptr<Equip> equip;
    std::shared_ptr<Consumable> consumable;
    std::shared_ptr<ItemMaterial> itemMaterial;
    std::shared_ptr<Surprise> surprise;
    std::shared_ptr<TaskData> taskData;
    std::shared_ptr<Flight> flight;
    std::shared_ptr<MailPetData> mailPetData;

    static CorvaFramework::ObjectPool<ItemData>& Pool();
    static CorvaFramework::ObjectPool<ItemData>& m_ItemDataPools() { return Pool(); }

    // A pooled record in `bagType` at slot items->site, with `items` as its Info.
    static std::shared_ptr<ItemData> Create(Logic_define::container_type bagType,
                                            std::shared_ptr<m_ITEM_INFO> items);
    static int GetItemDataPoolsCount();

    const std::shared_ptr<m_ITEM_INFO>& Info() const { return info; }
    // Stores the copy and builds the extension record its kind calls for; an extension set before stays.
    // A block that does not fit its layout builds nothing and is logged with the item's GUID.
    void Info(const std::shared_ptr<m_ITEM_INFO>& value);

    // Clean gives the record back to the pool, which releases the extension record and the Info copy.
    std::string ToString() const;

    // The pool's release action.
    static void Release(ItemData& record);

private:
    void BuildExtension();

    std::shared_ptr<m_ITEM_INFO> info;
};

class ItemDataHelp
{
public:
    // False without an array, else whether `index` lies inside it.
    template <class T> static bool haveIndexInArray(const std::vector<T>* array, uint32_t index)
    {
        return array != nullptr && index < array->size();
    }
};

} // namespace CorvaGame
