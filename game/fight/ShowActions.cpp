#include "game/fight/ShowActions.h"

#include "game/fight/ActionGroup.h"
#include "game/role/FightState.h"

namespace CorvaGame
{
namespace
{

// The base start step; then the action ends at once unless its life time, scaled by the fight speed,
// lasts a millisecond or more, which the exit timer ends.
void StartAndEnd(CAction& action)
{
    action.CAction::OnStart();
    const ActionParameter* life = action.GetParameter(eParameter::LifeTime);
    if (life != nullptr && life->Type == eActionParameterType::INT &&
        CAction::ScaleByFightSpeed(life->GetInt(), FightState::FightSpeed()) >= 1)
    {
        return;
    }
    action.RemoveExitTimer();
    action.Exit();
}

} // namespace

void ShowActionMagic::OnStart()
{
    StartAndEnd(*this);
}

CAction* AddShowAction(ActionGroup& group, ShowActionType type)
{
    switch (type)
    {
    case ShowActionType::eSAT_PLAY:
        return group.AddAction<ShowActionPlay>();
    case ShowActionType::eSAT_MOVE:
        return group.AddAction<ShowActionMove>();
    case ShowActionType::eSAT_MAGIC:
        return group.AddAction<ShowActionMagic>();
    case ShowActionType::eSAT_UI:
        return group.AddAction<ShowActionUI>();
    case ShowActionType::eSAT_SOUND:
        return group.AddAction<ShowActionSound>();
    case ShowActionType::eSAT_LIGHT:
        return group.AddAction<ShowActionLight>();
    case ShowActionType::eSAT_CAMERA:
        return group.AddAction<ShowActionCamera>();
    case ShowActionType::eSAT_TRANSLUCENT:
        return group.AddAction<ShowActionTranslucent>();
    case ShowActionType::eSAT_TIMESCALE:
        return group.AddAction<ShowActionTimeScale>();
    case ShowActionType::eSAT_CAMERA_PATH:
        return group.AddAction<ShowActionCameraPath>();
    case ShowActionType::eSAT_ADD_FIGHTER:
        return group.AddAction<ShowActionAddFighterToScene>();
    default:
        return nullptr;
    }
}

} // namespace CorvaGame
