/*
 * Finds walking paths over a tile grid with an A* search and reduces them to short lists of turn
 * points. TrySearchPath drives it: a bounded direct Search comes first, and only when that neither
 * arrives nor comes within the wanted distance are a head, a route over guild cells and a tail
 * joined. Search builds one Engine per call and lets an OMethod supply costs and passability, so
 * the same loop serves tiles and guild cells. MakeAutoMoveListByTrack then drops points that a
 * clear straight line makes needless.
 */
#include "tests/game/world/oracle/PathOracle.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace PathOracle
{

namespace
{

// The step of each direction index, going round from +z through +x. OGuildPoint::link is indexed
// by the same numbers and GetDirectionByOffset returns them, so a reordering must change all three
// together. Odd indices are the diagonals, which IsDiagonal relies on. The order also decides
// which neighbour is opened first, and so how ties fall.
const OTile kOffsets[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

bool IsDiagonal(int d)
{
    return d == 1 || d == 3 || d == 5 || d == 7;
}

// Unique while z stays in 0..9999: (3, 25) gives 30025, but (1, -1) and (0, 9999) would both give
// 9999. TestNode asks CanMove before it makes a node, which keeps neighbours outside the grid out
// of the map.
int32_t Key(int32_t x, int32_t z)
{
    return x * 10000 + z;
}

// A node is Init only from its creation in GetNode until its caller opens it. Close is final:
// TestNode never reopens a closed node, even for a cheaper way in.
enum class State
{
    Init,
    Open,
    Close
};

struct Node
{
    OTile tile;
    int32_t g = 0;
    int32_t h = 0;
    // Stays null on the start node, which ends the walk back in Search and spares the first step a
    // turn cost.
    Node* parent = nullptr;
    State state = State::Init;
    int32_t F() const { return g + h; }
};

// Positive when x ranks above y, that is when x's F is smaller.
int Compare(const Node* x, const Node* y)
{
    if (x->F() < y->F())
        return 1;
    if (x->F() > y->F())
        return -1;
    return 0;
}

// The heap with index 0 over index 1 and children 2k, 2k + 1 below that.
class Heap
{
public:
    Heap() : m_Heap(1024, nullptr) {}
    int Count() const { return m_Count; }
    void Push(Node* v)
    {
        if (m_Count >= static_cast<int>(m_Heap.size()))
            m_Heap.resize(m_Heap.size() * 2, nullptr);
        m_Heap[m_Count] = v;
        ++m_Count;
        SiftUp(m_Count - 1);
    }
    // The last entry moves to the root and sinks from there. Throws on an empty heap, so FindNode
    // checks Count before it comes round again.
    Node* Pop()
    {
        if (m_Count == 0)
            throw std::logic_error("PriorityQueue is empty!");
        Node* top = m_Heap[0];
        --m_Count;
        m_Heap[0] = m_Heap[m_Count];
        if (m_Count > 1)
            SiftDown(0);
        return top;
    }
    // Finds the node by pointer in a linear scan, then lifts it. Lifting is enough because
    // TestNode calls this only after lowering g, so the node's rank can only rise.
    void SiftUpNode(Node* node)
    {
        for (int i = 0; i < m_Count; ++i)
        {
            if (m_Heap[i] == node)
            {
                SiftUp(i);
                return;
            }
        }
    }

private:
    void SiftUp(int n)
    {
        Node* node = m_Heap[n];
        while (n > 0)
        {
            // Index 1 has parent 0, indices 2 and 3 have parent 1, 4 and 5 have parent 2. As n / 2
            // is below n for every n above 0, the loop ends.
            int p = n / 2;
            // A tie stops the climb, so the entry already higher up stays ahead of an equal one.
            // This tie order shapes which of several equal paths comes out.
            if (Compare(node, m_Heap[p]) <= 0)
                break;
            m_Heap[n] = m_Heap[p];
            n = p;
        }
        m_Heap[n] = node;
    }
    void SiftDown(int n)
    {
        Node* node = m_Heap[n];
        // From the root c is 0, so the first round compares index 1 with the root itself. If index
        // 1 ranks higher it moves up and c goes on to 2; otherwise the node meets itself, compares
        // equal and the loop breaks.
        int c = 2 * n;
        while (c < m_Count)
        {
            if ((c | 1) < m_Count && Compare(m_Heap[c | 1], m_Heap[c]) > 0)
                c = c | 1;
            if (Compare(node, m_Heap[c]) >= 0)
                break;
            m_Heap[n] = m_Heap[c];
            n = c;
            c = 2 * c;
        }
        m_Heap[n] = node;
    }

    std::vector<Node*> m_Heap;
    int m_Count = 0;
};

// The state of one search. A goal node, the open heap and the parent links all point into store,
// so they are valid only as long as the Engine lives.
struct Engine
{
    Engine(OMethod& m, int32_t bound, OTile goal) : method(m), maxStep(bound), end(goal) {}
    OMethod& method;
    int32_t maxStep;
    OTile end;
    Node* endNode = nullptr;
    // Owns the nodes. A deque keeps the addresses of its elements when it grows at the end; a
    // vector would move them and leave map, order, open and the parent links dangling.
    std::deque<Node> store;
    std::unordered_map<int32_t, Node*> map;
    // Search scans this instead of the map when no goal was reached, so that ties do not depend on
    // hash order.
    std::vector<Node*> order; // the map's order: the order the nodes were added
    Heap open;
    int32_t expanded = 0;

    Node* GetNode(int32_t x, int32_t z)
    {
        auto found = map.find(Key(x, z));
        if (found != map.end())
            return found->second;
        Node& node = store.emplace_back();
        node.tile = {x, z};
        map.emplace(Key(x, z), &node);
        order.push_back(&node);
        return &node;
    }

    // Offers one step from parent to tile, where g is the cost of that step alone. A tile that may
    // not be entered returns before GetNode, so it neither gets a node nor counts towards maxStep.
    void TestNode(OTile tile, int32_t g, Node* parent)
    {
        if (!method.CanMove(parent->tile, tile))
            return;
        Node* node = GetNode(tile.x, tile.z);
        if (parent->parent != nullptr)
        {
            // Both offsets point backwards, from a tile to the one before it, so they are equal
            // exactly when the step goes straight on. On tiles a diagonal step after a straight
            // one costs 14 + 50 = 64.
            OTile a{parent->parent->tile.x - parent->tile.x, parent->parent->tile.z - parent->tile.z};
            OTile b{parent->tile.x - tile.x, parent->tile.z - tile.z};
            if (!(a == b))
                g += method.GetGOnTurn();
        }
        if (node->state == State::Close)
            return;
        if (node->state == State::Open)
        {
            // Strictly less, so the first parent found wins a tie. h depends only on the tile and
            // the goal and need not be computed again.
            if (parent->g + g < node->g)
            {
                node->g = parent->g + g;
                node->parent = parent;
                open.SiftUpNode(node);
            }
            return;
        }
        node->g = parent->g + g;
        node->h = method.GetH(tile, end);
        node->parent = parent;
        node->state = State::Open;
        open.Push(node);
        // The goal counts as reached when it is opened, not when it is popped. FindNode stops
        // after this expansion, so a cheaper way in from another node is no longer looked for.
        if (tile == end)
            endNode = node;
    }

    // Expects the start node to be in the heap already, since the first Pop would throw otherwise.
    // All eight directions are tested before the goal is checked, so neighbours tested after the
    // goal still count as created.
    bool FindNode()
    {
        for (;;)
        {
            Node* node = open.Pop();
            node->state = State::Close;
            ++expanded;
            for (int d = 0; d < 8; ++d)
            {
                OTile next{node->tile.x + kOffsets[d].x, node->tile.z + kOffsets[d].z};
                int32_t g = method.GetG(node->tile, d);
                TestNode(next, g, node);
            }
            if (endNode != nullptr)
                return true;
            if (open.Count() == 0)
                return false;
            // The bound is on created nodes, start included, not on expanded ones, and a value
            // below 1 means no bound. It is checked after a whole expansion, so the map can pass
            // it by up to eight nodes. Reaching the goal in that expansion still wins.
            if (maxStep >= 1 && static_cast<int32_t>(map.size()) > maxStep)
                return false;
        }
    }
};

} // namespace

bool OGrid::IsForbid(int32_t x, int32_t z) const
{
    if (x < 0 || z < 0 || x >= tileX || z >= tileZ)
        return true;
    return (words[static_cast<size_t>(x) + static_cast<size_t>(z) * tileX] & 1u) != 0;
}

const OGuildPoint* OGuild::Get(int32_t x, int32_t z) const
{
    if (x < 0 || z < 0 || x >= sizeX || z >= sizeZ)
        return nullptr;
    // Row-major index: with sizeX 20, cell (3, 2) is entry 43. The size check covers a points list
    // shorter than the two sizes promise.
    size_t index = static_cast<size_t>(x) + static_cast<size_t>(z) * sizeX;
    if (index >= points.size() || !points[index])
        return nullptr;
    return &*points[index];
}

int32_t OTileMethod::GetG(OTile, int direction)
{
    return IsDiagonal(direction) ? 14 : 10;
}

// Counts 10 per tile along both axes, so it can exceed the real cost: a goal three diagonal steps
// away gets 60 although the steps cost 42. The search therefore leans towards the goal and need
// not return the cheapest path.
int32_t OTileMethod::GetH(OTile point, OTile target)
{
    return (std::abs(target.x - point.x) + std::abs(target.z - point.z)) * 10;
}

// Looks only at the tile entered, so a diagonal step between two forbidden corner tiles is
// allowed.
bool OTileMethod::CanMove(OTile, OTile next)
{
    return !m_Grid.IsForbid(next.x, next.z);
}

int32_t OGuildMethod::GetG(OTile point, int direction)
{
    const OGuildPoint* p = m_Guild.Get(point.x, point.z);
    if (p == nullptr)
        return 0;
    // Scales the link to the same factor of 10 as GetH and cuts the fraction: a link of 11.25
    // costs 112.
    return static_cast<int32_t>(p->link[direction] * 10);
}

// Measures between the stand tiles of the two cells, not between cell coordinates, to match the
// links. A cell without a point gives 0.
int32_t OGuildMethod::GetH(OTile point, OTile target)
{
    const OGuildPoint* a = m_Guild.Get(point.x, point.z);
    const OGuildPoint* b = m_Guild.Get(target.x, target.z);
    if (a == nullptr || b == nullptr)
        return 0;
    return (std::abs(a->tile.x - b->tile.x) + std::abs(a->tile.z - b->tile.z)) * 10;
}

// Both cells need a point, and a link of 0 means there is no way in that direction.
bool OGuildMethod::CanMove(OTile point, OTile next)
{
    const OGuildPoint* p = m_Guild.Get(point.x, point.z);
    if (p == nullptr || m_Guild.Get(next.x, next.z) == nullptr)
        return false;
    return p->link[GetDirectionByOffset(next.x - point.x, next.z - point.z)] != 0;
}

// Start and end being equal counts as found, but with no path and no nodes, so callers must handle
// a found search without a path. The start tile itself is never tested with CanMove, so a search
// can leave a forbidden tile.
OSearch Search(OTile start, OTile end, OMethod& method, int32_t maxStep)
{
    OSearch out;
    out.start = start;
    out.end = end;
    out.maxStep = maxStep;
    out.guild = dynamic_cast<OGuildMethod*>(&method) != nullptr;
    if (start == end)
    {
        out.found = true;
        return out;
    }
    Engine engine(method, maxStep, end);
    Node* first = engine.GetNode(start.x, start.z);
    first->g = 0;
    first->h = method.GetH(start, end);
    first->state = State::Open;
    engine.open.Push(first);
    engine.FindNode();
    out.created = static_cast<int32_t>(engine.map.size());
    out.expanded = engine.expanded;

    Node* last = engine.endNode;
    if (last == nullptr)
    {
        // Without a goal the path leads to the created node with the smallest h, the earliest one
        // on a tie. order holds at least the start node, so last is set after the loop. If the
        // start is the nearest, path stays empty.
        for (Node* node : engine.order)
        {
            if (last == nullptr || node->h < last->h)
                last = node;
        }
        if (last->tile == start)
            return out;
    }
    std::vector<OTile> list;
    // The parent links run from last back to the start, so the list is reversed below. Tiles are
    // copied because the nodes die with the engine.
    for (Node* node = last; node != nullptr; node = node->parent)
        list.push_back(node->tile);
    for (size_t i = 0; i < list.size() / 2; ++i)
        std::swap(list[i], list[list.size() - 1 - i]);
    out.path = list;
    out.found = engine.endNode != nullptr;
    return out;
}

// Numbers directions from -y through +x, so its y runs opposite to the z of kOffsets: a step of
// (0, 1) is 4 here but 0 in GetDirectionByOffset. The two results must not be mixed. Equal points
// give 0.
int GetAttackDir(int32_t sx, int32_t sy, int32_t ex, int32_t ey)
{
    int32_t dx = ex - sx;
    int32_t dy = ey - sy;
    if (dx == 0)
        return dy > 0 ? 4 : 0;
    // The division is on integers, so q is a whole number: 0 picks an axis along x, 1 and 2 a
    // diagonal, 3 and more an axis along y. From (0, 0) to (2, 5) q is 2 and the direction 3. dx
    // is not 0 here.
    double q = std::abs(dy / dx);
    if (dx > 0)
    {
        if (dy == 0)
            return 2;
        if (dy < 0)
            return q <= 0.414 ? 2 : (q <= 2.414 ? 1 : 0);
        return q <= 0.414 ? 2 : (q <= 2.414 ? 3 : 4);
    }
    if (dy == 0)
        return 6;
    if (dy > 0)
        return q <= 0.414 ? 6 : (q <= 2.414 ? 5 : 4);
    return q <= 0.414 ? 6 : (q <= 2.414 ? 7 : 0);
}

int GetDirectionByOffset(int32_t x, int32_t z)
{
    // Adding half a sector of 22.5 degrees centres each 45 degree sector on its direction. Offset
    // (1, 1) gives 45 + 22.5 = 67.5 and returns 1; (0, -1) gives -67.5, wraps to 292.5 and returns
    // 4.
    float a = static_cast<float>(std::atan2(static_cast<double>(z), static_cast<double>(x))) * 57.29578f + 22.5f;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    if (a >= 0 && a < 45)
        return 2;
    if (a >= 45 && a < 90)
        return 1;
    if (a >= 90 && a < 135)
        return 0;
    if (a >= 135 && a < 180)
        return 7;
    if (a >= 180 && a < 225)
        return 6;
    if (a >= 225 && a < 270)
        return 5;
    if (a >= 270 && a < 315)
        return 4;
    return 3;
}

// True when a tile on the line between two tile centres is forbidden. It walks the longer axis, z
// on a tie, and orders the ends ascending, so swapping them does not change the answer.
bool HasBlockCrossLine(const OGrid& grid, int32_t x0, int32_t z0, int32_t x1, int32_t z1)
{
    // Each tile is 16 units wide with its centre at 8, which keeps the line in integers. The
    // products need 64 bits: at tile 10000 a coordinate is about 160000 and its square is past the
    // 32-bit range.
    const int64_t g = 16;
    const int64_t h = g / 2;
    if (std::abs(z1 - z0) < std::abs(x1 - x0))
    {
        int64_t xa = x0, za = z0, xb = x1, zb = z1;
        if (xa > xb)
        {
            std::swap(xa, xb);
            std::swap(za, zb);
        }
        if (za == zb)
        {
            for (int64_t x = xa; x <= xb; ++x)
                if (grid.IsForbid(static_cast<int32_t>(x), static_cast<int32_t>(za)))
                    return true;
            return false;
        }
        int64_t Xa = g * xa + h, Za = g * za + h, Xb = g * xb + h, Zb = g * zb + h;
        int64_t K = Xb * Za - Xa * Zb;
        for (int64_t x = xa; x <= xb - 1; ++x)
        {
            // X is the border between x and x + 1; zr is the row the line has there, and the tiles
            // on both sides are tested. From (0, 0) to (4, 2) K is 256, the border at 16 gives 768
            // / 64 = 12, row 0, and the border at 32 gives 1280 / 64 = 20, row 1.
            int64_t X = g * (x + 1);
            int64_t zr = ((K - X * (Za - Zb)) / (g * (xb - xa))) / g;
            if (grid.IsForbid(static_cast<int32_t>(x), static_cast<int32_t>(zr)) ||
                grid.IsForbid(static_cast<int32_t>(x + 1), static_cast<int32_t>(zr)))
                return true;
        }
        return false;
    }
    int64_t xa = x0, za = z0, xb = x1, zb = z1;
    if (za > zb)
    {
        std::swap(xa, xb);
        std::swap(za, zb);
    }
    if (xa == xb)
    {
        for (int64_t z = za; z <= zb; ++z)
            if (grid.IsForbid(static_cast<int32_t>(xa), static_cast<int32_t>(z)))
                return true;
        return false;
    }
    int64_t Xa = g * xa + h, Za = g * za + h, Xb = g * xb + h, Zb = g * zb + h;
    int64_t K = Za * Xb - Xa * Zb;
    for (int64_t z = za; z <= zb - 1; ++z)
    {
        int64_t Z = g * (z + 1);
        // The same with the axes exchanged; numerator and divisor both change sign, so the
        // quotient agrees.
        int64_t xr = ((K - Z * (Xb - Xa)) / (g * (za - zb))) / g;
        if (grid.IsForbid(static_cast<int32_t>(xr), static_cast<int32_t>(z)) ||
            grid.IsForbid(static_cast<int32_t>(xr), static_cast<int32_t>(z + 1)))
            return true;
    }
    return false;
}

// Walks from tile towards start and returns the first tile that is not forbidden, or (-1, -1) if
// there is none. The start itself is not tested. From (4, 2) to (0, 0) it tries (4, 2), (3, 1),
// (2, 1), (1, 0).
OTile FindNearestLine(const OGrid& grid, OTile tile, OTile start)
{
    tile.x = std::max(0, std::min(tile.x, grid.tileX - 1));
    tile.z = std::max(0, std::min(tile.z, grid.tileZ - 1));
    int32_t x = tile.x, z = tile.z;
    int32_t sx = (start.x > x) - (start.x < x);
    int32_t sz = (start.z > z) - (start.z < z);
    int32_t dx = std::abs(start.x - x), dz = std::abs(start.z - z);
    int32_t lng, shrt, stepX, stepZ;
    if (dx > dz)
    {
        lng = dx;
        shrt = dz;
        stepX = sx;
        stepZ = 0;
    }
    else
    {
        lng = dz;
        shrt = dx;
        stepX = 0;
        stepZ = sz;
    }
    if (lng < 1)
        return {-1, -1};
    int32_t err = lng / 2;
    for (int32_t i = 0; i < lng; ++i)
    {
        if (!grid.IsForbid(x, z))
            return {x, z};
        err += shrt;
        if (err < lng)
        {
            x += stepX;
            z += stepZ;
        }
        else
        {
            x += sx;
            z += sz;
            err -= lng;
        }
    }
    return {-1, -1};
}

// Cuts the path after its first point within distance of end, counting the larger of the two axis
// differences. With distance 2 and end (10, 10), (8, 9) becomes the last point. False means
// nothing was in range or there was nothing to cut, and the path is unchanged.
bool TrimPath(OPath& path, OTile end, int32_t distance)
{
    if (distance == 0 || !path || path->size() <= 1)
        return false;
    for (size_t i = 0; i < path->size(); ++i)
    {
        const OTile& t = (*path)[i];
        if (std::max(std::abs(t.x - end.x), std::abs(t.z - end.z)) <= distance)
        {
            path->resize(i + 1);
            return true;
        }
    }
    return false;
}

// The cell of p and the three neighbours on the side p leans to. For (25, 13) the cell is (2, 1)
// with remainders 3 and 2, both below 6, so (1, 1), (2, 0) and (1, 0) follow. Results can lie
// outside the guild, where Get returns null.
std::vector<OTile> GetAroundPoints(OTile p)
{
    OTile c{p.x / 11, p.z / 11};
    int32_t sx = p.x - 11 * c.x < 6 ? -1 : 1;
    int32_t sz = p.z - 11 * c.z < 6 ? -1 : 1;
    return {c, {c.x + sx, c.z}, {c.x, c.z + sz}, {c.x + sx, c.z + sz}};
}

float CalcPathDistance(const OPath& path)
{
    if (!path || path->size() < 2)
        return 0;
    float sum = 0;
    for (size_t i = 0; i + 1 < path->size(); ++i)
    {
        int64_t dx = (*path)[i + 1].x - (*path)[i].x;
        int64_t dz = (*path)[i + 1].z - (*path)[i].z;
        uint32_t lengthSq = static_cast<uint32_t>(dx * dx + dz * dz);
        sum += static_cast<float>(std::sqrt(static_cast<double>(lengthSq)));
    }
    return sum;
}

float CalcGuildPathDistance(const OGuild& guild, const OPath& path)
{
    if (!path || path->size() < 2)
        return 0;
    float sum = 0;
    for (size_t i = 0; i + 1 < path->size(); ++i)
    {
        const OGuildPoint* a = guild.Get((*path)[i].x, (*path)[i].z);
        const OGuildPoint* b = guild.Get((*path)[i + 1].x, (*path)[i + 1].z);
        if (a == nullptr || b == nullptr)
            continue;
        // The link is picked by the angle between the stand tiles, whereas CanMove goes by the
        // cell offset.
        sum += a->link[GetDirectionByOffset(b->tile.x - a->tile.x, b->tile.z - a->tile.z)];
    }
    return sum;
}

// Replaces list with start and the turn points. The first pass keeps points where GetAttackDir
// changes, the second cuts corners, and the last drops neighbours that are equal.
void MakeAutoMoveListByTrack(const OGrid& grid, OTile start, std::vector<OTile>& list)
{
    if (list.empty())
        return;
    std::vector<OTile> f{start};
    f.insert(f.end(), list.begin(), list.end());
    size_t n = f.size();
    std::vector<OTile> t{start};
    for (size_t i = 0; i + 1 < n; ++i)
    {
        if (f[i] == f[i + 1])
            continue;
        int d = GetAttackDir(f[i].x, f[i].z, f[i + 1].x, f[i + 1].z);
        if (i + 1 < n - 1)
        {
            if (GetAttackDir(f[i + 1].x, f[i + 1].z, f[i + 2].x, f[i + 2].z) != d)
                t.push_back(f[i + 1]);
        }
        else
        {
            t.push_back(f[i + 1]);
        }
    }
    if (t.size() > 1)
    {
        size_t a = 0;
        while (a + 1 < t.size())
        {
            // A clear line from the anchor to the last point makes everything between needless and
            // ends the pass.
            if (!HasBlockCrossLine(grid, t[a].x, t[a].z, t.back().x, t.back().z))
            {
                t[a + 1] = t.back();
                t.resize(a + 2);
                break;
            }
            int lo = static_cast<int>(a) + 1;
            int hi = static_cast<int>(t.size()) - 2;
            int found = 0;
            // Bisects for a far point t[mid + 1] still in clear line from the anchor. found can be
            // 0 only when none was, since mid starts at a + 1.
            while (lo <= hi)
            {
                int mid = (lo + hi) / 2;
                if (!HasBlockCrossLine(grid, t[a].x, t[a].z, t[mid + 1].x, t[mid + 1].z))
                {
                    found = mid;
                    lo = mid + 1;
                }
                else
                {
                    hi = mid - 1;
                }
            }
            if (found == 0)
            {
                ++a;
                continue;
            }
            // Removes the points between the anchor and t[found + 1]. With found 2 and anchor 0,
            // points 1 and 2 go and point 3 follows the anchor. The anchor stays put for another
            // try.
            t.erase(t.begin() + static_cast<std::ptrdiff_t>(a) + 1, t.begin() + found + 1);
        }
    }
    list.clear();
    for (const OTile& tile : t)
    {
        if (list.empty() || !(list.back() == tile))
            list.push_back(tile);
    }
}

OTry TrySearchPath(const OScene& scene, OTile start, OTile end, int32_t distance)
{
    OTry out;
    if (scene.grid == nullptr)
        return out;
    const OGrid& grid = *scene.grid;
    end.x = std::max(0, std::min(end.x, grid.tileX - 1));
    end.z = std::max(0, std::min(end.z, grid.tileZ - 1));
    if (start == end)
    {
        out.path = std::vector<OTile>{start};
        return out;
    }
    // With a distance given, a forbidden end is kept, as the path may stop short of it.
    if (distance == 0 && grid.IsForbid(end.x, end.z))
    {
        OTile nearest = FindNearestLine(grid, end, start);
        if (nearest == OTile{-1, -1} || nearest == start)
        {
            out.path = std::vector<OTile>{start};
            return out;
        }
        end = nearest;
    }
    OTileMethod tileMethod(grid);
    auto tileSearch = [&](OTile s, OTile e, int32_t bound) {
        out.searches.push_back(Search(s, e, tileMethod, bound));
        // Returns a copy, because later searches grow the vector and would invalidate a reference
        // into it.
        return out.searches.back();
    };

    OSearch direct = tileSearch(start, end, 800);
    OPath path = direct.path;
    // A partial path is good enough once it comes within distance; a path that reached the end is
    // not trimmed.
    if (direct.found || TrimPath(path, end, distance))
    {
        if (path && !path->empty())
            MakeAutoMoveListByTrack(grid, start, *path);
        out.path = path;
        out.result = out.path && out.path->size() > 1;
        return out;
    }

    // Has size 0, so Get returns null for every cell and the detour finds no candidate.
    static const OGuild kNoGuild;
    const OGuild& guild = scene.guild != nullptr ? *scene.guild : kNoGuild;
    OGuildMethod guildMethod(guild);
    std::vector<OTile> endCells = GetAroundPoints(end);
    std::vector<OTile> startCells = GetAroundPoints(start);
    float best = FLT_MAX;
    OPath bestHead, bestGuild, bestTail;
    for (const OTile& s : startCells)
    {
        const OGuildPoint* gs = guild.Get(s.x, s.z);
        if (gs == nullptr)
            continue;
        for (const OTile& e : endCells)
        {
            const OGuildPoint* ge = guild.Get(e.x, e.z);
            if (ge == nullptr)
                continue;
            out.searches.push_back(Search(s, e, guildMethod, 0));
            OSearch guildSearch = out.searches.back();
            if (!guildSearch.found)
                continue;
            OSearch head = tileSearch(start, gs->tile, 400);
            if (!head.found)
                continue;
            OSearch tail = tileSearch(ge->tile, end, 400);
            OPath tailPath = tail.path;
            if (!tail.found && !(distance != 0 && TrimPath(tailPath, end, distance)))
                continue;
            float total = CalcGuildPathDistance(guild, guildSearch.path) + CalcPathDistance(head.path) +
                          CalcPathDistance(tailPath);
            // Strictly less, so the earliest pair wins a tie.
            if (total < best)
            {
                bestHead = head.path;
                bestGuild = guildSearch.path;
                bestTail = tailPath;
                best = total;
            }
        }
    }
    if (best == FLT_MAX)
        return out;

    std::vector<OTile> list;
    // The last tile is left out because the next piece begins with it. A missing head means the
    // start already is the stand tile.
    if (bestHead)
        list.insert(list.end(), bestHead->begin(), bestHead->end() - 1);
    if (bestGuild)
    {
        for (size_t i = 0; i + 1 < bestGuild->size(); ++i)
        {
            const OGuildPoint* a = guild.Get((*bestGuild)[i].x, (*bestGuild)[i].z);
            const OGuildPoint* b = guild.Get((*bestGuild)[i + 1].x, (*bestGuild)[i + 1].z);
            if (a == nullptr || b == nullptr)
                continue;
            OSearch segment = tileSearch(a->tile, b->tile, 0);
            // A failed segment gives up the whole detour; the next best pair is not tried.
            if (!segment.found || !segment.path)
                return out;
            list.insert(list.end(), segment.path->begin(), segment.path->end() - 1);
        }
    }
    if (bestTail)
        list.insert(list.end(), bestTail->begin(), bestTail->end());
    else
        list.push_back(end);
    if (!list.empty())
        MakeAutoMoveListByTrack(grid, start, list);
    out.path = list;
    TrimPath(out.path, end, distance);
    out.result = out.path->size() > 1;
    return out;
}

} // namespace PathOracle
