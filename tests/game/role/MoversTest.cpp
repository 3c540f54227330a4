// The movers on the own role over the open 1000 by 1000 map, on the manual clock in 10 ms frames: timed
// key points and their placing, the key points still to walk, the turn at an unreachable target, the
// point mover's wait for a further point, the follower's distances and speeds, the transfer mover's
// hand-over to the target map, and the click walk's search on the worker.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "game/app/Managers.h"
#include "game/role/core/IMover.h"
#include "game/role/core/Movers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/RoleStates.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::DirectJumpMove;
using CorvaGame::DirectPointMove;
using CorvaGame::eDirection8;
using CorvaGame::FollowRoleMove;
using CorvaGame::IMover;
using CorvaGame::Managers;
using CorvaGame::MoveState;
using CorvaGame::Role;
using CorvaGame::SceneDefine;
using CorvaGame::SceneTool;
using CorvaGame::SearchPath;
using CorvaGame::SimpleAutoMove;
using CorvaTest::RoleMap;

// World units along one tile edge. The tests switch between three measures of the same length: one
// tile is 0.16 world units and 16 pixels, so an offset of 0.05 world units is 5 pixels.
constexpr float kTile = SceneDefine::GRID_SIZE_DISTANCE;
// The own role's tile: (80, 60) over 0.16.
constexpr Tile kSelfTile{500, 375};

// Every test gets the own role on tile (500, 375) with a move speed of 6.25. That speed is
// milliseconds per pixel, so one straight tile costs 16 * 6.25 = 100 ms and a smaller value walks
// faster. Time passes only through Step(). Most tests build a mover on the stack, move the clock
// and call the mover's Update() themselves, so a frame and a mover step are separate and their
// order in a loop matters.
class MoversTest : public CorvaTest::EngineTest
{
protected:
    // A frame of 0.01 s makes each Step() move the clock by 10 ms; Wait() and the expected times
    // in the tests depend on it.
    MoversTest() : EngineTest(CorvaTest::EngineHarnessOptions{.frameDelta = 0.01}) {}

    void SetUp() override
    {
        // The kernel modules are up before the map is opened and go down after it is closed, so
        // TearDown() runs in the reverse order.
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        self = RoleMap::Open();
        ASSERT_NE(self, nullptr);
        ASSERT_EQ(self->Model()->LogicPos(), kSelfTile);
        // Fixes the price of a tile at 100 ms, which all the costs and times below are computed
        // from.
        self->Pathfinding()->SetMoveSpeed(6.25f);
        // The search service is a singleton outside the map's own setup, so it is given this
        // test's scene here and loses it again in TearDown().
        SearchPath::Instance().SetScene(Managers::Scene()->Scene());
    }
    void TearDown() override
    {
        // The click walk test installs a hook that refers to a local of its own body. It is
        // dropped before the search is shut down, so that nothing calls it from here on.
        SearchPath::Instance().SetWorkerHookForTests(nullptr);
        SearchPath::Instance().Exit();
        SearchPath::Instance().SetScene(nullptr);
        // The pool is shared by the whole process: a row added by one test would otherwise still
        // be found by the next.
        transferDataPool::Instance().Clear();
        RoleMap::Close();
        modules.reset();
        EngineTest::TearDown();
    }

    int64_t Now() const { return SceneTool::GetTickCountM(); }
    // Steps frames until the clock has moved that many milliseconds.
    void Wait(int64_t ms)
    {
        // The deadline is absolute, so the loop ends on the first frame at or past it. The
        // argument must be a multiple of 10: Wait(15) would stop at 20 and fail the check below.
        // That check leaves only this helper, not the calling test. Wait(0) steps no frame.
        const int64_t until = Now() + ms;
        while (Now() < until)
        {
            Step();
        }
        ASSERT_EQ(Now(), until) << "frames of 10 ms land on whole milliseconds";
    }
    // World coordinates of the model. The map lies in the x-z plane, so this z is compared with
    // the y of a mover's two-dimensional pixel position.
    float X() const { return self->Model()->LocalPositionX(); }
    float Z() const { return self->Model()->LocalPositionZ(); }
    const std::vector<std::string>& Requests() const { return self->Pathfinding()->Requests(); }

    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    Role* self = nullptr;
};

// ---- the base ----------------------------------------------------------------------------------------

TEST_F(MoversTest, ThreeTilesTakeThreeHundredMillisecondsAndEndInTheFrameAfter)
{
    IMover mover;
    mover.Start(self);
    mover.SetTargetPos({503, 375});
    const int pooled = IMover::PooledKeyPoints();
    mover.StartAutoMove();
    ASSERT_EQ(mover.State(), MoveState::OnMove);
    // A straight walk needs just its two ends as key points. The price of a segment is kept on the
    // point it starts from, which is why the last point costs 0.
    ASSERT_EQ(mover.MovePoints().size(), 2u);
    EXPECT_FLOAT_EQ(mover.MovePoints()[0]->Cost, 300.0f);
    EXPECT_FLOAT_EQ(mover.MovePoints()[1]->Cost, 0.0f);
    EXPECT_FLOAT_EQ(mover.TotalCost(), 300.0f);
    // 150 of 300 ms is half of three tiles, 1.5. GetPos() only computes the place; the role itself
    // is moved by Update().
    EXPECT_FLOAT_EQ(mover.GetPos(150.0f).x, 80.0f + 1.5f * kTile) << "half way at 150 ms";

    struct Frame
    {
        int64_t at;    // ms since the start
        float x;       // where the role stands after the frame step
        bool walking;  // what the step answers
        MoveState state;
    };
    // The times are absolute, and the loop waits for the difference to the row before: 100, 100,
    // 100 and 10 ms. The last two rows pin the boundary: the walk ends only when the time is
    // greater than the total, so 300 is still on the way and 310 is the end.
    const Frame frames[] = {
        {100, 80.0f + 1 * kTile, true, MoveState::OnMove},
        {200, 80.0f + 2 * kTile, true, MoveState::OnMove},
        // A time equal to the total lies in no segment: the role stays where it was.
        {300, 80.0f + 2 * kTile, true, MoveState::OnMove},
        {310, 80.0f + 3 * kTile, false, MoveState::Finish},
    };
    int64_t elapsed = 0;
    for (const Frame& f : frames)
    {
        SCOPED_TRACE(f.at);
        Wait(f.at - elapsed);
        elapsed = f.at;
        EXPECT_EQ(mover.Update(), f.walking);
        EXPECT_NEAR(X(), f.x, 1e-4f);
        EXPECT_FLOAT_EQ(Z(), 60.0f);
        EXPECT_EQ(mover.State(), f.state);
    }
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 375}));
    EXPECT_EQ(self->Model()->CurrentDirection(), eDirection8::Right);
    // The whole walk leaves a single request, although Update() ran four times.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"SynSelfPosition(True)"}));
    // One check for each of the four Update() calls, the finishing one included.
    EXPECT_EQ(self->Pathfinding()->JumpPointChecks(), 4);
    // Finishing clears the walk: the segment index goes back to -1, its value for no segment
    // entered, and the key points are given up.
    EXPECT_EQ(mover.LastSynKeyIndex(), -1);
    EXPECT_TRUE(mover.MovePoints().empty());
    EXPECT_EQ(IMover::PooledKeyPoints(), pooled + 2) << "the points went back to the pool";
}

TEST_F(MoversTest, SpeedZeroMakesEverySegmentFreeSoTheWalkEndsInItsFirstLaterFrame)
{
    self->Pathfinding()->SetMoveSpeed(0.0f);
    IMover mover;
    mover.Start(self);
    mover.SetTargetPos({503, 375});
    mover.StartAutoMove();
    EXPECT_FLOAT_EQ(mover.TotalCost(), 0.0f);
    // The elapsed time 0 equals the total 0, and a time equal to the total does not end a walk.
    // The first frame with 10 ms on the clock is past it.
    EXPECT_TRUE(mover.Update()) << "no time has passed: the role has not moved";
    EXPECT_FLOAT_EQ(X(), 80.0f);
    Wait(10);
    EXPECT_FALSE(mover.Update());
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 375}));
}

// The costs are length in pixels times speed. A segment between two equal tiles has no length and
// is charged by its position in the path counted from one: the first costs 1 * 6.25, the second 2
// * 6.25 = 12.5. This keeps such a segment from being free at a nonzero speed.
TEST_F(MoversTest, SegmentCostsFollowTheStraightLineAndAZeroLengthSegmentCountsItsIndexInPixels)
{
    struct Case
    {
        const char* name;
        std::vector<Tile> path;
        std::vector<float> costs;
    };
    // One diagonal tile is the square root of 2 times 16 pixels, at 6.25 ms each.
    const float diagonal = std::sqrt(2.0f) * 16.0f * 6.25f;
    const Case cases[] = {
        {"one diagonal tile", {{500, 375}, {501, 376}}, {diagonal, 0.0f}},
        {"a zero first segment", {{500, 375}, {500, 375}}, {6.25f, 0.0f}},
        {"a zero second segment", {{500, 375}, {502, 375}, {502, 375}}, {200.0f, 12.5f, 0.0f}},
        {"one tile only", {{500, 375}}, {0.0f}},
        {"no tiles", {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        IMover mover;
        mover.Start(self);
        // The key points are built straight from the given tiles, with no search in between, so
        // paths that a search might not return, such as repeated or missing tiles, can be tried.
        mover.GenerateMovePoints(c.path);
        std::vector<float> costs;
        for (const auto& point : mover.MovePoints())
        {
            costs.push_back(point->Cost);
        }
        ASSERT_EQ(costs.size(), c.costs.size());
        for (std::size_t i = 0; i < costs.size(); ++i)
        {
            EXPECT_NEAR(costs[i], c.costs[i], 1e-3f);
        }
    }
    // Pins the computed diagonal to a plain number, so the table does not rest on the formula
    // alone.
    EXPECT_NEAR(diagonal, 141.42f, 0.01f);
}

TEST_F(MoversTest, TheFirstSegmentStartsWhereTheRoleStandsNotAtItsTileCorner)
{
    // 80.05 / 0.16 is 500.3 and 60.03 / 0.16 is 375.2, so the role is off its tile's corner but
    // still on the same tile.
    self->Model()->SetLocalPositionXZ(80.05f, 60.03f);
    ASSERT_EQ(self->Model()->LogicPos(), kSelfTile);
    IMover mover;
    mover.Start(self);
    mover.SetTargetPos({503, 375});
    mover.StartAutoMove();
    ASSERT_EQ(mover.State(), MoveState::OnMove);
    EXPECT_FLOAT_EQ(mover.MovePoints()[0]->PixPos.x, 80.05f);
    EXPECT_FLOAT_EQ(mover.MovePoints()[0]->PixPos.y, 60.03f);
    // No time has passed since the start, so this step places the role on the first key point. Had
    // that point been the tile's corner, the role would jump back by 0.05 here.
    EXPECT_TRUE(mover.Update());
    EXPECT_FLOAT_EQ(X(), 80.05f) << "no jump at the start";
    EXPECT_FLOAT_EQ(Z(), 60.03f);
}

TEST_F(MoversTest, ATargetOnTheRolesTileOrTheZeroTileFinishesWithoutASearch)
{
    // The zero tile is treated as no target at all, with the same outcome as a target already
    // reached.
    for (const Tile target : {kSelfTile, Tile::zero()})
    {
        SCOPED_TRACE(target.ToString());
        IMover mover;
        mover.Start(self);
        mover.SetTargetPos(target);
        mover.StartAutoMove();
        EXPECT_EQ(mover.State(), MoveState::Finish);
        EXPECT_TRUE(mover.IsFinishAutoMove());
        EXPECT_TRUE(mover.MovePoints().empty());

        // The counter is read before the start and compared after the update, which shows that the
        // click walk ended without handing the worker a search.
        const int searches = SearchPath::Instance().WorkerSearchesForTests();
        SimpleAutoMove simple(self, target);
        simple.StartAutoMove();
        EXPECT_EQ(simple.State(), MoveState::Finish);
        EXPECT_TRUE(simple.SearchState()) << "nothing to wait for";
        EXPECT_FALSE(simple.Update()) << "ends in its first frame";
        EXPECT_EQ(SearchPath::Instance().WorkerSearchesForTests(), searches);
    }
}

TEST_F(MoversTest, AnUnreachableTargetTurnsTheRoleAndAWalkableOneDoesNot)
{
    CorvaGame::GameScene& scene = *Managers::Scene()->Scene();
    const Tile wall{505, 375};
    // Makes a single tile forbidden, five tiles to the right of the role, so the direction towards
    // it is plainly Right.
    scene.Data().LogicData().SetTileType(wall.x, wall.z,
                                         static_cast<uint32_t>(CorvaGame::eTilePropType::TILE_PROP_FORBID));
    ASSERT_TRUE(scene.IsForbid(wall));
    struct Case
    {
        const char* name;
        Tile target;
        eDirection8 facing;
        std::vector<eDirection8> after; // any of these
    };
    // A role that faces elsewhere turns towards the unreachable target. One that already faces it
    // turns one step to either side, so that a turn is still seen; both neighbours are accepted.
    // The row with z 2000 lies above the map, direction Up, and shows the same rule for a tile
    // that does not exist.
    const Case cases[] = {
        {"forbidden, facing away", wall, eDirection8::Up, {eDirection8::Right}},
        {"forbidden, facing it", wall, eDirection8::Right, {eDirection8::RightUp, eDirection8::RightDown}},
        {"outside the map, facing it", {500, 2000}, eDirection8::Up, {eDirection8::LeftUp, eDirection8::RightUp}},
        {"walkable", {505, 380}, eDirection8::Down, {eDirection8::Down}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The cases share one role, so each sets its own facing first; the turn depends on it.
        self->Model()->SetDir(c.facing);
        IMover mover;
        mover.Start(self);
        mover.SetTargetPos(c.target);
        // Called on its own, this tests the turn without a path search or a state change.
        mover.TryLitMotion();
        const eDirection8 now = self->Model()->CurrentDirection();
        EXPECT_NE(std::find(c.after.begin(), c.after.end(), now), c.after.end()) << static_cast<int>(now);
    }

    // Through the start: no path to a tile outside the map, a turn and Finish, the role in place.
    self->Model()->SetDir(eDirection8::Left);
    IMover mover;
    mover.Start(self);
    mover.SetTargetPos({500, 2000});
    mover.StartAutoMove();
    EXPECT_EQ(mover.State(), MoveState::Finish);
    EXPECT_EQ(self->Model()->CurrentDirection(), eDirection8::Up);
    EXPECT_EQ(self->Model()->LogicPos(), kSelfTile);
}

TEST_F(MoversTest, KeyPointsStillToWalkFollowTheSegmentLastEntered)
{
    // Four segments of two tiles, 200 ms each, so they begin at 0, 200, 400 and 600 ms and the
    // walk ends at 800.
    const std::vector<Tile> path{{500, 375}, {502, 375}, {502, 377}, {504, 377}, {504, 379}};
    IMover mover;
    mover.Start(self);
    // These three calls in this order set up a walk on a given path without StartAutoMove() and
    // its search.
    mover.InitMoveState();
    mover.GenerateMovePoints(path);
    mover.InitMoveStatePost(path);
    auto firstTile = [&] { return mover.GetMoveKeyPoints().front()->LogicPos; };

    // No segment has been entered and the index is -1. The points still to walk are those after
    // the index, here all five.
    EXPECT_EQ(mover.GetMoveKeyPoints().size(), 5u) << "all until a position is computed";
    mover.GetPos(50.0f);
    // Answers whether the last computed position entered another segment: from -1 to segment 0 it
    // did, and the step from 50 to 60 ms stays inside it.
    EXPECT_TRUE(mover.FrameKeyPos());
    EXPECT_EQ(mover.GetMoveKeyPoints().size(), 4u);
    mover.GetPos(60.0f);
    EXPECT_FALSE(mover.FrameKeyPos()) << "the same segment";
    // 450 ms lies in the third segment, index 2, so the points at index 3 and 4 remain.
    mover.GetPos(450.0f);
    EXPECT_EQ(mover.LastSynKeyIndex(), 2);
    ASSERT_EQ(mover.GetMoveKeyPoints().size(), 2u);
    EXPECT_EQ(firstTile(), (Tile{504, 377}));
    EXPECT_EQ(mover.GetMoveKeyPoints().front(), mover.MovePoints()[3]) << "the mover's own points";

    // A new path without an end keeps the old index until a position falls into another segment.
    const std::vector<Tile> next{{504, 377}, {506, 377}, {506, 380}, {509, 380}};
    // The index is still 2 from the old walk. Of the four new points only the one at index 3 comes
    // after it, until GetPos(10) enters segment 0 and three remain.
    mover.GenerateMovePoints(next);
    mover.InitMoveStatePost(next);
    ASSERT_EQ(mover.GetMoveKeyPoints().size(), 1u);
    EXPECT_EQ(firstTile(), (Tile{509, 380}));
    mover.GetPos(10.0f);
    EXPECT_EQ(mover.GetMoveKeyPoints().size(), 3u);

    mover.End();
    EXPECT_EQ(mover.LastSynKeyIndex(), -1);
    EXPECT_TRUE(mover.MovePoints().empty());
    EXPECT_TRUE(mover.GetMoveKeyPoints().empty());
}

// A mover remembers the segment it last entered, so the next position need not be searched from
// the start. The test compares such a mover with a new one at each cost: the memory must never
// change the result, neither in place, index nor direction.
TEST_F(MoversTest, AWalkFrameByFramePlacesTheRoleAsAFreshSearchDoesAndFollowsAMovedFirstPoint)
{
    const std::vector<Tile> path{{500, 375}, {502, 375}, {502, 377}, {504, 377}, {504, 379}};
    auto prepared = [&](IMover& mover)
    {
        mover.Start(self);
        mover.InitMoveState();
        mover.GenerateMovePoints(path);
        mover.InitMoveStatePost(path);
    };
    // Exact equality on purpose: both movers must arrive at the same floating point values, not
    // just close ones.
    auto same = [](IMover::Vector2 a, IMover::Vector2 b) { return a.x == b.x && a.y == b.y; };
    IMover walked;
    prepared(walked);
    // Within a segment, onto its end, across a segment and two, and backwards (a search from the start).
    for (const float cost : {0.0f, 10.0f, 50.0f, 199.9f, 200.0f, 250.0f, 610.0f, 40.0f, 45.0f})
    {
        // Built anew for each cost, so it holds no segment from an earlier position. GetPos() does
        // not move the role, so both movers start from the same place.
        IMover fresh;
        prepared(fresh);
        const IMover::Vector2 expected = fresh.GetPos(cost);
        const IMover::Vector2 got = walked.GetPos(cost);
        EXPECT_TRUE(same(got, expected)) << "at " << cost << ": (" << got.x << ", " << got.y << ") against ("
                                         << expected.x << ", " << expected.y << ")";
        EXPECT_EQ(walked.LastSynKeyIndex(), fresh.LastSynKeyIndex()) << "at " << cost;
        EXPECT_EQ(walked.RoleDir(), fresh.RoleDir()) << "at " << cost;
    }
    IMover ended;
    prepared(ended);
    // The walk costs 800 ms in all, so 2000 is far beyond its last segment.
    EXPECT_TRUE(same(walked.GetPos(2000.0f), ended.GetPos(2000.0f))) << "past the whole walk: its end";

    // The role is put elsewhere along its first segment and the walk set up again on the same points:
    // the next place starts from there, not from the first point as it stood.
    IMover moved;
    prepared(moved);
    // The mover must have entered the first segment before the role is moved, or there would be
    // nothing remembered that could be out of date.
    moved.GetPos(20.0f);
    self->Model()->SetLocalPositionXZ(80.1f, 60.1f);
    // Only the last setup step runs again; the key points are kept and not generated anew. The new
    // mover below generates its points after the move and so serves as the reference.
    moved.InitMoveStatePost(path);
    IMover fresh;
    prepared(fresh);
    const IMover::Vector2 expected = fresh.GetPos(30.0f);
    const IMover::Vector2 got = moved.GetPos(30.0f);
    EXPECT_TRUE(same(got, expected)) << "(" << got.x << ", " << got.y << ") against (" << expected.x << ", "
                                     << expected.y << ")";
}

TEST_F(MoversTest, TheReportStepHandsOnTheTileOnTheWayButNotNearTheEnd)
{
    IMover mover;
    mover.Start(self);
    mover.SynServerUpdate();
    EXPECT_TRUE(self->Pathfinding()->PositionReports().empty()) << "not walking";
    mover.SetTargetPos({510, 375});
    mover.StartAutoMove();
    const int64_t at[] = {160, 940, 960};
    int64_t elapsed = 0;
    for (int64_t t : at)
    {
        Wait(t - elapsed);
        elapsed = t;
        // Update() is not called in this test, so the reported tile comes from the time on the
        // clock and not from where the role was last placed.
        mover.SynServerUpdate();
    }
    // 1.6 tiles rounds to 2; 9.4 tiles to 9; at 9.6 the role is within half a tile of the end.
    EXPECT_EQ(self->Pathfinding()->PositionReports(), (std::vector<std::string>{"502,375", "509,375"}));
    // The third step reported nothing, so the last reported tile is still the one from 940 ms.
    EXPECT_EQ(mover.LogicSynPos(), (Tile{509, 375}));
}

// ---- the point mover ---------------------------------------------------------------------------------

struct Transitions
{
    // The changes of state in the order they were seen: equal neighbours are kept once, while a
    // state that returns later is listed again. A state that comes and goes between two calls of
    // See() is missed, so the tests call it after each step.
    std::vector<MoveState> states;
    void See(MoveState s)
    {
        if (states.empty() || states.back() != s)
        {
            states.push_back(s);
        }
    }
};

TEST_F(MoversTest, APointToldFiftyMillisecondsAfterArrivalIsWalkedOnAndOneToldAtTwoHundredStartsAgain)
{
    struct Case
    {
        int64_t after;
        std::vector<MoveState> states;
    };
    // The two delays lie on either side of WAIT_SECONDM. Within the wait the walk goes on directly
    // from WaitOnContinue; after it the mover passes through Finish and needs a new start.
    const Case cases[] = {
        {50, {MoveState::OnMove, MoveState::WaitOnContinue, MoveState::OnMove, MoveState::WaitOnContinue}},
        {200,
         {MoveState::OnMove, MoveState::WaitOnContinue, MoveState::Finish, MoveState::OnMove,
          MoveState::WaitOnContinue}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.after);
        // The case before left the role on (505, 375), so each one puts it back to the start.
        self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
        DirectPointMove mover(self, 503, 375);
        Transitions seen;
        mover.StartAutoMove();
        seen.See(mover.State());
        while (mover.State() == MoveState::OnMove)
        {
            Step();
            // Reaching the point leads to WaitOnContinue and not to an end, so the answer must
            // stay true throughout this loop.
            ASSERT_TRUE(mover.Update());
            seen.See(mover.State());
        }
        // Arrived within half a tile of the point: it stands where the last frame put it.
        ASSERT_EQ(self->Model()->LogicPos(), (Tile{503, 375}));
        const float stands = X();
        EXPECT_LT(std::fabs(stands - (80.0f + 3 * kTile)), kTile * 0.5f);
        const int64_t arrived = Now();
        bool driven = true;
        // The mover is driven during the delay as well, because the end of the wait is noticed in
        // its Update(). The answer of the last call is kept for the check below.
        while (Now() - arrived < c.after)
        {
            Step();
            driven = mover.Update();
            seen.See(mover.State());
        }
        // What this does depends on the state: a waiting mover puts the point in its queue, a
        // finished one takes it as its target and leaves the queue empty.
        mover.AddMoveData(505, 375);
        if (c.after > DirectPointMove::WAIT_SECONDM)
        {
            EXPECT_FALSE(driven) << "finished after the wait";
            EXPECT_EQ(mover.QueuedPoints(), 0u);
            EXPECT_EQ(mover.TargetPos(), (Tile{505, 375}));
            // A finished mover does not set off on its own when it is given a point.
            mover.StartAutoMove();
        }
        else
        {
            EXPECT_EQ(mover.QueuedPoints(), 1u);
            // The queued point is taken up in the next Update(), without another StartAutoMove().
            Step();
            EXPECT_TRUE(mover.Update());
        }
        seen.See(mover.State());
        EXPECT_EQ(mover.State(), MoveState::OnMove);
        EXPECT_FLOAT_EQ(mover.MovePoints().front()->PixPos.x, stands) << "from where it stands";
        while (mover.State() == MoveState::OnMove)
        {
            Step();
            mover.Update();
            seen.See(mover.State());
        }
        EXPECT_EQ(seen.states, c.states);
        EXPECT_EQ(self->Model()->LogicPos(), (Tile{505, 375}));
    }
}

TEST_F(MoversTest, AnNpcsFirstPointIsWalkedStraightToAndTheNextOneQueued)
{
    Role* npc = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, 9200);
    ASSERT_NE(npc, nullptr);
    npc->Model()->SetLocalPositionXZ(80.0f, 60.0f);
    npc->Pathfinding()->SetMoveSpeed(6.25f);
    npc->Pathfinding()->StartAutoMove(Tile{508, 375}, false);
    // Only looked at, not owned. The same pointer is used after the second StartAutoMove(), since
    // a walking point mover is kept and given the further point.
    const auto* mover = dynamic_cast<const DirectPointMove*>(npc->Pathfinding()->Mover());
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(mover->TargetPos(), (Tile{508, 375})) << "no walk to (0, 0) first";
    EXPECT_EQ(mover->QueuedPoints(), 0u);
    ASSERT_EQ(mover->MovePoints().size(), 2u);
    EXPECT_EQ(mover->MovePoints().back()->LogicPos, (Tile{508, 375}));
    EXPECT_EQ(mover->State(), MoveState::OnMove);

    npc->Pathfinding()->StartAutoMove(Tile{508, 380}, false);
    EXPECT_EQ(mover->QueuedPoints(), 1u) << "a walking mover queues the next point";
    // The smallest x on the whole way. A detour towards (0, 0) would show here even if the role
    // still arrived in the end.
    float least = npc->Model()->LocalPositionX();
    // The bound of 400 frames, 4 s, only stops a walk that never ends; 8 and 5 tiles at 100 ms
    // take about 1.3 s.
    for (int frame = 0; frame < 400 && npc->Pathfinding()->IsMoving(); ++frame)
    {
        Step();
        npc->Update();
        least = std::min(least, npc->Model()->LocalPositionX());
    }
    EXPECT_FALSE(npc->Pathfinding()->IsMoving());
    EXPECT_EQ(npc->Model()->LogicPos(), (Tile{508, 380}));
    EXPECT_GE(least, 80.0f - kTile) << "it never headed for the map's corner";
}

// Unlike the base mover, which finishes at once on its own tile, the point mover walks back to the
// tile's corner. Both ends have the same tile, so the segment costs the 6.25 ms of a first segment
// without length, not the 31.25 ms that the gap of 5 pixels would take.
TEST_F(MoversTest, APointOnTheRolesOwnTileIsOneSegmentFromWhereItStands)
{
    self->Model()->SetLocalPositionXZ(80.05f, 60.0f);
    DirectPointMove mover(self, kSelfTile.x, kSelfTile.z);
    mover.StartAutoMove();
    ASSERT_EQ(mover.MovePoints().size(), 2u);
    EXPECT_FLOAT_EQ(mover.MovePoints()[0]->Cost, 6.25f);
    EXPECT_FLOAT_EQ(mover.MovePoints()[0]->PixPos.x, 80.05f);
    EXPECT_FLOAT_EQ(mover.MovePoints()[1]->PixPos.x, 80.0f);
}

TEST_F(MoversTest, AStartBeforeTheModelIsPlacedWaitsForIt)
{
    // An x of 0 counts as a model that has not been placed yet.
    self->Model()->SetLocalPositionXZ(0.0f, 60.0f);
    DirectPointMove mover(self, 503, 375);
    mover.StartAutoMove();
    EXPECT_TRUE(mover.IsStartDelay());
    EXPECT_EQ(mover.State(), MoveState::Init);
    // Update() is never called here: the delayed start is tried again by the frames themselves,
    // and goes through once the model has a position.
    Step(3);
    EXPECT_TRUE(mover.IsStartDelay()) << "still not placed";
    self->Model()->SetLocalPositionXZ(80.0f, 60.0f);
    Step(2);
    EXPECT_FALSE(mover.IsStartDelay());
    EXPECT_EQ(mover.State(), MoveState::OnMove);
}

// ---- the follower ------------------------------------------------------------------------------------

TEST(FollowRoleMoveRules, SpeedGrowsWithTheDistanceAndThePointBesideAnIdleLeaderFollowsItsFacing)
{
    // Both ends of most distance bands, in tiles. The speed is time per pixel, so dividing it
    // makes the follower faster: over 50 tiles 6.25 / 5 = 1.25, while up to 10 tiles it keeps the
    // speed it was given.
    const struct
    {
        int distance;
        float divisor;
    } speeds[] = {{51, 5.0f}, {50, 3.0f}, {31, 3.0f}, {30, 2.0f}, {21, 2.0f}, {20, 1.6f}, {15, 1.6f},
                  {14, 1.4f}, {13, 1.4f}, {12, 1.2f}, {11, 1.2f}, {10, 1.0f}, {0, 1.0f}};
    for (const auto& s : speeds)
    {
        SCOPED_TRACE(s.distance);
        EXPECT_FLOAT_EQ(FollowRoleMove::GetFollowerSpeed(s.distance, 6.25f), 6.25f / s.divisor);
    }

    const Tile l{100, 200};
    // Each point lies 45 degrees to one side of the facing, 4 tiles off on each axis it uses: Up
    // gives (104, 204) or (96, 204), RightUp gives (100, 204) or (104, 200). The last argument
    // picks the side but stands for no fixed turn: 1 is clockwise for Up, 0 is for Right. Without
    // a facing the result is the zero tile.
    const struct
    {
        eDirection8 dir;
        int s;
        Tile point;
    } around[] = {
        {eDirection8::Up, 1, {104, 204}},        {eDirection8::Up, 0, {96, 204}},
        {eDirection8::RightUp, 0, {100, 204}},   {eDirection8::RightUp, 1, {104, 200}},
        {eDirection8::Right, 0, {104, 196}},     {eDirection8::RightDown, 0, {100, 196}},
        {eDirection8::RightDown, 1, {104, 200}}, {eDirection8::Down, 1, {104, 196}},
        {eDirection8::LeftDown, 1, {100, 196}},  {eDirection8::LeftDown, 0, {96, 200}},
        {eDirection8::Left, 1, {96, 204}},       {eDirection8::LeftUp, 0, {96, 200}},
        {eDirection8::LeftUp, 1, {100, 204}},    {eDirection8::None, 1, {0, 0}},
    };
    for (const auto& a : around)
    {
        SCOPED_TRACE(static_cast<int>(a.dir) * 10 + a.s);
        EXPECT_EQ(FollowRoleMove::AroundPoint(a.dir, l, 4, a.s), a.point);
    }
}

TEST_F(MoversTest, AFollowerFarBehindIsPutOnTheLeaderNearerItSpeedsUpAndClosePointsAreLeftAlone)
{
    struct Case
    {
        int behind; // tiles on the x axis
        bool placedOnLeader;
        float speed;
        bool walks;
    };
    // One case for each rule. At 25 tiles the follower is put on the leader and keeps the plain
    // speed; at 15 it walks at 6.25 / 1.6, about 3.9 ms per pixel; at 5 it does nothing.
    const Case cases[] = {
        {25, true, 6.25f, false},
        {15, false, 6.25f / 1.6f, true},
        {5, false, 6.25f, false},
    };
    // The created roles are not removed between the cases, so each needs an id of its own.
    uint64_t id = 9001;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.behind);
        Role* pet = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, id++);
        ASSERT_NE(pet, nullptr);
        ASSERT_NE(pet->Pathfinding(), nullptr);
        pet->Model()->SetLocalPositionXZ(80.0f - static_cast<float>(c.behind) * kTile, 60.0f);
        // The constructor alone already takes over the leader's tile as target and the leader's
        // speed, before any Update().
        FollowRoleMove follower(pet, RoleMap::SelfID);
        EXPECT_EQ(follower.TargetPos(), kSelfTile);
        EXPECT_FLOAT_EQ(pet->Pathfinding()->MoveSpeed(), 6.25f) << "the leader's speed";
        Wait(300);
        EXPECT_TRUE(follower.Update()) << "a follower with a leader stays current";
        // Compared as two truth values, so a follower that is wrongly put on the leader fails as
        // well as one that is not.
        EXPECT_EQ(pet->Model()->LogicPos() == kSelfTile, c.placedOnLeader);
        EXPECT_FLOAT_EQ(pet->Pathfinding()->MoveSpeed(), c.speed);
        EXPECT_EQ(follower.State() == MoveState::OnMove, c.walks);
        if (c.walks)
        {
            // Beside the idle leader, 3 to 6 tiles off, or on it when that tile is forbidden.
            const Tile d = follower.TargetPos() - kSelfTile;
            EXPECT_LE(std::max(std::abs(d.x), std::abs(d.z)), 6);
        }
        // Stopping lets go of the leader; id 0 means that none is followed.
        follower.StopMove();
        EXPECT_EQ(follower.FollowRoleID(), 0u);
    }
}

TEST_F(MoversTest, AFollowerGoesIdleBetweenPointsAndEndsOnlyWhenStopped)
{
    Role* pet = Managers::Role()->CreateRole(CorvaGame::eRoleType::Npc, 9100);
    ASSERT_NE(pet, nullptr);
    ASSERT_NE(pet->Controller(), nullptr);
    pet->Model()->SetLocalPositionXZ(80.0f - 15.0f * kTile, 60.0f);
    FollowRoleMove follower(pet, RoleMap::SelfID);
    Transitions seen;
    seen.See(follower.State());
    Wait(300);
    // Fifteen tiles at 62.5 ms each take less than a second, so 200 frames are enough and the loop
    // normally ends by its state.
    for (int frame = 0; frame < 200 && follower.State() != MoveState::Finish; ++frame)
    {
        // The answer must be true even in the step that reaches Finish: for a follower, Finish is
        // a pause between points and not the end of the mover.
        ASSERT_TRUE(follower.Update());
        seen.See(follower.State());
        Step();
    }
    EXPECT_EQ(seen.states, (std::vector<MoveState>{MoveState::Init, MoveState::OnMove, MoveState::WaitOnContinue,
                                                   MoveState::Finish}));
    EXPECT_EQ(pet->Controller()->CurrentState(), CorvaGame::eRoleState::Idle);
    Wait(300);
    EXPECT_TRUE(follower.Update()) << "the leader has not moved: nothing queued, still current";
    EXPECT_EQ(follower.State(), MoveState::Finish);

    // With the leader let go, the next Update() answers false, which is how this mover ends.
    follower.StopMove();
    EXPECT_FALSE(follower.Update());
}

// ---- the transfer mover ------------------------------------------------------------------------------

TEST_F(MoversTest, TheTransferMoverWaitsForTheMapThenWalksFromTheArrival)
{
    auto row = std::make_shared<transfer>();
    row->Id = 7;
    row->MapKeyName = "map_field";
    row->MidX = 10;
    row->MidY = 10;
    // Measured from the target (510, 624), the first point is off by (110, 224), the second by (2,
    // 4) and the fourth by (390, 276). The third repeats the second to test the tie.
    row->TranX1 = 400;
    row->TranY1 = 400;
    row->TranX2 = 508;
    row->TranY2 = 620;
    row->TranX3 = 508;
    row->TranY3 = 620; // as near, later: the earlier wins
    row->TranX4 = 900;
    row->TranY4 = 900;
    transferDataPool::Instance().Add(row->Id, row);

    // The target in map rows: grid row 375 is map row 1000 - 1 - 375.
    const Tile target{510, 624};
    DirectJumpMove mover(self, 7, target);
    std::string key;
    int index = -1;
    ASSERT_TRUE(mover.FindNearestPoint(key, index));
    // Both results are joined into one string, so a failure shows them together. Index 2 names the
    // point from TranX2 and TranY2.
    EXPECT_EQ(key + "," + std::to_string(index), "map_field,2");

    Transitions seen;
    seen.See(mover.State());
    // Starts the transfer to the other map, not a walk: the mover goes to WaitOnContinue and the
    // scene manager reports a jump under way.
    mover.StartAutoMove();
    seen.See(mover.State());
    EXPECT_TRUE(mover.HaveJumped());
    EXPECT_TRUE(Managers::Scene()->IsSceneJumpDuration());
    for (int frame = 0; frame < 3; ++frame)
    {
        Step();
        EXPECT_TRUE(mover.Update()) << "stays current while the transfer is pending";
    }
    EXPECT_EQ(self->Model()->LogicPos(), kSelfTile);

    // Called by hand in place of an arrival. The role is still on (500, 375), so the walk covers
    // the 10 tiles to the target, whose map row 624 is grid row 999 - 624 = 375.
    mover.ReStartMove(); // after the jump: the walk on the entered map
    seen.See(mover.State());
    ASSERT_EQ(mover.State(), MoveState::OnMove);
    while (mover.Update())
    {
        Step();
        seen.See(mover.State());
    }
    // The Update() that ends the loop skips its body, so the final state is recorded here.
    seen.See(mover.State());
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{510, 375}));
    EXPECT_EQ(seen.states,
              (std::vector<MoveState>{MoveState::Init, MoveState::WaitOnContinue, MoveState::OnMove, MoveState::Finish}));
}

TEST_F(MoversTest, TheTransferMoverWithoutARowEndsAndAFailedPathOnTheTargetMapIsLogged)
{
    DirectJumpMove none(self, 8, {510, 624});
    none.StartAutoMove();
    EXPECT_FALSE(none.HaveJumped());
    // With no row for id 8 there is no jump to wait for, and the first step ends the mover.
    EXPECT_FALSE(none.Update()) << "ends in its next frame step";
    EXPECT_EQ(none.State(), MoveState::Finish);

    // Must exist before the call whose message it is to catch.
    CorvaTest::CDebugCapture log;
    DirectJumpMove far(self, 9, {5000, 624});
    // Called directly, without a start or a row for id 9. An x of 5000 is outside the map, so no
    // path is found; the message names the target in map rows, as it was given, and the mover
    // stays in Init.
    far.OnJumpMapContinueMove();
    EXPECT_TRUE(log.Contains("目标地图[9]路径产生异常:(5000,624)"));
    EXPECT_EQ(far.State(), MoveState::Init);
}

// ---- the click walk ------------------------------------------------------------------------------------

// Signals each result the worker stores; every wait has a deadline.
TEST_F(MoversTest, TheClickWalkSearchesOnTheWorkerAndWalksWhenTheResultIsDelivered)
{
    CorvaTest::StoredSearchResults results;
    // Set before the first start, so that no stored result is missed. The worker calls it, and it
    // passes each step on to the object the test waits on.
    SearchPath::Instance().SetWorkerHookForTests([&](SearchPath::WorkerStep step) { results.Reach(step); });
    SimpleAutoMove mover(self, {503, 378});
    Transitions seen;
    seen.See(mover.State());
    mover.StartAutoMove();
    seen.See(mover.State());
    EXPECT_FALSE(mover.SearchState());
    // While the search runs the mover is in ReadyMove: Update() keeps it current but does not move
    // the role.
    EXPECT_TRUE(mover.Update()) << "waits for the search, placing nothing";
    EXPECT_EQ(self->Model()->LogicPos(), kSelfTile);
    // Waits until the worker has stored the result. Storing is not delivering: the mover learns of
    // it only in the OnUpdate() below, on the test's own thread, and then begins to walk.
    ASSERT_TRUE(results.WaitFor(1));
    SearchPath::Instance().OnUpdate();
    seen.See(mover.State());
    EXPECT_TRUE(mover.SearchState());
    while (mover.Update())
    {
        Step();
        seen.See(mover.State());
    }
    seen.See(mover.State());
    EXPECT_EQ(seen.states,
              (std::vector<MoveState>{MoveState::Init, MoveState::ReadyMove, MoveState::OnMove, MoveState::Finish}));
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 378}));
    EXPECT_FALSE(mover.SearchState()) << "ready for the next search";

    // A result delivered after its mover is gone finds nothing.
    auto gone = std::make_unique<SimpleAutoMove>(self, Tile{506, 378});
    gone->StartAutoMove();
    // The count runs over the whole test, so 2 is this mover's result. It must be stored before
    // the mover is destroyed, as the case is a result that is ready but has lost its receiver.
    ASSERT_TRUE(results.WaitFor(2));
    gone.reset();
    SearchPath::Instance().OnUpdate();
    EXPECT_EQ(self->Model()->LogicPos(), (Tile{503, 378}));
}

} // namespace
