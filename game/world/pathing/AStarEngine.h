#pragma once
// The A* loop over a search space: node storage, the open heap and the per-cell lookup, all reused from
// search to search so a steady search allocates nothing. A space answers the method's questions for
// cells it names by an int32 (a padded grid index, or the cell's key); the loop keeps the method's
// order of neighbours, its turn surcharge, the stop once the goal is opened, the node bound and the
// nearest reached cell on failure.
//
// The heap keeps index 0 over index 1 and the children 2k and 2k + 1 below every k of 1 and above; the
// order in which equal-F nodes leave it follows from that layout, so it is kept as it is.
//
// Shapes: the node (`AStarNode`: cell, G, H, parent, state) is `Node`, its parent an index into the
// search's node array; the open list (`AStarOpen` with `AStarNodeComparer`: smaller F ranks higher, no
// second key) is `Push`, `Pop`, `SiftUp` and `SiftDown` over `Slot`s, each node knowing its heap place
// so a cheaper way needs no scan for it; the node pool (`AStarNodePool`, `DEFAULT_MAX` 15000) and the
// node map keyed by `GetKey` are `Scratch`, whose arrays live from search to search. A pool cannot
// hand out a node twice here, so its double-release error has no counterpart.

#include <atomic>
#include <cstdint>
#include <vector>

#include "framework/utility/Tile.h"

namespace CorvaGame::AStarDetail
{

using CorvaFramework::Tile;

// Unit offsets of the eight directions, up first, clockwise.
inline constexpr int32_t kOffsetX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int32_t kOffsetZ[8] = {1, 1, 0, -1, -1, -1, 0, 1};

enum class NodeState : uint8_t
{
    Init = 0,
    Open = 1,
    Close = 2,
};

struct Node
{
    Tile tile;
    int32_t cell = 0;
    int32_t g = 0;
    int32_t h = 0;
    int32_t parent = -1;
    int32_t heapPos = -1;
    int8_t dirIn = -1; // the direction of the step from the parent
    NodeState state = NodeState::Init;
};

struct Slot
{
    int32_t f;
    int32_t node;
};

struct SearchCounts
{
    int32_t created = 0;
    int32_t expanded = 0;
};

// Scratch of one thread's searches. A flat array gives each cell's node of the search under way; a new
// search clears only the cells the last one bound, so the array stays four bytes a cell and is never
// swept whole.
class Scratch
{
public:
    // A new search over cells 0 .. count - 1.
    void Begin(size_t count);
    int32_t Find(int32_t cell) const { return m_NodeOf[static_cast<size_t>(cell)]; }
    void Bind(int32_t cell, int32_t node)
    {
        m_NodeOf[static_cast<size_t>(cell)] = node;
        m_Bound.push_back(cell);
    }

    std::vector<Node> nodes;
    std::vector<Slot> heap;

private:
    std::vector<int32_t> m_NodeOf; // -1: no node
    std::vector<int32_t> m_Bound;
};

// Moves `slot` up from index n; the slot comes in a register, since reading it back from the heap right
// after a narrower write to it stalls on the store.
inline void SiftUp(std::vector<Slot>& heap, std::vector<Node>& nodes, size_t n, Slot slot)
{
    while (n > 0)
    {
        size_t parent = n / 2;
        if (slot.f >= heap[parent].f)
            break;
        heap[n] = heap[parent];
        nodes[static_cast<size_t>(heap[n].node)].heapPos = static_cast<int32_t>(n);
        n = parent;
    }
    heap[n] = slot;
    nodes[static_cast<size_t>(slot.node)].heapPos = static_cast<int32_t>(n);
}

inline void Push(std::vector<Slot>& heap, std::vector<Node>& nodes, Slot slot)
{
    heap.emplace_back();
    SiftUp(heap, nodes, heap.size() - 1, slot);
}

inline void SiftDown(std::vector<Slot>& heap, std::vector<Node>& nodes, size_t n)
{
    const size_t count = heap.size();
    Slot slot = heap[n];
    size_t c = 2 * n;
    while (c < count)
    {
        // At the root c is 0, so only index 1 is looked at.
        if ((c | 1) < count && heap[c | 1].f < heap[c].f)
            c |= 1;
        if (slot.f <= heap[c].f)
            break;
        heap[n] = heap[c];
        nodes[static_cast<size_t>(heap[n].node)].heapPos = static_cast<int32_t>(n);
        n = c;
        c = 2 * c;
    }
    heap[n] = slot;
    nodes[static_cast<size_t>(slot.node)].heapPos = static_cast<int32_t>(n);
}

inline int32_t Pop(std::vector<Slot>& heap, std::vector<Node>& nodes)
{
    int32_t top = heap[0].node;
    Slot last = heap.back();
    heap.pop_back();
    if (!heap.empty())
    {
        heap[0] = last;
        nodes[static_cast<size_t>(last.node)].heapPos = 0;
        if (heap.size() > 1)
            SiftDown(heap, nodes, 0);
    }
    return top;
}

// Runs one search; the path (start .. goal or the nearest reached cell) goes into `path`, empty when
// there is none. Answers whether the goal was reached; a raised cancel flag ends the search without path.
//
// Space: bool Locate(Tile, int32_t& cell); int32_t Neighbour(int32_t cell, Tile next, int d);
// bool CanMove(int32_t cell, Tile point, int d, int32_t nextCell, Tile next); int32_t GetG(int32_t cell,
// Tile point, int d); int32_t GetH(int32_t cell, Tile point); int32_t Turn(); int32_t Find(int32_t cell);
// void Bind(int32_t cell, int32_t node); size_t CellCount().
template <class Space>
bool Run(Scratch& s, Space& space, Tile start, Tile end, int32_t maxStep, const std::atomic<bool>* cancel,
         std::vector<Tile>& path, SearchCounts& counts)
{
    path.clear();
    counts = {};
    if (start == end)
        return true;
    int32_t startCell = 0;
    if (!space.Locate(start, startCell))
    {
        // No neighbour of a cell this far out lies on the grid: the start alone is reached.
        counts = {1, 1};
        return false;
    }
    s.Begin(space.CellCount());
    std::vector<Node>& nodes = s.nodes;
    std::vector<Slot>& heap = s.heap;
    nodes.clear();
    heap.clear();

    Node& first = nodes.emplace_back();
    first.tile = start;
    first.cell = startCell;
    first.h = space.GetH(startCell, start);
    first.state = NodeState::Open;
    space.Bind(startCell, 0);
    heap.push_back({first.h, 0});
    first.heapPos = 0;

    const int32_t turn = space.Turn();
    int32_t endNode = -1;
    int32_t nearest = 0;
    int32_t nearestH = first.h;
    int32_t expanded = 0;
    bool cancelled = false;
    for (;;)
    {
        if (cancel != nullptr && cancel->load(std::memory_order_relaxed))
        {
            cancelled = true;
            break;
        }
        const int32_t current = Pop(heap, nodes);
        // Copied before the state is written, which a copy right after would wait on.
        const Node parent = nodes[static_cast<size_t>(current)];
        nodes[static_cast<size_t>(current)].state = NodeState::Close;
        ++expanded;
        const bool hasGrandparent = parent.parent >= 0;
        for (int d = 0; d < 8; ++d)
        {
            const Tile next{parent.tile.x + kOffsetX[d], parent.tile.z + kOffsetZ[d]};
            const int32_t nextCell = space.Neighbour(parent.cell, next, d);
            if (!space.CanMove(parent.cell, parent.tile, d, nextCell, next))
                continue;
            int32_t g = space.GetG(parent.cell, parent.tile, d);
            if (hasGrandparent && parent.dirIn != d)
                g += turn;
            int32_t index = space.Find(nextCell);
            if (index >= 0)
            {
                Node& node = nodes[static_cast<size_t>(index)];
                if (node.state == NodeState::Open && parent.g + g < node.g)
                {
                    node.g = parent.g + g;
                    node.parent = current;
                    node.dirIn = static_cast<int8_t>(d);
                    SiftUp(heap, nodes, static_cast<size_t>(node.heapPos), {node.g + node.h, index});
                }
                continue;
            }
            index = static_cast<int32_t>(nodes.size());
            const int32_t h = space.GetH(nextCell, next);
            // Written field by field: a node built aside and copied in would be read back before its
            // stores land.
            Node& node = nodes.emplace_back();
            node.tile = next;
            node.cell = nextCell;
            node.g = parent.g + g;
            node.h = h;
            node.parent = current;
            node.dirIn = static_cast<int8_t>(d);
            node.state = NodeState::Open;
            space.Bind(nextCell, index);
            Push(heap, nodes, {parent.g + g + h, index});
            if (h < nearestH)
            {
                nearest = index;
                nearestH = h;
            }
            if (next == end)
                endNode = index;
        }
        if (endNode >= 0 || heap.empty())
            break;
        if (maxStep >= 1 && static_cast<int32_t>(nodes.size()) > maxStep)
            break;
    }
    counts = {static_cast<int32_t>(nodes.size()), expanded};
    if (cancelled)
        return false;
    int32_t last = endNode >= 0 ? endNode : nearest;
    if (endNode < 0 && last == 0)
        return false;
    size_t length = 0;
    for (int32_t i = last; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
        ++length;
    path.resize(length);
    for (int32_t i = last; i >= 0; i = nodes[static_cast<size_t>(i)].parent)
        path[--length] = nodes[static_cast<size_t>(i)].tile;
    return endNode >= 0;
}

} // namespace CorvaGame::AStarDetail
