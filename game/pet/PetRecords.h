#pragma once
// The pet records: the live record of a pet the player owns, the pooled detail record every pet window
// receives (own, stall, trade and mall pets), and the short record of stall lists. Scripts read their
// fields by name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/utility/PooledRecord.h"
#include "game/app/GameDataManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/growth/SkillInfo.h"

namespace NetworkProtocol
{
class PET_DETAIL_INFO;
class PET_BRIEF_INFO;
} // namespace NetworkProtocol

namespace CorvaGame
{

class m_ITEM_INFO;

namespace Logic_define
{
enum class pet_container_type : uint16_t
{
    pet_panel = 0,
    pet_warehouse = 1,
};

enum class pet_equip_type : int32_t
{
    pet_equip_callor = 1,
    pet_equip_armor = 2,
    pet_equip_amulet = 3,
    pet_equip_accessory = 4,
};
} // namespace Logic_define

// The pet's kind, column Type of the pet table.
enum class PetType : uint16_t
{
    Pet_Type_Noraml = 1,
    Pet_Type_Baby = 2,
    Pet_Type_Special_Baby = 3,
    Pet_Type_Best = 4,
    Pet_Type_Special_Best = 5,
    Pet_Type_XianShou = 6,
    Pet_Type_ShengShou = 7,
    Pet_Type_YuanLing = 8,
    Pet_Type_HongHuang = 9,
};

// The training kinds of the pet training items (column SubType of the material table).
enum class PetEduSubType : int32_t
{
    EduSubType_Edu = 0,
    EduSubType_AddExp = 1,
    EduSubType_AddAptitude = 2,
    EduSubType_AddLife = 3,
    EduSubType_Revive = 4,
    EduSubType_ResetPoint = 5,
    EduSubType_AddClosePoint = 6,
    EduSubType_AddProp = 7,
    EduSubType_RestorePoint = 8,
    EduSubType_Restore = 9,
    EduSubType_Hatch = 10,
    EduSubType_Skill_Learn = 11,
    EduSubType_Skill_Extract = 12,
    EduSubType_Skill_Bind = 13,
    EduSubType_Skill_Unbind = 14,
    EduSubType_Refining = 15,
    EduSubType_Synthesis = 16,
    EduSubType_Restore_Senior = 17,
    EduSubType_Restore_Super = 18,
    EduSubType_Count = 19,
};

// A snapshot of one pet with its skills and equipment, in the wire record's field order. Records made
// from the wire are pooled; one made from a ClientPetInfo shares the item manager's records and is
// simply dropped.
class Pet_Detail_Info : public CorvaFramework::PooledRecord<Pet_Detail_Info>
{
public:
    uint64_t guid = 0;
    uint16_t tid = 0;
    uint32_t level = 0;
    std::string name;
    uint8_t type = 0;
    uint64_t role = 0;
    uint32_t fight_value = 0;
    int64_t role_exp = 0;
    int32_t role_hp = 0;
    int32_t role_max_hp = 0;
    int32_t role_mp = 0;
    int32_t role_max_mp = 0;
    int32_t role_point = 0;
    int32_t role_pet_life = 0;
    int32_t role_pet_closepoint = 0;
    std::shared_ptr<Dye_Info> dye;
    int32_t role_str = 0;
    int32_t role_int = 0;
    int32_t role_vit = 0;
    int32_t role_end = 0;
    int32_t role_agi = 0;
    int32_t role_phy_atk = 0;
    int32_t role_phy_def = 0;
    int32_t role_mag_atk = 0;
    int32_t role_mag_def = 0;
    int32_t role_hit = 0;
    int32_t role_miss = 0;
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
    uint16_t skill_num = 0;
    std::shared_ptr<std::vector<std::shared_ptr<skill_Info>>> skill_info;
    uint16_t equip_num = 0;
    std::shared_ptr<std::vector<std::shared_ptr<m_ITEM_INFO>>> equip_info;
    uint32_t life_time = 0;

    // At most 500 released records kept.
    static CorvaFramework::ObjectPool<Pet_Detail_Info>& Pool();
    static CorvaFramework::ObjectPool<Pet_Detail_Info>& m_PetDetailInfoPools() { return Pool(); }

    static std::shared_ptr<Pet_Detail_Info> Create(const NetworkProtocol::PET_DETAIL_INFO& info);
    static std::shared_ptr<Pet_Detail_Info> Create(const ClientPetInfo& info);
    static std::shared_ptr<Pet_Detail_Info> Create();
    // The pool's release action.
    static void Reset(Pet_Detail_Info& info);
    void Reset();
    // Clean gives the record back to the pool, which resets it.

private:
    // PetRecords.cpp: false while equip_info holds the item manager's own records, which a reset drops
    // without releasing.
    bool m_OwnsEquipment = true;
};

// The short pet record of stall lists: an own copy of every field, not pooled.
struct m_PET_BRIEF_INFO
{
    uint64_t guid = 0;
    uint16_t tid = 0;
    std::string name;
    uint64_t role = 0;
    uint16_t level = 0;
    uint32_t fight_value = 0;
    std::shared_ptr<Dye_Info> dye = std::make_shared<Dye_Info>();
    uint32_t life_time = 0;

    m_PET_BRIEF_INFO() = default;
    explicit m_PET_BRIEF_INFO(const NetworkProtocol::PET_BRIEF_INFO& info);
};

} // namespace CorvaGame
