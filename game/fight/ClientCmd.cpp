/*
 * Turns fight commands into timed groups of show actions. A plain command builds its groups from
 * the action unit of its kind, while an attack builds a skill's groups first and then moves the
 * actions of its child commands into them. The attack parses in two passes: one backward over the
 * children to merge numbers and collect the dead and the defenders, then one forward to parse each
 * child and shift its actions in time. Children must be attached before the parse, which empties
 * their groups and then releases them, except for a lone last-target child. The reset methods
 * restore the defaults that a reused command relies on.
 */
#include "game/fight/ClientCmd.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "framework/log/CDebug.h"
#include "game/fight/CSkillCL.h"
#include "game/fight/ClientCmdSupport.h"

namespace CorvaGame
{

using namespace ClientCmdSupport;

bool ClientCmdBase::Parse()
{
    // Without a fighter there is no host for the actions. The command still succeeds, but it has
    // no groups and IsParsed stays false.
    if (FighterId == 0)
    {
        return true;
    }
    const std::shared_ptr<ActionUnit> unit =
        ActionParser::GetActionUnit(static_cast<int>(CmdType), m_ActionUnitIndex);
    AddUnitGroups(*this, unit.get(), FighterId, TargetId);
    IsParsed = true;
    return true;
}

void ClientCmdBase::Reset()
{
    ActionsControl::Reset();
    FighterId = 0;
    TargetId = 0;
    m_ActionUnitIndex = 0;
    IsParsed = false;
}

void ClientCmdHpChange::Reset()
{
    ClientCmdBase::Reset();
    criticalTarget = 0;
    // -1 means no critical mark. 0 is already a critical type, because PrepareChildAction tests
    // for values of 0 and above.
    criticalType = -1;
    MagicID = 0;
    Num = 0;
    Target = 0;
    UseType = 0;
    IsAttackerDie = false;
    IsTargetDie = false;
    m_nBeAttackActionID = 0;
    StartTime = -1;
    AddTime = 0;
}

void ClientCmdRelive::Reset()
{
    ClientCmdBase::Reset();
    MagicId = 0;
    Size = 0;
    TargetIDs.clear();
    Nums.clear();
}

void ClientCmdDelWarrior::Reset()
{
    ClientCmdBase::Reset();
    ActionID = 0;
}

void ClientCmdMpChange::Reset()
{
    ClientCmdBase::Reset();
    Num = 0;
    Target = 0;
    // The default here is 2, as in the class definition, unlike the 0 of the HP command.
    UseType = 2;
    criticalTarget = 0;
    criticalType = -1;
    m_nBeAttackActionID = 0;
    Attack = 0;
}

void ClientCmdPopMessage::Reset()
{
    ClientCmdBase::Reset();
    Attacker = 0;
    MsgContent.clear();
    MsgType = 0;
    ActionID = 0;
}

void ClientCmdAddFighter::Reset()
{
    ClientCmdBase::Reset();
    ReplaceTargetID = 0;
    SponsorId = 0;
    AtackPosSite = 0;
    TargetPosSite = 0;
    Is_Do_Action = false;
    FighterInfoId = 0;
}

void ClientCmdCritical::Reset()
{
    ClientCmdBase::Reset();
    TargetID = 0;
    CType = 0;
}

void ClientCmdSpNumber::Reset()
{
    ClientCmdBase::Reset();
    Num = 0;
}

void ClientCmdUpdateMaxHp::Reset()
{
    ClientCmdBase::Reset();
    Max_Hp = 0;
    Hp = 0;
}

void ClientCmdUpdateMaxMp::Reset()
{
    ClientCmdBase::Reset();
    Max_Mp = 0;
    Mp = 0;
}

// ---- the attack -------------------------------------------------------------------------------------

bool ClientCmdDo::HasLastTargetCmd() const
{
    // Tells a missing last-target child from one whose target is 0, as GetLastTargetID returns 0
    // for both.
    return std::any_of(m_ChildCmds.begin(), m_ChildCmds.end(),
                       [](const Pooled<ClientCmdBase>& c)
                       { return c->CmdType == ECmdType::CMD_LAST_TARGET; });
}

int32_t ClientCmdDo::GetLastTargetID() const
{
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        if (child->CmdType == ECmdType::CMD_LAST_TARGET)
        {
            return child->TargetId;
        }
    }
    return 0;
}

std::vector<int32_t> ClientCmdDo::GetAllDelWarrior() const
{
    std::vector<int32_t> dead;
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        if (child->CmdType == ECmdType::CMD_DIE)
        {
            // The cast relies on CmdType matching the real class of the child. A command with the
            // wrong kind would be read as an object it is not.
            const auto& die = static_cast<const ClientCmdDie&>(*child);
            if (die.DieType == 0)
            {
                dead.push_back(die.BattleID);
            }
        }
    }
    return dead;
}

// Scans the hit unit for two times: the latest start that must be waited for, and the start of the
// last ignorable behaviour, 540 if there is none. With fixed starts of 200 and 350 and no
// ignorable behaviour, the result is 350 and dieDelayTime is |540 - 350| = 190.
int ClientCmdDo::GetAttackDelayTime(int attackedDelayTime, int attackId, int& dieDelayTime)
{
    const std::shared_ptr<ActionUnit> unit =
        attackId != 0 ? ActionParser::GetActionUnitById(attackId) : nullptr;
    if (unit == nullptr)
    {
        // dieDelayTime is left untouched here, so the caller must initialise it. Merge does so
        // with 540.
        return attackedDelayTime;
    }
    int result = attackedDelayTime;
    int ignorable = 540;
    for (const std::shared_ptr<ActionBehaviorGroup>& group : unit->BehaviorGroups)
    {
        // A null group counts as empty. The conditional yields a temporary vector, which the
        // range-for keeps alive for the whole loop.
        for (const std::shared_ptr<ActionBehavior>& behaviour :
             group != nullptr ? group->ActionBehaviors : std::vector<std::shared_ptr<ActionBehavior>>{})
        {
            if (behaviour == nullptr)
            {
                continue;
            }
            const int start = ActionParser::BehaviourInt(*behaviour, eParameter::StartTime).value_or(0);
            if (ActionParser::BehaviourReadsTrue(*behaviour, eParameter::CanBeIgnored))
            {
                // A later ignorable behaviour replaces an earlier one, so the last in table order
                // counts, not the largest.
                ignorable = start;
            }
            else
            {
                result = std::max(result, start);
            }
        }
    }
    dieDelayTime = Sum({std::abs(static_cast<int64_t>(ignorable) - result)});
    return result;
}

// Takes the maximum of start plus life time, not of either alone: behaviours of 100 + 400 and 300
// + 150 give 500. MergeChildren uses it to hold deaths back until a defence has played.
int ClientCmdDo::GetActionUnitLifeTime(int cmdType, int index)
{
    const std::shared_ptr<ActionUnit> unit =
        cmdType != 0 ? ActionParser::GetActionUnit(cmdType, index) : nullptr;
    if (unit == nullptr)
    {
        return 0;
    }
    int latest = 0;
    for (const std::shared_ptr<ActionBehaviorGroup>& group : unit->BehaviorGroups)
    {
        for (const std::shared_ptr<ActionBehavior>& behaviour :
             group != nullptr ? group->ActionBehaviors : std::vector<std::shared_ptr<ActionBehavior>>{})
        {
            if (behaviour == nullptr ||
                ActionParser::BehaviourReadsTrue(*behaviour, eParameter::CanBeIgnored))
            {
                continue;
            }
            latest = std::max(
                latest, Sum({ActionParser::BehaviourInt(*behaviour, eParameter::StartTime).value_or(0),
                             ActionParser::BehaviourInt(*behaviour, eParameter::LifeTime).value_or(0)}));
        }
    }
    return latest;
}

void ClientCmdDo::AddGoBack(ActionGroup& group, int fighter, int toward, int delay, float speed)
{
    auto* move = AddSetUp<ShowActionMove>(group, fighter, toward, true, delay);
    move->SetParameter(eParameter::LifeTime, -1);
    move->SetParameter(eParameter::ActionId, eRoleMovement::WALK_W1);
    move->SetParameter(eParameter::EndToActionID, eRoleMovement::ATTSTAND_W1);
    move->SetParameter(eParameter::Speed, speed);
}

namespace
{

// The kinds that only show a result on a fighter. They do not end a pending protection, so the
// protector stays in place while they play.
bool IsNumberKind(ECmdType type)
{
    return type == ECmdType::CMD_HP_CHANGE || type == ECmdType::CMD_MP_CHANGE ||
           type == ECmdType::CMD_SP_NUMBER || type == ECmdType::CMD_MISS;
}

// Moves every action of the child's groups, last first in each group, into the target group.
template <class Prepare> void MoveActions(ClientCmdBase& child, ActionGroup& into, Prepare&& prepare)
{
    // Walking from the end keeps the remaining indices valid while actions are removed. Actions A,
    // B, C are therefore handed over as C, B, A. The prepare step runs while the child's group
    // still owns the action.
    for (int g = 0; g < child.GroupCount(); ++g)
    {
        ActionGroup* group = child.GetGroupByIndex(g);
        for (int a = group->ActionCount() - 1; a >= 0; --a)
        {
            CAction* action = group->GetActionByIndex<CAction>(a);
            prepare(*action);
            into.AddAction(group->RemoveActionAt(a, false));
        }
    }
}

} // namespace

// State shared by ParseSkill and MergeChildren for one parse. The delays start with the values
// that hold when the hit unit is not found, and mergeGroup points to a group owned by the attack.
struct ClientCmdDo::Merge
{
    int hitDelay = 0;
    int dieDelay = 540;
    int attackId = 2;
    ActionGroup* mergeGroup = nullptr;
    bool selfHeal = false;
};

// Must run before the action leaves the child, since the critical rule needs the child's kind and
// fields as well as the action.
void ClientCmdDo::PrepareChildAction(const ClientCmdBase& child, CAction& action) const
{
    if (IsCounter && IsMoveOrMagic(action))
    {
        action.SetParameter(eParameter::IsUseCurrentPos, true);
    }
    if (child.CmdType == ECmdType::CMD_HP_CHANGE && IsKind(action, ShowActionType::eSAT_UI))
    {
        // The parameter receives a flag, not the critical type itself: types 0 and 3 both give
        // true, and -1 gives false.
        action.SetParameter(eParameter::MsgType,
                            static_cast<const ClientCmdHpChange&>(child).criticalType >= 0);
    }
}

bool ClientCmdDo::Parse()
{
    IsParsed = true;
    if (m_ChildCmds.size() == 1 && m_ChildCmds.front()->CmdType == ECmdType::CMD_LAST_TARGET)
    {
        // The child stays: the walk back read it, and a reset gives it back.
        ParseLoneLastTarget();
    }
    else
    {
        {
            // The handle returns the skill to its pool at the end of this block, so nothing may
            // keep a pointer to it afterwards.
            CSkillCL::Handle skill = CSkillCL::Create();
            if (skill->SetSkill(SkillId, FighterId, static_cast<int>(MagicId), ActIndex,
                                static_cast<int>(SelfMagicId), IsNormalAttack))
            {
                ParseSkill(*skill);
            }
            else
            {
                ParseChildrenOnly();
            }
        }
        ReleaseChildren();
    }
    // The callback holds a weak pointer, because a shared one stored in the command's own event
    // would keep the command alive. If the command is gone by then, nothing is logged.
    RegEndEvent(
        [weak = weak_from_this()]
        {
            if (const std::shared_ptr<ActionsControl> self = weak.lock())
            {
                static_cast<const ClientCmdDo&>(*self).LogPlayed();
            }
        });
    return true;
}

// Counts the actions the groups hold when the end event fires, not when the parse finished.
void ClientCmdDo::LogPlayed() const
{
    int actions = 0;
    for (int i = 0; i < GroupCount(); ++i)
    {
        actions += GetGroupByIndex(i)->ActionCount();
    }
    CorvaFramework::CDebug::Log("ClientCmdDo: fighter {0} skill {1} played {2} actions", FighterId,
                                ConfigSkillId, actions);
}

void ClientCmdDo::ParseLoneLastTarget()
{
    const int last = GetLastTargetID();
    // With no last target the attacker itself walks. The walker is also its own destination, so it
    // returns to its own site.
    const int walker = last != 0 ? last : FighterId;
    AddGoBack(*AddGroup(), walker, walker, 0, Speed);
}

void ClientCmdDo::ParseSkill(CSkillCL& skill)
{
    // Bounded by Size and by both lists, so a Size of 3 with only two ids or two sites adds two
    // targets.
    for (int i = 0;
         i < Size && i < static_cast<int>(TargetIds.size()) && i < static_cast<int>(TargetBattleSites.size());
         ++i)
    {
        skill.AddTarget(TargetIds[static_cast<size_t>(i)], TargetBattleSites[static_cast<size_t>(i)]);
    }
    // Later steps of a multi-step skill, with ActIndex 2 and above, do not repeat the name. The
    // reset value of -1 still shows it. The name's group is added before the skill's groups.
    if (!IsNormalAttack && ActIndex <= 1)
    {
        auto* name = AddSetUp<ShowActionUI>(*AddGroup(), FighterId, TargetId);
        name->SetParameter(eParameter::CoordType,
                           static_cast<int>(ShowActionUI::UIChangeType::eUI_SHOW_SKILL_NAME));
        name->SetParameter(eParameter::MsgContent, Name);
        name->SetParameter(eParameter::Value, ConfigSkillId);
    }
    if (!skill.GenerationActions(this))
    {
        CorvaFramework::CDebug::Test("Skill.GenerationActions fail!");
    }
    Merge merge;
    merge.attackId = skill.GetTemplate() != nullptr ? skill.GetTemplate()->HitActionID : 2;
    // Passing 0 makes the hit delay 0 when the unit is missing, and dieDelay then keeps its 540.
    merge.hitDelay = GetAttackDelayTime(0, merge.attackId, merge.dieDelay);
    if (IsCounter)
    {
        // Covers only the actions the skill itself generated. Those of the children get the same
        // flag in PrepareChildAction, as they are not in these groups yet.
        for (int g = 0; g < GroupCount(); ++g)
        {
            ActionGroup* group = GetGroupByIndex(g);
            for (int a = 0; a < group->ActionCount(); ++a)
            {
                CAction* action = group->GetActionByIndex<CAction>(a);
                if (IsMoveOrMagic(*action))
                {
                    action->SetParameter(eParameter::IsUseCurrentPos, true);
                }
            }
        }
    }
    // A skill without groups and without a name still merges its children: into a group of their own.
    merge.mergeGroup = GroupCount() > 0 ? GetGroupByIndex(GroupCount() - 1) : AddGroup();
    // Added before the children are merged, so it stands right after the merge group and ahead of
    // the protectors' walks back, which get groups of their own.
    ActionGroup* spare = AddGroup();
    MergeChildren(merge);

    // Needs the children still attached, as the last target is read from them. ReleaseChildren may
    // only run after this.
    if (skill.GetGoBack() && HasLastTargetCmd())
    {
        const int last = GetLastTargetID();
        const int toward = last != 0 ? last : FighterId;
        // A counter or a self-heal walks back in the spare group without delay. Otherwise the walk
        // shares the merge group and is held back by the configured delay.
        if (IsCounter || merge.selfHeal)
        {
            AddGoBack(*spare, FighterId, toward, 0, skill.GetGoBackSpeed());
        }
        else
        {
            AddGoBack(*merge.mergeGroup, FighterId, toward, skill.GetGoBackDelayTime(),
                      skill.GetGoBackSpeed());
        }
    }
    // Without a configured walk back, an empty spare group is dropped. With one, it is dropped
    // only for a counter, so a normal walk in the merge group leaves the empty spare in place.
    const bool dropSpare =
        skill.GetGoBack() ? IsCounter && spare->ActionCount() == 0 : spare->ActionCount() == 0;
    if (dropSpare)
    {
        RemoveGroup(spare, true);
    }
}

void ClientCmdDo::MergeChildren(Merge& merge)
{
    // Backward: the numbers on one target merged into the latest, the dead and the defenders known, and
    // one summon left to show its action.
    std::set<int> dead;
    std::set<int> defenders;
    bool summonKept = false;
    m_TargetHpChange.clear();
    // Going backward lets a child be taken out without disturbing the indices still to be visited.
    // The whole pass must finish first, because a damage needs to know of a death that comes after
    // it.
    for (int i = static_cast<int>(m_ChildCmds.size()) - 1; i >= 0; --i)
    {
        ClientCmdBase& child = *m_ChildCmds[static_cast<size_t>(i)];
        switch (child.CmdType)
        {
        case ECmdType::CMD_HP_CHANGE:
        {
            auto& hp = static_cast<ClientCmdHpChange&>(child);
            // Numbers of 1 and above use the target as key, and 0 and below its negative, so the
            // two sorts never cancel out. On target 5, 30 followed by 20 leaves the later child
            // with 50, while a -10 stays separate under -5.
            const int key = static_cast<int>(hp.Target) * (hp.Num < 1 ? -1 : 1);
            const auto kept = m_TargetHpChange.find(key);
            if (kept == m_TargetHpChange.end())
            {
                m_TargetHpChange.emplace(key, &hp);
            }
            else
            {
                kept->second->Num += hp.Num;
                TakeOut(m_ChildCmds, i, true);
            }
            break;
        }
        case ECmdType::CMD_DIE:
            // Collects deaths of every die type, unlike GetAllDelWarrior.
            dead.insert(static_cast<ClientCmdDie&>(child).BattleID);
            break;
        case ECmdType::CMD_DEFENSE:
            static_cast<ClientCmdDefend&>(child).clientDefActID = 0;
            defenders.insert(child.TargetId);
            break;
        case ECmdType::CMD_ADD_FIGHTER:
        {
            auto& join = static_cast<ClientCmdAddFighter&>(child);
            // As the pass runs backward, the last summon that wants its action keeps it and the
            // earlier ones lose it.
            if (join.Is_Do_Action && summonKept)
            {
                join.Is_Do_Action = false;
            }
            summonKept = summonKept || join.Is_Do_Action;
            break;
        }
        default:
            break;
        }
    }
    // The table holds plain pointers into the children, so it must not outlive this pass.
    m_TargetHpChange.clear();

    // Forward: each child parsed and its actions moved into the merge group at their times.
    int stagger = 0;
    int defenceSpan = 0;
    // The fighter of the last protect until it dies or goes back: a flag beside a plain id, as GCC reads
    // an optional changed inside the action callback as maybe uninitialized.
    int protector = 0;
    bool hasProtector = false;
    bool protectPending = false;
    bool carried = false;
    for (size_t i = 0; i < m_ChildCmds.size(); ++i)
    {
        ClientCmdBase& child = *m_ChildCmds[i];
        const bool isLast = i + 1 == m_ChildCmds.size();
        // Decided before the child is handled, so a first protect does not trigger its own walk
        // back. The walk is due at the first child that is not a number, at the last child, or
        // when a failed child passed it on.
        const bool goBack = protectPending ? !IsNumberKind(child.CmdType) || isLast || carried : carried;
        if (child.CmdType == ECmdType::CMD_HP_CHANGE)
        {
            auto& hp = static_cast<ClientCmdHpChange&>(child);
            if (dead.contains(hp.Target))
            {
                (hp.Target == FighterId ? hp.IsAttackerDie : hp.IsTargetDie) = true;
            }
            // These fields must be set before the child is parsed. Targets that defend are left
            // out, so they do not get the hit action of the attack.
            if (hp.Num >= 0 && !defenders.contains(hp.Target))
            {
                hp.FighterId = FighterId;
                hp.m_nBeAttackActionID = merge.attackId;
                merge.selfHeal = merge.selfHeal || (hp.Target == FighterId && hp.UseType == 2);
            }
            // Successive numbers appear 100 apart: with a hit delay of 350 they start at 350, 450
            // and 550. The step also advances when the child then fails to parse.
            hp.StartTime = Sum({merge.hitDelay, stagger});
            hp.AddTime = stagger;
            stagger += 100;
        }
        if (!child.Parse())
        {
            // A failed child adds nothing, but a walk back that was due here is handed to the next
            // child.
            carried = goBack;
            continue;
        }
        MoveActions(child, *merge.mergeGroup,
                    [&](CAction& action)
                    {
                        PrepareChildAction(child, action);
                        switch (child.CmdType)
                        {
                        case ECmdType::CMD_DEFENSE:
                            defenceSpan = GetActionUnitLifeTime(static_cast<int>(ECmdType::CMD_DEFENSE), 0);
                            [[fallthrough]];
                        case ECmdType::CMD_MISS:
                        case ECmdType::CMD_MP_CHANGE:
                            // Moves the action's own start behind the hit, so its offsets inside
                            // the child are kept.
                            action.SetParameter(
                                eParameter::StartTime,
                                Sum({ActionParser::IntOr(action, eParameter::StartTime, 0), merge.hitDelay}));
                            break;
                        case ECmdType::CMD_DIE:
                        {
                            const bool liesDown = ActionParser::IntOr(action, eParameter::DieType, -1) == 1;
                            // Replaces the action's own start instead of shifting it. With no
                            // defence, a hit delay of 350, a die delay of 190 and two numbers
                            // before it, a die type of 1 starts at 350 + 190 + 200 = 740, and
                            // others at 540.
                            action.SetParameter(
                                eParameter::StartTime,
                                Sum({defenceSpan, merge.hitDelay, merge.dieDelay, liesDown ? stagger : 0}));
                            if (protectPending && hasProtector &&
                                ActionParser::IntOr(action, eParameter::Target, 0) == protector)
                            {
                                // A dead protector must not walk back. The protection stays
                                // pending until the next due point, which then clears it without
                                // adding a walk.
                                hasProtector = false;
                            }
                            break;
                        }
                        case ECmdType::CMD_DEL_FIGHTER:
                            // Unlike a death, a removal keeps its own start on top of the delays.
                            action.SetParameter(
                                eParameter::StartTime,
                                Sum({defenceSpan, merge.hitDelay,
                                     ActionParser::IntOr(action, eParameter::StartTime, 0), merge.dieDelay}));
                            break;
                        default:
                            break;
                        }
                    });
        if (child.CmdType == ECmdType::CMD_PROTECT)
        {
            protector = child.FighterId;
            hasProtector = true;
            protectPending = true;
        }
        if (goBack)
        {
            if (hasProtector)
            {
                AddGoBack(*AddGroup(), protector, protector, 0, Speed);
            }
            hasProtector = false;
            protectPending = false;
        }
        carried = false;
    }
}

// Used when the skill has no configuration, as for a wrapper around loose results. Start times
// stay as the children set them, since there is no hit to wait for.
void ClientCmdDo::ParseChildrenOnly()
{
    ActionGroup* all = AddGroup();
    bool sequential = false;
    bool summonKept = false;
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        if (child->CmdType == ECmdType::CMD_ADD_FIGHTER)
        {
            auto& join = static_cast<ClientCmdAddFighter&>(*child);
            // This loop runs forward, so the first summon that wants its action keeps it, whereas
            // MergeChildren keeps the last.
            if (join.Is_Do_Action && summonKept)
            {
                join.Is_Do_Action = false;
            }
            summonKept = summonKept || join.Is_Do_Action;
        }
        const bool parsed = child->Parse();
        // Settled for all children before any action moves, since one parsed protect or catch puts
        // every child's groups one after another. In a counter, any parsed child is enough.
        sequential = sequential || (parsed && (child->CmdType == ECmdType::CMD_PROTECT ||
                                               child->CmdType == ECmdType::CMD_CATCH || IsCounter));
    }
    int protector = 0; // valid while hasProtector, as in MergeChildren
    bool hasProtector = false;
    bool protectPending = false;
    for (const Pooled<ClientCmdBase>& child : m_ChildCmds)
    {
        const bool goBack = protectPending && !IsNumberKind(child->CmdType);
        for (int g = 0; g < child->GroupCount(); ++g)
        {
            ActionGroup* from = child->GetGroupByIndex(g);
            // In sequence each source group gets a group of its own, and empty ones are removed
            // again. Otherwise everything plays together in the common group.
            ActionGroup* into = sequential ? AddGroup() : all;
            for (int a = from->ActionCount() - 1; a >= 0; --a)
            {
                PrepareChildAction(*child, *from->GetActionByIndex<CAction>(a));
                into->AddAction(from->RemoveActionAt(a, false));
            }
            if (sequential && into->ActionCount() == 0)
            {
                RemoveGroup(into, true);
            }
        }
        if (child->CmdType == ECmdType::CMD_PROTECT)
        {
            protector = child->FighterId;
            hasProtector = true;
            protectPending = true;
        }
        if (goBack)
        {
            if (hasProtector)
            {
                AddGoBack(sequential ? *AddGroup() : *all, protector, protector, 0, Speed);
            }
            hasProtector = false;
            protectPending = false;
        }
    }
    // The common group is detached and put back only if it was used, so neither mode leaves an
    // empty group behind from it.
    Pooled<ActionGroup> taken = RemoveGroup(all, false);
    if (!sequential && taken->ActionCount() > 0)
    {
        AddGroup(std::move(taken));
    }
}

void ClientCmdDo::ReleaseChildren()
{
    // Last first, as they were attached.
    DestroyAll(m_ChildCmds);
    // Points into the children just released. AddChildCmd reads it to pair a critical mark with a
    // damage, so a stale value would be followed on the next use.
    m_TmpLastCmd = nullptr;
}

void ClientCmdDo::Reset()
{
    // The base reset comes first and clears the groups' control and the common fields. The values
    // below are those of a new command, with -1 for Projection and ActIndex.
    ClientCmdBase::Reset();
    SkillId = 0;
    MagicId = 0;
    SelfMagicId = 0;
    Size = 0;
    ConfigSkillId = 0;
    Projection = -1;
    ActIndex = -1;
    IsCounter = false;
    IsNormalAttack = false;
    // A reused attack would otherwise show the last skill's name when the decoder sets none (a wrapper).
    Name.clear();
    TargetBattleSites.clear();
    TargetIds.clear();
    m_TargetHpChange.clear();
    // A tree given back unparsed (a bout cut short) gives its children back with it.
    ReleaseChildren();
}

} // namespace CorvaGame
