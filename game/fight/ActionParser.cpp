/*
 * Turns table rows into configured show actions and fits them to the fighters of the running
 * fight. A skill, role and weapon give a configuration id, and a module and index give an action
 * unit. AddActionByType then creates an action in a group and SetActionConfig copies the row's
 * parameters into it, leaving out kinds the action does not read. SetActionData must follow, since
 * it turns the facings and reads the offsets that the row supplied. The remaining helpers read and
 * write single parameters, logging a wrong kind instead of throwing.
 */
#include "game/fight/ActionParser.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "framework/log/CDebug.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/CAction.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/RoleLineupManager.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleFight.h"
#include "platform/runtime/NumberText.h"
#include "tables/skills.h"

namespace CorvaGame
{
namespace
{

using CorvaFramework::CDebug;

// Member pointers to a role column and its two effect columns, so that GetSkillConfigId can search
// the twelve column groups of a row in a loop.
struct RoleChoice
{
    uint16_t skill::*role;
    uint32_t skill::*plain;
    uint32_t skill::*withWeapon;
};

constexpr RoleChoice kRoleChoices[] = {{&skill::Role1, &skill::Role1Effect1, &skill::Role1Effect2},
                                       {&skill::Role2, &skill::Role2Effect1, &skill::Role2Effect2},
                                       {&skill::Role3, &skill::Role3Effect1, &skill::Role3Effect2},
                                       {&skill::Role4, &skill::Role4Effect1, &skill::Role4Effect2},
                                       {&skill::Role5, &skill::Role5Effect1, &skill::Role5Effect2},
                                       {&skill::Role6, &skill::Role6Effect1, &skill::Role6Effect2},
                                       {&skill::Role7, &skill::Role7Effect1, &skill::Role7Effect2},
                                       {&skill::Role8, &skill::Role8Effect1, &skill::Role8Effect2},
                                       {&skill::Role9, &skill::Role9Effect1, &skill::Role9Effect2},
                                       {&skill::Role10, &skill::Role10Effect1, &skill::Role10Effect2},
                                       {&skill::Role11, &skill::Role11Effect1, &skill::Role11Effect2},
                                       {&skill::Role12, &skill::Role12Effect1, &skill::Role12Effect2}};

// The tables name the same keys and kinds as the actions.
eParameter KeyOf(::eParameter prop)
{
    // The cast goes by number, so both enums must keep equal values for equal keys.
    return static_cast<eParameter>(static_cast<int32_t>(prop));
}

eActionParameterType KindOf(::eActionParameterType type)
{
    // A number outside the known kinds passes through here; IsReadAs turns it down before it is
    // used as a shift.
    return static_cast<eActionParameterType>(static_cast<int32_t>(type));
}

// Gives -1 when the role, its fight part or its fighter info is missing, so callers may pass the
// result of a failed lookup.
int SiteOf(const Role* role)
{
    const RoleFight* fight = role != nullptr ? role->Fight() : nullptr;
    const std::shared_ptr<FighterInfo>& info = fight != nullptr ? fight->GetFighterInfo() : nullptr;
    return info != nullptr ? info->pos : -1;
}

bool IsOurSite(int site)
{
    return site >= RoleLineupManager::OUR_SITE_INDEX_MIN && site <= RoleLineupManager::OUR_SITE_INDEX_MAX;
}

bool IsEnemySite(int site)
{
    return site >= RoleLineupManager::ENEMY_SITE_INDEX_MIN && site <= RoleLineupManager::ENEMY_SITE_INDEX_MAX;
}

// The eight facings turn half way round; other values stay.
int Opposite(int direction)
{
    // 7 becomes 3 and 1 becomes 5, while -1 and 8 come back unchanged. Turning twice restores the
    // first value.
    return direction >= 0 && direction < 8 ? (direction + 4) % 8 : direction;
}

void TurnRound(CAction& action, eParameter key)
{
    // An absent facing stays absent, so turning does not create a parameter that the row left out.
    if (const std::optional<int> direction = ActionParser::ReadInt(action, key))
    {
        ActionParser::SetInt(action, key, Opposite(*direction));
    }
}

void SetParamLogged(CAction& action, eParameter key, eActionParameterType kind, const std::string& text)
{
    // A text that cannot be read is logged and dropped, so the parameters after it are still set.
    try
    {
        action.SetParam(key, kind, text);
    }
    catch (const std::exception& error)
    {
        CDebug::LogError("ActionParser: parameter {0} of kind {1} does not read '{2}': {3}",
                         static_cast<int32_t>(key), static_cast<int32_t>(kind), text, error.what());
    }
}

using KindSet = uint8_t;

// One bit per kind: FLOAT gives 1, INT 2, BOOL 4. None is -1 and must not get here, as a negative
// shift is undefined. KindSet has eight bits, enough for the five kinds; a kind numbered 8 or
// higher would need a wider type.
constexpr KindSet Kinds(eActionParameterType kind)
{
    return static_cast<KindSet>(1u << static_cast<int32_t>(kind));
}

constexpr KindSet kNumber = Kinds(eActionParameterType::FLOAT) | Kinds(eActionParameterType::INT);

// The kinds the framework and the show actions read a parameter as. A table value of another kind would
// throw or be refused where it is read, so it is screened out when the configuration is parsed.
KindSet KindsRead(ShowActionType action, eParameter key)
{
    using K = eActionParameterType;
    switch (key)
    {
    case eParameter::ActionId:
        // A UI action reads it as the change's use type.
        return action == ShowActionType::eSAT_UI ? Kinds(K::INT) : Kinds(K::ENUM_ROLE_MOVEMENT);
    case eParameter::EndToActionID:
        return Kinds(K::ENUM_ROLE_MOVEMENT);
    case eParameter::Speed:
    case eParameter::ActionStartTime:
    case eParameter::ActionEndTime:
    case eParameter::ActionSetSpeed:
    case eParameter::PlayCount:
    case eParameter::PosX:
    case eParameter::PosY:
    case eParameter::OffsetX:
    case eParameter::OffsetY:
    case eParameter::OffsetH:
    case eParameter::AngleOffsetY:
    case eParameter::AnimationSpeed:
    case eParameter::Value:
        return kNumber;
    case eParameter::MsgType:
        // A critical mark for HP numbers, a message kind for spoken texts and MP numbers.
        return Kinds(K::BOOL) | Kinds(K::INT);
    case eParameter::MsgContent:
    case eParameter::SoundPath:
        return Kinds(K::STRING);
    case eParameter::ReturnSeat:
    case eParameter::LockDirection:
    case eParameter::CanBeIgnored:
    case eParameter::IsAdd:
    case eParameter::IsHide:
    case eParameter::IsUseCurrentPos:
    case eParameter::IsIgnored:
        return Kinds(K::BOOL);
    default:
        // The times in whole milliseconds, ids, facings, counts and kinds.
        return Kinds(K::INT);
    }
}

bool IsReadAs(ShowActionType action, eParameter key, eActionParameterType kind)
{
    // The range test comes first because Kinds shifts by the value. For MsgType the set is 4 | 2 =
    // 6, so BOOL (4) passes and FLOAT (1) does not.
    const auto value = static_cast<int32_t>(kind);
    return value >= 0 && value < static_cast<int32_t>(eActionParameterType::Count) &&
           (KindsRead(action, key) & Kinds(kind)) != 0;
}

// The first entry with the key wins and null entries are skipped. The pointer belongs to the
// behaviour and is valid only while that keeps the entry.
const ActionParam* FindParam(const ActionBehavior& behaviour, eParameter key)
{
    for (const std::shared_ptr<ActionParam>& param : behaviour.ActionParams)
    {
        if (param != nullptr && KeyOf(param->Prop) == key)
        {
            return param.get();
        }
    }
    return nullptr;
}

// The destination of a walk, and the offsets it adds, from the lineups of the running fight.
void SetMoveDestination(CAction& action, Role& host, uint32_t targetId, bool isBack, int delayTime)
{
    // The coordinate type selects the destination: 0, also used when it is missing, goes to the
    // target's seat, 1 and 3 to the host's own seat, and 2 keeps the position and offsets of the
    // row. Other values lead to the default vector.
    const int coord = ActionParser::IntOr(action, eParameter::CoordType, 0);
    if (coord == 2)
    {
        return;
    }
    const int hostSite = SiteOf(&host);
    const int targetSite = SiteOf(BattleManager::Instance().GetRoleByBattleID(targetId));
    float offsetX = ActionParser::ReadNumber(action, eParameter::OffsetX).value_or(0.0f);
    float offsetY = ActionParser::ReadNumber(action, eParameter::OffsetY).value_or(0.0f);
    const FightDataManager& session = FightDataManager::Instance();
    RoleLineupManager& lineups = RoleLineupManager::Instance();
    const auto mirror = [&offsetX, &offsetY]
    {
        offsetY = offsetX;
        offsetX = -offsetX;
    };
    Platform::Engine::Vector3 destination;
    if (coord == 3 || coord == 1)
    {
        // Stays 0 for a host whose site is in neither range, and the position is then looked up
        // with that.
        int lineup = 0;
        if (IsOurSite(hostSite))
        {
            lineup = session.OurLineupID;
        }
        else if (IsEnemySite(hostSite))
        {
            lineup = session.EnemyLineupID;
            if (coord == 3)
            {
                mirror();
            }
        }
        destination = lineups.GetPosById(lineup, hostSite);
        if (coord == 1)
        {
            // 7 and 3 are opposite facings, (3 + 4) % 8 = 7, so the two sides end up facing each
            // other.
            ActionParser::SetInt(action, eParameter::EndToDirection,
                                 IsOurSite(hostSite)     ? 7
                                 : IsEnemySite(hostSite) ? 3
                                                         : 0);
        }
    }
    else if (coord != 0)
    {
        destination = Platform::Engine::Vector3();
    }
    else if (isBack)
    {
        // The host's side picks the facing and the lineup, but the seat looked up is the target's,
        // so for a walk back the target must be on the host's side.
        const bool ours = IsOurSite(hostSite);
        const int facing = ours ? 7 : 3;
        // Replaces the start time from the row. This branch is the only one that uses delayTime.
        ActionParser::SetInt(action, eParameter::StartTime, delayTime);
        action.SetParameter(eParameter::EndToActionID, eRoleMovement::ATTSTAND_W1);
        ActionParser::SetInt(action, eParameter::EndToDirection, facing);
        destination = lineups.GetPosById(ours ? session.OurLineupID : session.EnemyLineupID, targetSite);
    }
    else
    {
        const bool toEnemy = IsEnemySite(targetSite);
        if (!toEnemy)
        {
            mirror();
        }
        // Here the target's side decides: a walk to an enemy seat ends facing 7, a walk to another
        // seat facing 3.
        ActionParser::SetInt(action, eParameter::EndToDirection, toEnemy ? 7 : 3);
        destination = lineups.GetPosById(toEnemy ? session.EnemyLineupID : session.OurLineupID, targetSite);
    }
    // Written even when the row gave no offsets, which then become 0. SetNumber keeps a parameter
    // that the row gave as INT in that kind.
    ActionParser::SetNumber(action, eParameter::OffsetX, offsetX);
    ActionParser::SetNumber(action, eParameter::OffsetY, offsetY);
    ActionParser::SetNumber(action, eParameter::PosX, destination.x);
    // The lineup position's z goes into PosY: the actions place roles by two coordinates, and the
    // vector's y is left out.
    ActionParser::SetNumber(action, eParameter::PosY, destination.z);
}

} // namespace

// Returns 0 for an unknown skill. Otherwise the first column group naming the role decides: a role
// found in Role2 gives Role2Effect1 without a weapon and Role2Effect2 with one.
int ActionParser::GetSkillConfigId(uint16_t skillId, int roleId, int weaponId)
{
    const std::shared_ptr<skill> row = skillDataPool::Instance().Get(skillId);
    if (row == nullptr)
    {
        return 0;
    }
    for (const RoleChoice& choice : kRoleChoices)
    {
        if (static_cast<int>((*row).*choice.role) == roleId)
        {
            return static_cast<int>(weaponId != 0 ? (*row).*choice.withWeapon : (*row).*choice.plain);
        }
    }
    // For a role that no column names, the first group serves as the default. Its weapon effect is
    // used only if Role1 is 0, meaning the group is not tied to a role; otherwise the plain effect
    // is returned even with a weapon.
    return static_cast<int>(weaponId != 0 && row->Role1 == 0 ? row->Role1Effect2 : row->Role1Effect1);
}

std::shared_ptr<ActionUnit> ActionParser::GetActionUnit(int moduleId, int index)
{
    const std::shared_ptr<CmdAction> command = CmdActionDataPool::Instance().Get(moduleId);
    // Stays -1 when the command is missing or the index is out of range, and the unit lookup then
    // runs with that id.
    int unitId = -1;
    if (command != nullptr && index >= 0 && index < static_cast<int>(command->ActionUnit.size()))
    {
        unitId = command->ActionUnit[static_cast<size_t>(index)];
    }
    return GetActionUnitById(unitId);
}

std::shared_ptr<ActionUnit> ActionParser::GetActionUnitById(int id)
{
    return ActionUnitDataPool::Instance().Get(id);
}

// The action is created first because SetActionConfig screens parameters by the action's own kind.
// The group owns the action; the returned pointer is borrowed and must not outlive its place
// there.
CAction* ActionParser::AddActionByType(ActionGroup* group, const ActionBehavior* behav)
{
    if (group == nullptr || behav == nullptr)
    {
        return nullptr;
    }
    return SetActionConfig(AddShowAction(*group, behav->Type), behav);
}

CAction* ActionParser::SetActionConfig(CAction* action, const ActionBehavior* behavCfg)
{
    if (action == nullptr || behavCfg == nullptr)
    {
        return nullptr;
    }
    for (const std::shared_ptr<ActionParam>& param : behavCfg->ActionParams)
    {
        if (param == nullptr)
        {
            continue;
        }
        const eParameter key = KeyOf(param->Prop);
        // Movements are always named, whatever kind the row gives.
        const eActionParameterType kind = key == eParameter::ActionId || key == eParameter::EndToActionID
                                              ? eActionParameterType::ENUM_ROLE_MOVEMENT
                                              : KindOf(param->Type);
        // A SoundPath given as INT, for example, has bit 2 against the accepted STRING bit 8, so
        // it is logged and skipped while the rest of the row is still applied.
        if (!IsReadAs(action->eType(), key, kind))
        {
            CDebug::LogError(
                "ActionParser: show action {0} does not read parameter {1} as kind {2}; left out",
                static_cast<int32_t>(action->eType()), static_cast<int32_t>(key), static_cast<int32_t>(kind));
            continue;
        }
        SetParamLogged(*action, key, kind, param->Value);
    }
    return action;
}

// Call it once after each configuration. A second call would turn the facings of a host outside
// our sites back again: 7 becomes 3, then 7.
void ActionParser::SetActionData(CAction* action, uint32_t fighterId, uint32_t targetId, bool isBack,
                                 int delayTime)
{
    if (action == nullptr)
    {
        return;
    }
    Role* host = BattleManager::Instance().GetRoleByBattleID(fighterId);
    if (host == nullptr)
    {
        // Id 0 returns quietly, while another id without a role is logged. In both cases the
        // action keeps its parameters and gets no host from here.
        if (fighterId != 0)
        {
            CDebug::Log("Host is null, FighterId: " + std::to_string(fighterId));
        }
        return;
    }
    action->SetHost(host);
    // The parameter holds an int, so an id above 2147483647 is stored as a negative number;
    // casting it back to uint32_t restores it.
    SetInt(*action, eParameter::Target, static_cast<int>(targetId));
    const ShowActionType kind = action->eType();
    if (kind != ShowActionType::eSAT_MOVE && kind != ShowActionType::eSAT_PLAY)
    {
        return;
    }
    // The test is for not being on our side, so a host with no known site is treated like an
    // enemy.
    if (!IsOurSite(SiteOf(host)))
    {
        TurnRound(*action, eParameter::Direction);
        TurnRound(*action, eParameter::EndToDirection);
    }
    // Comes after the turning, because for coordinate types 0 and 1 the walk writes its own
    // EndToDirection, which must not be turned. For types 2 and 3 the turned value stands.
    if (kind == ShowActionType::eSAT_MOVE)
    {
        SetMoveDestination(*action, *host, targetId, isBack, delayTime);
    }
}

// Gives the same value to the actions of every group. Unlike SetActionConfig, this path does not
// ask IsReadAs, so the caller must pass a kind that these actions read.
void ActionParser::SetActionControlParam(ActionsControl* ctrl, eParameter type,
                                         eActionParameterType valueType, const std::string& val)
{
    if (ctrl == nullptr)
    {
        return;
    }
    for (int i = 0; i < ctrl->GroupCount(); ++i)
    {
        SetActionGroupParam(ctrl->GetGroupByIndex(i), type, valueType, val);
    }
}

void ActionParser::SetActionGroupParam(ActionGroup* group, eParameter type, eActionParameterType valueType,
                                       const std::string& val)
{
    // Also covers a null group handed on by SetActionControlParam.
    if (group == nullptr)
    {
        return;
    }
    for (int i = 0; i < group->ActionCount(); ++i)
    {
        if (CAction* action = group->GetActionByIndex<CAction>(i))
        {
            SetParamLogged(*action, type, valueType, val);
        }
    }
}

// Tests Type before GetInt, which would throw. An absent parameter is normal and gives nullopt
// silently; a wrong kind is logged first. A FLOAT is not converted, so use ReadNumber where both
// may occur.
std::optional<int> ActionParser::ReadInt(const CAction& action, eParameter key)
{
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return std::nullopt;
    }
    if (parameter->Type != eActionParameterType::INT)
    {
        CDebug::LogError("{0}: parameter {1} is no INT", ActionParameter::ERROR, static_cast<int32_t>(key));
        return std::nullopt;
    }
    return parameter->GetInt();
}

// The fallback stands in for a missing parameter and for one of the wrong kind alike.
int ActionParser::IntOr(const CAction& action, eParameter key, int fallback)
{
    return ReadInt(action, key).value_or(fallback);
}

// False covers three cases: missing, wrong kind and a stored false. An INT of 1 does not count as
// true.
bool ActionParser::ReadsTrue(const CAction& action, eParameter key)
{
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return false;
    }
    if (parameter->Type != eActionParameterType::BOOL)
    {
        CDebug::LogError("{0}: parameter {1} is no BOOL", ActionParameter::ERROR, static_cast<int32_t>(key));
        return false;
    }
    return parameter->GetBool();
}

std::optional<float> ActionParser::ReadNumber(const CAction& action, eParameter key)
{
    const ActionParameter* parameter = action.GetParameter(key);
    if (parameter == nullptr)
    {
        return std::nullopt;
    }
    if (parameter->Type == eActionParameterType::FLOAT)
    {
        return parameter->GetFloat();
    }
    if (parameter->Type == eActionParameterType::INT)
    {
        // A float holds whole numbers exactly up to 16777216; larger ones may be rounded, so ids
        // should go through ReadInt.
        return static_cast<float>(parameter->GetInt());
    }
    CDebug::LogError("{0}: parameter {1} is no number", ActionParameter::ERROR, static_cast<int32_t>(key));
    return std::nullopt;
}

void ActionParser::SetInt(CAction& action, eParameter key, int value)
{
    action.SetParameter(key, value);
}

void ActionParser::SetNumber(CAction& action, eParameter key, float value)
{
    const ActionParameter* parameter = action.GetParameter(key);
    // An existing INT keeps its kind, so later ReadInt calls still work; the fraction is cut off,
    // 2.9 to 2 and -2.9 to -2. The upper bound 2147483520 is the largest float below 2^31, and NaN
    // or infinity becomes 0. A parameter that is absent or of another kind is set as FLOAT.
    if (parameter != nullptr && parameter->Type == eActionParameterType::INT)
    {
        // Kept inside the range of int, which the conversion needs.
        const float whole = std::isfinite(value) ? std::clamp(value, -2147483648.0f, 2147483520.0f) : 0.0f;
        action.SetParameter(key, static_cast<int>(whole));
        return;
    }
    action.SetParameter(key, value);
}

// Reads the row's text directly, so it needs no action and ignores the kind the row declares.
// Missing and unreadable values both give nullopt.
std::optional<int> ActionParser::BehaviourInt(const ActionBehavior& behaviour, eParameter key)
{
    const ActionParam* param = FindParam(behaviour, key);
    int value = 0;
    if (param == nullptr || !Platform::Runtime::TryParse(param->Value, value))
    {
        return std::nullopt;
    }
    return value;
}

bool ActionParser::BehaviourIntIs(const ActionBehavior& behaviour, eParameter key, int value)
{
    const std::optional<int> read = BehaviourInt(behaviour, key);
    // A missing value equals nothing, not even 0, unlike IntOr with a fallback of 0.
    return read && *read == value;
}

bool ActionParser::BehaviourReadsTrue(const ActionBehavior& behaviour, eParameter key)
{
    const ActionParam* param = FindParam(behaviour, key);
    bool value = false;
    // True needs all three: the entry exists, its text parses as a bool, and the parsed value is
    // true.
    return param != nullptr && Platform::Runtime::TryParse(param->Value, value) && value;
}

} // namespace CorvaGame
