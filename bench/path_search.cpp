// The path search service on generated maps (open ground, 30 % noise, mazes; 256 and 1024 tiles a side)
// against a textbook binary-heap A* on the same queries, and beside it the literal reference search. Each
// iteration runs every query of the map once; counters give the nodes created and expanded and the bytes
// allocated per search. The service's paths are held against the reference outside the timed loop.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "game/world/SearchPathGrid.h"
#include "game/world/SearchPathQuery.h"
#include "tests/game/world/PathSearchAllocations.h"
#include "tests/game/world/PathSearchCases.h"
#include "tests/game/world/PathSearchGrids.h"
#include "tests/game/world/oracle/PathOracle.h"

namespace
{

using CorvaFramework::Tile;
using PathSearchGrids::GridCase;
using PathSearchGrids::Terrain;

struct Map
{
    GridCase grid;
    std::unique_ptr<PathSearchCases::Scene> scene;
    std::shared_ptr<const CorvaGame::SearchPathGrid> snapshot;
    std::unique_ptr<PathSearchCases::OracleScene> oracle;
    // The goal each query's search ends up at (clamped, a forbidden one moved as the service moves it).
    std::vector<PathSearchGrids::Cell> goals;
};

std::map<std::string, std::unique_ptr<Map>>& Maps()
{
    static std::map<std::string, std::unique_ptr<Map>> maps;
    return maps;
}

Map& GetMap(Terrain terrain, int32_t side)
{
    const std::string key = std::to_string(static_cast<int>(terrain)) + "/" + std::to_string(side);
    auto& slot = Maps()[key];
    if (!slot)
    {
        slot = std::make_unique<Map>();
        slot->grid = PathSearchGrids::MakeCase(terrain, side, side, 1000u + static_cast<uint32_t>(side), 8);
        slot->scene = std::make_unique<PathSearchCases::Scene>(slot->grid);
        slot->snapshot = CorvaGame::SearchPathGrid::Build(slot->scene->logic.Snapshot(), slot->scene->guild);
        slot->oracle = PathSearchCases::ToOracle(slot->grid);
        for (const auto& q : slot->grid.queries)
        {
            PathOracle::OTile end{std::clamp(q.end.x, 0, side - 1), std::clamp(q.end.z, 0, side - 1)};
            if (q.distance == 0 && slot->oracle->grid.IsForbid(end.x, end.z))
            {
                PathOracle::OTile near = PathOracle::FindNearestLine(slot->oracle->grid, end, PathSearchCases::O(q.start));
                if (!(near == PathOracle::OTile{-1, -1}))
                    end = near;
            }
            slot->goals.push_back({end.x, end.z});
        }
    }
    return *slot;
}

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
        const bool result = CorvaGame::SearchPathQuery::TrySearchPath(map.snapshot.get(), context, PathSearchCases::T(q.start),
                                                                      PathSearchCases::T(q.end), q.distance, path);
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
            bool found = CorvaGame::SearchPathQuery::TrySearchPath(map.snapshot.get(), context, PathSearchCases::T(q.start),
                                                                   PathSearchCases::T(q.end), q.distance, path);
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

// A textbook A*: std::priority_queue with lazy deletion, a closed bitset, stop when the goal is popped,
// 10 and 14 step costs and the octile estimate; per search it resets only the cells it touched.
class Textbook
{
public:
    explicit Textbook(const GridCase& c) : m_Case(c)
    {
        const size_t n = c.words.size();
        m_G.assign(n, INT32_MAX);
        m_Parent.assign(n, -1);
        m_Closed.assign((n + 63) / 64, 0);
    }
    bool Search(PathSearchGrids::Cell start, PathSearchGrids::Cell goal, std::vector<int32_t>& path, int64_t& expanded)
    {
        for (int32_t i : m_Touched)
        {
            m_G[static_cast<size_t>(i)] = INT32_MAX;
            m_Closed[static_cast<size_t>(i) / 64] = 0;
        }
        m_Touched.clear();
        path.clear();
        const int32_t w = m_Case.tileX;
        const int32_t goalIndex = goal.x + goal.z * w;
        auto h = [&](int32_t x, int32_t z) {
            const int32_t dx = std::abs(x - goal.x), dz = std::abs(z - goal.z);
            return 10 * std::max(dx, dz) + 4 * std::min(dx, dz);
        };
        using Item = std::pair<int32_t, int32_t>; // (f, index)
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        const int32_t s = start.x + start.z * w;
        m_G[static_cast<size_t>(s)] = 0;
        m_Parent[static_cast<size_t>(s)] = -1;
        m_Touched.push_back(s);
        open.push({h(start.x, start.z), s});
        static const int32_t dx[8] = {0, 1, 1, 1, 0, -1, -1, -1}, dz[8] = {1, 1, 0, -1, -1, -1, 0, 1};
        while (!open.empty())
        {
            const auto [f, i] = open.top();
            open.pop();
            const size_t ui = static_cast<size_t>(i);
            if (m_Closed[ui / 64] >> (ui % 64) & 1u)
                continue;
            m_Closed[ui / 64] |= uint64_t{1} << (ui % 64);
            ++expanded;
            if (i == goalIndex)
            {
                for (int32_t k = i; k >= 0; k = m_Parent[static_cast<size_t>(k)])
                    path.push_back(k);
                return true;
            }
            const int32_t x = i % w, z = i / w;
            for (int d = 0; d < 8; ++d)
            {
                const int32_t nx = x + dx[d], nz = z + dz[d];
                if (m_Case.Forbid(nx, nz))
                    continue;
                const int32_t n = nx + nz * w;
                const size_t un = static_cast<size_t>(n);
                if (m_Closed[un / 64] >> (un % 64) & 1u)
                    continue;
                const int32_t g = m_G[ui] + ((d & 1) ? 14 : 10);
                if (g < m_G[un])
                {
                    if (m_G[un] == INT32_MAX)
                        m_Touched.push_back(n);
                    m_G[un] = g;
                    m_Parent[un] = i;
                    open.push({g + h(nx, nz), n});
                }
            }
        }
        return false;
    }

private:
    const GridCase& m_Case;
    std::vector<int32_t> m_G;
    std::vector<int32_t> m_Parent;
    std::vector<uint64_t> m_Closed;
    std::vector<int32_t> m_Touched;
};

void BM_PathSearch_Baseline(benchmark::State& state, Terrain terrain, int32_t side)
{
    Map& map = GetMap(terrain, side);
    Textbook search(map.grid);
    std::vector<int32_t> path;
    int64_t expanded = 0;
    for (auto _ : state)
    {
        for (size_t i = 0; i < map.grid.queries.size(); ++i)
        {
            bool found = search.Search(map.grid.queries[i].start, map.goals[i], path, expanded);
            benchmark::DoNotOptimize(found);
        }
    }
    const double searches = static_cast<double>(map.grid.queries.size());
    state.counters["nodes_expanded"] = static_cast<double>(expanded) / (searches * static_cast<double>(state.iterations()));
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

const struct
{
    const char* name;
    Terrain terrain;
    int32_t side;
} kMaps[] = {
    {"open256", Terrain::Open, 256},   {"noise256", Terrain::Noise, 256},   {"maze256", Terrain::Maze, 256},
    {"open1024", Terrain::Open, 1024}, {"noise1024", Terrain::Noise, 1024}, {"maze1024", Terrain::Maze, 1024},
};

const int kRegistered = [] {
    for (const auto& m : kMaps)
    {
        const std::string arg = std::string("/") + m.name;
        benchmark::RegisterBenchmark(("BM_PathSearch" + arg).c_str(), BM_PathSearch, m.terrain, m.side)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PathSearch_Baseline" + arg).c_str(), BM_PathSearch_Baseline, m.terrain, m.side)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_PathSearch_Oracle" + arg).c_str(), BM_PathSearch_Oracle, m.terrain, m.side)
            ->Unit(benchmark::kMicrosecond);
    }
    return 0;
}();

} // namespace
