// The item queries the windows and the other features ask instead of walking the containers.

#include "game/item/ItemDataManager.h"
#include "tables/items.h"

namespace CorvaGame
{

int32_t ItemDataManager::GetEquipSite(uint16_t itemId)
{
    constexpr int32_t none = static_cast<int32_t>(item_equip_site::site_equip_end);
    const auto row = item_equipDataPool::Instance().Get(itemId);
    if (row == nullptr)
    {
        return none;
    }
    switch (row->Type)
    {
    case 1:
        return static_cast<int32_t>(item_equip_site::site_weapon);
    case 2:
        return row->SubType >= 1 && row->SubType <= 5 ? row->SubType : none;
    case 3:
        return row->SubType >= 1 && row->SubType <= 3 ? 5 + row->SubType : none;
    case 4:
        return static_cast<int32_t>(item_equip_site::site_amulet);
    default:
        return none;
    }
}

} // namespace CorvaGame
