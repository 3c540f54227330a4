#pragma once
// One skill use of an attack: the presentation configuration chosen for the attacker and the targets it
// is aimed at, turned into groups of show actions for the attack command. Pooled; an owning handle gives
// it back to the pool.

#include <cstdint>
#include <memory>
#include <vector>

#include "tables/settings_game.h"

namespace CorvaGame
{

class ActionGroup;
class ActionsControl;

class CSkillCL
{
public:
    // At most this many idle objects are kept.
    static constexpr int PoolMax = 80;

    struct Release
    {
        void operator()(CSkillCL* skill) const;
    };
    using Handle = std::unique_ptr<CSkillCL, Release>;

    // A reset object from the pool; the handle gives it back.
    static Handle Create();
    // Resets the object and keeps it in the pool (null ignored); beyond the pool's size it is deleted.
    static void Destroy(CSkillCL* skill);
    // Objects handed out and not given back yet, and idle ones (class-wide).
    static int InUse();
    static int Idle();

    // False, with nothing changed, when no configuration has that id.
    bool SetSkill(int _TemplateID, int _nAttacker, int _nMagicID, int _nActIndex, int _nSelfMagicID,
                  bool IsNormalAttack);
    void AddTarget(int nTarget, int nSite);
    // The configuration's groups, aimed at the targets, appended to the control; false without a
    // control or a configuration.
    bool GenerationActions(ActionsControl* control);

    const std::shared_ptr<SkillConfig>& GetTemplate() const { return m_pTemplate; }
    bool GetGoBack() const { return m_pTemplate != nullptr && m_pTemplate->IsBack; }
    int GetGoBackDelayTime() const { return m_pTemplate != nullptr ? m_pTemplate->DelayBackTime : 800; }
    float GetGoBackSpeed() const { return m_pTemplate != nullptr ? m_pTemplate->BackSpeed : 16.0f; }
    int GetBeAttackId() const { return m_pTemplate != nullptr ? m_pTemplate->HitActionID : 2; }
    bool GetUseLastGroupMuTargets() const { return m_pTemplate != nullptr && m_pTemplate->MultiTargetReuse; }
    int GetDefActID() const { return 0; }
    const std::vector<int>& Targets() const { return m_Targets; }

    void Reset();

private:
    // The behaviour's action in the group, aimed at the target, with the configuration's id.
    void AddSkillAction(ActionGroup& group, const ActionBehavior& behaviour, int target) const;

    bool m_IsNormalAttack = false;
    std::vector<int> m_Targets;
    std::vector<int> m_TargetBattleSites;
    int m_nTemplateID = 0;
    int m_nUserID = 0;
    int m_nMagicID = 0;
    int m_nActIndex = 0;
    int m_nSelfMagicID = 0;
    std::shared_ptr<SkillConfig> m_pTemplate;
};

} // namespace CorvaGame
