// The client's path search against the literal reference in tests/game/world/oracle: the same flag and
// path, ties included, and for every A* search the same node count, over generated grids and every kind
// of query.

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "game/world/pathing/SearchPathQuery.h"
#include "tests/game/world/PathSearchCases.h"
#include "tests/game/world/PathSearchGrids.h"
#include "tests/game/world/oracle/PathOracle.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::Tile;
using CorvaGame::SearchPathContext;
using CorvaGame::SearchPathRecord;
using PathSearchCases::O;
using PathSearchCases::T;
using PathSearchGrids::GridCase;
using PathSearchGrids::Terrain;

using SearchKey = std::tuple<bool, int32_t, int32_t, int32_t, int32_t, int32_t>;

// Identifies a search by its graph, its two ends and its step bound; runs that agree in all of
// these share one map entry.
SearchKey KeyOf(bool guild, int32_t sx, int32_t sz, int32_t ex, int32_t ez, int32_t bound)
{
    return {guild, sx, sz, ex, ez, bound};
}

// Called for each search the client reports. The user pointer must be the record vector set as
// observerUser.
void Collect(void* user, const SearchPathRecord& r)
{
    static_cast<std::vector<SearchPathRecord>*>(user)->push_back(r);
}

std::string Describe(const GridCase& c, const PathSearchGrids::Query& q)
{
    return c.name + " " + PathSearchGrids::KindName(q.kind) + " (" + std::to_string(q.start.x) + "," +
           std::to_string(q.start.z) + ")->(" + std::to_string(q.end.x) + "," + std::to_string(q.end.z) +
           ") distance " + std::to_string(q.distance);
}

struct CaseSpec
{
    Terrain terrain;
    int32_t tileX;
    int32_t tileZ;
    uint32_t seed;
};

// The names are indexed by the enum's value, so they must keep Terrain's order. GoogleTest needs
// unique names of letters, digits and underscores, as in maze97x97; the seed is not part of the
// name, so two specs of equal terrain and size would clash.
std::string CaseName(const ::testing::TestParamInfo<CaseSpec>& info)
{
    static const char* const kNames[] = {"open", "noise", "maze", "islands"};
    return std::string(kNames[static_cast<int>(info.param.terrain)]) + std::to_string(info.param.tileX) + "x" +
           std::to_string(info.param.tileZ);
}

class PathSearchOracle : public ::testing::TestWithParam<CaseSpec>
{
};

TEST_P(PathSearchOracle, SameFlagPathAndNodeCounts)
{
    const CaseSpec spec = GetParam();
    // Six queries per kind let k run from 0 to 5, which covers each within-distance value from 1
    // to 6 once.
    const GridCase c = PathSearchGrids::MakeCase(spec.terrain, spec.tileX, spec.tileZ, spec.seed, 6);
    const auto grid = PathSearchCases::ToGrid(c);
    const auto oracle = PathSearchCases::ToOracle(c);
    // One context serves all queries of the case, so state wrongly carried from one search into
    // the next would show up as a mismatch.
    SearchPathContext context;
    std::vector<SearchPathRecord> records;
    context.observer = &Collect;
    context.observerUser = &records;
    std::vector<Tile> path;
    // Counts, for each kind, the queries in which the reference searched the stand point graph.
    std::map<PathSearchGrids::QueryKind, int> detours;
    for (const auto& q : c.queries)
    {
        SCOPED_TRACE(Describe(c, q));
        const PathOracle::OTry expected = PathOracle::TrySearchPath(oracle->Scene(), O(q.start), O(q.end), q.distance);
        records.clear();
        const bool result = CorvaGame::SearchPathQuery::TrySearchPath(grid.get(), context, T(q.start), T(q.end),
                                                                      q.distance, path);
        EXPECT_EQ(result, expected.result);
        // The path vector is reused, so where the reference has no path the client must leave it
        // empty, not holding the previous query's tiles.
        EXPECT_EQ(path, PathSearchCases::FromOracle(expected.path));

        // The client runs each distinct search once; every one it ran, the reference ran too with the same
        // outcome and node count, and it left none of the reference's out.
        std::map<SearchKey, const PathOracle::OSearch*> reference;
        for (const auto& s : expected.searches)
        {
            // Reference searches from a tile to itself stay out of the map, so the client must not
            // report one either: its key would not be found below. The stored pointers stay valid
            // because expected lives unchanged to the end of the iteration.
            if (!(s.start == s.end))
                reference.emplace(KeyOf(s.guild, s.start.x, s.start.z, s.end.x, s.end.z, s.maxStep), &s);
        }
        std::map<SearchKey, int> ran;
        for (const auto& r : records)
        {
            const SearchKey key = KeyOf(r.guild, r.start.x, r.start.z, r.end.x, r.end.z, r.maxStep);
            ++ran[key];
            auto found = reference.find(key);
            // This has to be an ASSERT, which leaves the test at once: the lines after it
            // dereference found.
            ASSERT_NE(found, reference.end()) << "a search the reference never ran";
            EXPECT_EQ(r.found, found->second->found);
            EXPECT_EQ(r.created, found->second->created);
            EXPECT_EQ(r.expanded, found->second->expanded);
        }
        // Each key in ran was found in reference, so equal sizes mean equal sets. The sizes
        // compare distinct searches, not how often each ran.
        EXPECT_EQ(ran.size(), reference.size());
        if (std::any_of(expected.searches.begin(), expected.searches.end(), [](const auto& s) { return s.guild; }))
            ++detours[q.kind];
    }
    // The generated queries reach the detour on every terrain but open ground.
    if (spec.terrain != Terrain::Open)
    {
        EXPECT_FALSE(detours.empty());
    }
}

// None of the sizes is a multiple of 11, so each grid has stand point cells cut short at its far
// edges: 80 x 61 ends with cells 3 tiles wide and 6 tiles deep.
INSTANTIATE_TEST_SUITE_P(Grids, PathSearchOracle,
                         ::testing::Values(CaseSpec{Terrain::Open, 80, 61, 1}, CaseSpec{Terrain::Noise, 96, 96, 2},
                                           CaseSpec{Terrain::Noise, 131, 70, 3}, CaseSpec{Terrain::Maze, 97, 97, 4},
                                           CaseSpec{Terrain::Maze, 64, 130, 5},
                                           CaseSpec{Terrain::Islands, 120, 120, 6},
                                           CaseSpec{Terrain::Islands, 150, 90, 7}),
                         CaseName);

} // namespace
