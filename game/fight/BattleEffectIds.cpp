// The effect ids of skill presentations, collected so the client can create them ahead of a fight.

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/log/CDebug.h"
#include "game/fight/ActionParser.h"
#include "game/fight/BattleManager.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

namespace CorvaGame
{

// No value means there is no presentation or it has no behaviour groups; an empty list means there
// are groups but none gave a usable id. Ids keep the table's order, and repeated ones stay in.
std::optional<std::vector<int>> BattleManager::GetAllEffectIdsByTemplateId(int templateId, uint16_t skillId,
                                                                           int weaponId)
{
    const int configId = ActionParser::GetSkillConfigId(skillId, templateId, weaponId);
    if (configId == 0)
    {
        return std::nullopt;
    }
    const std::shared_ptr<SkillConfig> config = SkillConfigDataPool::Instance().Get(configId);
    if (config == nullptr || config->BehaviorGroups.empty())
    {
        return std::nullopt;
    }
    std::vector<int> ids;
    for (const std::shared_ptr<ActionBehaviorGroup>& group : config->BehaviorGroups)
    {
        if (group == nullptr)
        {
            continue;
        }
        for (const std::shared_ptr<ActionBehavior>& behaviour : group->ActionBehaviors)
        {
            if (behaviour == nullptr || behaviour->Type != ShowActionType::eSAT_MAGIC)
            {
                continue;
            }
            // The cast carries the number from one enum to the other, so MagicId must have the
            // same value in both.
            const std::shared_ptr<ActionParam> param =
                behaviour->GetActionParam(static_cast<::eParameter>(eParameter::MagicId));
            if (param == nullptr)
            {
                continue;
            }
            int id = 0;
            // The text "12" adds 12, "0" is dropped silently, and text that is no number is logged
            // and skipped while the remaining behaviours are still read.
            if (!Platform::Runtime::TryParse(param->Value, id))
            {
                CorvaFramework::CDebug::LogError("BattleManager: skill presentation {0} has MagicId '{1}'",
                                                 configId, param->Value);
                continue;
            }
            if (id != 0)
            {
                ids.push_back(id);
            }
        }
    }
    return ids;
}

// Appends to the list without clearing it, so callers can gather several skills in one. Skill 0
// counts as an empty slot, and a skill without presentation adds nothing. The last parameter is
// unnamed and unread: the lookup uses weapon 0 whatever is passed.
void BattleManager::AddEffectIds(std::vector<int>* effects, int id, uint16_t skillId, int)
{
    if (effects == nullptr || skillId == 0)
    {
        return;
    }
    if (const std::optional<std::vector<int>> ids = GetAllEffectIdsByTemplateId(id, skillId, 0))
    {
        effects->insert(effects->end(), ids->begin(), ids->end());
    }
}

void BattleManager::GetRoleAllEffectIds(std::vector<int>* effects, int job, uint16_t roleId, int weaponId)
{
    for (const auto& [key, row] : skill_spellDataPool::Instance().Data())
    {
        // A row with Job 0 fits every job: for job 2, rows of Job 0 and 2 are used and one of Job
        // 3 is passed over.
        if (row == nullptr || (row->Job != 0 && row->Job != job))
        {
            continue;
        }
        AddEffectIds(effects, roleId, row->Skill1, weaponId);
        AddEffectIds(effects, roleId, row->Skill2, weaponId);
    }
}

std::optional<std::vector<int>> BattleManager::GetGuardAllEffectIds(uint16_t guardId)
{
    const std::shared_ptr<guard> row = guardDataPool::Instance().Get(guardId, 1);
    if (row == nullptr)
    {
        return std::nullopt;
    }
    std::vector<int> ids;
    // The skill columns must share one type, or the braced list does not compile. Unused columns
    // may stay 0, since AddEffectIds ignores them.
    for (const uint16_t skill :
         {row->Skill1, row->Skill2, row->Skill3, row->Skill4, row->Skill5, row->Love1Skill, row->Love1Skill1,
          row->Love2Skill, row->Love2Skill1, row->Love3Skill, row->Love3Skill1, row->AllLoveAddSkill,
          row->Quality1Skill, row->Quality2Skill, row->Quality3Skill})
    {
        AddEffectIds(&ids, guardId, skill, 0);
    }
    return ids;
}

std::optional<std::vector<int>> BattleManager::GetPetAllEffectIds(uint16_t petId)
{
    const auto& skillsOf = Instance().GetPetSkillsByPetId;
    // The skill source is a callable that may be unset, so it is tested before the call. An unset
    // source and a pet without a skill list both end in no value, while an empty skill list gives
    // an empty result.
    const std::optional<std::vector<uint16_t>> skills = skillsOf ? skillsOf(petId) : std::nullopt;
    if (!skills)
    {
        return std::nullopt;
    }
    std::vector<int> ids;
    for (const uint16_t skill : *skills)
    {
        AddEffectIds(&ids, petId, skill, 0);
    }
    return ids;
}

} // namespace CorvaGame
