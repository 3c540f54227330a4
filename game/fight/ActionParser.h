#pragma once
// The action tables made live: the action unit of a command kind, one show action per table behaviour
// with its parameters, the skill-presentation configuration that fits a role template and its weapon, and
// each action's host, target, facing and destination from the fight's lineups. No state.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/fight/ActionDefine.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

class ActionGroup;
class ActionsControl;
class CAction;

class ActionParser
{
public:
    ActionParser() = delete;

    // The presentation configuration of a skill for a role template, with or without weapon; 0 for none.
    static int GetSkillConfigId(uint16_t skillId, int roleId, int weaponId);
    // The action unit at that index of the command kind's list, or null.
    static std::shared_ptr<ActionUnit> GetActionUnit(int moduleId, int index);
    static std::shared_ptr<ActionUnit> GetActionUnitById(int id);
    // The behaviour's action added to the group with its parameters; null for a kind without class.
    static CAction* AddActionByType(ActionGroup* group, const ActionBehavior* behav);
    // Every parameter of the behaviour set on the action from its text. One of a kind the action does not
    // read it as, or whose text does not read as its kind, is logged and left out: the action goes by its
    // default.
    static CAction* SetActionConfig(CAction* action, const ActionBehavior* behavCfg);
    // Host and target by fighter id; for walks and plays the facing by side, for walks the destination.
    static void SetActionData(CAction* action, uint32_t fighterId, uint32_t targetId, bool isBack,
                              int delayTime);
    static void SetActionControlParam(ActionsControl* ctrl, eParameter type, eActionParameterType valueType,
                                      const std::string& val);
    static void SetActionGroupParam(ActionGroup* group, eParameter type, eActionParameterType valueType,
                                    const std::string& val);

    // Reading and writing an action's parameters where a table may have given another kind: a value of
    // the wrong kind is logged and read as absent.
    static std::optional<int> ReadInt(const CAction& action, eParameter key);
    static int IntOr(const CAction& action, eParameter key, int fallback);
    static bool ReadsTrue(const CAction& action, eParameter key);
    // An INT or FLOAT parameter as a number.
    static std::optional<float> ReadNumber(const CAction& action, eParameter key);
    static void SetInt(CAction& action, eParameter key, int value);
    // Kept in the kind the parameter has (an INT is truncated), FLOAT when absent.
    static void SetNumber(CAction& action, eParameter key, float value);

    // A behaviour's parameter text read as an int or a bool; none when absent or not one.
    static std::optional<int> BehaviourInt(const ActionBehavior& behaviour, eParameter key);
    static bool BehaviourIntIs(const ActionBehavior& behaviour, eParameter key, int value);
    static bool BehaviourReadsTrue(const ActionBehavior& behaviour, eParameter key);
};

} // namespace CorvaGame
