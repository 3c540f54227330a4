#pragma once
// Bounds of what the server says about items: containers, grid positions, container sizes,
// attribute array elements and warehouse pages. Every such value is checked here before use.

#include "protocol/messages/gs_items.h"

#include <cstdint>
#include <optional>

namespace NetworkProtocol
{

class ItemSites
{
public:
    // Grid ends (exclusive) of the bags and the warehouse; every grid starts at 0.
    static constexpr int32_t site_bag_end = 180;
    static constexpr int32_t site_quest_bag_end = 36;
    static constexpr int32_t site_temp_bag_end = 6;
    static constexpr int32_t site_warehouse_end = 288;
    // Warehouse positions shown on one page.
    static constexpr int32_t WarehousePageSize = 36;

    // A value of container_type (the unknown kind and the end mark included).
    static bool IsContainer(int64_t container);
    // The exclusive end of a container's grid; none for a container without a fixed grid.
    static std::optional<int32_t> GridEnd(int64_t container);
    // A grid position inside its container; containers without a fixed grid take any position.
    static bool IsSiteInside(int64_t container, int64_t site);
    // A container size the server sets (bag, warehouse): none when it exceeds the grid.
    static std::optional<int32_t> CheckedSize(Logic_define::container_type container, int64_t size);
    // Elements of the equipment array that an item_attr code addresses; none for a plain code.
    static std::optional<uint32_t> AttrArrayLength(int64_t attr);
    // The warehouse page to show for an item_warehouse_move value: -1 stays -1, a position gives
    // its page counted from 1; none for anything else.
    static std::optional<int32_t> WarehousePage(int32_t position);
};

} // namespace NetworkProtocol
