#include "game/app/GlobalFSM.h"

#include "game/app/GlobalStates.h"

namespace CorvaGame
{

namespace
{
template <class T> GlobalFSM::StateMaker Maker()
{
    return [] { return std::shared_ptr<GameStateBase>(std::make_shared<T>()); };
}
} // namespace

GlobalFSM::GlobalFSM()
    : FSMSystem(GameState::None, GlobalAction::None),
      Types{Maker<SelectServerState>(), Maker<QuickLoginState>(),  Maker<SelectAgencyState>(),
            Maker<LoadConfigState>(),   Maker<LoginState>(),       Maker<GetRoleListState>(),
            Maker<SelectRoleState>(),   Maker<CreateRoleState>(),  Maker<InGameState>(),
            Maker<ExitClientState>(),   Maker<SelectLoginState>(), Maker<MobileLoginState>(),
            Maker<SdkLoginState>()}
{
}

void GlobalFSM::Initialization()
{
    for (const StateMaker& make : Types)
    {
        AddState(make());
    }
}

void GlobalFSM::EnterCurrent(GlobalAction lastStateID)
{
    if (State* current = CurrentState())
    {
        current->Enter(lastStateID);
    }
}

} // namespace CorvaGame
