#pragma once

#include "framework/utility/Logic_define.h"
// The game enumerations that game-server message fields carry: attribute and switch ids, money
// kinds, containers and their grid bounds, item notices and item attribute codes, object kinds.

#include <cstdint>

namespace NetworkProtocol
{

// The kind of object an id names, in the id's top 4 bits.
enum class EObjType : uint8_t
{
    E_OBJ_PLAYER = 0,
    E_OBJ_PET = 1,
    E_OBJ_MONSTER = 2,
    E_OBJ_NPC = 3,
    E_OBJ_GUARD = 4,
    E_OBJ_ITEM = 5,
    E_OBJ_MAP = 6,
    E_OBJ_TEAM = 7,
    E_OBJ_GUILD = 8,
    E_OBJ_EVENT = 9,
    E_OBJ_SCENEMAGIC = 10,
    E_OBJ_SYSTEM = 11,
    E_OBJ_MAIL = 12,
    E_OBJ_MARKET = 13,
    E_OBJ_DUMMY = 14,
};

constexpr EObjType ObjTypeOf(uint64_t guid)
{
    return static_cast<EObjType>(guid >> 60);
}

// The kind of client in the enter request.
enum class ClientType : uint8_t
{
    kPC = 0,
    kWeb = 1,
    kIOS = 2,
    kAndroid = 3,
};

namespace Logic_define
{

// The role attribute ids live with the change-detecting attribute maps, which key on them.
using CorvaGame::Logic_define::role_attr;
using CorvaGame::Logic_define::role_attr_ext;

enum class player_switch_type : int32_t
{
    player_switch_type_give = 0,
    player_switch_type_query = 1,
    player_switch_type_trade = 2,
    player_switch_type_friend = 3,
    player_switch_type_team = 4,
    player_switch_type_msg = 5,
    player_switch_type_pk = 6,
    player_switch_type_gold = 7,
    player_switch_type_athletics = 8,
    player_switch_type_color_plan1 = 9,
    player_switch_type_color_plan2 = 10,
    player_switch_type_contact_config = 11,
    player_switch_type_max = 12,
};

enum class MoneyExchType : int32_t
{
    kIngod = 0,
    kGold = 1,
    kBindGold = 2,
    kGuildContrb = 3,
    kBindIngot = 4,
    kExchMax = 5,
};

enum class warehousecoin_operation_type : int32_t
{
    coin_deposit = 0,
    coin_extraction = 1,
};

enum class container_type : int32_t
{
    container_type_unknow = 0,
    container_type_equip = 1,
    container_type_pet_equip = 2,
    container_type_bag = 3,
    container_type_quest_bag = 4,
    container_type_temp_bag = 5,
    container_type_warehouse = 6,
    container_type_token = 7,
    container_type_max = 8,
};

// Grid positions of the equipment container.
enum class item_equip_site : int32_t
{
    site_weapon = 0,
    site_hat = 1,
    site_armor = 2,
    site_belt = 3,
    site_shoes = 4,
    site_wrist = 5,
    site_ring = 6,
    site_necklace = 7,
    site_hangings = 8,
    site_amulet = 9,
    site_mount = 10,
    site_equip_end = 11,
};

// Grid positions of a pet's equipment.
enum class item_pet_equip_site : int32_t
{
    site_pet_collar = 0,
    site_pet_armor = 1,
    site_pet_amulet = 2,
    site_pet_accessory = 3,
    site_pet_end = 4,
};

enum class item_create_ntf : int32_t
{
    item_new_create = 0,
    item_update = 1,
    item_on_login = 2,
};

// Attribute codes of an item change; 13, 14 and 16 to 18 address one element of an array.
enum class item_attr : int32_t
{
    item_att_pos = 0,
    item_att_container = 1,
    item_att_battle_site = 2,
    item_att_amount = 3,
    item_att_life = 4,
    item_att_is_bound = 5,
    item_equip_durable = 6,
    item_equip_max_durable = 7,
    item_equip_att1 = 8,
    item_equip_att2 = 9,
    item_equip_enhance = 10,
    item_equip_refine = 11,
    item_equip_slotnum = 12,
    item_equip_addattid = 13,
    item_equip_addatt = 14,
    item_equip_drillnum = 15,
    item_equip_gemslot = 16,
    item_equip_gemprop1 = 17,
    item_equip_gemprop2 = 18,
    item_equip_enchant_id = 19,
    item_equip_enchant_value = 20,
    item_equip_enchant_luckey = 21,
    item_consum_att1 = 22,
    item_consum_att2 = 23,
    item_material_att1 = 24,
    item_material_att2 = 25,
    item_warehouse_move = 26,
    item_att_max = 27,
};

} // namespace Logic_define

namespace QuestDataDefine
{

enum class quest_state : int32_t
{
    quest_cant_accept = 0,
    quest_can_accept = 1,
    quest_accepted_cant_continue = 2,
    quest_running = 3,
    quest_ready = 4,
    quest_failed = 5,
    quest_abandon = 6,
    quest_finish = 7,
    quest_delete = 8,
};

} // namespace QuestDataDefine

} // namespace NetworkProtocol
