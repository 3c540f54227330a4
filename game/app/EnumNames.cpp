#include <initializer_list>
#include <string>
#include <typeinfo>
#include <utility>

#include "game/app/GameStates.h"
#include "game/app/LauncherStates.h"
#include "game/app/ManagerType.h"
#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace
{

using Platform::Runtime::TypeInfo;

// The type in the registry, registered with its members on the first call; the names are the members'
// own spelling, so a renamed member renames its text and a removed one fails the build.
template <class E>
const TypeInfo& Registered(const char* fullName, std::initializer_list<std::pair<const char*, E>> members)
{
    if (const TypeInfo* known = Platform::Runtime::TypeRegistry::Instance().Find(typeid(E)))
    {
        return *known;
    }
    auto builder = Platform::Runtime::DefineEnum<E>(fullName);
    for (const auto& [name, value] : members)
    {
        builder.Member(name, value);
    }
    return builder.Register();
}

#define M(E, name)                                                                                           \
    std::pair<const char*, E>                                                                                \
    {                                                                                                        \
#name, E::name                                                                                       \
    }

const TypeInfo& GameStateType()
{
    using CorvaGame::GameState;
    static const TypeInfo& type = Registered<GameState>(
        "CorvaGame.GameState",
        {M(GameState, None), M(GameState, Setup), M(GameState, LoadConfig), M(GameState, SelectAgency),
         M(GameState, QuickLogin), M(GameState, SelectServer), M(GameState, SelectLoginType),
         M(GameState, MobileLogin), M(GameState, SdkLogin), M(GameState, Login), M(GameState, GetRoleList),
         M(GameState, SelectRole), M(GameState, CreateRole), M(GameState, InGame), M(GameState, ExitClient),
         M(GameState, DownloadClient)});
    return type;
}

const TypeInfo& GlobalActionType()
{
    using CorvaGame::GlobalAction;
    static const TypeInfo& type = Registered<GlobalAction>(
        "CorvaGame.GlobalAction",
        {M(GlobalAction, None), M(GlobalAction, Setup), M(GlobalAction, DownloadClient),
         M(GlobalAction, ExitClient), M(GlobalAction, LoadConfig), M(GlobalAction, SelectAgency),
         M(GlobalAction, QuickLogin), M(GlobalAction, SelectServer), M(GlobalAction, SelectLoginType),
         M(GlobalAction, MobileLogin), M(GlobalAction, SdkLogin), M(GlobalAction, Login),
         M(GlobalAction, GetRoleList), M(GlobalAction, SelectRole), M(GlobalAction, CreateRole),
         M(GlobalAction, InGame)});
    return type;
}

const TypeInfo& LauncherStateType()
{
    using CorvaGame::LauncherState;
    static const TypeInfo& type = Registered<LauncherState>(
        "CorvaGame.LauncherState",
        {M(LauncherState, None), M(LauncherState, SetupState), M(LauncherState, FirstRunState),
         M(LauncherState, ValidationClientState), M(LauncherState, DownNewClientState),
         M(LauncherState, UpdateClientState), M(LauncherState, SetupGameState)});
    return type;
}

const TypeInfo& LauncherActionType()
{
    using CorvaGame::LauncherAction;
    static const TypeInfo& type = Registered<LauncherAction>(
        "CorvaGame.LauncherAction",
        {M(LauncherAction, None), M(LauncherAction, Setup), M(LauncherAction, FirstRun),
         M(LauncherAction, ValidationClient), M(LauncherAction, DownNewClient),
         M(LauncherAction, UpdateClient), M(LauncherAction, SetupGame)});
    return type;
}

const TypeInfo& ManagerTypeType()
{
    using CorvaGame::ManagerType;
    static const TypeInfo& type = Registered<ManagerType>(
        "CorvaGame.ManagerType",
        {M(ManagerType, None), M(ManagerType, ArchiverManager), M(ManagerType, GUIManager),
         M(ManagerType, LogicDataManager), M(ManagerType, NetManager), M(ManagerType, RoleManager),
         M(ManagerType, MessageBoxManger), M(ManagerType, MessageBubbleManager),
         M(ManagerType, BattleManager), M(ManagerType, GameSceneManager),
         M(ManagerType, MessageTransferManager), M(ManagerType, SDKPluginsManager), M(ManagerType, Count)});
    return type;
}

#undef M

} // namespace

namespace CorvaGame
{

GlobalAction ActionOf(GameState key)
{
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
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherState>::Name(CorvaGame::LauncherState value)
{
    return LauncherStateType().EnumToString(static_cast<int64_t>(value));
}
template <>
std::string CorvaFramework::EnumText<CorvaGame::LauncherAction>::Name(CorvaGame::LauncherAction value)
{
    return LauncherActionType().EnumToString(static_cast<int64_t>(value));
}
template <> std::string CorvaFramework::EnumText<CorvaGame::ManagerType>::Name(CorvaGame::ManagerType value)
{
    return ManagerTypeType().EnumToString(static_cast<int64_t>(value));
}
