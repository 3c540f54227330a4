// The path search service and the A* engine around the compared search: the worker's request and result
// slots, the snapshot a search holds, steady searches without allocation, the engine's own worker and the
// cases the turn points and line tests fix.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/ClassState.h"
#include "game/world/pathing/AStar.h"
#include "game/world/pathing/AStarMethod.h"
#include "game/world/pathing/SearchPath.h"
#include "game/world/pathing/SearchPathGrid.h"
#include "game/world/pathing/SearchPathQuery.h"
#include "game/world/scene/GameSceneSlot.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/game/world/PathSearchAllocations.h"
#include "tests/game/world/PathSearchCases.h"
#include "tests/game/world/PathSearchGrids.h"
#include "tests/game/world/oracle/PathOracle.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::Tile;
using CorvaGame::AStar;
using CorvaGame::eDirection8;
using CorvaGame::SearchPath;
using CorvaGame::SearchPathGrid;
using PathSearchCases::T;
using PathSearchGrids::GridCase;
using PathSearchGrids::Terrain;

// A map change on the same scene: its data reads another logic file and publishes new tiles.
void LoadTiles(CorvaGame::GameScene& scene, const GridCase& c)
{
    const std::vector<uint8_t> file = c.LogicFile();
    // A failed ASSERT returns from this helper only; the calling test records the failure and runs
    // on.
    ASSERT_TRUE(scene.Data().LogicData().Load(file.data(), file.size()));
}

// A gate the worker's hook waits at, and the steps it reached; every wait has a deadline.
class WorkerGate
{
public:
    // Runs on the worker's thread. The step is recorded and announced before the wait, so the test
    // can see that the worker has arrived while it is still held there. If nobody opens the gate,
    // the wait ends after kSoon and the worker goes on.
    void Reach(SearchPath::WorkerStep step, SearchPath::WorkerStep holdAt)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Reached.push_back(step);
        m_Changed.notify_all();
        if (step == holdAt)
            m_Changed.wait_for(lock, CorvaTest::kSoon, [this] { return m_Open; });
    }
    // The gate opens once and stays open. The wait in Reach checks m_Open first, so an Open that
    // comes before the worker arrives is not lost, and later searches pass without stopping.
    void Open()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Open = true;
        m_Changed.notify_all();
    }
    // Counts every arrival at the step since the gate was made, not since the last call. A test
    // that waits for a second search must therefore pass times = 2, as one recorded arrival would
    // satisfy times = 1 at once.
    bool WaitFor(SearchPath::WorkerStep step, size_t times = 1)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(
            lock, CorvaTest::kSoon,
            [&]
            { return static_cast<size_t>(std::count(m_Reached.begin(), m_Reached.end(), step)) >= times; });
    }

private:
    // Guards m_Reached and m_Open, which the worker's thread and the test's thread both use.
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<SearchPath::WorkerStep> m_Reached;
    bool m_Open = false;
};

class PathSearchService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Case = PathSearchGrids::MakeCase(Terrain::Noise, 96, 96, 11, 6);
        m_Scene = PathSearchCases::MakeGameScene(m_Case);
        // The service gets a bare pointer. m_Scene keeps the scene alive until the fixture itself
        // is destroyed, which comes after the Exit in TearDown.
        SearchPath::Instance().SetScene(m_Scene.get());
    }
    void TearDown() override
    {
        // Exit comes before the reset of the shared state and before the scene goes away with the
        // fixture.
        SearchPath::Instance().Exit();
        CorvaFramework::ClassState::ResetAll();
    }

    // A query with a path of more than one turn point.
    PathSearchGrids::Query Reachable()
    {
        // Tries the queries in order on the calling thread and returns the first whose path has at
        // least three points, that is start, a bend and the goal. If there is none, ADD_FAILURE
        // marks the test as failed but does not stop it, and the caller gets a default query.
        std::vector<Tile> path;
        for (const auto& q : m_Case.queries)
            if (SearchPath::Instance().TrySearchPath(T(q.start), T(q.end), q.distance, path) && path.size() > 2)
                return q;
        ADD_FAILURE() << "no query with a path";
        return {};
    }

    GridCase m_Case;
    std::unique_ptr<CorvaGame::GameScene> m_Scene;
};

TEST_F(PathSearchService, SteadySearchAllocatesNothing)
{
    // The same vector serves the warm-up and the measured round. Its capacity survives from search
    // to search, so a fresh vector inside the measured loop would bring allocations of its own.
    std::vector<Tile> path;
    SearchPath& service = SearchPath::Instance();
    // The warm-up runs exactly the queries measured later, so buffers that grow on demand have
    // reached their size before counting starts.
    for (int round = 0; round < 2; ++round)
        for (const auto& q : m_Case.queries)
            service.TrySearchPath(T(q.start), T(q.end), q.distance, path);
    // The count sees an allocation at all.
    PathSearchAllocations::Start();
    auto probe = std::make_unique<int>(1);
    // Without this check a counter that never counts would let the expectation of zero below pass.
    ASSERT_GE(PathSearchAllocations::Stop().allocations, 1u);

    PathSearchAllocations::Start();
    int found = 0;
    // The hits are summed in a plain int and checked after Stop, which keeps the test macros out
    // of the counted stretch.
    for (const auto& q : m_Case.queries)
        found += service.TrySearchPath(T(q.start), T(q.end), q.distance, path) ? 1 : 0;
    EXPECT_EQ(PathSearchAllocations::Stop().allocations, 0u);
    // Zero allocations would say little if every search had failed, so at least one must have
    // found a path.
    EXPECT_GT(found, 0);
}

TEST_F(PathSearchService, TwoRequestsBeforeTheWorkerTakesThemGiveOneSearch)
{
    SearchPath& service = SearchPath::Instance();
    const auto second = Reachable();
    const auto first = m_Case.queries.front();
    std::vector<Tile> expected;
    // Both callbacks are expected to get this result: the second request replaces the first in
    // what is searched, but the first caller is still answered.
    const bool expectedResult = service.TrySearchPath(T(second.start), T(second.end), second.distance, expected);

    WorkerGate gate;
    // The worker is held before it takes a request. Without the hold it could take the first one
    // before the second is made and run two searches.
    service.SetWorkerHookForTests([&](SearchPath::WorkerStep step) { gate.Reach(step, SearchPath::WorkerStep::BeforeTake); });
    std::vector<std::string> calls;
    std::vector<std::vector<Tile>> paths;
    service.TrySearchPathAsyn(T(first.start), T(first.end), first.distance, [&](bool result, const std::vector<Tile>& p) {
        calls.push_back("first " + std::to_string(result));
        paths.push_back(p);
    });
    service.TrySearchPathAsyn(T(second.start), T(second.end), second.distance,
                              [&](bool result, const std::vector<Tile>& p) {
                                  calls.push_back("second " + std::to_string(result));
                                  paths.push_back(p);
                              });
    gate.Open();
    // AfterStore means the result is in its slot. An OnUpdate before that point could find nothing
    // to deliver.
    ASSERT_TRUE(gate.WaitFor(SearchPath::WorkerStep::AfterStore));
    service.OnUpdate();

    // to_string turns a bool into "1" or "0", so a found path gives "first 1" and "second 1", in
    // the order of the requests.
    const std::string flag = std::to_string(expectedResult);
    EXPECT_EQ(calls, (std::vector<std::string>{"first " + flag, "second " + flag}));
    EXPECT_EQ(paths, (std::vector<std::vector<Tile>>{expected, expected}));
    // The searches made directly through TrySearchPath above, in Reachable too, are not part of
    // this count.
    EXPECT_EQ(service.WorkerSearchesForTests(), 1);
    service.OnUpdate();
    EXPECT_EQ(calls.size(), 2u) << "a result is delivered once";
}

TEST_F(PathSearchService, SearchInFlightAcrossSnapshotSwapDeliversFailure)
{
    SearchPath& service = SearchPath::Instance();
    const auto q = Reachable();
    WorkerGate gate;
    // Held after the request is taken, so the tile change below falls between the take and the
    // store of the result.
    service.SetWorkerHookForTests([&](SearchPath::WorkerStep step) { gate.Reach(step, SearchPath::WorkerStep::AfterTake); });
    int delivered = 0;
    // result and path start with the opposite of what is expected, so the checks show that the
    // callback really wrote false and an empty path.
    bool result = true;
    std::vector<Tile> path{Tile{1, 1}};
    service.TrySearchPathAsyn(T(q.start), T(q.end), q.distance, [&](bool r, const std::vector<Tile>& p) {
        ++delivered;
        result = r;
        path = p;
    });
    ASSERT_TRUE(gate.WaitFor(SearchPath::WorkerStep::AfterTake));
    // The map changes under the search: new tiles, every one walkable.
    LoadTiles(*m_Scene, PathSearchGrids::MakeCase(Terrain::Open, 40, 40, 12, 1));
    gate.Open();
    ASSERT_TRUE(gate.WaitFor(SearchPath::WorkerStep::AfterStore));
    service.OnUpdate();
    EXPECT_EQ(delivered, 1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(path.empty());

    // A search started on the new tiles is delivered as found.
    service.TrySearchPathAsyn(Tile{1, 1}, Tile{30, 20}, 0, [&](bool r, const std::vector<Tile>& p) {
        ++delivered;
        result = r;
        path = p;
    });
    // The first search has already left one AfterStore in the gate's record, so only a count of 2
    // proves that the second result is stored.
    ASSERT_TRUE(gate.WaitFor(SearchPath::WorkerStep::AfterStore, 2));
    service.OnUpdate();
    EXPECT_EQ(delivered, 2);
    EXPECT_TRUE(result);
    // Nothing blocks the straight line on open ground, so the path is just start and goal. The new
    // request works without another SetScene.
    EXPECT_EQ(path, (std::vector<Tile>{{1, 1}, {30, 20}}));
}

TEST_F(PathSearchService, ExitKeepsAnUndeliveredResult)
{
    SearchPath& service = SearchPath::Instance();
    const auto q = Reachable();
    WorkerGate gate;
    // Opened in advance, the gate never holds the worker here and only records its steps.
    gate.Open();
    service.SetWorkerHookForTests([&](SearchPath::WorkerStep step) { gate.Reach(step, SearchPath::WorkerStep::BeforeTake); });
    int delivered = 0;
    service.TrySearchPathAsyn(T(q.start), T(q.end), q.distance, [&](bool, const std::vector<Tile>&) { ++delivered; });
    ASSERT_TRUE(gate.WaitFor(SearchPath::WorkerStep::AfterStore));
    // Exit is called with the result stored but not delivered. It must not run the callback
    // itself; the next OnUpdate does that, even though the worker has been stopped.
    service.Exit();
    EXPECT_EQ(delivered, 0);
    service.OnUpdate();
    EXPECT_EQ(delivered, 1);
}

TEST_F(PathSearchService, RaisedCancelFlagEndsASearchBeforeItsFirstStep)
{
    const auto grid = PathSearchCases::ToGrid(m_Case);
    CorvaGame::SearchPathContext context;
    std::atomic<bool> cancel{true};
    // The context keeps the address of the flag, so the flag has to outlive the search. The query
    // is called directly here, with no worker in between.
    context.cancel = &cancel;
    std::vector<Tile> path{Tile{0, 0}};
    const auto q = m_Case.queries.front();
    EXPECT_FALSE(CorvaGame::SearchPathQuery::SearchTilePath(*grid, context, T(q.start), T(q.end), path, 0));
    // The vector went in with one tile, so this also shows that a cancelled search clears what the
    // caller passed.
    EXPECT_TRUE(path.empty());
}

TEST_F(PathSearchService, WithoutSceneDataThereIsNoPath)
{
    SearchPath& service = SearchPath::Instance();
    service.SetScene(nullptr);
    std::vector<Tile> path{Tile{0, 0}};
    EXPECT_FALSE(service.TrySearchPath(Tile{1, 1}, Tile{5, 5}, 0, path));
    EXPECT_TRUE(path.empty());
}

// The grid of an ASCII picture, top row first: '#' forbidden.
GridCase Picture(const std::vector<std::string>& rows)
{
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    GridCase c;
    c.tileX = static_cast<int32_t>(rows.front().size());
    c.tileZ = static_cast<int32_t>(rows.size());
    c.words.assign(static_cast<size_t>(c.tileX) * c.tileZ, 0);
    // Row r lands on z = tileZ - 1 - r. In a picture of five rows, the fourth (r = 3) becomes z =
    // 5 - 1 - 3 = 1 and the last one z = 0.
    for (int32_t r = 0; r < c.tileZ; ++r)
        for (int32_t x = 0; x < c.tileX; ++x)
            c.words[static_cast<size_t>(x) + static_cast<size_t>(c.tileZ - 1 - r) * c.tileX] = rows[r][x] == '#' ? 1u : 0u;
    return c;
}

struct TurnCase
{
    const char* name;
    std::vector<std::string> rows;
    Tile start;
    // May lie outside the grid; some cases use this to test the clamping.
    Tile end;
    int32_t distance;
    bool result;
    // The whole expected output, checked for failed searches too: those leave the start tile alone
    // in the path.
    std::vector<Tile> path;
};

TEST(PathSearchTurnPoints, FixedCases)
{
    const std::vector<std::string> open(8, std::string(12, '.'));
    const std::vector<std::string> corridor = {
        "#####.#####",
        "#####.#####",
        "#####.#####",
        "#.....#####",
        "###########",
    };
    // The open grid is 12 tiles wide, so a goal at x = 40 or x = 15 becomes x = 11; from {11, 3}
    // the latter is the start itself and the search fails. In the corridor, the line from the
    // forbidden {5, 0} to {1, 1} climbs one row over four columns, and the new goal {3, 1} is its
    // midpoint.
    const std::vector<TurnCase> cases = {
        {"straight on open ground: start and goal", open, {1, 1}, {10, 6}, 0, true, {{1, 1}, {10, 6}}},
        // The search cuts the corner diagonally (a step may pass two forbidden tiles); the bend stays.
        {"an L-shaped corridor keeps its bend", corridor, {1, 1}, {5, 4}, 0, true, {{1, 1}, {4, 1}, {5, 2}, {5, 4}}},
        {"goal beyond the last column is searched at the last column", open, {1, 1}, {40, 1}, 0, true, {{1, 1}, {11, 1}}},
        {"start equal to the clamped goal", open, {11, 3}, {15, 3}, 0, false, {{11, 3}}},
        {"a found path is not cut to the distance", open, {1, 1}, {9, 1}, 3, true, {{1, 1}, {9, 1}}},
        {"forbidden goal: the first walkable tile on the line to the start", corridor, {1, 1}, {5, 0}, 0, true, {{1, 1}, {3, 1}}},
        {"forbidden goal with nothing walkable before the start", corridor, {1, 1}, {0, 0}, 0, false, {{1, 1}}},
    };
    for (const TurnCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        PathSearchCases::Scene scene(Picture(c.rows));
        const auto grid = SearchPathGrid::Build(scene.logic.Snapshot(), scene.guild);
        // A new context for each case, so that nothing left by one search can affect the next.
        CorvaGame::SearchPathContext context;
        std::vector<Tile> path;
        EXPECT_EQ(CorvaGame::SearchPathQuery::TrySearchPath(grid.get(), context, c.start, c.end, c.distance, path),
                  c.result);
        EXPECT_EQ(path, c.path);
    }
}

TEST(PathSearchTurnPoints, AttackDirectionsAndAroundCells)
{
    // A positive second offset points down. The values lie close to the sector edges: (2, 5) is
    // already diagonal while (1, 3) is still straight down. The sectors are not symmetrical about
    // the diagonal, as (-2, -3) gives LeftUp but (-3, -2) gives Left. Equal points give Up.
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, 2, 5), eDirection8::RightDown);
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, 1, 3), eDirection8::Down);
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, 0, 0), eDirection8::Up);
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, -2, -3), eDirection8::LeftUp);
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, -3, -2), eDirection8::Left);
    EXPECT_EQ(SearchPath::GetAttackDir(0, 0, -5, 1), eDirection8::Left);

    Tile cells[4];
    // The order is own cell, neighbour in x, neighbour in z, then the diagonal one. With cells of
    // 11 tiles, x = 17 is tile 6 of cell 1, past the middle, so the neighbour is cell 2; x = 16 is
    // tile 5, the middle itself, and goes to cell 0. Likewise z = 5 goes to row -1, so cells
    // outside the grid are not filtered out here.
    CorvaGame::SearchPathQuery::GetAroundPoints({17, 5}, cells);
    EXPECT_EQ(std::vector<Tile>(cells, cells + 4), (std::vector<Tile>{{1, 0}, {2, 0}, {1, -1}, {2, -1}}));
    CorvaGame::SearchPathQuery::GetAroundPoints({16, 5}, cells);
    EXPECT_EQ(std::vector<Tile>(cells, cells + 4), (std::vector<Tile>{{1, 0}, {0, 0}, {1, -1}, {0, -1}}));
}

TEST(PathSearchTurnPoints, LineTestOfOneTileTestsThatTile)
{
    // The bottom row of the picture is z = 0, which makes {0, 0} forbidden and {1, 0} walkable.
    PathSearchCases::Scene scene(Picture({"..", "#."}));
    const auto grid = SearchPathGrid::Build(scene.logic.Snapshot(), scene.guild);
    EXPECT_TRUE(CorvaGame::SearchPathQuery::HasBlockCrossLine(*grid, 0, 0, 0, 0));
    EXPECT_FALSE(CorvaGame::SearchPathQuery::HasBlockCrossLine(*grid, 1, 0, 1, 0));
}

// On a grid 3000 tiles a side the cross-line product passes 2^31; the reference computes it in 64 bits.
TEST(PathSearchTurnPoints, LongLinesOnAWideGridMatchTheReference)
{
    GridCase c;
    c.tileX = c.tileZ = 3000;
    c.words.assign(static_cast<size_t>(c.tileX) * c.tileZ, 0);
    // One forbidden tile in every seventh row, scattered over the columns: k = 7 blocks {91, 7},
    // and k = 231 wraps around to {3, 231}.
    for (int32_t k = 0; k < 3000; k += 7)
        c.words[static_cast<size_t>((k * 13) % 3000) + static_cast<size_t>(k) * 3000] = 1;
    PathSearchCases::Scene scene(c);
    const auto grid = SearchPathGrid::Build(scene.logic.Snapshot(), scene.guild);
    PathOracle::OGrid reference{c.tileX, c.tileZ, c.words};
    const Tile lines[][2] = {{{0, 0}, {2999, 2998}}, {{5, 2990}, {2994, 3}}, {{2999, 100}, {3, 2900}},
                             {{10, 1}, {2990, 2999}}, {{1500, 0}, {1, 2999}}, {{0, 2999}, {2999, 1000}}};
    int blocked = 0;
    for (const auto& line : lines)
    {
        const bool expected = PathOracle::HasBlockCrossLine(reference, line[0].x, line[0].z, line[1].x, line[1].z);
        EXPECT_EQ(CorvaGame::SearchPathQuery::HasBlockCrossLine(*grid, line[0].x, line[0].z, line[1].x, line[1].z),
                  expected)
            << line[0].ToString() << " " << line[1].ToString();
        blocked += expected ? 1 : 0;
    }
    // Both answers must occur among the six lines, or a line test that always says the same could
    // pass. The upper bound is the number of lines and has to change with the table.
    EXPECT_GT(blocked, 0);
    EXPECT_LT(blocked, 6);
}

// A stand point file may put the points of two neighbouring cells any distance apart; the heading that
// picks the link must be the reference's near, at and past the usual reach, on the diagonals and on 0.
TEST(PathSearchTurnPoints, GuildPathDistanceMatchesTheReferenceForAnyStandPointOffset)
{
    const Tile offsets[] = {{0, 0},   {1, 0},    {-1, 1},   {21, -21}, {32, 32},   {-32, -32}, {32, -31},
                            {33, 0},  {0, -33},  {-33, 33}, {33, 32},  {1, -32},   {-32, 1},   {7, 3},
                            {-3, -7}, {100, 99}, {-500, 1}, {2, 1000}, {-41, -40}, {12, 29}};
    for (const Tile& offset : offsets)
    {
        SCOPED_TRACE(offset.ToString());
        GridCase c;
        // Two guild cells side by side, the smallest grid with a link between neighbours.
        c.tileX = 22;
        c.tileZ = 11;
        c.words.assign(static_cast<size_t>(c.tileX) * c.tileZ, 0);
        c.guildX = 2;
        c.guildZ = 1;
        // Links that differ in every direction, so a wrong heading shows in the sum both ways.
        PathSearchGrids::StandPoint from{{600, 600}, {}}, to{{600 + offset.x, 600 + offset.z}, {}};
        for (int d = 0; d < 8; ++d)
        {
            // The first point's links run from 1.5 to 17.25 and the second's from 100 to 170. All
            // are multiples of a quarter, which a float holds exactly, so the sums can be compared
            // for equality.
            from.link[d] = 1.5f + static_cast<float>(d) * 2.25f;
            to.link[d] = 100.0f + static_cast<float>(d) * 10.0f;
        }
        c.guild = {from, to};
        PathSearchCases::Scene scene(c);
        const auto grid = SearchPathGrid::Build(scene.logic.Snapshot(), scene.guild);
        const auto reference = PathSearchCases::ToOracle(c);
        // Out and back again, so that the heading is tested in both directions.
        const std::vector<Tile> path = {{0, 0}, {1, 0}, {0, 0}};
        const PathOracle::OPath referencePath = std::vector<PathOracle::OTile>{{0, 0}, {1, 0}, {0, 0}};
        EXPECT_EQ(CorvaGame::SearchPathQuery::CalcGuildPathDistance(*grid, path),
                  PathOracle::CalcGuildPathDistance(reference->guild, referencePath));
    }
}

// A method of the test's own: the engine asks it every question, in the same order of neighbours.
class MirrorMethod : public CorvaGame::AStarMethod
{
public:
    // Keeps a reference only, so the grid case must outlive the method.
    explicit MirrorMethod(const GridCase& c) : m_Case(c) {}
    int32_t GetG(const Tile&, eDirection8 d) override { return CorvaGame::Direction8::IsDiagonal(d) ? 14 : 10; }
    // This can exceed the real cost: one diagonal step costs 14 but lowers the estimate by 20. The
    // path found then depends on the weights and on the order of the search, so the weights here
    // have to agree with those of the reference method.
    int32_t GetH(const Tile& p, const Tile& t) override { return (std::abs(t.x - p.x) + std::abs(t.z - p.z)) * 10; }
    // A turn costs as much as five straight steps.
    int32_t GetGOnTurn() override { return 50; }
    bool CanMove(const Tile&, const Tile& next) override
    {
        ++calls;
        return !m_Case.Forbid(next.x, next.z);
    }
    // A plain int, so two threads must not search with the same method at once. The tests that
    // read it search on their own thread.
    int calls = 0;

private:
    const GridCase& m_Case;
};

class AStarEngine : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        // The engine's worker is stopped before the shared state is reset and the base fixture is
        // torn down.
        AStar::Instance().Exit();
        CorvaFramework::ClassState::ResetAll();
        EngineTest::TearDown();
    }
};

TEST_F(AStarEngine, AnyMethodGivesTheReferencePath)
{
    const GridCase c = PathSearchGrids::MakeCase(Terrain::Maze, 40, 40, 21, 4);
    const auto oracle = PathSearchCases::ToOracle(c);
    PathOracle::OTileMethod referenceMethod(oracle->grid);
    MirrorMethod method(c);
    std::vector<Tile> path;
    for (const auto& q : c.queries)
    {
        for (int32_t bound : {0, 1, 50})
        {
            const auto expected = PathOracle::Search(PathSearchCases::O(q.start), PathSearchCases::O(q.end), referenceMethod, bound);
            EXPECT_EQ(AStar::Instance().Search(T(q.start), T(q.end), path, &method, bound), expected.found);
            EXPECT_EQ(path, PathSearchCases::FromOracle(expected.path));
        }
    }
    // Shows that the engine really asked the method it was given.
    EXPECT_GT(method.calls, 0);
}

TEST_F(AStarEngine, StartEqualToEndAsksTheMethodNothing)
{
    const GridCase c = PathSearchGrids::MakeCase(Terrain::Open, 8, 8, 1, 1);
    MirrorMethod method(c);
    std::vector<Tile> path{Tile{3, 3}};
    // The engine reports success with an empty path here, while TrySearchPath of the query answers
    // false and leaves the start tile in the path.
    EXPECT_TRUE(AStar::Instance().Search(Tile{2, 2}, Tile{2, 2}, path, &method, 0));
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(method.calls, 0);
    try
    {
        // Start and end differ, so the quick answer for equal tiles cannot hide the check for a
        // missing method.
        AStar::Instance().Search(Tile{2, 2}, Tile{3, 3}, path, nullptr, 0);
        FAIL() << "no method accepted";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "[Atar.Search]method can't be null!");
    }
}

TEST_F(AStarEngine, WorkerResultsComeBackOneAFrameInOrder)
{
    const GridCase c = PathSearchGrids::MakeCase(Terrain::Noise, 48, 48, 31, 2);
    MirrorMethod method(c);
    std::vector<std::pair<Tile, Tile>> asked;
    std::vector<std::vector<Tile>> expected;
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& q = c.queries[i];
        asked.push_back({T(q.start), T(q.end)});
        std::vector<Tile> path;
        // These searches finish before any request goes to the worker, so the method is never used
        // by two threads at once.
        AStar::Instance().Search(T(q.start), T(q.end), path, &method, 0);
        expected.push_back(path);
    }
    std::vector<std::vector<Tile>> delivered;
    for (const auto& [start, end] : asked)
        AStar::Instance().SearchAsyn(start, end, &method, [&](bool, const std::vector<Tile>& p) { delivered.push_back(p); }, 0);
    // All three results must be waiting before the first frame. Otherwise one delivery a frame
    // could just mean that only one was ready.
    ASSERT_TRUE(AStar::Instance().WaitForResultsForTests(3, CorvaTest::kSoon));
    for (size_t frame = 1; frame <= 3; ++frame)
    {
        Step();
        EXPECT_EQ(delivered.size(), frame);
    }
    EXPECT_EQ(delivered, expected);
}

// Holds the worker inside its first step until the test lets it go.
class HeldMethod : public CorvaGame::AStarMethod
{
public:
    explicit HeldMethod(const GridCase& c) : m_Inner(c) {}
    int32_t GetG(const Tile& p, eDirection8 d) override { return m_Inner.GetG(p, d); }
    int32_t GetH(const Tile& p, const Tile& t) override { return m_Inner.GetH(p, t); }
    int32_t GetGOnTurn() override { return m_Inner.GetGOnTurn(); }
    // The first call reports that the search is under way and then blocks. Unlike WorkerGate this
    // wait has no deadline, so the test has to call Release; after that, later calls pass straight
    // through.
    bool CanMove(const Tile& p, const Tile& next) override
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        m_Entered = true;
        m_Changed.notify_all();
        m_Changed.wait(lock, [this] { return m_Released; });
        return m_Inner.CanMove(p, next);
    }
    bool WaitEntered()
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, CorvaTest::kSoon, [this] { return m_Entered; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Released = true;
        m_Changed.notify_all();
    }

private:
    MirrorMethod m_Inner;
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Entered = false;
    bool m_Released = false;
};

TEST_F(AStarEngine, ExitLetsTheSearchUnderWayEndAndKeepsItsResult)
{
    const GridCase c = PathSearchGrids::MakeCase(Terrain::Noise, 32, 32, 17, 1);
    const auto& q = c.queries[0];
    // The expected path needs a method that does not block: a direct search with HeldMethod would
    // stop the test's own thread before it could call Release.
    MirrorMethod plain(c);
    std::vector<Tile> expected;
    const bool expectedFound = AStar::Instance().Search(T(q.start), T(q.end), expected, &plain, 0);

    HeldMethod held(c);
    std::vector<std::vector<Tile>> delivered;
    std::vector<bool> flags;
    AStar::Instance().SearchAsyn(T(q.start), T(q.end), &held,
                                 [&](bool found, const std::vector<Tile>& p)
                                 {
                                     flags.push_back(found);
                                     delivered.push_back(p);
                                 },
                                 0);
    ASSERT_TRUE(held.WaitEntered());
    // Exit waits for the search under way, which is held until Release. Called on the test's own
    // thread, it would never return.
    std::thread exiting([] { AStar::Instance().Exit(); });
    // The stop is asked for while the search is still under way.
    const bool asked = CorvaTest::PollUntil([] { return AStar::Instance().ExitRequestedForTests(); });
    // Release and join come before the check of asked. A failed ASSERT leaves the test at once,
    // and destroying a thread that has not been joined ends the whole program.
    held.Release();
    exiting.join();
    ASSERT_TRUE(asked);
    // No waiting time is needed: Exit has returned, so the result must already be stored. The Step
    // after it delivers the result although the worker has ended.
    ASSERT_TRUE(AStar::Instance().WaitForResultsForTests(1, 0ms));
    Step();
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(flags[0], expectedFound);
    EXPECT_EQ(delivered[0], expected);
}

} // namespace
