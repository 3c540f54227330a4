// The game state machine: its thirteen states in order, and every key fired against every state,
// checked against the transition table.

#include <algorithm>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "tests/fixtures/CDebugCapture.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using A = GlobalAction;
using K = GameState;

// The table as the flow is designed: the keys each state accepts (every key leads to the state of the
// same name, except SelectRole in game, which stays).
const std::map<A, std::vector<K>>& Table()
{
    static const std::map<A, std::vector<K>> table = {
        {A::SelectServer,
         {K::InGame, K::Login, K::SelectServer, K::SelectLoginType, K::QuickLogin, K::GetRoleList,
          K::ExitClient, K::SelectAgency, K::LoadConfig, K::SdkLogin}},
        {A::QuickLogin,
         {K::QuickLogin, K::SelectLoginType, K::SelectServer, K::GetRoleList, K::Login, K::InGame,
          K::ExitClient, K::SdkLogin}},
        {A::SelectAgency, {K::SelectServer, K::QuickLogin, K::ExitClient}},
        {A::LoadConfig, {K::QuickLogin, K::SelectLoginType, K::LoadConfig, K::SdkLogin, K::Login}},
        {A::Login, {K::SelectLoginType, K::GetRoleList, K::SelectServer, K::ExitClient, K::SelectAgency}},
        {A::GetRoleList,
         {K::CreateRole, K::SelectRole, K::SelectServer, K::SdkLogin, K::ExitClient, K::InGame}},
        {A::SelectRole, {K::CreateRole, K::SelectRole, K::SelectServer, K::Login, K::InGame, K::ExitClient}},
        {A::CreateRole, {K::GetRoleList, K::SelectRole, K::CreateRole, K::SelectServer, K::ExitClient}},
        {A::InGame,
         {K::SelectRole, K::SelectServer, K::ExitClient, K::GetRoleList, K::QuickLogin, K::SdkLogin,
          K::SelectLoginType}},
        {A::ExitClient, {K::ExitClient}},
        {A::SelectLoginType, {K::QuickLogin, K::Login, K::MobileLogin, K::SelectServer, K::ExitClient}},
        {A::MobileLogin,
         {K::SelectLoginType, K::SelectRole, K::SelectServer, K::ExitClient, K::GetRoleList, K::SelectAgency,
          K::Login}},
        {A::SdkLogin,
         {K::SdkLogin, K::LoadConfig, K::InGame, K::SelectServer, K::QuickLogin, K::GetRoleList,
          K::ExitClient}},
    };
    return table;
}

// A machine whose current (and entered) state is `start`: its class is moved to the front of Types.
std::unique_ptr<GlobalFSM> MachineIn(A start)
{
    auto fsm = std::make_unique<GlobalFSM>();
    auto it = std::find_if(fsm->Types.begin(), fsm->Types.end(),
                           [&](const auto& make) { return make()->ID() == start; });
    std::rotate(fsm->Types.begin(), it, it + 1);
    fsm->Initialization();
    fsm->EnterCurrent(A::None);
    return fsm;
}

RecordingGameState& StateOf(GlobalFSM& fsm, A id)
{
    return *fsm.GetState<RecordingGameState>(id);
}

// The states that do their own work on entry; the others only record their visits.
bool Works(A id)
{
    return id == A::SelectServer || id == A::SelectAgency || id == A::LoadConfig || id == A::GetRoleList ||
           id == A::SelectRole || id == A::CreateRole || id == A::QuickLogin || id == A::SdkLogin;
}

TEST(GlobalFSMTest, ThirteenStatesInOrderAndTheServerListCurrentWithoutEntry)
{
    GlobalFSM fsm;
    std::vector<A> ids;
    for (const auto& make : fsm.Types)
    {
        ids.push_back(make()->ID());
    }
    EXPECT_EQ(ids, (std::vector<A>{A::SelectServer, A::QuickLogin, A::SelectAgency, A::LoadConfig, A::Login,
                                   A::GetRoleList, A::SelectRole, A::CreateRole, A::InGame, A::ExitClient,
                                   A::SelectLoginType, A::MobileLogin, A::SdkLogin}));
    EXPECT_EQ(fsm.CurrentStateID(), A::None);
    CorvaTest::CDebugCapture log;
    fsm.Initialization();
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectServer);
    EXPECT_FALSE(log.Contains("SelectServerState OnEnter"));
    for (A id : ids)
    {
        if (!Works(id))
        {
            EXPECT_EQ(StateOf(fsm, id).Entries(), 0) << static_cast<int>(id);
        }
    }
}

// The typed lookup of the current state is the generic machine's: another class raises, it never
// answers none.
TEST(GlobalFSMTest, TheCurrentStateAsAnotherClassRaises)
{
    GlobalFSM fsm;
    fsm.Initialization();
    EXPECT_NE(fsm.GetCurrentState<GameStateBase>(), nullptr);
    EXPECT_THROW(fsm.GetCurrentState<InGameState>(), std::bad_cast);
}

// The table itself: every key (None excepted) against every state's own row.
TEST(GlobalFSMTest, EveryStateHoldsItsRowOfTheTable)
{
    GlobalFSM fsm;
    fsm.Initialization();
    ASSERT_EQ(Table().size(), fsm.Types.size());
    for (const auto& [id, accepted] : Table())
    {
        const GlobalFSM::State* state = fsm.GetState<GameStateBase>(id);
        ASSERT_NE(state, nullptr) << static_cast<int>(id);
        for (int k = 1; k <= static_cast<int>(K::DownloadClient); ++k)
        {
            const K key = static_cast<K>(k);
            const bool accepts = std::find(accepted.begin(), accepted.end(), key) != accepted.end();
            A expected = A::None;
            if (accepts)
            {
                expected = (id == A::InGame && key == K::SelectRole) ? A::InGame : ActionOf(key);
            }
            EXPECT_EQ(state->GetStateToTheTransition(key), expected)
                << CorvaFramework::EnumText<A>::Name(id) << " <- " << CorvaFramework::EnumText<K>::Name(key);
        }
    }
}

// Every key fired in every recording state: an accepted key leaves the state once and enters the
// target once with the state left as previous id; a key to the state itself, or a refused key, changes
// nothing, and a refused key logs the impossible transition. Keys into the working states are covered
// by their own tests.
TEST(GlobalFSMTest, EveryKeyAgainstEveryRecordingStateFollowsTheTable)
{
    for (const auto& [start, accepted] : Table())
    {
        if (Works(start))
        {
            continue;
        }
        for (int k = 1; k <= static_cast<int>(K::DownloadClient); ++k)
        {
            const K key = static_cast<K>(k);
            if (Works(ActionOf(key)) && std::find(accepted.begin(), accepted.end(), key) != accepted.end())
            {
                continue;
            }
            SCOPED_TRACE(CorvaFramework::EnumText<A>::Name(start) + " <- " +
                         CorvaFramework::EnumText<K>::Name(key));
            CorvaTest::CDebugCapture log;
            auto fsm = MachineIn(start);
            const bool accepts = std::find(accepted.begin(), accepted.end(), key) != accepted.end();
            A expected = start;
            if (accepts)
            {
                expected = (start == A::InGame && key == K::SelectRole) ? A::InGame : ActionOf(key);
            }
            fsm->Transition(key);
            EXPECT_EQ(fsm->CurrentStateID(), expected);
            RecordingGameState& left = StateOf(*fsm, start);
            if (expected == start)
            {
                EXPECT_EQ(left.Exits(), 0);
                EXPECT_EQ(left.Entries(), 1);
            }
            else
            {
                EXPECT_EQ(left.Exits(), 1);
                EXPECT_EQ(StateOf(*fsm, expected).EnteredFrom(), std::vector<A>{start});
            }
            const bool refusedLogged = log.Contains("Impossible conversion Transition:");
            EXPECT_EQ(refusedLogged, !accepts);
        }
    }
}

TEST(GlobalFSMTest, RefusedKeyNamesTheStateAndTheKey)
{
    CorvaTest::CDebugCapture log;
    auto fsm = MachineIn(A::InGame);
    fsm->Transition(K::LoadConfig);
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"Impossible conversion Transition:  InGameState    LoadConfig "});
    EXPECT_EQ(fsm->CurrentStateID(), A::InGame);
}

TEST(GlobalFSMTest, ExitStateIsFinal)
{
    auto fsm = MachineIn(A::InGame);
    fsm->Transition(K::ExitClient);
    for (int k = 1; k <= static_cast<int>(K::DownloadClient); ++k)
    {
        fsm->Transition(static_cast<K>(k));
    }
    EXPECT_EQ(fsm->CurrentStateID(), A::ExitClient);
    EXPECT_EQ(StateOf(*fsm, A::ExitClient).Entries(), 1);
    EXPECT_EQ(StateOf(*fsm, A::ExitClient).Exits(), 0);
}

} // namespace
