/*
 * Turns a container type into text by using its numeric value as an index, so the table must
 * follow the numbering of the enum.
 */
#include "game/item/ItemDefine.h"

#include <iterator>

namespace CorvaGame
{

using Logic_define::container_type;

std::string ContainerTypeName(container_type type)
{
    static constexpr const char* names[] = {
        "container_type_unknow",    "container_type_equip",     "container_type_pet_equip",
        "container_type_bag",       "container_type_quest_bag", "container_type_temp_bag",
        "container_type_warehouse", "container_type_token",     "container_type_max"};
    const auto value = static_cast<int32_t>(type);
    // Both bounds guard the index: with nine names, 8 still finds one, while 9 gives "9" and -1
    // gives "-1".
    return value >= 0 && value < static_cast<int32_t>(std::size(names)) ? names[value]
                                                                        : std::to_string(value);
}

} // namespace CorvaGame
