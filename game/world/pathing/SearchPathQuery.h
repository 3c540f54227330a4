#pragma once
// The path search over one grid snapshot: the bounded direct search, the detour over the stand points,
// cutting a partial path to a distance, and the rewrite into turn points. Pure functions of the snapshot
// and the query; all scratch lives in a context that one thread reuses, so a steady search allocates
// nothing.

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/utility/Tile.h"
#include "game/world/pathing/AStarEngine.h"
#include "game/world/pathing/SearchPathGrid.h"

namespace CorvaGame
{

using CorvaFramework::Tile;

// One A* search as the context ran it (tests and the benchmark listen).
struct SearchPathRecord
{
    bool guild = false;
    Tile start;
    Tile end;
    int32_t maxStep = 0;
    bool found = false;
    int32_t created = 0;
    int32_t expanded = 0;
};

class SearchPathContext
{
public:
    AStarDetail::Scratch scratch;
    // Raised by the owner to end a search under way at its next expansion.
    const std::atomic<bool>* cancel = nullptr;
    void (*observer)(void* user, const SearchPathRecord& record) = nullptr;
    void* observerUser = nullptr;

    // Scratch paths of one TrySearchPath.
    std::vector<Tile> guildPath;
    std::vector<Tile> bestGuild;
    std::vector<Tile> heads[4];
    std::vector<Tile> tails[4];
    std::vector<Tile> segment;
    std::vector<Tile> list;
    std::vector<Tile> track;
    std::vector<Tile> turns;
};

namespace SearchPathQuery
{

inline constexpr int32_t kDirectBound = 800;
inline constexpr int32_t kDetourBound = 400;

bool SearchTilePath(const SearchPathGrid& grid, SearchPathContext& context, Tile start, Tile end,
                    std::vector<Tile>& path, int32_t maxStep);
// Over guild cells; the service searches them without bound.
bool SearchGuildPath(const SearchPathGrid& grid, SearchPathContext& context, Tile start, Tile end,
                     std::vector<Tile>& path, int32_t maxStep = 0);
// The whole search; `path` gets the turn points (empty for none). True when it holds more than one.
bool TrySearchPath(const SearchPathGrid* grid, SearchPathContext& context, Tile start, Tile end,
                   int32_t distance, std::vector<Tile>& path);

bool TrimPath(std::vector<Tile>& path, Tile end, int32_t distance);
void GetAroundPoints(Tile p, Tile (&cells)[4]);
float CalcPathDistance(const std::vector<Tile>& path);
float CalcGuildPathDistance(const SearchPathGrid& grid, const std::vector<Tile>& path);
void MakeAutoMoveListByTrack(const SearchPathGrid& grid, SearchPathContext& context, Tile start,
                             std::vector<Tile>& list);
// Whether a forbidden tile lies along the segment between the two tile centres.
bool HasBlockCrossLine(const SearchPathGrid& grid, int32_t x0, int32_t z0, int32_t x1, int32_t z1);
// The eight-way direction from a start to an end cell, the second coordinate growing downward:
// 0 up, clockwise to 7 left-up.
int GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey);

} // namespace SearchPathQuery

} // namespace CorvaGame
