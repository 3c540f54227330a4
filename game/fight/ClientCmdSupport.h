#pragma once
// What the client commands share while they build their groups: actions of table behaviours and of
// fixed classes set up with host and target, the unit's groups copied behaviour by behaviour.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>

#include "game/fight/ActionGroup.h"
#include "game/fight/ActionParser.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/ShowActions.h"

namespace CorvaGame::ClientCmdSupport
{

// The behaviour's action in the group, set up with host and target (500 is the delay every caller but a
// walk back passes); null when the behaviour's kind has no class.
inline CAction* AddSetUp(ActionGroup& group, const ActionBehavior& behaviour, int host, int target,
                         bool isBack = false, int delay = 500)
{
    CAction* action = ActionParser::AddActionByType(&group, &behaviour);
    ActionParser::SetActionData(action, static_cast<uint32_t>(host), static_cast<uint32_t>(target), isBack,
                                delay);
    return action;
}

template <class T> T* AddSetUp(ActionGroup& group, int host, int target, bool isBack = false, int delay = 500)
{
    T* action = group.AddAction<T>();
    ActionParser::SetActionData(action, static_cast<uint32_t>(host), static_cast<uint32_t>(target), isBack,
                                delay);
    return action;
}

using EachAction = std::function<void(CAction& action, const ActionBehavior& behaviour)>;

// One group per behaviour group of the unit, one action per behaviour, each set up; `each` sees every
// action made. Nothing without a unit.
inline void AddUnitGroups(ActionsControl& control, const ActionUnit* unit, int host, int target,
                          bool isBack = false, int delay = 500, const EachAction& each = {})
{
    if (unit == nullptr)
    {
        return;
    }
    for (const std::shared_ptr<ActionBehaviorGroup>& behaviours : unit->BehaviorGroups)
    {
        ActionGroup* group = control.AddGroup();
        if (behaviours == nullptr)
        {
            continue;
        }
        for (const std::shared_ptr<ActionBehavior>& behaviour : behaviours->ActionBehaviors)
        {
            if (behaviour == nullptr)
            {
                continue;
            }
            CAction* action = AddSetUp(*group, *behaviour, host, target, isBack, delay);
            if (action != nullptr && each)
            {
                each(*action, *behaviour);
            }
        }
    }
}

// Times from tables added up without leaving the range of int.
inline int Sum(std::initializer_list<int64_t> parts)
{
    int64_t total = 0;
    for (int64_t part : parts)
    {
        total += part;
    }
    return static_cast<int>(std::clamp<int64_t>(total, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

inline bool IsKind(const CAction& action, ShowActionType kind)
{
    return action.eType() == kind;
}

inline bool IsMoveOrMagic(const CAction& action)
{
    return IsKind(action, ShowActionType::eSAT_MOVE) || IsKind(action, ShowActionType::eSAT_MAGIC);
}

} // namespace CorvaGame::ClientCmdSupport
