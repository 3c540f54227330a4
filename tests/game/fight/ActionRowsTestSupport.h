/*
 * Builds action-table rows in memory and puts them into the singleton data pools the game code
 * reads, so that a test can describe a presentation in a few lines. Param texts become behaviours,
 * behaviours are gathered into groups, and the groups go into a unit or a skill presentation under
 * an id. Rows have to be added before the code under test looks them up, and ClearRows has to run
 * after each test because the pools outlive it. The remaining helpers go the other way and flatten
 * a control's groups into vectors of raw action pointers, which stay good only while the control
 * holds its actions.
 */
#pragma once
// Action-table rows made in tests: behaviours from a short text, units, command kinds, skill
// presentations and skills put into their pools, and a look at what a control's groups hold.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/fight/ActionGroup.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/CAction.h"
#include "protocol/messages/fight_commands.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

namespace ActionRows
{

// A table parameter as it would be read: key, declared kind and unconverted text. Both enums are
// the global ones of the tables, not those of CorvaGame that IntOf takes.
struct Param
{
    eParameter prop;
    eActionParameterType type;
    std::string value;
};

// The list is taken by value so that its texts can be moved into the row. Nothing is checked here,
// so a test can pair a key with a wrong kind or a bad text.
inline std::shared_ptr<ActionBehavior> Behaviour(ShowActionType type, std::vector<Param> params = {})
{
    auto behaviour = std::make_shared<ActionBehavior>();
    behaviour->Type = type;
    for (Param& p : params)
    {
        auto param = std::make_shared<ActionParam>();
        param->Prop = p.prop;
        param->Type = p.type;
        param->Value = std::move(p.value);
        behaviour->ActionParams.push_back(param);
    }
    return behaviour;
}

inline Param Int(eParameter prop, int value)
{
    return {prop, eActionParameterType::INT, std::to_string(value)};
}

inline Param Bool(eParameter prop, bool value)
{
    return {prop, eActionParameterType::BOOL, value ? "True" : "False"};
}

using Groups = std::vector<std::vector<std::shared_ptr<ActionBehavior>>>;

// The behaviours are shared, not copied: one used in two groups is the same object in both. An
// empty inner list still makes a group.
inline std::vector<std::shared_ptr<ActionBehaviorGroup>> MakeGroups(const Groups& groups)
{
    std::vector<std::shared_ptr<ActionBehaviorGroup>> out;
    for (const auto& behaviours : groups)
    {
        auto group = std::make_shared<ActionBehaviorGroup>();
        group->ActionBehaviors = behaviours;
        out.push_back(group);
    }
    return out;
}

inline void AddUnit(int32_t id, const Groups& groups)
{
    auto unit = std::make_shared<ActionUnit>();
    unit->ID = id;
    unit->BehaviorGroups = MakeGroups(groups);
    ActionUnitDataPool::Instance().Add(id, unit);
}

// The command kind's list of unit ids.
inline void AddCommand(CorvaGame::ECmdType kind, std::vector<int32_t> units)
{
    auto row = std::make_shared<CmdAction>();
    row->ID = static_cast<int32_t>(kind);
    row->ActionUnit = std::move(units);
    CmdActionDataPool::Instance().Add(row->ID, row);
}

// Fills the presentation with plain values and returns the row it put into the pool, so a test can
// set further fields on it, as is done with MultiTargetReuse.
inline std::shared_ptr<SkillConfig> AddSkillConfig(int32_t id, const Groups& groups, int32_t hitAction = 0)
{
    auto config = std::make_shared<SkillConfig>();
    config->ID = id;
    config->HitActionID = hitAction;
    config->IsBack = false;
    config->DelayBackTime = 500;
    config->BackSpeed = 1.0f;
    config->BehaviorGroups = MakeGroups(groups);
    SkillConfigDataPool::Instance().Add(id, config);
    return config;
}

// Also clears the buff pool, which no helper here fills, for tests that add such rows themselves.
inline void ClearRows()
{
    ActionUnitDataPool::Instance().Clear();
    CmdActionDataPool::Instance().Clear();
    SkillConfigDataPool::Instance().Clear();
    skillDataPool::Instance().Clear();
    buffDataPool::Instance().Clear();
}

// Every action of the control's groups, group by group.
inline std::vector<std::vector<CorvaGame::CAction*>> Actions(const CorvaGame::ActionsControl& control)
{
    std::vector<std::vector<CorvaGame::CAction*>> out;
    for (int g = 0; g < control.GroupCount(); ++g)
    {
        const CorvaGame::ActionGroup* group = control.GetGroupByIndex(g);
        // The inner list is added before the actions are read, so an empty group keeps its place
        // and the outer index stays equal to the group index.
        out.emplace_back();
        for (int a = 0; a < group->ActionCount(); ++a)
        {
            out.back().push_back(group->GetActionByIndex<CorvaGame::CAction>(a));
        }
    }
    return out;
}

inline std::vector<CorvaGame::CAction*> AllActions(const CorvaGame::ActionsControl& control)
{
    std::vector<CorvaGame::CAction*> out;
    for (const auto& group : Actions(control))
    {
        out.insert(out.end(), group.begin(), group.end());
    }
    return out;
}

inline std::vector<CorvaGame::CAction*> OfKind(const CorvaGame::ActionsControl& control, ShowActionType kind)
{
    std::vector<CorvaGame::CAction*> out;
    for (CorvaGame::CAction* action : AllActions(control))
    {
        if (action->eType() == kind)
        {
            out.push_back(action);
        }
    }
    return out;
}

// The default fallback is far from any value the tests use, so a missing parameter shows up as a
// failed comparison instead of passing for 0 or -1.
inline int IntOf(const CorvaGame::CAction& action, CorvaGame::eParameter key, int fallback = -99999)
{
    return CorvaGame::ActionParser::IntOr(action, key, fallback);
}

} // namespace ActionRows
