/*
 * Builds the pet handbook from the pet table and answers look-ups by pet kind: its skills, and the
 * GUID of an owned pet. GetHandbookData fills m_HandbookData on first use through
 * LoadAllPetHandbook, which filters, sorts and groups the rows. The skill look-up goes from a
 * kind's base row through its skill groups to fresh skill records and changes no member, while the
 * GUID look-up reads the two live pet maps.
 */
#include <algorithm>
#include <iterator>
#include <tuple>

#include "game/growth/SkillInfo.h"
#include "game/pet/PetDataManager.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

using Logic_define::SKILL_MUST_HAVE;
using Logic_define::SKILL_NONE;

bool IsBaseLevel(const pet& row)
{
    return row.Level == 0 || row.Level == 1;
}

// The first row of the kind at level 0 or 1, in the pool's order.
std::shared_ptr<pet> BaseRowOf(uint16_t petId)
{
    for (const auto& row : petDataPool::Instance().GetByKey1(petId))
    {
        if (row != nullptr && IsBaseLevel(*row))
        {
            return row;
        }
    }
    return nullptr;
}

// Appends and never clears, so the order of the calls is the order of the skills in the list.
void AppendSkills(PetDataManager::SkillList& skills, uint16_t groupId, uint8_t status)
{
    for (const uint16_t skillId :
         PetDataManager::AddSkillGroupData(skill_groupDataPool::Instance().Get(groupId)))
    {
        const auto row = skillDataPool::Instance().Get(skillId);
        if (row == nullptr)
        {
            // An id without a table row is left out, so a group can yield fewer skills than it
            // names.
            continue;
        }
        auto info = std::make_shared<skill_Info>();
        info->skill_id = row->Id;
        info->skill_lv = row->SubType;
        info->skill_status = status;
        skills.push_back(std::move(info));
    }
}

} // namespace

const std::vector<std::vector<uint16_t>>& PetDataManager::GetHandbookData()
{
    // Emptiness stands for not loaded yet, so a load that yields no row is tried again at the next
    // call.
    if (m_HandbookData.empty())
    {
        LoadAllPetHandbook();
    }
    return m_HandbookData;
}

void PetDataManager::LoadAllPetHandbook()
{
    if (!m_HandbookData.empty())
    {
        return;
    }
    const petDataPool& pool = petDataPool::Instance();
    std::vector<std::shared_ptr<pet>> candidates;
    for (const uint16_t petId : pool.GetAllKey1s())
    {
        for (auto& row : pool.GetByKey1(petId))
        {
            if (row != nullptr && IsBaseLevel(*row) && row->PicShow != 0)
            {
                candidates.push_back(std::move(row));
            }
        }
    }
    // A type outside the handbook's order has position -1 and comes first.
    const auto position = [this](uint8_t type) -> int64_t
    {
        const auto found = std::find(HandBookTypeComparer.begin(), HandBookTypeComparer.end(), type);
        return found != HandBookTypeComparer.end() ? std::distance(HandBookTypeComparer.begin(), found) : -1;
    };
    // Tuples compare from left to right: CarryLevel decides only within one type, and Id settles
    // what is still equal.
    const auto key = [&position](const pet& row)
    { return std::make_tuple(position(row.Type), row.CarryLevel, row.PicShow, row.Id); };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&key](const auto& a, const auto& b) { return key(*a) < key(*b); });
    std::vector<std::string> marks;
    // marks[i] belongs to m_HandbookData[i], so both must grow together. Sorted rows with marks A,
    // B, A and Ids 5, 7, 9 give the groups {5, 9} and {7}: a group stands where its first row was
    // met.
    for (const auto& row : candidates)
    {
        const auto mark = std::find(marks.begin(), marks.end(), row->PicMark);
        if (mark == marks.end())
        {
            marks.push_back(row->PicMark);
            m_HandbookData.emplace_back();
            m_HandbookData.back().push_back(row->Id);
        }
        else
        {
            m_HandbookData[static_cast<size_t>(std::distance(marks.begin(), mark))].push_back(row->Id);
        }
    }
}

// Null means the kind has no base row; a kind whose groups name no known skill gives an empty list
// instead.
PetDataManager::SkillListPtr PetDataManager::GetPetSkillsByPetId(uint16_t petId) const
{
    const std::shared_ptr<pet> row = BaseRowOf(petId);
    if (row == nullptr)
    {
        return nullptr;
    }
    auto skills = std::make_shared<SkillList>();
    AppendSkills(*skills, row->SkillGroup1, SKILL_MUST_HAVE);
    AppendSkills(*skills, row->SkillGroup2, SKILL_MUST_HAVE);
    AppendSkills(*skills, row->SkillGroup3, SKILL_NONE);
    return skills;
}

std::vector<uint16_t> PetDataManager::AddSkillGroupData(const std::shared_ptr<skill_group>& row)
{
    std::vector<uint16_t> skills;
    if (row == nullptr)
    {
        return skills;
    }
    for (const uint16_t skill : {row->Skill1, row->Skill2, row->Skill3, row->Skill4, row->Skill5})
    {
        if (skill != 0)
        {
            skills.push_back(skill);
        }
    }
    return skills;
}

// The carried pets are searched before the warehouse, so a carried pet wins over a stored one of
// the same kind. 0 means none is owned.
uint64_t PetDataManager::GetPetGUIDByPetId(uint16_t petId) const
{
    for (const auto& [guid, record] : m_PetMap)
    {
        if (record != nullptr && record->id == petId)
        {
            return record->guid;
        }
    }
    for (const auto& [guid, record] : m_PetWarehouseMap)
    {
        if (record != nullptr && record->id == petId)
        {
            return record->guid;
        }
    }
    return 0;
}

} // namespace CorvaGame
