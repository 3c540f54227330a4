// The path search service on generated maps (open ground, 30 % noise, mazes; 256 and 1024 tiles a side and
// the largest square grid the tile cap allows) against a textbook binary-heap A* that runs the same
// searches with the same bounds, and beside it the literal reference search. Each iteration runs every
// query of the map once; counters give the nodes created and expanded per query and the bytes allocated per
// search. The service's paths are held against the reference outside the timed loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/world/pathing/SearchPathGrid.h"
#include "game/world/pathing/SearchPathQuery.h"
#include "tests/game/world/PathSearchAllocations.h"
#include "tests/game/world/PathSearchCases.h"
#include "tests/game/world/PathSearchGrids.h"
#include "tests/game/world/oracle/PathOracle.h"

namespace
{

using CorvaFramework::Tile;
using PathSearchGrids::GridCase;
using PathSearchGrids::Terrain;

struct Counts
{
    int64_t created = 0;
    int64_t expanded = 0;
};

void Count(void* user, const CorvaGame::SearchPathRecord& r)
{
    auto* counts = static_cast<Counts*>(user);
    counts->created += r.created;
    counts->expanded += r.expanded;
}

// The A* searches of one query, in the order the service ran them.
void Record(void* user, const CorvaGame::SearchPathRecord& r)
{
    static_cast<std::vector<CorvaGame::SearchPathRecord>*>(user)->push_back(r);
}

struct Map
{
    GridCase grid;
    std::unique_ptr<PathSearchCases::Scene> scene;
    std::shared_ptr<const CorvaGame::SearchPathGrid> snapshot;
    std::unique_ptr<PathSearchCases::OracleScene> oracle;
    std::vector<std::vector<CorvaGame::SearchPathRecord>> searches;
};

std::map<std::string, std::unique_ptr<Map>>& Loaded()
{
    static std::map<std::string, std::unique_ptr<Map>> maps;
    return maps;
}

Map& GetMap(Terrain terrain, int32_t side)
{
    const std::string key = std::to_string(static_cast<int>(terrain)) + "/" + std::to_string(side);
    auto& slot = Loaded()[key];
    if (!slot)
    {
        slot = std::make_unique<Map>();
        slot->grid = PathSearchGrids::MakeCase(terrain, side, side, 1000u + static_cast<uint32_t>(side), 8);
        slot->scene = std::make_unique<PathSearchCases::Scene>(slot->grid);
        slot->snapshot = CorvaGame::SearchPathGrid::Build(slot->scene->logic.Snapshot(), slot->scene->guild);
        slot->oracle = PathSearchCases::ToOracle(slot->grid);
        CorvaGame::SearchPathContext context;
        context.observer = &Record;
        std::vector<Tile> path;
        for (const auto& q : slot->grid.queries)
        {
            context.observerUser = &slot->searches.emplace_back();
            CorvaGame::SearchPathQuery::TrySearchPath(slot->snapshot.get(), context,
                                                      PathSearchCases::T(q.start), PathSearchCases::T(q.end),
                                                      q.distance, path);
        }
    }
    return *slot;
}

void BM_PathSearch(benchmark::State& state, Terrain terrain, int32_t side)
{
    Map& map = GetMap(terrain, side);
    CorvaGame::SearchPathContext context;
    std::vector<Tile> path;
    // Outside the timed loop: every answer is the reference's.
    for (const auto& q : map.grid.queries)
    {
        const auto expected = PathOracle::TrySearchPath(map.oracle->Scene(), PathSearchCases::O(q.start),
                                                        PathSearchCases::O(q.end), q.distance);
        const bool result = CorvaGame::SearchPathQuery::TrySearchPath(
            map.snapshot.get(), context, PathSearchCases::T(q.start), PathSearchCases::T(q.end), q.distance,
            path);
        if (result != expected.result || path != PathSearchCases::FromOracle(expected.path))
        {
            state.SkipWithError("the service's path differs from the reference's");
            return;
        }
    }
    Counts counts;
    context.observer = &Count;
    context.observerUser = &counts;
    for (const auto& q : map.grid.queries)
        CorvaGame::SearchPathQuery::TrySearchPath(map.snapshot.get(), context, PathSearchCases::T(q.start),
                                                  PathSearchCases::T(q.end), q.distance, path);
    context.observer = nullptr;
    PathSearchAllocations::Start();
    for (auto _ : state)
    {
        for (const auto& q : map.grid.queries)
        {
            bool found = CorvaGame::SearchPathQuery::TrySearchPath(
                map.snapshot.get(), context, PathSearchCases::T(q.start), PathSearchCases::T(q.end),
                q.distance, path);
            benchmark::DoNotOptimize(found);
        }
    }
    const size_t bytes = PathSearchAllocations::Stop().bytes;
    const double searches = static_cast<double>(map.grid.queries.size());
    state.counters["searches"] = searches;
    state.counters["nodes_created"] = static_cast<double>(counts.created) / searches;
    state.counters["nodes_expanded"] = static_cast<double>(counts.expanded) / searches;
    state.counters["bytes_per_search"] =
        static_cast<double>(bytes) / (searches * static_cast<double>(state.iterations()));
}

// A textbook A* that runs the searches the service ran for each query, with the service's bounds: a
// binary heap (std::push_heap) with lazy deletion, a node per reached cell found through a flat cell array
// reset over the touched cells only, padded bitmaps like the service's. The rules are the service's:
// the eight neighbours up first and clockwise, corners cut, 10 and 14 step costs, 50 for a turn, ten times
// the Manhattan distance as estimate (the link lengths and no turn cost over stand point cells), stop once
// the goal is opened or the created nodes pass the bound, and the nearest reached cell's path on failure.
// Ties on F leave in the order of creation, which the service does not keep, so the bounded searches may
// stop a few nodes apart; the counters show how many nodes each side made. The service's other steps (the
// nearest walkable goal, cutting, the straight-line rewrite) are not replayed: they cost it a few percent.
class Textbook
{
public:
    explicit Textbook(const GridCase& c)
    {
        m_TileStride = c.tileX + 2;
        m_Walk.assign(static_cast<size_t>(c.tileX + 2) * static_cast<size_t>(c.tileZ + 2), 0);
        for (int32_t z = 0; z < c.tileZ; ++z)
            for (int32_t x = 0; x < c.tileX; ++x)
                m_Walk[TileCell(x, z)] = c.Forbid(x, z) ? 0 : 1;
        m_GuildX = c.guildX;
        m_GuildZ = c.guildZ;
        m_GuildStride = c.guildX + 2;
        m_Points.assign(static_cast<size_t>(c.guildX + 2) * static_cast<size_t>(c.guildZ + 2), std::nullopt);
        for (int32_t z = 0; z < c.guildZ; ++z)
            for (int32_t x = 0; x < c.guildX; ++x)
                m_Points[GuildCell(x, z)] =
                    c.guild[static_cast<size_t>(x) + static_cast<size_t>(z) * c.guildX];
        m_NodeOf.assign(std::max(m_Walk.size(), m_Points.size()), -1);
    }

    // One recorded search; false also for an off-grid start, which the benchmark's queries never make.
    bool Search(const CorvaGame::SearchPathRecord& r, std::vector<PathSearchGrids::Cell>& path,
                Counts& counts)
    {
        const PathSearchGrids::Cell start{r.start.x, r.start.z}, end{r.end.x, r.end.z};
        if (!r.guild)
        {
            Tiles space{*this, end};
            return Run(space, start, end, r.maxStep, path, counts);
        }
        Guild space{*this, m_Points[GuildCell(end.x, end.z)] ? &*m_Points[GuildCell(end.x, end.z)] : nullptr};
        return Run(space, start, end, r.maxStep, path, counts);
    }

private:
    static constexpr int32_t kDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t kDz[8] = {1, 1, 0, -1, -1, -1, 0, 1};

    struct Node
    {
        int32_t cell;
        int32_t x, z;
        int32_t g, h;
        int32_t parent;
        int8_t dir;
        bool closed;
    };

    size_t TileCell(int32_t x, int32_t z) const
    {
        return static_cast<size_t>(x + 1) + static_cast<size_t>(z + 1) * static_cast<size_t>(m_TileStride);
    }
    size_t GuildCell(int32_t x, int32_t z) const
    {
        return static_cast<size_t>(x + 1) + static_cast<size_t>(z + 1) * static_cast<size_t>(m_GuildStride);
    }

    struct Tiles
    {
        const Textbook& t;
        PathSearchGrids::Cell goal;
        bool Inside(PathSearchGrids::Cell c) const
        {
            return c.x >= 0 && c.z >= 0 && c.x < t.m_TileStride - 2 &&
                   static_cast<size_t>(c.z + 2) * static_cast<size_t>(t.m_TileStride) <= t.m_Walk.size();
        }
        int32_t Cell(int32_t x, int32_t z) const { return static_cast<int32_t>(t.TileCell(x, z)); }
        int32_t Delta(int d) const { return kDx[d] + kDz[d] * t.m_TileStride; }
        bool CanMove(int32_t, int, int32_t next) const { return t.m_Walk[static_cast<size_t>(next)] != 0; }
        int32_t Step(int32_t, int d) const { return (d & 1) ? 14 : 10; }
        int32_t Estimate(int32_t, int32_t x, int32_t z) const
        {
            return (std::abs(goal.x - x) + std::abs(goal.z - z)) * 10;
        }
        static constexpr int32_t kTurn = 50;
    };

    struct Guild
    {
        const Textbook& t;
        const PathSearchGrids::StandPoint* goal;
        bool Inside(PathSearchGrids::Cell c) const
        {
            return c.x >= 0 && c.z >= 0 && c.x < t.m_GuildX && c.z < t.m_GuildZ;
        }
        int32_t Cell(int32_t x, int32_t z) const { return static_cast<int32_t>(t.GuildCell(x, z)); }
        int32_t Delta(int d) const { return kDx[d] + kDz[d] * t.m_GuildStride; }
        bool CanMove(int32_t cell, int d, int32_t next) const
        {
            const auto& from = t.m_Points[static_cast<size_t>(cell)];
            return from && t.m_Points[static_cast<size_t>(next)] && from->link[d] != 0;
        }
        int32_t Step(int32_t cell, int d) const
        {
            return static_cast<int32_t>(t.m_Points[static_cast<size_t>(cell)]->link[d] * 10);
        }
        int32_t Estimate(int32_t cell, int32_t, int32_t) const
        {
            const auto& p = t.m_Points[static_cast<size_t>(cell)];
            if (!p || goal == nullptr)
                return 0;
            return (std::abs(p->tile.x - goal->tile.x) + std::abs(p->tile.z - goal->tile.z)) * 10;
        }
        static constexpr int32_t kTurn = 0;
    };

    template <class Space>
    bool Run(const Space& space, PathSearchGrids::Cell start, PathSearchGrids::Cell end, int32_t maxStep,
             std::vector<PathSearchGrids::Cell>& path, Counts& counts)
    {
        for (const Node& n : m_Nodes)
            m_NodeOf[static_cast<size_t>(n.cell)] = -1;
        m_Nodes.clear();
        path.clear();
        if (start == end)
            return true;
        if (!space.Inside(start))
            return false;
        int32_t delta[8];
        for (int d = 0; d < 8; ++d)
            delta[d] = space.Delta(d);
        std::vector<std::pair<int32_t, int32_t>>& open = m_Heap; // (f, node), a min-heap
        open.clear();
        auto push = [&](int32_t f, int32_t index)
        {
            open.push_back({f, index});
            std::push_heap(open.begin(), open.end(), std::greater<>{});
        };
        const int32_t s = space.Cell(start.x, start.z);
        m_Nodes.push_back({s, start.x, start.z, 0, space.Estimate(s, start.x, start.z), -1, -1, false});
        m_NodeOf[static_cast<size_t>(s)] = 0;
        push(m_Nodes[0].h, 0);
        int32_t endNode = -1, nearest = 0;
        while (!open.empty())
        {
            std::pop_heap(open.begin(), open.end(), std::greater<>{});
            const int32_t current = open.back().second;
            open.pop_back();
            Node& node = m_Nodes[static_cast<size_t>(current)];
            if (node.closed)
                continue; // an entry left behind by a cheaper one
            node.closed = true;
            ++counts.expanded;
            const Node parent = node;
            for (int d = 0; d < 8; ++d)
            {
                const int32_t next = parent.cell + delta[d];
                if (!space.CanMove(parent.cell, d, next))
                    continue;
                const int32_t g = parent.g + space.Step(parent.cell, d) +
                                  (parent.parent >= 0 && parent.dir != d ? Space::kTurn : 0);
                const int32_t index = m_NodeOf[static_cast<size_t>(next)];
                if (index >= 0)
                {
                    Node& seen = m_Nodes[static_cast<size_t>(index)];
                    if (!seen.closed && g < seen.g)
                    {
                        seen.g = g;
                        seen.parent = current;
                        seen.dir = static_cast<int8_t>(d);
                        push(g + seen.h, index);
                    }
                    continue;
                }
                const int32_t x = parent.x + kDx[d], z = parent.z + kDz[d];
                const int32_t h = space.Estimate(next, x, z);
                const auto created = static_cast<int32_t>(m_Nodes.size());
                m_Nodes.push_back({next, x, z, g, h, current, static_cast<int8_t>(d), false});
                m_NodeOf[static_cast<size_t>(next)] = created;
                push(g + h, created);
                if (h < m_Nodes[static_cast<size_t>(nearest)].h)
                    nearest = created;
                if (x == end.x && z == end.z)
                    endNode = created;
            }
            if (endNode >= 0)
                break;
            if (maxStep >= 1 && static_cast<int32_t>(m_Nodes.size()) > maxStep)
                break;
        }
        counts.created += static_cast<int64_t>(m_Nodes.size());
        const int32_t last = endNode >= 0 ? endNode : nearest;
        if (endNode < 0 && last == 0)
            return false;
        for (int32_t i = last; i >= 0; i = m_Nodes[static_cast<size_t>(i)].parent)
            path.push_back({m_Nodes[static_cast<size_t>(i)].x, m_Nodes[static_cast<size_t>(i)].z});
        std::reverse(path.begin(), path.end());
        return endNode >= 0;
    }

    int32_t m_TileStride = 0;
    std::vector<uint8_t> m_Walk;
    int32_t m_GuildX = 0, m_GuildZ = 0, m_GuildStride = 0;
    std::vector<std::optional<PathSearchGrids::StandPoint>> m_Points;
    std::vector<int32_t> m_NodeOf;
    std::vector<Node> m_Nodes;
    std::vector<std::pair<int32_t, int32_t>> m_Heap;
};
void BM_PathSearch_Baseline(benchmark::State& state, Terrain terrain, int32_t side)
{
    Map& map = GetMap(terrain, side);
    Textbook search(map.grid);
    std::vector<PathSearchGrids::Cell> path;
    // Outside the timed loop: an unbounded search reaches its goal exactly when the service's did.
    Counts counts;
    for (const auto& searches : map.searches)
    {
        for (const auto& r : searches)
        {
            const bool found = search.Search(r, path, counts);
            if (r.maxStep == 0 && found != r.found)
            {
                state.SkipWithError("the textbook search disagrees with the service on an unbounded search");
                return;
            }
        }
    }
    for (auto _ : state)
    {
        Counts ignored;
        for (const auto& searches : map.searches)
        {
            for (const auto& r : searches)
            {
                bool found = search.Search(r, path, ignored);
                benchmark::DoNotOptimize(found);
            }
        }
    }
    const double searches = static_cast<double>(map.searches.size());
    state.counters["nodes_created"] = static_cast<double>(counts.created) / searches;
    state.counters["nodes_expanded"] = static_cast<double>(counts.expanded) / searches;
}

void BM_PathSearch_Oracle(benchmark::State& state, Terrain terrain, int32_t side)
{
    Map& map = GetMap(terrain, side);
    for (auto _ : state)
    {
        for (const auto& q : map.grid.queries)
        {
            auto answer = PathOracle::TrySearchPath(map.oracle->Scene(), PathSearchCases::O(q.start),
                                                    PathSearchCases::O(q.end), q.distance);
            benchmark::DoNotOptimize(answer.result);
        }
    }
}

// The largest square grid the tile cap allows (4096 a side by default).
int32_t LargestSide()
{
    int64_t side = 1;
    while (side < CorvaGame::SceneLogicData::MaxTileEdge &&
           (side + 1) * (side + 1) <= CorvaGame::SceneLogicData::MaxTiles())
        ++side;
    return static_cast<int32_t>(side);
}

struct MapArg
{
    const char* name;
    Terrain terrain;
    int32_t side;
};

std::vector<MapArg> Maps(int32_t largest)
{
    std::vector<MapArg> maps;
    for (int32_t side : {256, 1024, largest})
    {
        if (side == largest && largest <= 1024)
            break;
        maps.push_back({"open", Terrain::Open, side});
        maps.push_back({"noise", Terrain::Noise, side});
        maps.push_back({"maze", Terrain::Maze, side});
    }
    return maps;
}

const int kRegistered = []
{
    for (const auto& m : Maps(LargestSide()))
    {
        const std::string arg = "/" + std::string(m.name) + std::to_string(m.side);
        benchmark::RegisterBenchmark(("BM_PathSearch" + arg).c_str(), BM_PathSearch, m.terrain, m.side)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PathSearch_Baseline" + arg).c_str(), BM_PathSearch_Baseline,
                                     m.terrain, m.side)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PathSearch_Oracle" + arg).c_str(), BM_PathSearch_Oracle, m.terrain,
                                     m.side)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace
