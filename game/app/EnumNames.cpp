/*
 * Gives three enumerations their registry entries and answers two questions from them: the text of
 * a value, and which GlobalAction corresponds to a GameState. Entries are built on first use, so a
 * name can be asked for without a set-up call. Each EnumText specialisation reads its own type's
 * entry, while ActionOf joins the GameState and GlobalAction entries by the members' spelling.
 */
#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>

#include "game/app/EnumNames.h"
#include "game/app/GameStates.h"
#include "game/app/ManagerType.h"

namespace
{

using CorvaGame::Registered;
using Platform::Runtime::TypeInfo;

// The static reference is bound once, so later calls skip the registry lookup. If the type is
// already registered, Registered returns that entry and this list has no effect. An enumerator
// missing from the entry is written as its number, and ActionOf then turns it into None.
const TypeInfo& GameStateType()
{
    using CorvaGame::GameState;
    static const TypeInfo& type = Registered<GameState>(
        "CorvaGame.GameState",
        {CORVA_ENUM_MEMBER(GameState, None), CORVA_ENUM_MEMBER(GameState, Setup),
         CORVA_ENUM_MEMBER(GameState, LoadConfig), CORVA_ENUM_MEMBER(GameState, SelectAgency),
         CORVA_ENUM_MEMBER(GameState, QuickLogin), CORVA_ENUM_MEMBER(GameState, SelectServer),
         CORVA_ENUM_MEMBER(GameState, SelectLoginType), CORVA_ENUM_MEMBER(GameState, MobileLogin),
         CORVA_ENUM_MEMBER(GameState, SdkLogin), CORVA_ENUM_MEMBER(GameState, Login),
         CORVA_ENUM_MEMBER(GameState, GetRoleList), CORVA_ENUM_MEMBER(GameState, SelectRole),
         CORVA_ENUM_MEMBER(GameState, CreateRole), CORVA_ENUM_MEMBER(GameState, InGame),
         CORVA_ENUM_MEMBER(GameState, ExitClient), CORVA_ENUM_MEMBER(GameState, DownloadClient)});
    return type;
}

// The order differs from the GameState list, which does no harm because the two are matched by
// name; a state needs the same spelling in both lists for ActionOf to find it.
const TypeInfo& GlobalActionType()
{
    using CorvaGame::GlobalAction;
    static const TypeInfo& type = Registered<GlobalAction>(
        "CorvaGame.GlobalAction",
        {CORVA_ENUM_MEMBER(GlobalAction, None), CORVA_ENUM_MEMBER(GlobalAction, Setup),
         CORVA_ENUM_MEMBER(GlobalAction, DownloadClient), CORVA_ENUM_MEMBER(GlobalAction, ExitClient),
         CORVA_ENUM_MEMBER(GlobalAction, LoadConfig), CORVA_ENUM_MEMBER(GlobalAction, SelectAgency),
         CORVA_ENUM_MEMBER(GlobalAction, QuickLogin), CORVA_ENUM_MEMBER(GlobalAction, SelectServer),
         CORVA_ENUM_MEMBER(GlobalAction, SelectLoginType), CORVA_ENUM_MEMBER(GlobalAction, MobileLogin),
         CORVA_ENUM_MEMBER(GlobalAction, SdkLogin), CORVA_ENUM_MEMBER(GlobalAction, Login),
         CORVA_ENUM_MEMBER(GlobalAction, GetRoleList), CORVA_ENUM_MEMBER(GlobalAction, SelectRole),
         CORVA_ENUM_MEMBER(GlobalAction, CreateRole), CORVA_ENUM_MEMBER(GlobalAction, InGame)});
    return type;
}

// Count is registered too, so it is written by name like the managers. MessageBoxManger keeps the
// enumerator's spelling, and a comparison with the text has to use it.
const TypeInfo& ManagerTypeType()
{
    using CorvaGame::ManagerType;
    static const TypeInfo& type = Registered<ManagerType>(
        "CorvaGame.ManagerType",
        {CORVA_ENUM_MEMBER(ManagerType, None), CORVA_ENUM_MEMBER(ManagerType, ArchiverManager),
         CORVA_ENUM_MEMBER(ManagerType, GUIManager), CORVA_ENUM_MEMBER(ManagerType, LogicDataManager),
         CORVA_ENUM_MEMBER(ManagerType, NetManager), CORVA_ENUM_MEMBER(ManagerType, RoleManager),
         CORVA_ENUM_MEMBER(ManagerType, MessageBoxManger),
         CORVA_ENUM_MEMBER(ManagerType, MessageBubbleManager), CORVA_ENUM_MEMBER(ManagerType, BattleManager),
         CORVA_ENUM_MEMBER(ManagerType, GameSceneManager),
         CORVA_ENUM_MEMBER(ManagerType, MessageTransferManager),
         CORVA_ENUM_MEMBER(ManagerType, SDKPluginsManager), CORVA_ENUM_MEMBER(ManagerType, Count)});
    return type;
}

} // namespace

namespace CorvaGame
{

GlobalAction ActionOf(GameState key)
{
    // GameState::SelectRole becomes the text "SelectRole" and then GlobalAction::SelectRole,
    // whatever the two numeric values are. A GameState without a member arrives as a number, which
    // no enumerator can be spelled as, so the result is None.
    const Platform::Runtime::EnumMember* action =
        GlobalActionType().FindEnumMember(CorvaFramework::EnumText<GameState>::Name(key));
    return action != nullptr ? static_cast<GlobalAction>(action->value) : GlobalAction::None;
}

} // namespace CorvaGame

// A value without a member is written as its number.
template <> std::string CorvaFramework::EnumText<CorvaGame::GameState>::Name(CorvaGame::GameState value)
{
    return GameStateType().EnumToString(static_cast<int64_t>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::GlobalAction>::Name(CorvaGame::GlobalAction value)
{
    return GlobalActionType().EnumToString(static_cast<int64_t>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(CorvaGame::ManagerType value)
{
    return ManagerTypeType().EnumToString(static_cast<int64_t>(value));
}
