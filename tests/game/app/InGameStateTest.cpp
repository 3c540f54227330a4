// The in-game state's window and notice steps on a running framework with the GUI module: the login
// window goes on entry, the game's windows are closed by NOTIFY.CloseWnd after GM.ExitGame on every way
// out, and the way back to the server list is heard in game and after the game was left.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "tests/framework/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using A = GlobalAction;
using K = GameState;

class InGameStateTest : public CorvaTest::GuiTest
{
protected:
    void SetUp() override
    {
        CorvaTest::GuiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(Start());
        // The working states around the game only record their visits here, with their rows of the table.
        auto& makers = GlobalStateMakers::Current().Makers;
        makers[A::SelectServer] = StandIn(A::SelectServer, {K::InGame, K::SelectServer, K::GetRoleList});
        makers[A::GetRoleList] = StandIn(A::GetRoleList, {K::SelectServer, K::InGame});
        makers[A::QuickLogin] = StandIn(A::QuickLogin, {K::SelectServer, K::InGame});
        makers[A::SdkLogin] = StandIn(A::SdkLogin, {K::SelectServer, K::InGame});
        fsm.Initialization();
        GameStateHooks::Current().BackServer = [this] { ++backServer; };
        CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
        ASSERT_NE(bus, nullptr);
        bus->Register(GM::ExitGame,
                      CorvaFramework::OnMessage(this, [this](const auto&) { heard.push_back("ExitGame"); }));
        bus->Register(NOTIFY::CloseWnd, CorvaFramework::OnMessage(
                                            this, [this](const CorvaFramework::BaseMessage& m)
                                            { heard.push_back("CloseWnd(" + m.Get(0).ToString() + ")"); }));
    }

    static GlobalFSM::StateMaker StandIn(A id, std::vector<K> row)
    {
        return [id, row]
        { return std::shared_ptr<GameStateBase>(std::make_shared<SuppliedStateStandIn>(id, row)); };
    }

    void Notify(NOTIFY id)
    {
        CorvaFramework::Modules::Message()->Send(id);
        Step();
    }

    GlobalFSM fsm;
    int backServer = 0;
    std::vector<std::string> heard;
};

TEST_F(InGameStateTest, EntryDestroysTheLoginWindowAndEveryWayOutClosesTheGameWindows)
{
    const std::vector<std::string> closed = {"ExitGame", "CloseWnd(FightUI)", "CloseWnd(NpcDialogBox)",
                                             "CloseWnd(MainUI)"};
    for (K out : {K::SelectServer, K::GetRoleList, K::QuickLogin, K::SdkLogin, K::ExitClient})
    {
        SCOPED_TRACE(static_cast<int>(out));
        Wnd(InGameState::LoginWnd);
        std::vector<std::shared_ptr<CorvaFramework::GUIPanel>> game;
        for (const char* name : InGameState::GameWnds)
        {
            game.push_back(gui->GetWnd(name) != nullptr ? gui->GetWnd(name) : Wnd(name));
            game.back()->Visible(true);
        }
        fsm.Transition(K::InGame);
        ASSERT_EQ(fsm.CurrentStateID(), A::InGame);
        Step();
        EXPECT_EQ(gui->GetWnd(InGameState::LoginWnd), nullptr);
        EXPECT_TRUE(std::all_of(game.begin(), game.end(), [](const auto& w) { return w->Visible(); }));
        EXPECT_TRUE(heard.empty());

        fsm.Transition(out);
        Step();
        EXPECT_EQ(heard, closed);
        // The closes go to the window driver, not around it: the state hides no panel itself.
        EXPECT_TRUE(std::all_of(game.begin(), game.end(), [](const auto& w) { return w->Visible(); }));
        heard.clear();
        if (out == K::ExitClient)
        {
            break;
        }
        fsm.Transition(K::SelectServer);
    }
    // Entering without a login window is no fault.
    GlobalFSM again;
    again.Initialization();
    again.Transition(K::InGame);
    EXPECT_EQ(again.CurrentStateID(), A::InGame);
}

// The handler goes back to the server list in game, and is heard once (never twice after a second
// visit) after the game was left for the role list.
TEST_F(InGameStateTest, BackToTheServerListIsHeardInGameAndAfterLeavingIt)
{
    fsm.Transition(K::InGame);
    Notify(NOTIFY::BackToSelectServer);
    EXPECT_EQ(backServer, 1);
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectServer);

    fsm.Transition(K::InGame);
    fsm.Transition(K::GetRoleList);
    ASSERT_EQ(fsm.CurrentStateID(), A::GetRoleList);
    Notify(NOTIFY::BackToSelectServer);
    EXPECT_EQ(backServer, 2);
    EXPECT_EQ(fsm.CurrentStateID(), A::SelectServer);
    EXPECT_EQ(fsm.GetState<RecordingGameState>(A::InGame)->Entries(), 2);
}

} // namespace
