/*
 * Finds a walkable route between two tiles and reduces it to turn points. TrySearchPath starts
 * with a bounded tile search; if that fails, it joins a tile path to a nearby stand point, a route
 * over guild cells and a tile path to the goal, picking the shortest combination.
 * MakeAutoMoveListByTrack then keeps the turns and drops those a clear straight line makes
 * needless. Three space structs tell the shared AStarDetail::Run how cells are numbered, linked
 * and priced. Working storage lives in the SearchPathContext, so two searches must not use one
 * context at the same time.
 */
#include "game/world/pathing/SearchPathQuery.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "game/world/scene/Direction8.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneGuildData.h"

namespace CorvaGame::SearchPathQuery
{

namespace
{

using AStarDetail::kOffsetX;
using AStarDetail::kOffsetZ;

// Tiles of the padded walk bitmap: step 14 diagonally and 10 straight, estimate ten times the Manhattan
// distance, 50 for a turn; a step may enter any walkable tile, corners cut.
struct TileSpace
{
    const SearchPathGrid& grid;
    AStarDetail::Scratch& scratch;
    Tile target;
    // Initialised from `grid`, which therefore has to be declared before it.
    const uint8_t* walk = grid.Walk();
    int32_t delta[8];

    TileSpace(const SearchPathGrid& g, AStarDetail::Scratch& s, Tile t) : grid(g), scratch(s), target(t)
    {
        // Turns a direction into one index step. On a map 100 tiles wide the stride is 102, so an
        // offset of (1, 1) adds 103.
        for (int d = 0; d < 8; ++d)
            delta[d] = kOffsetX[d] + kOffsetZ[d] * grid.WalkStride();
    }
    bool Locate(Tile t, int32_t& cell) const
    {
        if (t.x < 0 || t.z < 0 || t.x >= grid.TileX() || t.z >= grid.TileZ())
            return false;
        cell = grid.WalkCell(t.x, t.z);
        return true;
    }
    int32_t Neighbour(int32_t cell, Tile, int d) const { return cell + delta[d]; }
    // No bounds check is needed: the border is 0, so a search starting on an inner cell never gets
    // onto it.
    bool CanMove(int32_t, Tile, int, int32_t next, Tile) const { return walk[next] != 0; }
    // Odd directions are the diagonals.
    int32_t GetG(int32_t, Tile, int d) const { return (d & 1) ? 14 : 10; }
    int32_t GetH(int32_t, Tile p) const { return (std::abs(target.x - p.x) + std::abs(target.z - p.z)) * 10; }
    int32_t Turn() const { return 50; }
    int32_t Find(int32_t cell) const { return scratch.Find(cell); }
    void Bind(int32_t cell, int32_t node) { scratch.Bind(cell, node); }
    size_t CellCount() const { return grid.WalkCells(); }
};

// Guild cells: a step follows a link of non-zero length into a cell with a stand point and costs ten
// times that length; the estimate is ten times the Manhattan distance of the stand tiles; no turn costs.
struct GuildSpace
{
    const SearchPathGrid& grid;
    AStarDetail::Scratch& scratch;
    const uint8_t* present = grid.GuildPresent();
    const SearchPathGrid::GuildPoint* points = grid.GuildPoints();
    const SearchPathGrid::GuildPoint* target;
    int32_t delta[8];

    GuildSpace(const SearchPathGrid& g, AStarDetail::Scratch& s, Tile t)
        : grid(g), scratch(s), target(g.GetGuildPoint(t))
    {
        for (int d = 0; d < 8; ++d)
            delta[d] = kOffsetX[d] + kOffsetZ[d] * grid.GuildStride();
    }
    bool Locate(Tile t, int32_t& cell) const
    {
        if (t.x < 0 || t.z < 0 || t.x >= grid.GuildSizeX() || t.z >= grid.GuildSizeZ())
            return false;
        cell = grid.GuildCell(t.x, t.z);
        return true;
    }
    int32_t Neighbour(int32_t cell, Tile, int d) const { return cell + delta[d]; }
    bool CanMove(int32_t cell, Tile, int d, int32_t next, Tile) const
    {
        // Both cells need a stand point, and the link is read from the cell being left, so a link
        // can be open in one direction alone.
        return present[cell] != 0 && present[next] != 0 && points[cell].m_LinkDistance[static_cast<size_t>(d)] != 0;
    }
    int32_t GetG(int32_t cell, Tile, int d) const
    {
        // The fraction is dropped after the multiplication: a link of 12.37 costs 123.
        return static_cast<int32_t>(points[cell].m_LinkDistance[static_cast<size_t>(d)] * 10);
    }
    int32_t GetH(int32_t cell, Tile) const
    {
        // Without a stand point on either side there is no distance to estimate, and 0 cannot
        // overestimate.
        if (present[cell] == 0 || target == nullptr)
            return 0;
        const Tile a = points[cell].m_Tile;
        return (std::abs(a.x - target->m_Tile.x) + std::abs(a.z - target->m_Tile.z)) * 10;
    }
    int32_t Turn() const { return 0; }
    int32_t Find(int32_t cell) const { return scratch.Find(cell); }
    void Bind(int32_t cell, int32_t node) { scratch.Bind(cell, node); }
    size_t CellCount() const { return grid.GuildCells(); }
};

// A start off the grid: the same tile rules, cells named by key, outside tiles forbidden.
struct OffGridTileSpace
{
    const SearchPathGrid& grid;
    Tile target;
    std::unordered_map<int32_t, int32_t> nodes;

    // Tile (3, 25) becomes 30025. Keys of grid tiles are distinct as long as z stays below 10,000.
    static int32_t Key(Tile t) { return t.x * 10000 + t.z; }
    bool Locate(Tile t, int32_t& cell) const
    {
        cell = Key(t);
        return true;
    }
    int32_t Neighbour(int32_t, Tile next, int) const { return Key(next); }
    bool CanMove(int32_t, Tile, int, int32_t, Tile next) const { return !grid.IsForbid(next); }
    int32_t GetG(int32_t, Tile, int d) const { return (d & 1) ? 14 : 10; }
    int32_t GetH(int32_t, Tile p) const { return (std::abs(target.x - p.x) + std::abs(target.z - p.z)) * 10; }
    int32_t Turn() const { return 50; }
    int32_t Find(int32_t cell) const
    {
        // -1 stands for a cell that has no node yet.
        auto found = nodes.find(cell);
        return found == nodes.end() ? -1 : found->second;
    }
    void Bind(int32_t cell, int32_t node) { nodes[cell] = node; }
    size_t CellCount() const { return 0; }
};

void Report(SearchPathContext& context, bool guild, Tile start, Tile end, int32_t maxStep, bool found,
            const AStarDetail::SearchCounts& counts)
{
    // A search from a tile to itself is not reported.
    if (context.observer != nullptr && !(start == end))
        context.observer(context.observerUser,
                         SearchPathRecord{guild, start, end, maxStep, found, counts.created, counts.expanded});
}

void AppendAllButLast(std::vector<Tile>& to, const std::vector<Tile>& from)
{
    // The last tile is left out because the next piece takes over from there.
    if (!from.empty())
        to.insert(to.end(), from.begin(), from.end() - 1);
}

} // namespace

bool SearchTilePath(const SearchPathGrid& grid, SearchPathContext& context, Tile start, Tile end,
                    std::vector<Tile>& path, int32_t maxStep)
{
    AStarDetail::SearchCounts counts;
    TileSpace space(grid, context.scratch, end);
    int32_t cell = 0;
    bool found;
    // A start off the grid has no index in the padded arrays, so it needs the space that names
    // cells by key. That space still forbids stepping onto any tile outside the grid.
    if (space.Locate(start, cell) || start == end)
    {
        found = AStarDetail::Run(context.scratch, space, start, end, maxStep, context.cancel, path, counts);
    }
    else
    {
        OffGridTileSpace off{grid, end, {}};
        found = AStarDetail::Run(context.scratch, off, start, end, maxStep, context.cancel, path, counts);
    }
    Report(context, false, start, end, maxStep, found, counts);
    return found;
}

bool SearchGuildPath(const SearchPathGrid& grid, SearchPathContext& context, Tile start, Tile end,
                     std::vector<Tile>& path, int32_t maxStep)
{
    AStarDetail::SearchCounts counts;
    GuildSpace space(grid, context.scratch, end);
    bool found = AStarDetail::Run(context.scratch, space, start, end, maxStep, context.cancel, path, counts);
    Report(context, true, start, end, maxStep, found, counts);
    return found;
}

// Cuts the path after its first tile within `distance` of `end` and tells whether there was one.
// With distance 3 and tiles 5, 4, 3 and 2 away, the first three stay. TrySearchPath also uses the
// answer to accept a search that failed but came near enough. For distance 0 or a path of at most
// one tile it returns false and changes nothing.
bool TrimPath(std::vector<Tile>& path, Tile end, int32_t distance)
{
    if (distance == 0 || path.size() <= 1)
        return false;
    for (size_t i = 0; i < path.size(); ++i)
    {
        if (path[i].Distance(end) <= distance)
        {
            path.resize(i + 1);
            return true;
        }
    }
    return false;
}

// Gives the 11 by 11 cell holding the tile and the three neighbours on the side the tile leans to.
// For (27, 28) the cell is (2, 2) with remainders 5 and 6, so x leans down and z up: (2, 2), (1,
// 2), (2, 3), (1, 3). Neighbours may lie off the cells; GetGuildPoint returns null for those.
void GetAroundPoints(Tile p, Tile (&cells)[4])
{
    const Tile c{p.x / 11, p.z / 11};
    const int32_t sx = p.x - 11 * c.x < 6 ? -1 : 1;
    const int32_t sz = p.z - 11 * c.z < 6 ? -1 : 1;
    cells[0] = c;
    cells[1] = {c.x + sx, c.z};
    cells[2] = {c.x, c.z + sz};
    cells[3] = {c.x + sx, c.z + sz};
}

float CalcPathDistance(const std::vector<Tile>& path)
{
    return SceneGuildData::CalcPathDistance(path);
}

namespace
{

// Stand points of neighbouring cells lie at most 21 tiles apart on each axis, so their headings come from
// a table of the same function, filled once; it spares an arc tangent per step of every detour candidate.
constexpr int32_t kHeadingReach = 32;

eDirection8 HeadingOf(Tile offset)
{
    struct Table
    {
        uint8_t heading[2 * kHeadingReach + 1][2 * kHeadingReach + 1];
        Table()
        {
            for (int32_t z = -kHeadingReach; z <= kHeadingReach; ++z)
                for (int32_t x = -kHeadingReach; x <= kHeadingReach; ++x)
                    heading[z + kHeadingReach][x + kHeadingReach] =
                        static_cast<uint8_t>(Direction8::GetDirectionByOffset(Tile{x, z}));
        }
    };
    // Tested before the table is read: offsets from -32 to 32 map to indices 0 to 64, and larger
    // ones are computed directly.
    if (std::abs(offset.x) > kHeadingReach || std::abs(offset.z) > kHeadingReach)
        return Direction8::GetDirectionByOffset(offset);
    // A function-local static is filled once even when several threads arrive together, and is
    // read-only afterwards.
    static const Table table;
    return static_cast<eDirection8>(table.heading[offset.z + kHeadingReach][offset.x + kHeadingReach]);
}

} // namespace

// Adds up link lengths, choosing each link by the heading from one stand tile to the next. The
// lengths are not multiplied by ten as in the search cost, so TrySearchPath can add them to tile
// path lengths. A step with a missing stand point adds nothing.
float CalcGuildPathDistance(const SearchPathGrid& grid, const std::vector<Tile>& path)
{
    float sum = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const SearchPathGrid::GuildPoint* a = grid.GetGuildPoint(path[i - 1]);
        const SearchPathGrid::GuildPoint* b = grid.GetGuildPoint(path[i]);
        if (a == nullptr || b == nullptr)
            continue;
        const eDirection8 d = HeadingOf(b->m_Tile - a->m_Tile);
        sum += a->m_LinkDistance[static_cast<size_t>(d)];
    }
    return sum;
}

int GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    const int32_t dx = ex - sx;
    const int32_t dy = ey - sy;
    // Handled first because the quotient below divides by dx. Two equal points end here too and
    // give 0.
    if (dx == 0)
        return dy > 0 ? 4 : 0;
    // An integer quotient, compared as the original compares a real slope.
    const double q = std::abs(dy / dx);
    // The quotient is whole, so 0 is straight along x, 1 and 2 are diagonal, and 3 or more is
    // straight along y. For dx = 2, a dy of 5 gives quotient 2 and direction 3, while a dy of 6
    // gives 3 and direction 4.
    const int band = q <= 0.414 ? 0 : (q <= 2.414 ? 1 : 2);
    if (dy == 0 || band == 0)
        return dx > 0 ? 2 : 6;
    if (band == 2)
        return dy > 0 ? 4 : 0;
    if (dx > 0)
        return dy > 0 ? 3 : 1;
    return dy > 0 ? 5 : 7;
}

bool HasBlockCrossLine(const SearchPathGrid& grid, int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    constexpr int64_t g = SceneDefine::GRID_SIZE;
    constexpr int64_t h = g / 2;
    // An exact diagonal counts as z-major. The major axis has the larger extent, so the line
    // changes tile on the other axis at most once per step.
    const bool xMajor = std::abs(z1 - z0) < std::abs(x1 - x0);
    // Order the ends along the major axis.
    if (xMajor ? x0 > x1 : z0 > z1)
    {
        std::swap(x0, x1);
        std::swap(z0, z1);
    }
    // A line along one axis needs no crossing points: its tiles are tested directly, both ends
    // included. Two equal ends take the second branch and test one tile.
    if (xMajor ? z0 == z1 : x0 == x1)
    {
        if (xMajor)
        {
            for (int32_t x = x0; x <= x1; ++x)
                if (grid.IsForbid(x, z0))
                    return true;
        }
        else
        {
            for (int32_t z = z0; z <= z1; ++z)
                if (grid.IsForbid(x0, z))
                    return true;
        }
        return false;
    }
    // Centres in pixels and the cross product of the line, in 64 bits: grids up to 9,999 tiles wide
    // overflow 32.
    const int64_t Xa = g * x0 + h, Za = g * z0 + h, Xb = g * x1 + h, Zb = g * z1 + h;
    if (xMajor)
    {
        const int64_t K = Xb * Za - Xa * Zb;
        const int64_t span = g * (int64_t{x1} - x0);
        for (int32_t x = x0; x < x1; ++x)
        {
            // X is the border between columns x and x + 1, and zr is the row where the line
            // crosses it; the tiles on both sides are tested. From (0, 0) to (2, 1) the crossings
            // lie at 0.75 and 1.25 tiles, so (0, 0), (1, 0), (1, 1) and (2, 1) are tested.
            const int64_t X = g * (int64_t{x} + 1);
            const auto zr = static_cast<int32_t>(((K - X * (Za - Zb)) / span) / g);
            if (grid.IsForbid(x, zr) || grid.IsForbid(x + 1, zr))
                return true;
        }
        return false;
    }
    const int64_t K = Za * Xb - Xa * Zb;
    // Negative, because z0 is below z1 here; the numerator below has the matching sign, so the two
    // must be changed together.
    const int64_t span = g * (int64_t{z0} - z1);
    for (int32_t z = z0; z < z1; ++z)
    {
        const int64_t Z = g * (int64_t{z} + 1);
        // A line through an exact corner yields the higher column: (0, 0) to (1, 1) crosses at xr
        // = 1 and tests (1, 0) and (1, 1).
        const auto xr = static_cast<int32_t>(((K - Z * (Xb - Xa)) / span) / g);
        if (grid.IsForbid(xr, z) || grid.IsForbid(xr, z + 1))
            return true;
    }
    return false;
}

// Rewrites `list` in place as turn points beginning with `start`; an empty list stays empty.
// `list` must not be the context's own `track` or `turns`, since both are overwritten while it is
// still needed.
void MakeAutoMoveListByTrack(const SearchPathGrid& grid, SearchPathContext& context, Tile start,
                             std::vector<Tile>& list)
{
    if (list.empty())
        return;
    std::vector<Tile>& track = context.track;
    std::vector<Tile>& turns = context.turns;
    track.clear();
    track.push_back(start);
    track.insert(track.end(), list.begin(), list.end());
    const size_t n = track.size();
    // The start, every tile where the direction changes, and the last tile.
    turns.clear();
    turns.push_back(start);
    for (size_t i = 0; i + 1 < n; ++i)
    {
        // Repeated tiles, such as a list that itself begins with the start, have no direction and
        // are skipped.
        if (track[i] == track[i + 1])
            continue;
        // The test for the last tile comes first and keeps track[i + 2] inside the vector. The
        // track (0, 0), (1, 0), (2, 0), (2, 1) gives the turns (0, 0), (2, 0), (2, 1).
        if (i + 1 == n - 1 || GetAttackDir(track[i + 1].x, track[i + 1].z, track[i + 2].x, track[i + 2].z) !=
                                  GetAttackDir(track[i].x, track[i].z, track[i + 1].x, track[i + 1].z))
            turns.push_back(track[i + 1]);
    }
    // Straightening: from each anchor, jump to the farthest turn seen in a straight line, found by
    // bisection.
    size_t a = 0;
    while (turns.size() > 1 && a + 1 < turns.size())
    {
        const Tile anchor = turns[a];
        // The last turn is tried first: if it is in sight, all turns between are dropped and the
        // work is done.
        if (!HasBlockCrossLine(grid, anchor.x, anchor.z, turns.back().x, turns.back().z))
        {
            turns[a + 1] = turns.back();
            turns.resize(a + 2);
            break;
        }
        // `mid` stands for the probe turns[mid + 1], so the range begins past the next turn, which
        // is kept anyway. With a = 0 and six turns, mid = 2 probes turns[3]; if that is clear, mid
        // = 3 probes turns[4]. The halving takes a blocked probe to mean that later turns are
        // blocked too.
        int64_t lo = static_cast<int64_t>(a) + 1;
        int64_t hi = static_cast<int64_t>(turns.size()) - 2;
        int64_t found = 0;
        while (lo <= hi)
        {
            const int64_t mid = (lo + hi) / 2;
            const Tile probe = turns[static_cast<size_t>(mid + 1)];
            if (!HasBlockCrossLine(grid, anchor.x, anchor.z, probe.x, probe.z))
            {
                found = mid;
                lo = mid + 1;
            }
            else
            {
                hi = mid - 1;
            }
        }
        // `lo` starts at 1 or more, so 0 can only mean that no probe was clear. The anchor then
        // moves on to the next turn.
        if (found == 0)
        {
            ++a;
            continue;
        }
        // Removes turns a + 1 to found, so the visible turn found + 1 follows the anchor directly.
        // The anchor stays for another pass; every pass removes a turn or advances, so the loop
        // ends.
        turns.erase(turns.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                    turns.begin() + static_cast<std::ptrdiff_t>(found) + 1);
    }
    list.clear();
    for (const Tile& tile : turns)
        if (list.empty() || !(list.back() == tile))
            list.push_back(tile);
}

bool TrySearchPath(const SearchPathGrid* grid, SearchPathContext& c, Tile start, Tile end, int32_t distance,
                   std::vector<Tile>& path)
{
    path.clear();
    if (grid == nullptr)
        return false;
    // The inner max keeps the upper limit at 0 or above on an empty grid, as std::clamp requires.
    // The start is not clamped and may lie off the grid.
    end.x = std::clamp(end.x, 0, std::max(grid->TileX() - 1, 0));
    end.z = std::clamp(end.z, 0, std::max(grid->TileZ() - 1, 0));
    if (start == end)
    {
        path.push_back(start);
        return false;
    }
    // With a distance the goal itself need not be entered, so a forbidden goal is moved only when
    // the distance is 0.
    if (distance == 0 && grid->IsForbid(end))
    {
        const Tile nearest = grid->FindNearestLine(end, start);
        if (nearest == Tile::invalid() || nearest == start)
        {
            path.push_back(start);
            return false;
        }
        end = nearest;
    }

    const bool found = SearchTilePath(*grid, c, start, end, path, kDirectBound);
    // TrimPath runs only after a failed search and decides whether the tiles it left come close
    // enough.
    if (found || TrimPath(path, end, distance))
    {
        // A path that reaches the goal is not cut to the distance.
        MakeAutoMoveListByTrack(*grid, c, start, path);
        return path.size() > 1;
    }
    path.clear();

    // The detour over the stand points around the start and the goal. The head search depends on the
    // start cell only and the tail on the goal cell only, so each runs once.
    Tile startCells[4], endCells[4];
    GetAroundPoints(start, startCells);
    GetAroundPoints(end, endCells);
    enum : int8_t
    {
        Unknown,
        Failed,
        Ready
    };
    // States are kept per cell, not per pair: 16 pairs share at most four head and four tail
    // searches, whose paths stay in c.heads and c.tails.
    int8_t headState[4] = {Unknown, Unknown, Unknown, Unknown};
    int8_t tailState[4] = {Unknown, Unknown, Unknown, Unknown};
    float headLength[4] = {}, tailLength[4] = {};
    float best = FLT_MAX;
    int bestHead = -1, bestTail = -1;
    for (int si = 0; si < 4; ++si)
    {
        const SearchPathGrid::GuildPoint* gs = grid->GetGuildPoint(startCells[si]);
        if (gs == nullptr)
            continue;
        for (int ei = 0; ei < 4; ++ei)
        {
            const SearchPathGrid::GuildPoint* ge = grid->GetGuildPoint(endCells[ei]);
            if (ge == nullptr)
                continue;
            // The route over the cells is searched first, so a pair without one costs no tile
            // search.
            if (!SearchGuildPath(*grid, c, startCells[si], endCells[ei], c.guildPath))
                continue;
            if (headState[si] == Unknown)
            {
                headState[si] = SearchTilePath(*grid, c, start, gs->m_Tile, c.heads[si], kDetourBound) ? Ready : Failed;
                headLength[si] = CalcPathDistance(c.heads[si]);
            }
            if (headState[si] == Failed)
                continue;
            if (tailState[ei] == Unknown)
            {
                bool reached = SearchTilePath(*grid, c, ge->m_Tile, end, c.tails[ei], kDetourBound);
                // The goal side may stop short within the distance; the head has to reach its
                // stand point exactly.
                if (!reached && distance != 0)
                    reached = TrimPath(c.tails[ei], end, distance);
                tailState[ei] = reached ? Ready : Failed;
                tailLength[ei] = CalcPathDistance(c.tails[ei]);
            }
            if (tailState[ei] == Failed)
                continue;
            // For example 40 over the links, 6 to the first stand point and 8 from the last make
            // 54. On a tie the earlier pair stays.
            const float total = CalcGuildPathDistance(*grid, c.guildPath) + headLength[si] + tailLength[ei];
            if (total < best)
            {
                best = total;
                bestHead = si;
                bestTail = ei;
                // Swapped to keep the best route without copying; the next guild search may
                // overwrite the other vector.
                c.bestGuild.swap(c.guildPath);
            }
        }
    }
    // `path` was cleared after the direct search, so this failure and the one below return it
    // empty.
    if (bestHead < 0)
        return false;

    std::vector<Tile>& list = c.list;
    list.clear();
    AppendAllButLast(list, c.heads[bestHead]);
    // Only the chosen route is turned into tiles, link by link. A route of a single cell has no
    // links, and the head is joined straight to the tail.
    for (size_t i = 1; i < c.bestGuild.size(); ++i)
    {
        const SearchPathGrid::GuildPoint* a = grid->GetGuildPoint(c.bestGuild[i - 1]);
        const SearchPathGrid::GuildPoint* b = grid->GetGuildPoint(c.bestGuild[i]);
        if (a == nullptr || b == nullptr)
            continue;
        // No step bound here, unlike the searches for heads and tails. One link that cannot be
        // walked fails the whole request; no other pair is tried.
        if (!SearchTilePath(*grid, c, a->m_Tile, b->m_Tile, c.segment, 0) || c.segment.empty())
            return false;
        AppendAllButLast(list, c.segment);
    }
    if (!c.tails[bestTail].empty())
        list.insert(list.end(), c.tails[bestTail].begin(), c.tails[bestTail].end());
    else
        list.push_back(end);
    MakeAutoMoveListByTrack(*grid, c, start, list);
    path.assign(list.begin(), list.end());
    // Unlike a direct path, a detour is cut even when it reaches the goal. The cut falls on a turn
    // point, not on the first tile within the distance.
    TrimPath(path, end, distance);
    return path.size() > 1;
}

} // namespace CorvaGame::SearchPathQuery

