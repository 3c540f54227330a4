#pragma once
// The player's pet record as the pet manager keeps it (one definition for the pets and the fight), and
// what the fight asks of the pet manager: its pet table and its current fighting pet, read and set. The
// pet manager installs the source; without it the player has no pets in a fight. Class-wide; tests
// reset it with FightPetSource::Current() = {}.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/app/GameDataManager.h"

namespace CorvaGame
{

// The live record of one pet the player owns, carried or in the warehouse. The pet manager owns it; a
// script may keep it past the manager's Clear. Copies made for a fight get their own dye record.
struct ClientPetInfo
{
    uint64_t guid = 0;
    uint16_t id = 0;
    uint32_t level = 0;
    std::string name;
    uint16_t type = 0;
    uint64_t showing_guid = 0;
    uint64_t role = 0;
    uint32_t fight_value = 0;
    int64_t role_exp = 0;
    int64_t role_up_exp = 0;
    int32_t role_hp = 0;
    int32_t role_max_hp = 0;
    int32_t role_mp = 0;
    int32_t role_max_mp = 0;
    int32_t role_point = 0;
    int32_t role_pet_life = 0;
    int32_t role_pet_closepoint = 0;
    int32_t role_str = 0;
    int32_t role_int = 0;
    int32_t role_vit = 0;
    int32_t role_end = 0;
    int32_t role_agi = 0;
    int32_t role_phy_atk = 0;
    int32_t role_phy_def = 0;
    int32_t role_mag_atk = 0;
    int32_t role_mag_def = 0;
    int32_t role_speed = 0;
    int32_t role_pet_savvy = 0;
    int32_t role_growthrate = 0;
    int32_t role_hp_talent = 0;
    int32_t role_speed_talent = 0;
    int32_t role_phyatk_talent = 0;
    int32_t role_phydef_talent = 0;
    int32_t role_magatk_talent = 0;
    int32_t role_magdef_talent = 0;
    int32_t role_bind_status = 0;
    int32_t role_fight_status = 0;
    int32_t role_hit = 0;
    int32_t role_miss = 0;
    int32_t carry_level = 0;
    uint16_t container_type = 0;
    uint32_t life_time = 0;
    std::shared_ptr<Dye_Info> dye = std::make_shared<Dye_Info>();
    int32_t role_auto_add_point = 0;
    int32_t role_auto_str = 0;
    int32_t role_auto_int = 0;
    int32_t role_auto_vit = 0;
    int32_t role_auto_end = 0;
    int32_t role_auto_agi = 0;
};

struct FightPetSource
{
    // The pet table: pet GUID -> record (records may be null).
    std::function<std::map<uint64_t, std::shared_ptr<ClientPetInfo>>()> GetPetData;
    // The GUID of the current fighting pet; 0 none.
    std::function<uint64_t()> GetCurFightPet;
    // Makes the pet of that GUID the current fighting pet (a pet of the player that joins a fight).
    std::function<void(uint64_t guid)> SetCurFightPet;

    static FightPetSource& Current();
};

} // namespace CorvaGame
