// Every game state entered is told to the one listener before the state's own entry, so a state that
// moves on from its entry is told after it.

#include <memory>
#include <vector>

#include "game/app/GameStateBase.h"
#include "game/app/GlobalFSM.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class Probe : public GameStateBase
{
public:
    Probe(GlobalAction id, std::vector<GameState> keys, GameState onEntry, std::vector<GlobalAction>& order)
        : m_Id(id), m_Keys(std::move(keys)), m_OnEntry(onEntry), m_Order(order)
    {
    }
    GlobalAction ID() const override { return m_Id; }

protected:
    void OnInitialization() override
    {
        for (GameState key : m_Keys)
        {
            AddTransition(key, ActionOf(key));
        }
    }
    void OnEnter(GlobalAction /*lastStateID*/) override
    {
        m_Order.push_back(m_Id);
        if (m_OnEntry != GameState::None)
        {
            FSM()->Transition(m_OnEntry);
        }
    }
    void OnExit() override {}

private:
    GlobalAction m_Id;
    std::vector<GameState> m_Keys;
    GameState m_OnEntry;
    std::vector<GlobalAction>& m_Order;
};

TEST(GameStateEnterListenerTest, ToldBeforeEachEntryInOrderAndNotForARefusedKey)
{
    std::vector<GlobalAction> told;
    std::vector<GlobalAction> entered;
    std::vector<GlobalAction> left;
    GameStateBase::SetEnterListener([&](GlobalAction id) { told.push_back(id); });
    GameStateBase::SetExitListener([&](GlobalAction id) { left.push_back(id); });
    GlobalFSM fsm;
    // The server list moves to the configuration loading, which moves on to the login from its entry.
    fsm.Types = {
        [&] { return std::make_shared<Probe>(GlobalAction::SelectServer, std::vector{GameState::LoadConfig},
                                             GameState::None, entered); },
        [&] { return std::make_shared<Probe>(GlobalAction::LoadConfig, std::vector{GameState::Login},
                                             GameState::Login, entered); },
        [&] { return std::make_shared<Probe>(GlobalAction::Login, std::vector<GameState>{}, GameState::None,
                                             entered); },
    };
    fsm.Initialization();
    fsm.EnterCurrent(GlobalAction::None);
    fsm.Transition(GameState::LoadConfig);
    const auto refused = told.size();
    fsm.Transition(GameState::InGame); // the login state has no such key
    EXPECT_EQ(told.size(), refused);
    EXPECT_EQ(told, (std::vector{GlobalAction::SelectServer, GlobalAction::LoadConfig, GlobalAction::Login}));
    EXPECT_EQ(entered, told);
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::Login);
    // The exit listener has its own slot: each state left is told once, the enter listener untouched.
    EXPECT_EQ(left, (std::vector{GlobalAction::SelectServer, GlobalAction::LoadConfig}));

    GameStateBase::SetEnterListener(nullptr);
    GameStateBase::SetExitListener(nullptr);
    fsm.Transition(GameState::Login);
    EXPECT_EQ(told.size(), 3u);
}

} // namespace
