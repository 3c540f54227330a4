/*
 * Gives the launcher's two enums their text names, which LauncherFSMState::Enter uses when it
 * reports a state. Each EnumText specialisation asks its own type function, which registers the
 * member list on the first call and returns the same entry from then on.
 */
#include <string>

#include "game/app/EnumNames.h"
#include "game/launcher/LauncherStates.h"

namespace
{

using CorvaGame::Registered;
using Platform::Runtime::TypeInfo;

const TypeInfo& LauncherStateType()
{
    using CorvaGame::LauncherState;
    // A function-local static is initialised once, even when threads race for the first call. A
    // new enumerator has to be added to this list as well as to the enum.
    static const TypeInfo& type = Registered<LauncherState>(
        "CorvaGame.LauncherState",
        {CORVA_ENUM_MEMBER(LauncherState, None), CORVA_ENUM_MEMBER(LauncherState, SetupState),
         CORVA_ENUM_MEMBER(LauncherState, FirstRunState),
         CORVA_ENUM_MEMBER(LauncherState, ValidationClientState),
         CORVA_ENUM_MEMBER(LauncherState, DownNewClientState),
         CORVA_ENUM_MEMBER(LauncherState, UpdateClientState),
         CORVA_ENUM_MEMBER(LauncherState, SetupGameState)});
    return type;
}

const TypeInfo& LauncherActionType()
{
    using CorvaGame::LauncherAction;
    static const TypeInfo& type = Registered<LauncherAction>(
        "CorvaGame.LauncherAction",
        {CORVA_ENUM_MEMBER(LauncherAction, None), CORVA_ENUM_MEMBER(LauncherAction, Setup),
         CORVA_ENUM_MEMBER(LauncherAction, FirstRun), CORVA_ENUM_MEMBER(LauncherAction, ValidationClient),
         CORVA_ENUM_MEMBER(LauncherAction, DownNewClient), CORVA_ENUM_MEMBER(LauncherAction, UpdateClient),
         CORVA_ENUM_MEMBER(LauncherAction, SetupGame)});
    return type;
}

} // namespace

template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherState>::Name(CorvaGame::LauncherState value)
{
    // Widening keeps the sign, so None is looked up as -1.
    return LauncherStateType().EnumToString(static_cast<int64_t>(value));
}
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherAction>::Name(CorvaGame::LauncherAction value)
{
    return LauncherActionType().EnumToString(static_cast<int64_t>(value));
}
