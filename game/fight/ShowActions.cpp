/*
 * Turns an action kind into a new action of the matching class, created through the group's typed
 * AddAction.
 */
#include "game/fight/ShowActions.h"

#include "game/fight/ActionGroup.h"

namespace CorvaGame
{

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
    // ShowActionDie and ShowActionHide both carry eSAT_DEFAULT, which has no case, so neither can
    // be made here. A new kind needs its own case, otherwise it ends in null and nothing is added
    // to the group.
    default:
        return nullptr;
    }
}

} // namespace CorvaGame
