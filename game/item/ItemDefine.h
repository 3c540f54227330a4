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

// Column Type of the consumable table; the last member is the bound, no category.
enum class consumable_type : int32_t
{
    consumable_null = 0,
    consumable_attr_promotion = 1,
    consumable_state_promotion = 2,
    consumable_get_item = 3,
    consumable_get_pet = 4,
    consumable_get_title = 5,
    consumable_active_skill = 6,
    consumable_active_task = 7,
    consumable_active_manual = 8,
    consumable_active_seat = 9,
    consumable_map_transfer = 10,
    consumable_task_transfer = 11,
    consumable_pet_transformer = 12,
    consumable_clear_attr_point = 13,
    consumable_expand_site = 14,
    consumable_gift_package = 15,
    consumable_treasure_slice = 16,
    consumable_add_primary_attr = 17,
    consumable_transfer_primary_attr = 18,
    consumable_enchant = 19,
    consumable_pickup_and_use = 20,
    consumable_firework = 21,
    consumable_talent_book = 22,
    consumable_nocombat_buff = 23,
    consumable_emoji = 24,
    consumable_hp_store = 25,
    consumable_mp_store = 26,
    consumable_transfer_to_teamleader = 27,
    consumable_wallet = 28,
    consumable_product = 29,
    consumable_money_tree = 30,
    consumable_catch_pet = 31,
    consumable_active_guard = 32,
    consumable_double_exp_point = 33,
    consumable_no_product = 34,
    consumable_flight_flag = 35,
    consumable_flight_supplement = 36,
    consumable_guild_contrb = 37,
    consumable_offline_stall_time = 38,
    consumable_amulet_slice = 39,
    consumable_assist_point = 40,
    consumable_active_limit_guard = 41,
    consumable_pet_legend_slice = 42,
    consumable_player_exp = 43,
    consumable_active_clothes = 44,
    consumable_active_wing = 45,
    consumable_max = 46,
};

// Column Type of the material table; the last member is the bound, no category.
enum class material_type : int32_t
{
    material_null = 0,
    material_attr_promotion = 1,
    material_state_promotion = 2,
    material_rate_promotion = 3,
    material_get_pet = 4,
    material_get_pet_skill = 5,
    material_active_skill = 6,
    material_equip_develop = 7,
    material_task_item = 8,
    material_gem_item = 9,
    material_task_transfer = 10,
    material_bag_expand = 11,
    material_double_doll = 12,
    material_pet_train = 13,
    material_sundries = 14,
    material_pet_egg = 15,
    material_seat = 16,
    material_guard = 17,
    material_marriage = 18,
    material_practice = 19,
    material_pet_liquid = 20,
    material_cook = 21,
    material_medicine = 22,
    material_ladder = 23,
    material_horn = 24,
    material_friendly = 25,
    material_color = 26,
    material_equip_manual_skill = 27,
    material_equip_passive_skill = 28,
    material_wing_train = 29,
    material_max = 30,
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
