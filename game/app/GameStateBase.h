#pragma once
// Base of the game states: both invalid values are None, and each state adds the keys of its row of
// the transition table. A state without behaviour of its own only records its visits.

#include <functional>
#include <initializer_list>
#include <vector>

#include "framework/kernel/FSMState.h"
#include "game/app/GameStates.h"

namespace CorvaGame
{

class GameStateBase : public CorvaFramework::FSMState<GameState, GlobalAction>
{
public:
    using EnterListener = std::function<void(GlobalAction entered)>;
    using ExitListener = std::function<void(GlobalAction left)>;

    GameState Invalid_Transition() const override { return GameState::None; }
    GlobalAction Invalid_State() const override { return GlobalAction::None; }

    // Tells the listener before the state's own entry, so that a state entered from another's entry is
    // told after it.
    void Enter(GlobalAction lastStateID) override;
    // One listener for every game state (the client's start-up timing); none stops the reports. Reset
    // with the class-wide state.
    static void SetEnterListener(EnterListener listener);
    // Tells the listener before the state's own exit, while what the state holds is still there.
    void Exit() override;
    static void SetExitListener(ExitListener listener);
};

// A state whose work arrives later: it accepts its keys and counts its entries and exits.
class RecordingGameState : public GameStateBase
{
public:
    GlobalAction ID() const override { return m_Id; }
    int Entries() const { return m_Entries; }
    int Exits() const { return m_Exits; }
    // The previous state id of each entry, in order.
    const std::vector<GlobalAction>& EnteredFrom() const { return m_EnteredFrom; }

protected:
    RecordingGameState(GlobalAction id, std::initializer_list<GameState> keys) : m_Id(id), m_Keys(keys) {}

    // Every key leads to the state of the same name.
    void OnInitialization() override
    {
        for (GameState key : m_Keys)
        {
            AddTransition(key, ActionOf(key));
        }
    }
    void OnEnter(GlobalAction lastStateID) override
    {
        ++m_Entries;
        m_EnteredFrom.push_back(lastStateID);
    }
    void OnExit() override { ++m_Exits; }

private:
    GlobalAction m_Id;
    std::vector<GameState> m_Keys;
    int m_Entries = 0;
    int m_Exits = 0;
    std::vector<GlobalAction> m_EnteredFrom;
};

} // namespace CorvaGame
