/*
 * Range-checks item values while they are still 64 bits wide, before they are narrowed or used as
 * an enumerator. IsContainer guards the cast in GridEnd, and GridEnd supplies the limit for
 * IsSiteInside and CheckedSize. These two treat a container without a fixed grid in opposite ways:
 * the first takes any position from 0 up, the second refuses any size.
 */
#include "protocol/messages/ItemSites.h"

namespace NetworkProtocol
{

using Logic_define::container_type;
using Logic_define::item_attr;

bool ItemSites::IsContainer(int64_t container)
{
    return container >= static_cast<int64_t>(container_type::container_type_unknow) &&
           container <= static_cast<int64_t>(container_type::container_type_max);
}

std::optional<int32_t> ItemSites::GridEnd(int64_t container)
{
    if (!IsContainer(container))
    {
        return std::nullopt;
    }
    switch (static_cast<container_type>(container))
    {
    case container_type::container_type_equip:
        return static_cast<int32_t>(Logic_define::item_equip_site::site_equip_end);
    case container_type::container_type_pet_equip:
        return static_cast<int32_t>(Logic_define::item_pet_equip_site::site_pet_end);
    case container_type::container_type_bag:
        return site_bag_end;
    case container_type::container_type_quest_bag:
        return site_quest_bag_end;
    case container_type::container_type_temp_bag:
        return site_temp_bag_end;
    case container_type::container_type_warehouse:
        return site_warehouse_end;
    default:
        // Valid containers without a fixed grid end here with the same empty result as an invalid
        // code. A caller that must tell them apart asks IsContainer first, as IsSiteInside does.
        return std::nullopt;
    }
}

bool ItemSites::IsSiteInside(int64_t container, int64_t site)
{
    if (!IsContainer(container) || site < 0)
    {
        return false;
    }
    const std::optional<int32_t> end = GridEnd(container);
    // The container is known to be valid here, so no end means no fixed grid. In the bag, position
    // 179 is inside and 180 is not.
    return !end || site < *end;
}

std::optional<int32_t> ItemSites::CheckedSize(container_type container, int64_t size)
{
    const std::optional<int32_t> end = GridEnd(static_cast<int64_t>(container));
    // A size is a number of places, not a position, so it may equal the end: 180 passes for the
    // bag, 181 does not.
    if (!end || size < 0 || size > *end)
    {
        return std::nullopt;
    }
    return static_cast<int32_t>(size);
}

std::optional<uint32_t> ItemSites::AttrArrayLength(int64_t attr)
{
    switch (attr)
    {
    case static_cast<int64_t>(item_attr::item_equip_addattid):
    case static_cast<int64_t>(item_attr::item_equip_addatt):
        return 6;
    case static_cast<int64_t>(item_attr::item_equip_gemslot):
    case static_cast<int64_t>(item_attr::item_equip_gemprop1):
    case static_cast<int64_t>(item_attr::item_equip_gemprop2):
        return 5;
    default:
        return std::nullopt;
    }
}

std::optional<int32_t> ItemSites::WarehousePage(int32_t position)
{
    if (position == -1)
    {
        return -1;
    }
    if (position < 0 || position >= site_warehouse_end)
    {
        return std::nullopt;
    }
    // Positions 0 to 35 give page 1, 36 gives page 2 and the last one, 287, gives page 8.
    return position / WarehousePageSize + 1;
}

} // namespace NetworkProtocol
