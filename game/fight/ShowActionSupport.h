#pragma once
// What the show actions share inside the fight layer: the missing-host line and the two ways of ending
// at the start step. Internal to game/fight.

#include <optional>
#include <string>

#include "framework/log/CDebug.h"
#include "game/fight/ActionParser.h"
#include "game/fight/CAction.h"
#include "game/role/core/FightState.h"

namespace CorvaGame::ShowActionSupport
{

// `className` without its namespace, such as "ShowActionMagic".
inline void LogMissingHost(const char* className)
{
    CorvaFramework::CDebug::Test("Host is null!  Action: {0}", std::string("CorvaGame.") + className);
}

// Ends the action now, its exit timer deleted first.
inline void EndNow(CAction& action)
{
    action.RemoveExitTimer();
    action.Exit();
}

// Ends the action at once when no life time of a millisecond or more holds it for the exit timer.
inline void EndUnlessTimed(CAction& action)
{
    const std::optional<int> life = ActionParser::ReadInt(action, eParameter::LifeTime);
    if (life && CAction::ScaleByFightSpeed(*life, FightState::FightSpeed()) >= 1)
    {
        return;
    }
    EndNow(action);
}

} // namespace CorvaGame::ShowActionSupport
