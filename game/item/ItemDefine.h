#pragma once
// The item kinds, container types and array sizes that the item records and their extension data share.

#include "protocol/messages/gs_items.h"

#include <cstdint>
#include <string>

namespace CorvaGame::Logic_define
{

using NetworkProtocol::Logic_define::container_type;
using NetworkProtocol::Logic_define::item_attr;

// Column Type of the item table.
enum class item_type : int32_t
{
    item_type_null = 0,
    item_type_equip = 1,
    item_type_consumable = 2,
    item_type_material = 3,
    item_type_treasure_map = 4,
    item_type_task = 5,
    item_type_max = 6,
};

// Column Type of the consumable table: the two kinds that carry an extension block of their own.
enum class consumable_type : int32_t
{
    consumable_get_pet = 4,
    consumable_flight_flag = 35,
};

} // namespace CorvaGame::Logic_define

namespace CorvaGame
{

// Array lengths of the extension blocks; the item manager exposes them under the same names.
struct ItemDataLimits
{
    static constexpr int MAX_ADD_ATT = 6;
    static constexpr int MAX_GEM_HOLE = 5;
    static constexpr int MAX_FLIGHT_MARK = 9;
    static constexpr int MAX_NAME_LENGTH = 32;
    static constexpr int MAX_SKILL_NUM = 5;
};

// The member name of a container type, or its number when it names no member.
std::string ContainerTypeName(Logic_define::container_type type);

} // namespace CorvaGame
