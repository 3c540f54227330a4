// The item notices that act on the world, against the loopback game server: walk orders, the server's
// loading bars, flight-point answers and requests, and the teleport request's guards.

#include "tests/game/item/ItemServerTestSupport.h"

#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RolePathfinding.h"
#include "tables/world.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ItemServerTest;
using CorvaGame::MoveEndAction;
using NetManagerSupport::Id;
using Raised = NetManagerSupport::Raised;
using SceneState = CorvaGame::SceneDefine::SceneState;

constexpr uint16_t PlacedNpc = 61;
constexpr uint16_t UnplacedNpc = 62;

// Adds one placed NPC to the server fixture and clears the world state that its cases change.
class ItemWorldNoticeTest : public ItemServerTest::ItemServerFixture
{
protected:
    void SetUp() override
    {
        ItemServerFixture::SetUp();
        Record({Id(GM::OnPathfindingStart), Id(GM::ShowLoadingBar), Id(GM::FlyFlagSetPos),
                Id(GM::FlyFlagApply), Id(NOTIFY::ShowMessageBubble)});
        auto gen = std::make_shared<npc_gen>();
        gen->Id = PlacedNpc;
        // Differs from the tile (10, 20) used by Order, so a walk to the NPC's own place would
        // show up in the request text.
        gen->X = 30;
        gen->Y = 40;
        npc_genDataPool::Instance().Add(gen->Id, gen);
        // Drops whatever the set-up raised, because the cases compare the complete list of
        // messages.
        TakeRaised();
    }
    void TearDown() override
    {
        npc_genDataPool::Instance().Clear();
        // The fight flag is static and would otherwise carry over from the teleport case into
        // later ones.
        CorvaGame::FightState::SetFighting(false);
        ItemServerFixture::TearDown();
    }
    // An NPC id of 0 stands for an order that names no NPC.
    static PathfindingNtf::Ptr Order(uint16_t npc)
    {
        auto order = PathfindingNtf::Create();
        order->map_id = 5;
        order->x = 10;
        order->y = 20;
        order->npc_id = npc;
        return order;
    }
};

TEST_F(ItemWorldNoticeTest, AWalkOrderSelectsItsNpcAtTheEndOnlyWhenItNamesOne)
{
    struct Case
    {
        uint16_t npc;
        MoveEndAction end;
    };
    // The unplaced NPC expects SelectNpc too: the end action depends on the order naming an NPC,
    // not on a npc_gen row being found.
    for (const Case& c : {Case{0, MoveEndAction::None}, Case{UnplacedNpc, MoveEndAction::SelectNpc},
                          Case{PlacedNpc, MoveEndAction::SelectNpc}})
    {
        SCOPED_TRACE(c.npc);
        // The role and the log live through all rounds. Without these resets a later round could
        // pass on the end action, request or log text of an earlier one.
        self->Pathfinding()->SetMoveEndActon(MoveEndAction::None, {}, CorvaGame::eDirection8::Down);
        self->Pathfinding()->ClearRequests();
        log.Clear();
        EXPECT_TRUE(Items().PathfindingNtfRecv(*Order(c.npc)));
        // Map 5 is not the open map, so its z is not turned; the placed NPC's map is unknown, so its
        // order's own tile is walked to.
        ASSERT_FALSE(self->Pathfinding()->Requests().empty());
        EXPECT_EQ(self->Pathfinding()->Requests().front(), "StartAutoMove(5, 10, 20, True, True)");
        EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), c.end);
        EXPECT_TRUE(log.Contains("PathfindingNtf:5=>10 20,npc_id:" + std::to_string(c.npc)));
        EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::OnPathfindingStart), {}}}));
    }
}

TEST_F(ItemWorldNoticeTest, TheWalkOrderRowReachesTheManager)
{
    // Goes through the network, where the case above calls the handler directly, so this one
    // covers the route from message to manager.
    Deliver(*Order(0));
    EXPECT_TRUE(PumpNetwork([&] { return RaisedCount(Id(GM::OnPathfindingStart)) == 1; }));
}

TEST_F(ItemWorldNoticeTest, TheServersLoadingBarIsShownWithItsValues)
{
    auto bar = ShowLoadingBarNtf::Create();
    bar->guid = 77;
    bar->load_type = 9;
    bar->load_time = 1500;
    // Above the signed 32-bit maximum of 2147483647, so the value only fits an unsigned field.
    bar->param = 4000000000u;
    Deliver(*bar);
    ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(Id(GM::ShowLoadingBar)) == 1; }));
    // The parameters are guid, time and type, with the time ahead of the type although the notice
    // is filled the other way round.
    EXPECT_EQ(RaisedCount(Id(GM::ShowLoadingBar), {"77", "1500", "9"}), 1u);
    EXPECT_TRUE(log.Contains("ShowLoadingBarNtfRecv"));
    // A bar ordered by the server leaves the manager's own item action state at None.
    EXPECT_EQ(Items().m_FSM.CurrentStateID(), CorvaGame::enumItemStateAction::None);
}

TEST_F(ItemWorldNoticeTest, FlightAnswersShowTheServersTextOnlyOnARefusal)
{
    struct Case
    {
        bool apply;
        int32_t errcode;
        std::vector<Raised> raised;
    };
    // On a refusal the bubble comes before the outcome message, and the comparison checks that
    // order. Code 5 for a set point gives the bubble "full" and then "False"; code 0 gives "True"
    // alone.
    const Case cases[] = {
        {false, 5, {{Id(NOTIFY::ShowMessageBubble), {"full"}}, {Id(GM::FlyFlagSetPos), {"False"}}}},
        {false, 0, {{Id(GM::FlyFlagSetPos), {"True"}}}},
        {true, 3, {{Id(NOTIFY::ShowMessageBubble), {"full"}}, {Id(GM::FlyFlagApply), {"False"}}}},
        {true, 0, {{Id(GM::FlyFlagApply), {"True"}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.apply) + " " + std::to_string(c.errcode));
        const int32_t outcome = Id(c.apply ? GM::FlyFlagApply : GM::FlyFlagSetPos);
        const size_t before = RaisedCount(outcome);
        if (c.apply)
        {
            auto answer = ApplyFlightPointAck::Create();
            // The text is sent with successful answers as well, so a bubble shown for code 0 would
            // fail the comparison.
            answer->errcode = c.errcode;
            answer->errmsg = "full";
            Deliver(*answer);
        }
        else
        {
            auto answer = SetFlightPointAck::Create();
            answer->errcode = c.errcode;
            answer->errmsg = "full";
            Deliver(*answer);
        }
        // Waiting for the outcome is enough, since it is the last message expected and the bubble
        // must already be there.
        ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(outcome) > before; }));
        EXPECT_EQ(TakeRaised(), c.raised);
    }
}

TEST_F(ItemWorldNoticeTest, FlightRequestsPassTheirValuesThrough)
{
    Items().SendSetFlightPointReq(41, 8, "home");
    Items().SendApplyFlightPointReq(41, 9);
    EXPECT_EQ(Sent(0), (Strings{"mark 41 8 home", "fly 41 9"}));
}

TEST_F(ItemWorldNoticeTest, TheTeleportRequestNeedsARunningSceneNoFightAndAMovableRole)
{
    struct Case
    {
        SceneState state;
        bool fighting;
        int32_t offActiveMove; // 2: the assistant plays, 1: the role may not move
        Strings sent;
        std::vector<Raised> raised;
    };
    const std::vector<Raised> refused{{Id(NOTIFY::ShowMessageBubble), {"正在辅助中，无法自由移动"}}};
    // Only the assistant value 2 explains itself with a bubble; the other refusals are silent. The
    // last row combines 2 with a scene that is still loading and expects no bubble, so the scene
    // guard has to win over the notice.
    const Case cases[] = {
        {SceneState::Running, false, 0, {"teleport 5 10 20"}, {}},
        {SceneState::LoadFirstView, false, 0, {}, {}},
        {SceneState::Running, true, 0, {}, {}},
        {SceneState::Running, false, 2, {}, refused},
        {SceneState::Running, false, 1, {}, {}},
        {SceneState::LoadFirstView, false, 2, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(static_cast<int32_t>(c.state)) + " " + std::to_string(c.fighting) + " " +
                     std::to_string(c.offActiveMove));
        // All three conditions are set every round, because each keeps its value from the round
        // before.
        CorvaGame::Managers::Scene()->SetState(c.state);
        CorvaGame::FightState::SetFighting(c.fighting);
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_off_active_move, c.offActiveMove);
        Items().SendTeloportationReqEx(5, 10, 20);
        EXPECT_EQ(Sent(0), c.sent);
        EXPECT_EQ(TakeRaised(), c.raised);
    }
}

// Runs the server fixture without an own role, the state in which a walk order has nobody to move.
class ItemWorldNoticeWithoutSelfTest : public ItemServerTest::ItemServerFixture
{
protected:
    bool WithSelf() const override { return false; }
};

TEST_F(ItemWorldNoticeWithoutSelfTest, AWalkOrderBeforeTheOwnRoleIsIgnored)
{
    Record({Id(GM::OnPathfindingStart)});
    auto order = PathfindingNtf::Create();
    order->npc_id = 3;
    EXPECT_FALSE(Items().PathfindingNtfRecv(*order));
    EXPECT_EQ(RaisedCount(Id(GM::OnPathfindingStart)), 0u);
    // One more frame gives a queued message the chance to arrive, so the second count also rules
    // out a delayed start notice.
    Step();
    EXPECT_EQ(RaisedCount(Id(GM::OnPathfindingStart)), 0u);
}

} // namespace
