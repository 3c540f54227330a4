/*
 * Builds a repeatable search case from a terrain, a size and a seed. MakeCase seeds one generator,
 * shapes the forbid bits, gives a stand point to each square of kCell by kCell tiles that has free
 * ground, measures the links between neighbouring points and then draws the queries. The order
 * matters: stand points are read off the finished terrain, flood fill labels tell reachable query
 * pairs from unreachable ones, and terrain and queries share one number sequence. Forbid counts
 * tiles outside the grid as blocked, and the scans here use it as their bounds check.
 */
#include "tests/game/world/PathSearchGrids.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace PathSearchGrids
{

namespace
{

// Tiles along one side of a stand point cell. The 5 that MakeStandPoints adds to reach the middle
// tile is half of it, so the two change together.
constexpr int32_t kCell = 11;
// The order runs once round the tile: odd indices are the diagonals, and (d + 4) % 8 is the
// direction opposite d. LinkLength relies on the first, MakeStandPoints on the second.
const Cell kOffsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

class Random
{
public:
    // A xorshift state of zero would yield zeros forever; the + 1 keeps seed 0 away from that.
    explicit Random(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    uint32_t Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return m_State;
    }
    int32_t Range(int32_t lo, int32_t hi) // inclusive
    {
        // Needs lo <= hi. Range(-8, 8) has 17 values: the remainder 0 to 16 shifts to -8 to 8.
        return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    // Uses 24 bits over 2^24, so the result is at least 0 and below 1.
    double Unit() { return (Next() & 0xffffff) / double(0x1000000); }

private:
    uint32_t m_State;
};

// Positions outside the grid are ignored, so discs and bridges may run over the edge without
// checks of their own. Only bit 0 changes.
void SetForbid(GridCase& c, int32_t x, int32_t z, bool forbid)
{
    if (x < 0 || z < 0 || x >= c.tileX || z >= c.tileZ)
        return;
    uint32_t& w = c.words[static_cast<size_t>(x) + static_cast<size_t>(z) * c.tileX];
    w = forbid ? (w | 1u) : (w & ~1u);
}

void FillNoise(GridCase& c, Random& rng)
{
    for (uint32_t& w : c.words)
        w = rng.Unit() < 0.3 ? 1u : 0u;
}

// Carves a maze by a random depth-first walk over blocks of 2 x 2 floor tiles, set 3 tiles apart
// to leave a wall line between them. Each block is entered once, so the blocks form a tree: all
// are connected, with a single route between any two.
void FillMaze(GridCase& c, Random& rng)
{
    for (uint32_t& w : c.words)
        w = 1u;
    // The last block needs no wall after it, hence the + 1: 8 tiles give 3 blocks, at 0-1, 3-4 and
    // 6-7. A size of 97 gives 32 blocks ending at tile 94, and the rest stays wall.
    int32_t cx = (c.tileX + 1) / 3, cz = (c.tileZ + 1) / 3;
    std::vector<uint8_t> seen(static_cast<size_t>(cx) * cz, 0);
    auto open = [&](int32_t i, int32_t j) {
        for (int32_t dz = 0; dz < 2; ++dz)
            for (int32_t dx = 0; dx < 2; ++dx)
                SetForbid(c, 3 * i + dx, 3 * j + dz, false);
    };
    std::vector<std::pair<int32_t, int32_t>> stack{{0, 0}};
    seen[0] = 1;
    open(0, 0);
    const int32_t dirs[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!stack.empty())
    {
        auto [i, j] = stack.back();
        int32_t choices[4], count = 0;
        for (int32_t d = 0; d < 4; ++d)
        {
            int32_t ni = i + dirs[d][0], nj = j + dirs[d][1];
            if (ni >= 0 && nj >= 0 && ni < cx && nj < cz && !seen[static_cast<size_t>(ni) + nj * cx])
                choices[count++] = d;
        }
        // A dead end steps back to the block before; the walk is over once the first block is
        // popped too.
        if (count == 0)
        {
            stack.pop_back();
            continue;
        }
        int32_t d = choices[rng.Range(0, count - 1)];
        int32_t ni = i + dirs[d][0], nj = j + dirs[d][1];
        seen[static_cast<size_t>(ni) + nj * cx] = 1;
        open(ni, nj);
        // The wall between the two cells opens over the corridor's width.
        for (int32_t k = 0; k < 2; ++k)
        {
            // The smaller index finds the wall whichever way the step went: between blocks 0 and 1
            // it is column 2, opened at rows 3 * j and 3 * j + 1.
            if (dirs[d][0] != 0)
                SetForbid(c, 3 * std::min(i, ni) + 2, 3 * j + k, false);
            else
                SetForbid(c, 3 * i + k, 3 * std::min(j, nj) + 2, false);
        }
        stack.push_back({ni, nj});
    }
}

void FillIslands(GridCase& c, Random& rng)
{
    for (uint32_t& w : c.words)
        w = 1u;
    // One disc for each 900 tiles, at least four: 120 x 120 gives 16. Discs may overlap.
    int32_t count = std::max(4, c.tileX * c.tileZ / 900);
    std::vector<Cell> centres;
    for (int32_t k = 0; k < count; ++k)
    {
        Cell centre{rng.Range(0, c.tileX - 1), rng.Range(0, c.tileZ - 1)};
        int32_t r = rng.Range(5, 14);
        for (int32_t z = centre.z - r; z <= centre.z + r; ++z)
            for (int32_t x = centre.x - r; x <= centre.x + r; ++x)
                if ((x - centre.x) * (x - centre.x) + (z - centre.z) * (z - centre.z) <= r * r)
                    SetForbid(c, x, z, false);
        centres.push_back(centre);
    }
    // Bridges join most neighbours in the list; the others stay islands of their own.
    for (size_t k = 0; k + 1 < centres.size(); ++k)
    {
        if (rng.Unit() < 0.35)
            continue;
        Cell a = centres[k], b = centres[k + 1];
        int32_t steps = std::max(std::abs(b.x - a.x), std::abs(b.z - a.z));
        for (int32_t s = 0; s <= steps; ++s)
        {
            // Steps is the longer extent, so the line moves at most one tile on each axis per
            // step. From (0, 0) to (10, 4), step 5 lands on (5, 2). The max avoids dividing by
            // zero when both centres coincide.
            int32_t x = a.x + (b.x - a.x) * s / std::max(steps, 1);
            int32_t z = a.z + (b.z - a.z) * s / std::max(steps, 1);
            SetForbid(c, x, z, false);
            SetForbid(c, x + 1, z, false);
        }
    }
}

// Walking length between two tiles inside the box of their two cells, 0 when they do not meet there.
float LinkLength(const GridCase& c, Cell from, Cell to, int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    int32_t w = x1 - x0 + 1, h = z1 - z0 + 1;
    std::vector<float> dist(static_cast<size_t>(w) * h, std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int32_t>;
    // Dijkstra's search. Queue entries are not updated in place: a shorter route pushes a second
    // entry, and the d > dist[i] test drops the outdated one when it surfaces.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    int32_t first = (from.x - x0) + (from.z - z0) * w;
    dist[first] = 0;
    open.push({0.0f, first});
    while (!open.empty())
    {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i])
            continue;
        int32_t x = x0 + i % w, z = z0 + i / w;
        if (x == to.x && z == to.z)
            return d;
        for (int32_t k = 0; k < 8; ++k)
        {
            int32_t nx = x + kOffsets[k].x, nz = z + kOffsets[k].z;
            // A diagonal step needs only its target tile free, the same rule Components uses.
            if (nx < x0 || nz < z0 || nx > x1 || nz > z1 || c.Forbid(nx, nz))
                continue;
            float nd = d + ((k & 1) ? 1.41421356f : 1.0f);
            int32_t ni = (nx - x0) + (nz - z0) * w;
            if (nd < dist[ni])
            {
                dist[ni] = nd;
                open.push({nd, ni});
            }
        }
    }
    // Zero can stand for no link because two stand points lie in different cells, at least one
    // step apart. It is also the default of a link that is never set.
    return 0;
}

// Works in two passes, since a link needs the stand points of both cells to be chosen already.
void MakeStandPoints(GridCase& c)
{
    // Rounds up, so a partial cell at the edge counts: 80 tiles give 8 cells, the last one 3 tiles
    // wide.
    c.guildX = (c.tileX + kCell - 1) / kCell;
    c.guildZ = (c.tileZ + kCell - 1) / kCell;
    c.guild.assign(static_cast<size_t>(c.guildX) * c.guildZ, std::nullopt);
    for (int32_t cz = 0; cz < c.guildZ; ++cz)
    {
        for (int32_t cx = 0; cx < c.guildX; ++cx)
        {
            int32_t mx = cx * kCell + 5, mz = cz * kCell + 5;
            int64_t best = std::numeric_limits<int64_t>::max();
            Cell tile;
            for (int32_t z = cz * kCell; z < cz * kCell + kCell; ++z)
                for (int32_t x = cx * kCell; x < cx * kCell + kCell; ++x)
                {
                    if (c.Forbid(x, z))
                        continue;
                    int64_t d = int64_t(x - mx) * (x - mx) + int64_t(z - mz) * (z - mz);
                    // The strict comparison keeps the first of equally near tiles, lowest z and
                    // then lowest x, which makes the choice repeatable. A cell without free ground
                    // keeps best at its maximum and gets no point.
                    if (d < best)
                    {
                        best = d;
                        tile = {x, z};
                    }
                }
            if (best != std::numeric_limits<int64_t>::max())
                c.guild[static_cast<size_t>(cx) + static_cast<size_t>(cz) * c.guildX] = StandPoint{tile, {}};
        }
    }
    for (int32_t cz = 0; cz < c.guildZ; ++cz)
    {
        for (int32_t cx = 0; cx < c.guildX; ++cx)
        {
            auto& p = c.guild[static_cast<size_t>(cx) + static_cast<size_t>(cz) * c.guildX];
            if (!p)
                continue;
            for (int32_t d = 0; d < 4; ++d) // up, right-up, right, right-down: each pair once
            {
                int32_t nx = cx + kOffsets[d].x, nz = cz + kOffsets[d].z;
                if (nx < 0 || nz < 0 || nx >= c.guildX || nz >= c.guildZ)
                    continue;
                auto& n = c.guild[static_cast<size_t>(nx) + static_cast<size_t>(nz) * c.guildX];
                if (!n)
                    continue;
                // The box spans both cells, for a diagonal pair the square of four cells, and is
                // clipped at the grid's far edges. A route that leaves it does not count.
                int32_t x0 = std::min(cx, nx) * kCell, z0 = std::min(cz, nz) * kCell;
                int32_t x1 = std::min(c.tileX - 1, std::max(cx, nx) * kCell + kCell - 1);
                int32_t z1 = std::min(c.tileZ - 1, std::max(cz, nz) * kCell + kCell - 1);
                float length = LinkLength(c, p->tile, n->tile, x0, z0, x1, z1);
                p->link[d] = length;
                // The same length is stored from the other side: direction 1 (right-up) here is
                // direction 5 (left-down) for the neighbour.
                n->link[(d + 4) % 8] = length;
            }
        }
    }
}

// Labels each free tile with the number of its connected area, and blocked tiles with -1. Tiles
// are labelled when pushed, so none enters the stack twice.
std::vector<int32_t> Components(const GridCase& c)
{
    std::vector<int32_t> label(c.words.size(), -1);
    int32_t next = 0;
    std::vector<int32_t> stack;
    for (size_t i = 0; i < c.words.size(); ++i)
    {
        if (label[i] >= 0 || (c.words[i] & 1u))
            continue;
        label[i] = next;
        stack.push_back(static_cast<int32_t>(i));
        while (!stack.empty())
        {
            int32_t k = stack.back();
            stack.pop_back();
            int32_t x = k % c.tileX, z = k / c.tileX;
            for (const Cell& o : kOffsets)
            {
                int32_t nx = x + o.x, nz = z + o.z;
                if (c.Forbid(nx, nz))
                    continue;
                size_t ni = static_cast<size_t>(nx) + static_cast<size_t>(nz) * c.tileX;
                if (label[ni] < 0)
                {
                    label[ni] = next;
                    stack.push_back(static_cast<int32_t>(ni));
                }
            }
        }
        ++next;
    }
    return label;
}

// Draws by trial with a limited number of tries, so a kind the terrain cannot supply yields fewer
// queries or none.
void MakeQueries(GridCase& c, Random& rng, int perKind)
{
    std::vector<int32_t> label = Components(c);
    auto walkable = [&](int tries) -> std::optional<Cell> {
        for (int t = 0; t < tries; ++t)
        {
            Cell p{rng.Range(0, c.tileX - 1), rng.Range(0, c.tileZ - 1)};
            if (!c.Forbid(p.x, p.z))
                return p;
        }
        return std::nullopt;
    };
    auto labelOf = [&](Cell p) { return label[static_cast<size_t>(p.x) + static_cast<size_t>(p.z) * c.tileX]; };
    auto near = [&](int32_t lo, int32_t hi) -> std::optional<std::pair<Cell, Cell>> {
        for (int t = 0; t < 200; ++t)
        {
            auto a = walkable(100);
            if (!a)
                return std::nullopt;
            Cell b{a->x + rng.Range(-hi, hi), a->z + rng.Range(-hi, hi)};
            int32_t d = std::max(std::abs(b.x - a->x), std::abs(b.z - a->z));
            // The Forbid test must come before labelOf: b may lie outside the grid, where the
            // label index would be invalid. Equal labels mean a walking route joins the two tiles.
            if (d >= lo && !c.Forbid(b.x, b.z) && labelOf(*a) == labelOf(b))
                return std::make_pair(*a, b);
        }
        return std::nullopt;
    };
    int32_t side = std::min(c.tileX, c.tileZ);
    for (int k = 0; k < perKind; ++k)
    {
        if (auto q = near(1, 8))
            c.queries.push_back({q->first, q->second, 0, QueryKind::Short});
        // Small grids scale the range down: side 61 gives distances 20 to 30, side 96 gives 24 to
        // 48.
        if (auto q = near(std::min(24, side / 3), std::min(48, side / 2)))
            c.queries.push_back({q->first, q->second, 0, QueryKind::AtBound});
        if (auto q = near(side / 3, side - 1))
            c.queries.push_back({q->first, q->second, k % 3 == 2 ? 3 : 0, QueryKind::Detour});
        if (auto q = near(4, std::min(60, side - 1)))
            c.queries.push_back({q->first, q->second, 1 + k % 6, QueryKind::WithinDistance});
        // Open ground and mazes are one connected area, so there the tries run out and no such
        // query is added.
        for (int t = 0; t < 200; ++t)
        {
            auto a = walkable(100), b = walkable(100);
            if (a && b && labelOf(*a) != labelOf(*b))
            {
                c.queries.push_back({*a, *b, k % 2 == 0 ? 0 : 2, QueryKind::Unreachable});
                break;
            }
        }
        for (int t = 0; t < 200; ++t)
        {
            auto a = walkable(100);
            Cell b{rng.Range(0, c.tileX - 1), rng.Range(0, c.tileZ - 1)};
            if (a && c.Forbid(b.x, b.z))
            {
                c.queries.push_back({*a, b, 0, QueryKind::ForbiddenGoal});
                break;
            }
        }
        if (auto a = walkable(100))
        {
            // tileX is the first column outside the grid; z may also pass the last row.
            Cell b{c.tileX + rng.Range(0, 20), rng.Range(0, c.tileZ + 4)};
            c.queries.push_back({*a, b, k % 2 == 0 ? 0 : 2, QueryKind::BeyondLastColumn});
        }
    }
    if (auto a = walkable(100))
        c.queries.push_back({*a, *a, 0, QueryKind::SameTile});
}

} // namespace

bool GridCase::Forbid(int32_t x, int32_t z) const
{
    if (x < 0 || z < 0 || x >= tileX || z >= tileZ)
        return true;
    return (words[static_cast<size_t>(x) + static_cast<size_t>(z) * tileX] & 1u) != 0;
}

std::vector<uint8_t> GridCase::LogicFile() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(8 + words.size() * 4);
    auto put = [&](uint32_t v) {
        // Low byte first: 80 is written as 80, 0, 0, 0.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(static_cast<uint32_t>(tileX));
    put(static_cast<uint32_t>(tileZ));
    for (int32_t z = tileZ - 1; z >= 0; --z)
        for (int32_t x = 0; x < tileX; ++x)
            put(words[static_cast<size_t>(x) + static_cast<size_t>(z) * tileX]);
    return bytes;
}

GridCase MakeCase(Terrain terrain, int32_t tileX, int32_t tileZ, uint32_t seed, int queriesPerKind)
{
    GridCase c;
    c.tileX = tileX;
    c.tileZ = tileZ;
    c.words.assign(static_cast<size_t>(tileX) * tileZ, 0u);
    Random rng(seed);
    switch (terrain)
    {
    case Terrain::Open:
        c.name = "open";
        break;
    case Terrain::Noise:
        c.name = "noise";
        FillNoise(c, rng);
        break;
    case Terrain::Maze:
        c.name = "maze";
        FillMaze(c, rng);
        break;
    case Terrain::Islands:
        c.name = "islands";
        FillIslands(c, rng);
        break;
    }
    c.name += std::to_string(tileX) + "x" + std::to_string(tileZ);
    MakeStandPoints(c);
    // Continues the sequence the terrain fill left off, so a changed number of draws there changes
    // the queries as well.
    MakeQueries(c, rng, queriesPerKind);
    return c;
}

std::string KindName(QueryKind kind)
{
    switch (kind)
    {
    case QueryKind::Short:
        return "short";
    case QueryKind::AtBound:
        return "at-bound";
    case QueryKind::Detour:
        return "detour";
    case QueryKind::Unreachable:
        return "unreachable";
    case QueryKind::ForbiddenGoal:
        return "forbidden-goal";
    case QueryKind::BeyondLastColumn:
        return "beyond-last-column";
    case QueryKind::WithinDistance:
        return "within-distance";
    case QueryKind::SameTile:
        return "same-tile";
    }
    return "?";
}

} // namespace PathSearchGrids
