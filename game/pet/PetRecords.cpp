/*
 * Turns pet data from the wire or from the live pet record into the records that the windows read.
 * Both filling Create overloads start from the empty Create, share CopyAttributes and DyeOf, and
 * build new skill and equipment lists. They differ in who owns the equipment: items built from the
 * wire belong to the record and are cleaned by Reset, while those looked up in the item manager
 * are only borrowed. m_OwnsEquipment carries that difference from creation to reset.
 */
#include "game/pet/PetRecords.h"

#include <algorithm>

#include "game/growth/SkillDataManager.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

constexpr int kMaxIdleDetails = 500;

// Makes a new object at each call, so two records never share one dye.
std::shared_ptr<Dye_Info> DyeOf(uint32_t plan1, uint32_t plan2)
{
    auto dye = std::make_shared<Dye_Info>();
    dye->color_plan1 = plan1;
    dye->color_plan2 = plan2;
    return dye;
}

// The fields from role_hp through role_fight_status, which the live record and the wire record share.
template <class From> void CopyAttributes(const From& from, Pet_Detail_Info& to)
{
    // The source type only has to offer the same field names. Reset passes a blank record through
    // here too, so a field added to this list is cleared as well; a field copied outside it needs
    // its own line in Reset.
    to.role_hp = from.role_hp;
    to.role_max_hp = from.role_max_hp;
    to.role_mp = from.role_mp;
    to.role_max_mp = from.role_max_mp;
    to.role_point = from.role_point;
    to.role_pet_life = from.role_pet_life;
    to.role_pet_closepoint = from.role_pet_closepoint;
    to.role_str = from.role_str;
    to.role_int = from.role_int;
    to.role_vit = from.role_vit;
    to.role_end = from.role_end;
    to.role_agi = from.role_agi;
    to.role_phy_atk = from.role_phy_atk;
    to.role_phy_def = from.role_phy_def;
    to.role_mag_atk = from.role_mag_atk;
    to.role_mag_def = from.role_mag_def;
    to.role_hit = from.role_hit;
    to.role_miss = from.role_miss;
    to.role_speed = from.role_speed;
    to.role_pet_savvy = from.role_pet_savvy;
    to.role_growthrate = from.role_growthrate;
    to.role_hp_talent = from.role_hp_talent;
    to.role_speed_talent = from.role_speed_talent;
    to.role_phyatk_talent = from.role_phyatk_talent;
    to.role_phydef_talent = from.role_phydef_talent;
    to.role_magatk_talent = from.role_magatk_talent;
    to.role_magdef_talent = from.role_magdef_talent;
    to.role_bind_status = from.role_bind_status;
    to.role_fight_status = from.role_fight_status;
}

} // namespace

// ---- the detail record ----------------------------------------------------------------------------

CorvaFramework::ObjectPool<Pet_Detail_Info>& Pet_Detail_Info::Pool()
{
    // Built at the first call and shared by all later ones.
    static CorvaFramework::ObjectPool<Pet_Detail_Info> pool = ResettingPool(kMaxIdleDetails);
    return pool;
}

std::shared_ptr<Pet_Detail_Info> Pet_Detail_Info::Create()
{
    std::shared_ptr<Pet_Detail_Info> record = PooledRecord::Create();
    // Ownership is the default; the overload for the live record withdraws it before it adds any
    // item.
    record->m_OwnsEquipment = true;
    return record;
}

std::shared_ptr<Pet_Detail_Info> Pet_Detail_Info::Create(const NetworkProtocol::PET_DETAIL_INFO& info)
{
    std::shared_ptr<Pet_Detail_Info> record = Create();
    record->guid = info.guid;
    record->tid = info.tid;
    record->level = info.level;
    record->name = info.name;
    record->type = info.type;
    record->role = info.role;
    record->fight_value = info.fight_value;
    record->role_exp = info.role_exp;
    // Without a dye on the wire the record gets one with both plans 0, so a filled record has a
    // dye object in either case.
    record->dye = info.dye != nullptr ? DyeOf(info.dye->color_plan1, info.dye->color_plan2) : DyeOf(0, 0);
    CopyAttributes(info, *record);
    // The count is the wire's own, while null entries are left out of the list below; walk the
    // list by its own size.
    record->skill_num = info.skill_num;
    record->skill_info = std::make_shared<std::vector<std::shared_ptr<skill_Info>>>();
    for (const auto& skill : info.skill_info)
    {
        if (skill != nullptr)
        {
            record->skill_info->push_back(SkillDataManager::Getskill_Info(*skill));
        }
    }
    record->equip_num = info.equip_num;
    record->equip_info = std::make_shared<std::vector<std::shared_ptr<m_ITEM_INFO>>>();
    for (const auto& item : info.equip_info)
    {
        if (item != nullptr)
        {
            // A new item record made for this pet alone, which is why Reset may clean it.
            record->equip_info->push_back(m_ITEM_INFO::Create(*item));
        }
    }
    record->life_time = info.life_time;
    return record;
}

std::shared_ptr<Pet_Detail_Info> Pet_Detail_Info::Create(const ClientPetInfo& info)
{
    std::shared_ptr<Pet_Detail_Info> record = Create();
    record->guid = info.guid;
    record->tid = info.id;
    record->level = info.level;
    record->name = info.name;
    // Only the low byte fits the field: a type of 0x0102 would become 2.
    record->type = static_cast<uint8_t>(info.type & 0xFF);
    record->role = info.role;
    record->fight_value = info.fight_value;
    record->role_exp = info.role_exp;
    CopyAttributes(info, *record);
    record->dye = info.dye != nullptr ? DyeOf(info.dye->color_plan1, info.dye->color_plan2) : DyeOf(0, 0);

    // A pet whose skill list has not arrived yet shows none.
    record->skill_info = std::make_shared<std::vector<std::shared_ptr<skill_Info>>>();
    // The live record holds no skills that are read here; they come from the pet manager by GUID,
    // and a null result leaves the list empty.
    if (const PetDataManager::SkillListPtr skills = PetDataManager::Instance().GetPetSkills(info.guid))
    {
        for (const auto& skill : *skills)
        {
            if (skill == nullptr)
            {
                continue;
            }
            const auto row = skillDataPool::Instance().Get(skill->skill_id);
            // A copy, so later changes to the manager's skill entry do not show in this snapshot.
            // The level comes from the table's SubType and is 0 when the skill has no row.
            record->skill_info->push_back(std::make_shared<skill_Info>(
                skill_Info{skill->skill_id, row != nullptr ? static_cast<uint32_t>(row->SubType) : 0u,
                           skill->bout_cd, skill->time_cd, skill->skill_status}));
        }
    }
    // Counted after the null entries are gone and capped at 65535, so the cast cannot wrap to a
    // small number.
    record->skill_num = static_cast<uint16_t>(std::min<size_t>(record->skill_info->size(), UINT16_MAX));

    // The item manager's own records: this record never releases them.
    record->m_OwnsEquipment = false;
    record->equip_info = std::make_shared<std::vector<std::shared_ptr<m_ITEM_INFO>>>();
    ItemDataManager& items = ItemDataManager::Instance();
    const std::string list = items.GetPetEquipmentList(std::to_string(info.guid));
    for (std::string_view piece : PetSupport::Split(list, ','))
    {
        // The list is the item manager's own text; the lenient parse keeps a record build from ever
        // throwing where the script form of the look-up would.
        uint64_t itemGuid = 0;
        // Empty or unreadable pieces are passed over one by one, so one bad entry does not cost
        // the pet its other equipment.
        if (piece.empty() || !Platform::Runtime::TryParse(piece, itemGuid))
        {
            continue;
        }
        const ItemDataManager::ItemPtr item = items.GetItemInfoInBag(itemGuid);
        // An item that cannot be found, or has no info, is left out, and equip_num below counts
        // only what was added.
        if (item != nullptr && item->Info() != nullptr)
        {
            record->equip_info->push_back(item->Info());
        }
    }
    record->equip_num = static_cast<uint16_t>(std::min<size_t>(record->equip_info->size(), UINT16_MAX));
    record->life_time = info.life_time;
    return record;
}

// Must clear every field, because a pooled record is handed out again and would otherwise show the
// last pet's data.
void Pet_Detail_Info::Reset(Pet_Detail_Info& info)
{
    info.guid = 0;
    info.tid = 0;
    info.level = 0;
    info.type = 0;
    info.role = 0;
    info.fight_value = 0;
    info.life_time = 0;
    info.name.clear();
    info.role_exp = 0;
    info.dye = nullptr;
    // A plain local and not a pooled record; its member initialisers supply the zeros.
    Pet_Detail_Info blank;
    CopyAttributes(blank, info);
    info.skill_num = 0;
    info.skill_info = nullptr;
    info.equip_num = 0;
    // A record never given equipment (an empty one from Create) has nothing to release.
    if (info.equip_info != nullptr && info.m_OwnsEquipment)
    {
        // Cleaning has to come before the list is dropped, as the list is the way to the items.
        // With borrowed items the loop is skipped, since cleaning them would wipe records the item
        // manager still uses.
        for (const auto& item : *info.equip_info)
        {
            if (item != nullptr)
            {
                item->Clean();
            }
        }
    }
    info.equip_info = nullptr;
    // Set back only after the test above has read it, so the next user of the record starts as an
    // owner.
    info.m_OwnsEquipment = true;
}

void Pet_Detail_Info::Reset()
{
    Reset(*this);
}

// ---- the stall list record -------------------------------------------------------------------------

m_PET_BRIEF_INFO::m_PET_BRIEF_INFO(const NetworkProtocol::PET_BRIEF_INFO& info)
    : guid(info.guid), tid(info.tid), name(info.name), role(info.role), level(info.level),
      fight_value(info.fight_value), dye(DyeOf(info.dye != nullptr ? info.dye->color_plan1 : 0,
                                               info.dye != nullptr ? info.dye->color_plan2 : 0)),
      life_time(info.life_time)
{
}

} // namespace CorvaGame
