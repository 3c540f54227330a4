// The results' own presentations: numbers, deaths, removals, buffs, revivals, escapes, captures and
// summons, each built from its kind's action units and fixed show actions.

#include "game/fight/ClientCmd.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/fight/ClientCmdSupport.h"
#include "game/fight/FightDataManager.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/RoleManager.h"
#include "platform/engine/Random.h"
#include "tables/skills.h"

namespace CorvaGame
{

using namespace ClientCmdSupport;

namespace
{

// Turns decoded fight results into timed show actions that are played later. A Parse reads its
// command's fields, adds action groups to the command, fills them through the ClientCmdSupport
// helpers from table behaviours or fixed action classes, then overwrites parameters such as value,
// start time and life time. Those overwrites have to follow the set-up, because the table values
// are read back from the finished action. Fighters, sides and the own pet are looked up in the
// shared FightDataManager. IsParsed is set at the end of the paths that build their groups here,
// so an early return leaves it as it was.
constexpr int UI_HP = static_cast<int>(ShowActionUI::UIChangeType::eUI_HP_CHANGE);
constexpr int UI_MP = static_cast<int>(ShowActionUI::UIChangeType::eUI_MP_CHANGE);

// The command kind picks the family of units and the index picks the variant. The result may be
// null: callers test it or pass the raw pointer to AddUnitGroups, which then adds no group.
// Passing get() of the returned temporary works because the temporary lives until the whole call
// has finished.
std::shared_ptr<ActionUnit> UnitOf(ECmdType type, int index)
{
    return ActionParser::GetActionUnit(static_cast<int>(type), index);
}

// A buff's presentation columns are 64 bits wide; the unit id is their low 32 bits, signed.
int LowUnitId(uint64_t id)
{
    // Going through uint32_t drops the high half before the sign is applied: 0x100000005 gives 5,
    // and 0xFFFFFFFF gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(id));
}

// Registers the notice as an end action instead of sending it during the parse, so listeners hear
// of the pet when the presentation reaches that point. The flag is captured by value because the
// command may be gone by then.
void SendPetEscape(CAction& action, bool escaped)
{
    action.AddEndAction([escaped] { RoleOutbox::ToBus(GM::PetEscape, escaped); });
}

bool IsOwnPet(int fighterId)
{
    // Zero is ruled out first, since a SelfPetID of 0 would otherwise match a fighter id of 0.
    return fighterId != 0 && fighterId == FightDataManager::Instance().SelfPetID;
}

// The effect of a magic action or behaviour joins the own side's effects.
void NoteOwnEffect(std::optional<int> magicId)
{
    // SelfModelRes is shared by the whole fight and outlives this command. The search below keeps
    // an id from being listed twice.
    RoleManager* roles = Managers::Role();
    if (!magicId || roles == nullptr)
    {
        return;
    }
    std::vector<int>& own = roles->SelfModelRes;
    if (std::find(own.begin(), own.end(), *magicId) == own.end())
    {
        own.push_back(*magicId);
    }
}

// A missing start or life time counts as 0, and the sum is clamped to the range of int. Start 800
// with life 100 ends at 900.
int EndOf(const CAction& action)
{
    return Sum({ActionParser::IntOr(action, eParameter::StartTime, 0),
                ActionParser::IntOr(action, eParameter::LifeTime, 0)});
}

} // namespace

// Works in two passes that share one start time. The first walks the hurt unit, building the
// target's reaction or only reading its times, and finds the earliest start. The second builds the
// number from the HP unit and places it no earlier than that start. The passes cannot be swapped,
// because the second reads what the first found.
bool ClientCmdHpChange::Parse()
{
    const std::shared_ptr<FighterInfo> attacker = FightDataManager::Instance().TryGetFightInfo(FighterId);
    // An attacker that is no longer registered counts as not ours, so its effects are not noted.
    const bool ours = attacker != nullptr && FightDataManager::IsOurSitePos(attacker->pos);
    const auto noteEffect = [ours](std::optional<int> magicId)
    {
        if (ours)
        {
            NoteOwnEffect(magicId);
        }
    };
    int start = StartTime;
    // Here -1 means that no time is known yet, so the first value replaces it whatever its size;
    // later values win only when smaller. From -1, the values 400, 260, 300 leave 260. A StartTime
    // of 200 given by the command would stay 200.
    const auto earliest = [&start](int value)
    {
        if (start == -1 || value < start)
        {
            start = value;
        }
    };
    if (m_nBeAttackActionID > 0 && !IsAttackerDie)
    {
        const std::shared_ptr<ActionUnit> hurt = ActionParser::GetActionUnitById(m_nBeAttackActionID);
        // An unknown hurt unit fails the whole command before a group has been added, so no number
        // is shown either.
        if (hurt == nullptr)
        {
            return false;
        }
        for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : hurt->BehaviorGroups)
        {
            if (behaviours == nullptr)
            {
                continue;
            }
            // A reaction is built only for UseType 2 with a Num of at least 1. In the other cases
            // the behaviours still supply effect ids and start times, but no group or action is
            // made from them.
            const bool react = UseType == 2 && Num >= 1;
            ActionGroup* group = react ? AddGroup() : nullptr;
            for (const std::shared_ptr<ActionBehavior>& behaviour : behaviours->ActionBehaviors)
            {
                if (behaviour == nullptr)
                {
                    continue;
                }
                if (behaviour->Type == ShowActionType::eSAT_MAGIC)
                {
                    noteEffect(ActionParser::BehaviourInt(*behaviour, eParameter::MagicId));
                }
                if (!react)
                {
                    if (const std::optional<int> at =
                            ActionParser::BehaviourInt(*behaviour, eParameter::StartTime))
                    {
                        earliest(*at);
                    }
                    continue;
                }
                if (CAction* action = AddSetUp(*group, *behaviour, Target, Target))
                {
                    action->SetParameter(eParameter::IsIgnored, IsTargetDie);
                    // Read from the finished action, not from the table behaviour, so a change
                    // made during set-up counts. 260 is used when the action carries no start
                    // time.
                    earliest(ActionParser::IntOr(*action, eParameter::StartTime, 260));
                }
            }
        }
    }
    AddUnitGroups(*this, UnitOf(ECmdType::CMD_HP_CHANGE, 0).get(), Target, Target, false, 500,
                  [&](CAction& action, const ActionBehavior&)
                  {
                      if (IsKind(action, ShowActionType::eSAT_MAGIC))
                      {
                          noteEffect(ActionParser::ReadInt(action, eParameter::MagicId));
                      }
                      if (IsKind(action, ShowActionType::eSAT_UI))
                      {
                          action.SetParameter(eParameter::Value, Num);
                          action.SetParameter(eParameter::CoordType, UI_HP);
                          action.SetParameter(eParameter::ActionId, static_cast<int>(UseType));
                      }
                      if (const std::optional<int> own = ActionParser::ReadInt(action, eParameter::StartTime))
                      {
                          // The start is captured by reference and carries over from action to
                          // action, so it can only grow. With start 260, AddTime 50 and own times
                          // 300 then 200, both actions begin at 350.
                          start = std::max(start, *own);
                      }
                      action.SetParameter(eParameter::StartTime, Sum({start, AddTime}));
                  });
    IsParsed = true;
    return true;
}

// Follows the second pass of the HP change without its timing: the actions keep the start times
// they were set up with. UseType travels in MsgType here, while the HP number carries it in
// ActionId.
bool ClientCmdMpChange::Parse()
{
    AddUnitGroups(*this, UnitOf(ECmdType::CMD_MP_CHANGE, 0).get(), Target, 0, false, 500,
                  [this](CAction& action, const ActionBehavior&)
                  {
                      if (IsKind(action, ShowActionType::eSAT_UI))
                      {
                          action.SetParameter(eParameter::Value, Num);
                          action.SetParameter(eParameter::CoordType, UI_MP);
                          action.SetParameter(eParameter::MsgType, static_cast<int>(UseType));
                      }
                  });
    IsParsed = true;
    return true;
}

// Needs no table unit: one group with one number over the target, timed by the default set-up.
bool ClientCmdSpNumber::Parse()
{
    auto* number = AddSetUp<ShowActionUI>(*AddGroup(), TargetId, 0);
    number->SetParameter(eParameter::Value, Num);
    number->SetParameter(eParameter::CoordType, static_cast<int>(ShowActionUI::UIChangeType::eUI_SP_CHANGE));
    IsParsed = true;
    return true;
}

namespace
{

// Shared by the two maximum updates. An unregistered fighter makes it return false with no group
// added and IsParsed untouched. The new maximum travels in ResID beside the current value in
// Value.
bool ShowMaximum(ClientCmdBase& command, int coord, int value, int maximum)
{
    if (FightDataManager::Instance().TryGetFightInfo(command.FighterId) == nullptr)
    {
        return false;
    }
    auto* number = AddSetUp<ShowActionUI>(*command.AddGroup(), command.FighterId, command.FighterId);
    number->SetParameter(eParameter::CoordType, coord);
    number->SetParameter(eParameter::Value, value);
    number->SetParameter(eParameter::ResID, maximum);
    number->SetParameter(eParameter::ActionId, 1);
    command.IsParsed = true;
    return true;
}

} // namespace

bool ClientCmdUpdateMaxHp::Parse()
{
    return ShowMaximum(*this, UI_HP, Hp, Max_Hp);
}

bool ClientCmdUpdateMaxMp::Parse()
{
    return ShowMaximum(*this, UI_MP, Mp, Max_Mp);
}

bool ClientCmdMiss::Parse()
{
    // Set before the base parse at the end, which then runs with the target as the fighter.
    FighterId = TargetId;
    auto* miss = AddSetUp<ShowActionUI>(*AddGroup(), TargetId, 0);
    miss->SetParameter(eParameter::CoordType, static_cast<int>(ShowActionUI::UIChangeType::eUI_MISS));
    return ClientCmdBase::Parse();
}

bool ClientCmdDefend::Parse()
{
    FighterId = TargetId;
    // Both the fighter and the unit index must be in place before the base parse is called.
    m_ActionUnitIndex = clientDefActID;
    return ClientCmdBase::Parse();
}

bool ClientCmdActFailed::Parse()
{
    auto* failed = AddSetUp<ShowActionUI>(*AddGroup(), FighterId, TargetId);
    failed->SetParameter(eParameter::CoordType, static_cast<int>(ShowActionUI::UIChangeType::eUI_ACT_FAIL));
    IsParsed = true;
    return true;
}

bool ClientCmdDie::Parse()
{
    auto* die = AddSetUp<ShowActionDie>(*AddGroup(), BattleID, BattleID);
    die->SetParameter(eParameter::DieType, static_cast<int>(DieType));
    // Only type 1 names a movement; other types leave ActionId unset and are told apart by DieType
    // alone.
    if (DieType == 1)
    {
        die->SetParameter(eParameter::ActionId, eRoleMovement::DIE_W1);
    }
    die->SetParameter(eParameter::StartTime, 800);
    die->SetParameter(eParameter::LifeTime, 100);
    IsParsed = true;
    return true;
}

// Adds the base parse's groups first, then one group holding the hide, the unit's actions and a
// second hide action that shows the role again. The first hide is created before the unit is read,
// and its start time is filled in once the life times are known.
bool ClientCmdDelWarrior::Parse()
{
    FighterId = TargetId;
    ClientCmdBase::Parse();
    ActionGroup* group = AddGroup();
    auto* hide = AddSetUp<ShowActionHide>(*group, TargetId, 0);
    hide->SetParameter(eParameter::IsHide, true);
    hide->SetParameter(eParameter::LifeTime, 30);
    const std::shared_ptr<ActionUnit> unit = ActionParser::GetActionUnitById(ActionID);
    if (unit == nullptr)
    {
        // Without a unit there is nothing to wait for but this fixed time, and no action to show
        // the role again is added.
        hide->SetParameter(eParameter::StartTime, 1000);
        IsParsed = true;
        return true;
    }
    int magicStart = 2000;
    std::optional<int> longest;
    for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : unit->BehaviorGroups)
    {
        // A null group is walked as an empty list. Both branches yield a temporary vector, which
        // the loop keeps alive until it ends.
        for (const std::shared_ptr<ActionBehavior>& behaviour :
             behaviours != nullptr ? behaviours->ActionBehaviors
                                   : std::vector<std::shared_ptr<ActionBehavior>>{})
        {
            CAction* action =
                behaviour != nullptr ? AddSetUp(*group, *behaviour, FighterId, TargetId) : nullptr;
            if (action == nullptr)
            {
                continue;
            }
            if (IsKind(*action, ShowActionType::eSAT_MAGIC))
            {
                // The table's start has to be saved before the next statement sets it to 0. The
                // saved time goes to the action that shows the role again. With several magic
                // actions, the last one that has a start time decides.
                magicStart = ActionParser::ReadInt(*action, eParameter::StartTime).value_or(magicStart);
                action->SetParameter(eParameter::StartTime, 0);
                action->SetParameter(eParameter::IsUseCurrentPos, true);
                action->SetParameter(eParameter::BuffID, 1);
            }
            if (const std::optional<int> life = ActionParser::ReadInt(*action, eParameter::LifeTime))
            {
                // Seeded with the first life time found, so even a negative one counts as found.
                // Start times are not added: lives of 900 and 1500 give 1500, whatever the
                // actions' starts.
                longest = std::max(longest.value_or(*life), *life);
            }
        }
    }
    // 2000 applies only when no action made from the unit carries a life time.
    hide->SetParameter(eParameter::StartTime, longest.value_or(2000));
    auto* back = AddSetUp<ShowActionHide>(*group, TargetId, 0);
    back->SetParameter(eParameter::StartTime, magicStart);
    back->SetParameter(eParameter::IsHide, false);
    IsParsed = true;
    return true;
}

// Set up as a walk back, which is why the delay is 0 instead of the usual 500. Without a unit the
// command counts as parsed with no groups.
bool ClientCmdProtect::Parse()
{
    AddUnitGroups(*this, UnitOf(ECmdType::CMD_PROTECT, m_ActionUnitIndex).get(), FighterId, TargetId, true,
                  0);
    IsParsed = true;
    return true;
}

bool ClientCmdPopMessage::Parse()
{
    // Only the command's fighter becomes the target; the message and the unit's actions are hosted
    // by Attacker.
    FighterId = TargetId;
    ActionGroup* group = AddGroup();
    auto* message = AddSetUp<ShowActionUI>(*group, Attacker, 0);
    message->SetParameter(eParameter::CoordType, static_cast<int>(ShowActionUI::UIChangeType::eUI_POP_MSG));
    message->SetParameter(eParameter::MsgContent, MsgContent);
    message->SetParameter(eParameter::MsgType, static_cast<int>(MsgType));
    message->SetParameter(eParameter::LifeTime, 1000);
    // The unit is optional. Its behaviours all join the message's own group instead of getting one
    // group for each behaviour group.
    if (const std::shared_ptr<ActionUnit> unit = ActionParser::GetActionUnitById(ActionID))
    {
        for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : unit->BehaviorGroups)
        {
            for (const std::shared_ptr<ActionBehavior>& behaviour :
                 behaviours != nullptr ? behaviours->ActionBehaviors
                                       : std::vector<std::shared_ptr<ActionBehavior>>{})
            {
                if (behaviour != nullptr)
                {
                    AddSetUp(*group, *behaviour, Attacker, 0);
                }
            }
        }
    }
    IsParsed = true;
    return true;
}

// Plays adding and removing a buff from the same two table units, with IsAdd telling the actions
// which it is. A buff without a table row returns true with nothing built and IsParsed unset.
bool ClientCmdBuff::Parse()
{
    const std::shared_ptr<buff> row = buffDataPool::Instance().Get(static_cast<uint16_t>(BuffId));
    if (row == nullptr)
    {
        return true;
    }
    const std::shared_ptr<ActionUnit> main = ActionParser::GetActionUnitById(LowUnitId(row->Act));
    // The division comes after the cut to 32 bits and drops the remainder: a low half of 51230001
    // looks up unit 5123.
    const std::shared_ptr<ActionUnit> icon =
        ActionParser::GetActionUnitById(LowUnitId(row->IconMagic) / 10000);
    const auto addGroup = [this](ActionGroup& group, const ActionBehaviorGroup* behaviours, bool isIcon)
    {
        if (behaviours == nullptr)
        {
            return;
        }
        for (const std::shared_ptr<ActionBehavior>& behaviour : behaviours->ActionBehaviors)
        {
            // Taking a buff off plays no movement and no walk.
            if (behaviour == nullptr || (!IsAdd && (behaviour->Type == ShowActionType::eSAT_PLAY ||
                                                    behaviour->Type == ShowActionType::eSAT_MOVE)))
            {
                continue;
            }
            CAction* action = AddSetUp(group, *behaviour, TargetId, FighterId);
            if (action == nullptr)
            {
                continue;
            }
            // Both values go on every action made, whichever unit it came from, while the icon
            // coordinate below is kept for magic actions of the icon unit.
            action->SetParameter(eParameter::IsAdd, IsAdd);
            action->SetParameter(eParameter::BuffID, static_cast<int>(BuffId));
            if (isIcon && IsKind(*action, ShowActionType::eSAT_MAGIC))
            {
                action->SetParameter(eParameter::CoordType,
                                     static_cast<int>(ShowActionMagic::MagicCoord::eMC_ICON_MAGIC));
            }
        }
    };
    if (main != nullptr)
    {
        for (size_t i = 0; i < main->BehaviorGroups.size(); ++i)
        {
            ActionGroup* group = AddGroup();
            addGroup(*group, main->BehaviorGroups[i].get(), false);
            // Groups are paired by index, so the icon plays in the same group as the main
            // behaviours. With two main groups and three icon groups, the third icon group is not
            // used.
            if (icon != nullptr && i < icon->BehaviorGroups.size())
            {
                addGroup(*group, icon->BehaviorGroups[i].get(), true);
            }
        }
    }
    else
    {
        // With no main unit to pair with, each icon group gets a group of its own. The line below
        // is logged whether or not an icon unit was found.
        if (icon != nullptr)
        {
            for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : icon->BehaviorGroups)
            {
                addGroup(*AddGroup(), behaviours.get(), true);
            }
        }
        static CorvaFramework::ReceivedValueLine s_noBuffShow;
        s_noBuffShow.Test("当前Buff找不到表现配置! BuffID为:{0},  ActionUnitID为:{1}", BuffId, row->Act);
    }
    IsParsed = true;
    return true;
}

// Repeats each behaviour of the unit for each revived role, all within that behaviour group's one
// action group, so the roles rise together. A missing unit returns true with IsParsed unset.
bool ClientCmdRelive::Parse()
{
    const std::shared_ptr<ActionUnit> unit = UnitOf(ECmdType::CMD_RELIVE, m_ActionUnitIndex);
    if (unit == nullptr)
    {
        return true;
    }
    // Ids and numbers are read by the same index, so the shortest length limits both: Size 5 with
    // 3 ids and 4 numbers revives 3 roles.
    const size_t revived = std::min<size_t>({Size, TargetIDs.size(), Nums.size()});
    std::set<int32_t> snapped;
    for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : unit->BehaviorGroups)
    {
        ActionGroup* group = AddGroup();
        for (const std::shared_ptr<ActionBehavior>& behaviour :
             behaviours != nullptr ? behaviours->ActionBehaviors
                                   : std::vector<std::shared_ptr<ActionBehavior>>{})
        {
            for (size_t i = 0; behaviour != nullptr && i < revived; ++i)
            {
                const int32_t role = TargetIDs[i];
                CAction* action = AddSetUp(*group, *behaviour, role, role);
                if (action == nullptr)
                {
                    continue;
                }
                if (IsKind(*action, ShowActionType::eSAT_UI))
                {
                    action->SetParameter(eParameter::Value, Nums[i]);
                    action->SetParameter(eParameter::CoordType, UI_HP);
                    if (IsOwnPet(role))
                    {
                        // The false flag announces that the own pet is back, once its HP number
                        // ends.
                        SendPetEscape(*action, false);
                    }
                }
                else if (IsKind(*action, ShowActionType::eSAT_MAGIC))
                {
                    action->SetParameter(eParameter::CoordType,
                                         static_cast<int>(ShowActionMagic::MagicCoord::eMC_SELF));
                    // The set spans the whole unit, so a role gets one move even when several
                    // magic behaviours follow each other. The first magic action made for the role
                    // sets the move's start.
                    if (snapped.insert(role).second)
                    {
                        // Back on its site as the revival effect starts.
                        auto* snap = AddSetUp<ShowActionMove>(*group, role, role, true, 0);
                        snap->SetParameter(eParameter::ActionId, eRoleMovement::ATTSTAND_W1);
                        snap->SetParameter(eParameter::Speed, 10000.0f);
                        snap->SetParameter(eParameter::LifeTime, -1);
                        snap->SetParameter(eParameter::StartTime,
                                           ActionParser::IntOr(*action, eParameter::StartTime, 0));
                    }
                }
            }
        }
    }
    IsParsed = true;
    return true;
}

// Handles the roles one after another, adding each role's groups to the same command. The action
// that ends last then times either the return to stance or the notice about the own pet.
bool ClientCmdEscape::Parse()
{
    const size_t escaping = std::min<size_t>(Size, TargetIds.size());
    for (size_t i = 0; i < escaping; ++i)
    {
        const int32_t role = TargetIds[i];
        // Result 1 takes unit 0 and any other result takes unit 1.
        m_ActionUnitIndex = Result == 1 ? 0 : 1;
        const std::shared_ptr<ActionUnit> unit = UnitOf(ECmdType::CMD_ESCAPE, m_ActionUnitIndex);
        if (unit == nullptr)
        {
            continue;
        }
        const int firstGroup = GroupCount();
        AddUnitGroups(*this, unit.get(), role, TargetId);
        // The action that ends last: among the last group's, or for a successful escape among every group
        // of the command, the roles before this one included.
        CAction* latest = nullptr;
        int latestEnd = 0;
        // If earlier roles made 3 groups and this one adds 2, an unsuccessful escape looks at
        // group 4 only. If the unit adds none, the start equals the group count and the loop does
        // not run, so no earlier role's group is taken by mistake.
        const int from = Result == 1 ? 0 : std::max(firstGroup, GroupCount() - 1);
        for (int g = from; g < GroupCount(); ++g)
        {
            ActionGroup* group = GetGroupByIndex(g);
            for (int a = 0; a < group->ActionCount(); ++a)
            {
                CAction* action = group->GetActionByIndex<CAction>(a);
                // The comparison is strict, so the first of several equal ends is kept, and an
                // action ending at 0 or earlier is not chosen.
                if (const int end = EndOf(*action); end > latestEnd)
                {
                    latest = action;
                    latestEnd = end;
                }
            }
        }
        if (Result == 0)
        {
            auto* stance = AddSetUp<ShowActionPlay>(*AddGroup(), role, TargetId);
            // The fighter drops back into its stance as the last action ends, or at 0 when none
            // was found.
            stance->SetParameter(eParameter::StartTime, latestEnd);
            stance->SetParameter(eParameter::EndToActionID, eRoleMovement::ATTSTAND_W1);
            stance->SetParameter(eParameter::LifeTime, 100);
        }
        else if (latest != nullptr && IsOwnPet(role))
        {
            SendPetEscape(*latest, true);
        }
    }
    IsParsed = true;
    return true;
}

// The base parse must run before the unit index is changed to 1: it adds its own groups first, and
// the pull groups follow. Result 0 adds the captured role's walk back, and Result 1 hides it in a
// last group, even if the pull unit is missing.
bool ClientCmdCatch::Parse()
{
    ClientCmdBase::Parse();
    m_ActionUnitIndex = 1;
    const std::shared_ptr<ActionUnit> pull = UnitOf(ECmdType::CMD_CATCH, 1);
    for (const std::shared_ptr<ActionBehaviorGroup>& behaviours :
         pull != nullptr ? pull->BehaviorGroups : std::vector<std::shared_ptr<ActionBehaviorGroup>>{})
    {
        // Checked before AddGroup, so an empty behaviour group leaves no empty action group
        // behind.
        if (behaviours == nullptr || behaviours->ActionBehaviors.empty())
        {
            continue;
        }
        ActionGroup* group = AddGroup();
        // Used when no move carries a finite speed. Otherwise the last move that has one decides,
        // so the captured role moves at the catcher's pace.
        int speed = 16;
        bool hasMove = false;
        for (const std::shared_ptr<ActionBehavior>& behaviour : behaviours->ActionBehaviors)
        {
            CAction* action =
                behaviour != nullptr ? AddSetUp(*group, *behaviour, FighterId, FighterId, true, 0) : nullptr;
            if (action != nullptr && IsKind(*action, ShowActionType::eSAT_MOVE))
            {
                hasMove = true;
                if (const std::optional<float> own = ActionParser::ReadNumber(*action, eParameter::Speed);
                    own && std::isfinite(*own))
                {
                    // 2147483520 is the largest float below 2^31, so the conversion to int stays
                    // defined for huge table values. The fraction is cut: 12.7 becomes 12.
                    speed = static_cast<int>(std::clamp(*own, -2147483520.0f, 2147483520.0f));
                }
            }
        }
        // A group in which the catcher does not move keeps its actions but pulls nobody.
        if (!hasMove)
        {
            continue;
        }
        // The captured role is pulled towards the catcher, and back to its place when it breaks free.
        auto* pulled = AddSetUp<ShowActionMove>(*group, TargetId, FighterId);
        pulled->SetParameter(eParameter::LifeTime, 600);
        pulled->SetParameter(eParameter::Speed, static_cast<float>(speed));
        if (Result == 0)
        {
            auto* back = AddSetUp<ShowActionMove>(*group, TargetId, TargetId, true, 0);
            // The start is drawn at random from 600 upwards, the length of the pull's life time,
            // so the moment of breaking free varies.
            back->SetParameter(eParameter::StartTime, Platform::Engine::Random::Range(600, 1000));
            back->SetParameter(eParameter::LifeTime, 800);
            back->SetParameter(eParameter::Speed, static_cast<float>(speed));
        }
    }
    if (Result == 1)
    {
        auto* hide = AddSetUp<ShowActionHide>(*AddGroup(), TargetId, 0);
        hide->SetParameter(eParameter::IsHide, true);
        hide->SetParameter(eParameter::LifeTime, 30);
    }
    IsParsed = true;
    return true;
}

// The sponsor's actions come first and supply the time at which the new fighter joins the scene.
// Without a sponsor only the join is added, starting at 0.
bool ClientCmdAddFighter::Parse()
{
    int appearAt = 0;
    if (SponsorId != 0)
    {
        m_ActionUnitIndex = Is_Do_Action ? 0 : 1;
        AddUnitGroups(*this, UnitOf(ECmdType::CMD_ADD_FIGHTER, m_ActionUnitIndex).get(), SponsorId,
                      FighterInfoId, false, 500,
                      [&](CAction& action, const ActionBehavior&)
                      {
                          if (!IsKind(action, ShowActionType::eSAT_MAGIC))
                          {
                              return;
                          }
                          // A missing coordinate type is an empty optional and does not equal 0,
                          // so only an explicit 0 matches. Such an effect is set up again with
                          // host and target swapped, which makes the new fighter its host.
                          if (ActionParser::ReadInt(action, eParameter::CoordType) == 0)
                          {
                              ActionParser::SetActionData(&action, FighterInfoId, SponsorId, false, 500);
                              action.SetParameter(eParameter::CoordType,
                                                  static_cast<int>(ShowActionMagic::MagicCoord::eMC_SELF));
                          }
                          if (const int start = ActionParser::IntOr(action, eParameter::StartTime, 0);
                              appearAt == 0 && start != 0)
                          {
                              appearAt = start;
                          }
                      });
    }
    // Gets a group of its own, added last. It runs even when the sponsor's unit is missing, so the
    // fighter still joins.
    auto* join = AddSetUp<ShowActionAddFighterToScene>(*AddGroup(), SponsorId, FighterInfoId);
    join->SetParameter(eParameter::Target, static_cast<int>(FighterInfoId));
    join->SetParameter(eParameter::StartTime, appearAt);
    join->SetParameter(eParameter::ResID, static_cast<int>(ReplaceTargetID));
    IsParsed = true;
    return true;
}

} // namespace CorvaGame
