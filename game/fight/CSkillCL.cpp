/*
 * Expands a skill's configuration into groups of actions on an ActionsControl, aimed at the
 * targets collected beforehand. The order is Create, SetSkill, AddTarget for each target, then
 * GenerationActions; SetSkill empties the target lists, so targets added before it are lost. The
 * objects are pooled, and a Handle gives its object back when it goes.
 */
#include "game/fight/CSkillCL.h"

#include "framework/base/ClassStatic.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/role/core/Role.h"

namespace CorvaGame
{
namespace
{

struct SkillPool
{
    // Owns the objects at rest. Those handed out belong to their Handle and are merely counted in
    // inUse.
    std::vector<std::unique_ptr<CSkillCL>> idle;
    int inUse = 0;
};

SkillPool& Pool()
{
    return CorvaFramework::ClassStatic<SkillPool>();
}

} // namespace

void CSkillCL::Release::operator()(CSkillCL* skill) const
{
    CSkillCL::Destroy(skill);
}

CSkillCL::Handle CSkillCL::Create()
{
    SkillPool& pool = Pool();
    std::unique_ptr<CSkillCL> skill;
    if (!pool.idle.empty())
    {
        skill = std::move(pool.idle.back());
        pool.idle.pop_back();
    }
    else
    {
        skill = std::make_unique<CSkillCL>();
    }
    skill->Reset();
    ++pool.inUse;
    // Ownership passes to the Handle, whose deleter calls Destroy. Calling Destroy on an object
    // that a Handle still owns would return it twice.
    return Handle(skill.release());
}

void CSkillCL::Destroy(CSkillCL* skill)
{
    if (skill == nullptr)
    {
        return;
    }
    std::unique_ptr<CSkillCL> owned(skill);
    // Cleared on the way in as well as on the way out, so an idle object does not hold on to a
    // configuration.
    owned->Reset();
    SkillPool& pool = Pool();
    --pool.inUse;
    // With the pool full, the object is freed when owned goes out of scope.
    if (static_cast<int>(pool.idle.size()) < PoolMax)
    {
        pool.idle.push_back(std::move(owned));
    }
}

int CSkillCL::InUse()
{
    return Pool().inUse;
}

int CSkillCL::Idle()
{
    return static_cast<int>(Pool().idle.size());
}

bool CSkillCL::SetSkill(int _TemplateID, int _nAttacker, int _nMagicID, int _nActIndex, int _nSelfMagicID,
                        bool IsNormalAttack)
{
    std::shared_ptr<SkillConfig> config = SkillConfigDataPool::Instance().Get(_TemplateID);
    // Returns before any field is written, so after a failure the former skill and its targets are
    // still in place.
    if (config == nullptr)
    {
        return false;
    }
    m_pTemplate = std::move(config);
    m_nTemplateID = _TemplateID;
    m_nUserID = _nAttacker;
    m_nMagicID = _nMagicID;
    m_nActIndex = _nActIndex;
    m_nSelfMagicID = _nSelfMagicID;
    m_Targets.clear();
    m_TargetBattleSites.clear();
    m_IsNormalAttack = IsNormalAttack;
    return true;
}

// Both lists grow together: the same index means the same target. The first target added is the
// main one.
void CSkillCL::AddTarget(int nTarget, int nSite)
{
    m_Targets.push_back(nTarget);
    m_TargetBattleSites.push_back(nSite);
}

// Needs m_pTemplate, which GenerationActions checks before calling.
void CSkillCL::AddSkillAction(ActionGroup& group, const ActionBehavior& behaviour, int target) const
{
    CAction* action = ActionParser::AddActionByType(&group, &behaviour);
    if (action == nullptr)
    {
        return;
    }
    ActionParser::SetActionData(action, static_cast<uint32_t>(m_nUserID), static_cast<uint32_t>(target),
                                false, 500);
    // Without a fight role for the attacker the action is kept and its host is left alone.
    if (Role* attacker = BattleManager::Instance().GetRoleByBattleID(static_cast<uint32_t>(m_nUserID)))
    {
        action->SetHost(attacker);
    }
    ActionParser::SetInt(*action, eParameter::SkillID, m_pTemplate->ID);
}

bool CSkillCL::GenerationActions(ActionsControl* control)
{
    if (control == nullptr || m_pTemplate == nullptr)
    {
        return false;
    }
    // No targets: the skill's own actions are aimed at nobody.
    const int mainTarget = m_Targets.empty() ? 0 : m_Targets.front();
    for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : m_pTemplate->BehaviorGroups)
    {
        // Added even for an empty configuration entry, so each entry has its own group and the
        // later ones keep their places.
        ActionGroup* group = control->AddGroup();
        if (behaviours == nullptr)
        {
            continue;
        }
        for (const std::shared_ptr<ActionBehavior>& behaviour : behaviours->ActionBehaviors)
        {
            if (behaviour != nullptr)
            {
                AddSkillAction(*group, *behaviour, mainTarget);
            }
        }
    }
    // A configuration without groups has no last stage to aim at further targets.
    const std::shared_ptr<ActionBehaviorGroup> last =
        m_pTemplate->BehaviorGroups.empty() ? nullptr : m_pTemplate->BehaviorGroups.back();
    if (last == nullptr)
    {
        return true;
    }
    // Starts at 1 because the first target was served above. With targets 7, 8 and 9 and two
    // configured groups, a true GetUseLastGroupMuTargets adds a third group for 8 and a fourth for
    // 9; otherwise their actions join the second group.
    for (size_t i = 1; i < m_Targets.size(); ++i)
    {
        ActionGroup* group = nullptr;
        if (GetUseLastGroupMuTargets())
        {
            group = control->AddGroup();
        }
        else
        {
            group = control->GetGroupByIndex(control->GroupCount() - 1);
        }
        if (group == nullptr)
        {
            continue;
        }
        for (const std::shared_ptr<ActionBehavior>& behaviour : last->ActionBehaviors)
        {
            if (behaviour == nullptr)
            {
                continue;
            }
            // When sharing the last group, only magic actions with CoordType 0 are repeated per
            // target; the others exist once, for the main target.
            if (GetUseLastGroupMuTargets() ||
                (behaviour->Type == ShowActionType::eSAT_MAGIC &&
                 ActionParser::BehaviourIntIs(*behaviour, eParameter::CoordType, 0)))
            {
                AddSkillAction(*group, *behaviour, m_Targets[i]);
            }
        }
    }
    return true;
}

void CSkillCL::Reset()
{
    m_IsNormalAttack = false;
    m_Targets.clear();
    m_TargetBattleSites.clear();
    m_nTemplateID = 0;
    m_nUserID = 0;
    m_nMagicID = 0;
    m_nActIndex = 0;
    m_nSelfMagicID = 0;
    m_pTemplate.reset();
}

} // namespace CorvaGame
