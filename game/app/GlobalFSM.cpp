/*
 * Builds the game flow's machine from a list of factories. The constructor only fills Types;
 * Initialization runs each factory, swaps in a supplied state where GlobalStateMakers has a maker
 * for that id, and adds the result. Makers must therefore be installed before Initialization,
 * which is the only place that reads them.
 */
#include "game/app/GlobalFSM.h"

#include "framework/base/ClassStatic.h"
#include "game/app/GlobalStates.h"

namespace CorvaGame
{

namespace
{
template <class T> GlobalFSM::StateMaker Maker()
{
    return [] { return std::shared_ptr<GameStateBase>(std::make_shared<T>()); };
}

GlobalFSM::StateMaker StandIn(GlobalAction id, std::initializer_list<GameState> keys)
{
    // The keys are copied into a vector because an initializer_list does not own its elements, and
    // the factory runs after the constructor's temporary lists are gone.
    return [id, row = std::vector<GameState>(keys)]
    { return std::shared_ptr<GameStateBase>(std::make_shared<SuppliedStateStandIn>(id, row)); };
}
} // namespace

GlobalFSM::GlobalFSM()
    : FSMSystem(GameState::None, GlobalAction::None),
      Types{
          Maker<SelectServerState>(),
          Maker<QuickLoginState>(),
          Maker<SelectAgencyState>(),
          Maker<LoadConfigState>(),
          StandIn(GlobalAction::Login,
                  {GameState::SelectLoginType, GameState::GetRoleList, GameState::SelectServer,
                   GameState::ExitClient, GameState::SelectAgency}),
          Maker<GetRoleListState>(),
          Maker<SelectRoleState>(),
          Maker<CreateRoleState>(),
          Maker<InGameState>(),
          Maker<ExitClientState>(),
          StandIn(GlobalAction::SelectLoginType,
                  {GameState::QuickLogin, GameState::Login, GameState::MobileLogin, GameState::SelectServer,
                   GameState::ExitClient}),
          StandIn(GlobalAction::MobileLogin,
                  {GameState::SelectLoginType, GameState::SelectRole, GameState::SelectServer,
                   GameState::ExitClient, GameState::GetRoleList, GameState::SelectAgency, GameState::Login}),
          Maker<SdkLoginState>()}
{
}

GlobalStateMakers& GlobalStateMakers::Current()
{
    return CorvaFramework::ClassStatic<GlobalStateMakers>();
}

void GlobalFSM::Initialization()
{
    const auto& supplied = GlobalStateMakers::Current().Makers;
    for (const StateMaker& make : Types)
    {
        // The default state is built even if it is then replaced, because its ID() is the key for
        // the lookup.
        std::shared_ptr<GameStateBase> state = make();
        if (const auto found = supplied.find(state->ID()); found != supplied.end())
        {
            // The supplied state takes the default's place in the order. Its own id is not
            // compared with the map key here, so the maker has to return a state with that id.
            state = found->second();
        }
        AddState(std::move(state));
    }
}

void GlobalFSM::EnterCurrent(GlobalAction lastStateID)
{
    // Calls Enter on the state itself without a transition, so no other state's Exit runs first.
    if (State* current = CurrentState())
    {
        current->Enter(lastStateID);
    }
}

} // namespace CorvaGame
