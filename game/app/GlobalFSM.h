#pragma once
// The game flow's state machine: one object of each of the thirteen states, created when the machine
// is initialised; the first, the server list, is current at once but entered only by the client's
// start. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "framework/kernel/FSMSystem.h"
#include "game/app/GameStateBase.h"

namespace CorvaGame
{

class GlobalFSM : public CorvaFramework::FSMSystem<GameState, GlobalAction>
{
public:
    using StateMaker = std::function<std::shared_ptr<GameStateBase>()>;

    GlobalFSM();

    GameState Invalid_Transition() const override { return GameState::None; }
    GlobalAction Invalid_State() const override { return GlobalAction::None; }

    // Creates and adds one state of each class of Types, in order.
    void Initialization();
    // Enters the current state directly (the client's start).
    void EnterCurrent(GlobalAction lastStateID);

    // GetCurrentState is the generic machine's own: asked for a class the current state is not, it
    // raises (std::bad_cast) rather than answering none, as every machine of the client does. A caller
    // that may meet another state tests the class itself (the reply handlers cast CurrentState) or the
    // id first.

    // The state classes in the order they are added.
    std::vector<StateMaker> Types;
};

// States that the layers built on the shell supply in place of the shell's stand-ins, by state id;
// the machine takes them when it is initialised. Class-wide; reset with the class-wide state.
struct GlobalStateMakers
{
    std::map<GlobalAction, GlobalFSM::StateMaker> Makers;

    static GlobalStateMakers& Current();
};

} // namespace CorvaGame
