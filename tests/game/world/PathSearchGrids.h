#pragma once
// Generated grids and query sets for the path search tests and benchmark: open ground, 30 % noise, mazes
// and islands, each with stand points over 11 x 11 cells, and queries of every kind the search treats
// apart. Deterministic for a seed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace PathSearchGrids
{

struct Cell
{
    int32_t x = 0;
    int32_t z = 0;
    bool operator==(const Cell&) const = default;
};

struct StandPoint
{
    Cell tile;
    float link[8] = {};
};

enum class QueryKind
{
    Short,
    AtBound,
    Detour,
    Unreachable,
    ForbiddenGoal,
    BeyondLastColumn,
    WithinDistance,
    SameTile,
};

struct Query
{
    Cell start;
    Cell end;
    int32_t distance = 0;
    QueryKind kind = QueryKind::Short;
};

struct GridCase
{
    std::string name;
    int32_t tileX = 0;
    int32_t tileZ = 0;
    std::vector<uint32_t> words; // x + z * tileX, bit 0 forbids
    int32_t guildX = 0;
    int32_t guildZ = 0;
    std::vector<std::optional<StandPoint>> guild; // x + z * guildX
    std::vector<Query> queries;

    bool Forbid(int32_t x, int32_t z) const;
    // The logic file's bytes: the two sizes, then the words from the top row down.
    std::vector<uint8_t> LogicFile() const;
};

enum class Terrain
{
    Open,
    Noise,
    Maze,
    Islands,
};

// A grid of the terrain with its stand points and about `queriesPerKind` queries of each kind.
GridCase MakeCase(Terrain terrain, int32_t tileX, int32_t tileZ, uint32_t seed, int queriesPerKind);
std::string KindName(QueryKind kind);

} // namespace PathSearchGrids
