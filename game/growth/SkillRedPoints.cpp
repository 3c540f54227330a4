// The skill manager's red points (per skill and per kind) and its read-only queries.

#include <algorithm>

#include "game/growth/SkillDataManager.h"
#include "game/growth/SkillSupport.h"
#include "game/item/ItemDefine.h"
#include "tables/activities.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using namespace SkillSupport;

namespace
{

// Items that give practice experience when no material row says which.
constexpr uint16_t DefaultPracticeItems[] = {31401, 31402};
// GetPracticleExpItem leaves this id out of the list even when its material row has the practice
// type.
constexpr uint16_t NotAPracticeItem = 31403;
constexpr auto PracticeItemType = static_cast<uint8_t>(Logic_define::material_type::material_practice);
constexpr uint8_t AcademyType = 4;

// Row 1 of the global table, which holds the practice and faction prices used below. It can be
// null, so both callers test it before reading a price.
std::shared_ptr<const global> GlobalRow()
{
    return globalDataPool::Instance().Get(1);
}

} // namespace

// ---- red points --------------------------------------------------------------------------------------

bool SkillDataManager::UpdateMainSkillRedPointState(uint16_t skillId, uint16_t skillLevel)
{
    const auto row = skill_spellDataPool::Instance().Get(skillId);
    if (!row)
    {
        return false;
    }
    // The top skill of a group (Main is 1) is capped by the role's level, any other by the level
    // of its group's first skill. For id 1234 that is 1234 / 10 * 10 + 1 = 1231. If that skill is
    // not learned the cap is 0, so no red point shows.
    const int64_t cap =
        row->Main == 1 ? SelfLevel() : GetMainSkillLevel_ById(static_cast<uint16_t>(skillId / 10 * 10 + 1));
    if (skillLevel >= cap)
    {
        return false;
    }
    const std::optional<int64_t> exp = SelfExp();
    const std::optional<int64_t> gold = SelfBindGold();
    // Negative amounts must be turned away here, because the casts to uint64_t below would make
    // them huge and every cost would look affordable.
    if (!exp || !gold || *exp < 0 || *gold < 0)
    {
        return false;
    }
    // The cost row is keyed by the current level, not the next one; the second key part is fixed
    // at 0.
    const auto cost = skill_extraDataPool::Instance().Get(skillLevel, uint8_t{0});
    if (!cost)
    {
        return false;
    }
    return static_cast<uint64_t>(*exp) >= cost->Exp && static_cast<uint64_t>(*gold) >= cost->GoldBind;
}

void SkillDataManager::RefreshMainSkillRedPoint()
{
    bool any = false;
    // The loop writes back into the dictionary it walks, so it goes over a snapshot of the keys.
    for (const uint16_t id : mainSkillStateDic.KeysSnapshot())
    {
        const auto level = static_cast<uint16_t>(GetMainSkillLevel_ById(id));
        // Level 0 means no learned main skill has this id. Its stored state then stays as it was
        // and does not count towards the kind's flag.
        if (level == 0)
        {
            continue;
        }
        const bool state = UpdateMainSkillRedPointState(id, level);
        mainSkillStateDic.Set(id, state);
        any = any || state;
    }
    isShowSchoolSkillRedPoint = any;
}

// Shows for a talent that is not learned yet, whose required level the role has reached and whose
// item passes the BagHolds check. Without a role SelfLevel gives 0, so a row with a positive
// TalentLevel shows nothing.
bool SkillDataManager::IsShowTalentRedPoint(uint16_t id) const
{
    if (HaveTalentSkill(id))
    {
        return false;
    }
    const auto row = skill_spellDataPool::Instance().Get(id);
    if (!row || SelfLevel() < row->TalentLevel)
    {
        return false;
    }
    return BagHolds(row->TalentItem);
}

// Walks the table's talent rows and keeps just the combined flag; unlike the other three refreshes
// it stores no state per skill.
void SkillDataManager::UpdateTalentSkillRedPointState()
{
    bool any = false;
    for (const SpellRow& row : *talentSkillList)
    {
        any = IsShowTalentRedPoint(row->Id) || any;
    }
    isShowTalentSkillRedPoint = any;
}

// Appends without clearing, so a second call on a filled list would double its entries. The caller
// runs it only while the list is empty, which also means the table is scanned again each time if
// it yields no item.
void SkillDataManager::GetPracticleExpItem()
{
    const item_materialDataPool& pool = item_materialDataPool::Instance();
    for (const uint16_t id : pool.GetAllKeys())
    {
        const auto row = pool.Get(id);
        if (row && row->Type == PracticeItemType && row->Id != NotAPracticeItem)
        {
            practicleExpItemList.push_back(row->Id);
        }
    }
}

// Returns a state, not a rank: 0 shows nothing, and 1 to 5 combine the gold at hand with whether a
// practice item is there. A missing role, record, table row or a level at its cap gives 0.
int32_t SkillDataManager::UpdatePracticeSkillRedPointState(uint16_t id)
{
    const auto practice = PracticeFunctionRow();
    if (practicleExpItemList.empty())
    {
        GetPracticleExpItem();
    }
    const std::shared_ptr<practice_skill_Info> info = GetPracticeSkillInfo_ById(id);
    if (!info)
    {
        return 0;
    }
    const int32_t level = SelfLevel();
    if (!practice || level < practice->Level)
    {
        return 0;
    }
    // The highest practice level depends on the role's level, so a skill at its cap can show again
    // after the role levels up.
    const auto levelMax = skill_practice_levelmaxDataPool::Instance().Get(static_cast<uint16_t>(level));
    if (!levelMax || info->skill_lv >= levelMax->PracticeLevelMax)
    {
        return 0;
    }
    bool hasItem = false;
    if (practicleExpItemList.empty())
    {
        hasItem = BagHolds(DefaultPracticeItems[0]) || BagHolds(DefaultPracticeItems[1]);
    }
    else
    {
        hasItem = std::any_of(practicleExpItemList.begin(), practicleExpItemList.end(),
                              [](uint16_t item) { return BagAmount(item) >= 1; });
    }
    const auto config = GlobalRow();
    const std::optional<int64_t> gold = SelfBindGold();
    if (!config || !gold)
    {
        return 0;
    }
    // Held in 64 bits so that the tenfold price below cannot overflow. With a price of 100, gold
    // 50 gives 5 with an item and 0 without, gold 500 gives 4 or 1, and gold 1000 gives 3 or 2.
    const int64_t price = config->PracticeGold1;
    if (*gold < price)
    {
        return hasItem ? 5 : 0;
    }
    if (*gold < 10 * price)
    {
        return hasItem ? 4 : 1;
    }
    return hasItem ? 3 : 2;
}

void SkillDataManager::RefreshPracticeSkillRedPoint()
{
    bool any = false;
    for (const uint16_t id : practiceSkillStateDic.KeysSnapshot())
    {
        const int32_t state = UpdatePracticeSkillRedPointState(id);
        practiceSkillStateDic.Set(id, state);
        any = any || state > 0;
    }
    isShowPracticeSkillRedPoint = any;
}

// Finds the building row whose level equals the academy level the hook reports. Null when the hook
// is not set, reports no level, or no row of the academy type has that level.
std::shared_ptr<const faction_building> SkillDataManager::GetAcademyBuilding() const
{
    const auto& academy = SkillHooks::Current().SelfAcademyLevel;
    const std::optional<uint8_t> level = academy ? academy() : std::nullopt;
    if (!level)
    {
        return nullptr;
    }
    const faction_buildingDataPool& pool = faction_buildingDataPool::Instance();
    for (const uint16_t id : pool.GetAllKeys())
    {
        const auto row = pool.Get(id);
        if (row && row->Type == AcademyType && row->Level == *level)
        {
            return row;
        }
    }
    return nullptr;
}

// Gives 0 for no red point, otherwise 1 or 2 depending on which of the two price pairs in the
// global row the role can pay. A role without a guild, or a skill already at the level the academy
// allows, gets 0.
int32_t SkillDataManager::UpdateFactionSkillRedPoint(uint16_t id) const
{
    const std::shared_ptr<Guild_Skill_Info> info = GetFactionSkillById(id);
    if (!info || SelfGuildId() == 0)
    {
        return 0;
    }
    const auto building = GetAcademyBuilding();
    if (!building || info->skill_lv >= building->SkillLevel)
    {
        return 0;
    }
    // Asked only when the slot is filled: an optional made on one arm of a conditional reads to GCC as
    // maybe uninitialized.
    const auto& member = SkillHooks::Current().SelfSurplusContribution;
    if (!member)
    {
        return 0;
    }
    const std::optional<uint32_t> contribution = member();
    const auto config = GlobalRow();
    const std::optional<int64_t> gold = SelfBindGold();
    if (!contribution || !config || !gold)
    {
        return 0;
    }
    if (*gold < config->FactionSkillGold1 || *contribution < config->FactionSkillFC1)
    {
        return 0;
    }
    // The first price pair is known to be covered at this point, so the line only chooses between
    // 1 and 2.
    return *gold > config->FactionSkillGold10 && *contribution >= config->FactionSkillFC10 ? 2 : 1;
}

void SkillDataManager::RefreshFactionSkillRedPoint()
{
    bool any = false;
    for (const uint16_t id : factionSkillStateDic.KeysSnapshot())
    {
        const int32_t state = UpdateFactionSkillRedPoint(id);
        factionSkillStateDic.Set(id, state);
        any = any || state > 0;
    }
    isShowFactionSkillRedPoint = any;
}

// Rewrites the four flags that GetIsShowRedPoint reads. No pass uses another's result, so their
// order is free.
void SkillDataManager::RefreshIsShowRedPoint_All()
{
    RefreshMainSkillRedPoint();
    UpdateTalentSkillRedPointState();
    RefreshPracticeSkillRedPoint();
    RefreshFactionSkillRedPoint();
}

// Returns the flag from the last refresh and computes nothing, so it lags behind changes in gold,
// level or bag until a refresh runs. The type numbers are not those of GetSkillInfo: 1 is talent
// and 2 practice here, the reverse there.
bool SkillDataManager::GetIsShowRedPoint(uint8_t type) const
{
    switch (type)
    {
    case 0:
        return isShowSchoolSkillRedPoint;
    case 1:
        return isShowTalentSkillRedPoint;
    case 2:
        return isShowPracticeSkillRedPoint;
    case 3:
        return isShowFactionSkillRedPoint;
    default:
        return false;
    }
}

// ---- queries -----------------------------------------------------------------------------------------

SkillDataManager::SpellList SkillDataManager::GetHeartSkill() const
{
    // An empty list is reported as null, so callers need one test only. Otherwise they share the
    // manager's own list rather than a copy.
    return heartSkillList->empty() ? nullptr : heartSkillList;
}

// Counts the filled skill slots of the matching rows: Skill1 = 501 with Skill2 = 0 adds 1. The ids
// are not looked up, so the count can exceed the size of GetSkillListById's result.
int32_t SkillDataManager::GetSchoolSkillCount(uint16_t mainSkillId) const
{
    int32_t count = 0;
    for (const SpellRow& row : *heartSkillList)
    {
        if (row->Id == mainSkillId)
        {
            count += (row->Skill1 != 0 ? 1 : 0) + (row->Skill2 != 0 ? 1 : 0);
        }
    }
    return count;
}

std::vector<std::shared_ptr<const skill>> SkillDataManager::GetSkillListById(uint16_t mainSkillId) const
{
    std::vector<std::shared_ptr<const skill>> skills;
    for (const SpellRow& row : *heartSkillList)
    {
        if (row->Id != mainSkillId)
        {
            continue;
        }
        for (const uint16_t id : {row->Skill1, row->Skill2})
        {
            if (id == 0)
            {
                continue;
            }
            // An id without a row in the skill table is dropped, so the result holds no null
            // entries.
            if (auto found = skillDataPool::Instance().Get(id))
            {
                skills.push_back(std::move(found));
            }
        }
    }
    return skills;
}

std::optional<SkillDataManager::SpellRows> SkillDataManager::GetTalentSkill_ByLevel(int32_t level) const
{
    SpellRows rows;
    std::copy_if(talentSkillList->begin(), talentSkillList->end(), std::back_inserter(rows),
                 [level](const SpellRow& row) { return row->TalentLevel == level; });
    return rows.empty() ? std::nullopt : std::optional<SpellRows>(std::move(rows));
}

// Counts changes of TalentLevel from one row to the next, so rows of one level must stand
// together: 10, 10, 20 gives 2, but 10, 20, 10 would give 3. Leading rows of level 0 are not
// counted, as the running value starts there.
int32_t SkillDataManager::GetTalentSkillCount() const
{
    int32_t count = 0;
    int32_t running = 0;
    for (const SpellRow& row : *talentSkillList)
    {
        if (row->TalentLevel != running)
        {
            running = row->TalentLevel;
            ++count;
        }
    }
    return count;
}

// Gives -1 for an id that is no talent, which keeps it apart from a talent of level 0.
int32_t SkillDataManager::GetTalentLevel_ById(uint16_t id) const
{
    const auto found = std::find_if(talentSkillList->begin(), talentSkillList->end(),
                                    [id](const SpellRow& row) { return row->Id == id; });
    return found != talentSkillList->end() ? (*found)->TalentLevel : -1;
}

bool SkillDataManager::HaveTalentSkill(uint16_t id) const
{
    return std::find(talentSkill.begin(), talentSkill.end(), id) != talentSkill.end();
}

uint16_t SkillDataManager::GetEquipTalentSkillBySkill(int32_t skillId) const
{
    for (const uint16_t id : inFightskillDic.Keys())
    {
        // Ids that differ only in the last digit belong to one skill: 5012 and 5017 both give 501.
        // The first such key in the in-fight dictionary wins, and 0 means none.
        if (id / 10 == skillId / 10)
        {
            return id;
        }
    }
    return 0;
}

std::shared_ptr<practice_skill_Info> SkillDataManager::GetPracticeSkillInfo_ById(uint16_t id) const
{
    const auto* found = practiceSkill.Find(id);
    return found != nullptr ? *found : nullptr;
}

std::shared_ptr<Guild_Skill_Info> SkillDataManager::GetFactionSkillById(uint16_t id) const
{
    const auto* found = factionSkillDic.Find(id);
    return found != nullptr ? *found : nullptr;
}

// Picks the learned skills whose spell row has the given Type; a learned id without a row is left
// out. No match gives an empty optional, never an empty list.
std::optional<std::vector<std::shared_ptr<skill_Info>>> SkillDataManager::SkillsOfType(uint8_t type) const
{
    std::vector<std::shared_ptr<skill_Info>> skills;
    for (const uint16_t id : skillDic->Keys())
    {
        const auto row = skill_spellDataPool::Instance().Get(id);
        if (row && row->Type == type)
        {
            skills.push_back(skillDic->Get(id));
        }
    }
    return skills.empty() ? std::nullopt : std::optional(std::move(skills));
}

std::optional<std::vector<std::shared_ptr<skill_Info>>> SkillDataManager::GetFactionSkill() const
{
    return SkillsOfType(3);
}

int32_t SkillDataManager::GetFactionSkillCount() const
{
    const auto skills = GetFactionSkill();
    return skills ? static_cast<int32_t>(skills->size()) : 0;
}

std::optional<std::vector<std::shared_ptr<skill_Info>>> SkillDataManager::GetOtherSkill() const
{
    return SkillsOfType(4);
}

std::optional<std::vector<std::shared_ptr<skill_Info>>> SkillDataManager::GetInFightskillList() const
{
    if (inFightskillDic.Count() == 0)
    {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<skill_Info>> skills;
    for (const auto& info : inFightskillDic.Values())
    {
        skills.push_back(info);
    }
    return skills;
}

// Searches by the id inside each record, not by the dictionary's key. The 0 for an unknown id is
// relied on by the red points, both as "not learned" and as a cap nothing can stay below.
uint32_t SkillDataManager::GetMainSkillLevel_ById(uint16_t skillId) const
{
    for (const auto& info : mainSkill.Values())
    {
        if (info->skill_id == skillId)
        {
            return info->skill_lv;
        }
    }
    return 0;
}

// Here skill_Id names a spell row of the chosen list, not a learned skill. The row's Skill1 and
// then Skill2 are looked up among the learned skills, and the first one found is returned; null if
// neither is learned or the type is above 4.
std::shared_ptr<skill_Info> SkillDataManager::GetSkillInfo(uint16_t type, uint16_t skill_Id) const
{
    const SpellRows* list = nullptr;
    switch (type)
    {
    case 0:
        list = heartSkillList.get();
        break;
    case 1:
        list = practiceSkillList.get();
        break;
    case 2:
        list = talentSkillList.get();
        break;
    case 3:
        list = factionSkillList.get();
        break;
    case 4:
        list = otherSkillList.get();
        break;
    default:
        return nullptr;
    }
    for (const SpellRow& row : *list)
    {
        if (row->Id != skill_Id)
        {
            continue;
        }
        if (auto found = skillDic->Get(row->Skill1))
        {
            return found;
        }
        if (auto found = skillDic->Get(row->Skill2))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace CorvaGame
