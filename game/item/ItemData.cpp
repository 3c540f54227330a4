/*
 * Fills pooled item records from the server's copy and empties them again for reuse. Create sets
 * the position and GUID, then passes the copy to the Info setter, which decodes its extension
 * bytes into the one record type that the item's table row calls for. Release undoes all of that
 * when the pool takes the record back.
 */
#include "game/item/ItemData.h"

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/log/CDebugFormat.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemPools.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Logic_define::consumable_type;
using Logic_define::container_type;
using Logic_define::item_type;

namespace
{

// Empties the owner's pointer before Clean runs, so the owner no longer refers to a record that is
// going back to its pool; `held` keeps that record alive until Clean returns. A null pointer is
// skipped.
template <class T> void Hand(std::shared_ptr<T>& record)
{
    if (record)
    {
        std::shared_ptr<T> held = std::move(record);
        held->Clean();
    }
}

} // namespace

CorvaFramework::ObjectPool<ItemData>& ItemData::Pool()
{
    return ItemPools::State().itemData;
}

std::shared_ptr<ItemData> ItemData::Create(container_type bagType, std::shared_ptr<m_ITEM_INFO> items)
{
    // The base is named because the two-argument Create declared here hides the inherited one.
    std::shared_ptr<ItemData> record = PooledRecord::Create();
    record->bagType = bagType;
    if (items)
    {
        record->index = items->site;
        record->guid = items->guid;
    }
    record->Info(items);
    return record;
}

int ItemData::GetItemDataPoolsCount()
{
    return m_ItemDataPools().GetCurCount();
}

void ItemData::Info(const std::shared_ptr<m_ITEM_INFO>& value)
{
    info = value;
    if (!info)
    {
        return;
    }
    // `info` is already stored at this point, so an item whose block cannot be read keeps its
    // server copy and only lacks the extension record.
    try
    {
        BuildExtension();
    }
    catch (const CorvaFramework::WireReadError& e)
    {
        static CorvaFramework::ReceivedValueLine s_unreadable;
        s_unreadable.Error("item {0}: extension data of template {1} dropped: {2}", info->guid, info->id,
                           std::string(e.what()));
    }
}

void ItemData::BuildExtension()
{
    const auto row = itemDataPool::Instance().Get(info->id);
    if (row == nullptr)
    {
        return;
    }
    const std::span<const uint8_t> bytes = info->ext_data;
    switch (static_cast<item_type>(row->Type))
    {
    case item_type::item_type_equip:
        equip = Equip::Create(bytes);
        break;
    case item_type::item_type_consumable:
    {
        const auto consumableRow = item_consumableDataPool::Instance().Get(info->id);
        if (consumableRow == nullptr)
        {
            break;
        }
        // The item row only says that this is a consumable; the second table picks the layout, and
        // a type other than the two named below takes the general one.
        const auto kind = static_cast<consumable_type>(consumableRow->Type);
        if (kind == consumable_type::consumable_get_pet)
        {
            mailPetData = MailPetData::Create(bytes);
        }
        else if (kind == consumable_type::consumable_flight_flag)
        {
            flight = Flight::Create(bytes);
        }
        else
        {
            consumable = Consumable::Create(bytes);
        }
        break;
    }
    case item_type::item_type_material:
        itemMaterial = ItemMaterial::Create(bytes);
        break;
    case item_type::item_type_treasure_map:
        surprise = Surprise::Create(bytes);
        break;
    case item_type::item_type_task:
        taskData = TaskData::Create(bytes);
        break;
    default:
        break;
    }
}

// BuildExtension sets one pointer and clears none, so every extension has to go here: a record
// that held equipment and is reused for a material would otherwise carry both.
void ItemData::Release(ItemData& record)
{
    Hand(record.equip);
    Hand(record.consumable);
    Hand(record.itemMaterial);
    Hand(record.surprise);
    Hand(record.taskData);
    Hand(record.flight);
    Hand(record.mailPetData);
    Hand(record.info);
    record.bagType = container_type::container_type_unknow;
    record.index = 0;
    record.guid = 0;
}

std::string ItemData::ToString() const
{
    const std::string name = info ? info->name : std::string();
    const uint16_t amount = info ? info->amount : 0;
    const uint16_t site = info ? info->site : 0;
    return CorvaFramework::FormatLogText("bag type :{0},index :{1},guid :{2},name :{3},num :{4} site :{5}",
                                         ContainerTypeName(bagType), index, guid, name, amount, site);
}

} // namespace CorvaGame
