/*
 * Turns the map and NPC jump tables into directed graphs of maps and searches them breadth first.
 * OnInit has to run before FindPath can give a route, since an unbuilt graph knows no names. The
 * build numbers the map names, sizes the per-map arrays by that count, adds the jumps and then
 * sorts the neighbours. Both FindPath forms end in Find, which uses the chosen graph's own arrays
 * as its queue and fills the one result stack, so a result holds only until the next search.
 */
#include "game/world/MapJumpSearching.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/SceneTool.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;

namespace
{

// Must match the destination fields that ToMapID can return.
constexpr int32_t NPC_DESTINATION_COUNT = 6;

// Any index outside 0 to 4 gives the sixth field, so callers keep the index in range themselves.
uint16_t ToMapID(const npc_jump& row, int32_t index)
{
    switch (index)
    {
    case 0:
        return row.ToMapID1;
    case 1:
        return row.ToMapID2;
    case 2:
        return row.ToMapID3;
    case 3:
        return row.ToMapID4;
    case 4:
        return row.ToMapID5;
    default:
        return row.ToMapID6;
    }
}

// The jump row and its NPC share one id. Null for a null row as well as for an NPC the table
// lacks.
npc_genDataPool::Row NpcOf(const std::shared_ptr<npc_jump>& row)
{
    return row != nullptr ? npc_genDataPool::Instance().Get(row->Id) : nullptr;
}

// The from index fills the high 16 bits and the to index the low 16, so direction matters: 2 to 3
// is 131075, 3 to 2 is 196610. An index over 65535 would collide with other pairs.
uint32_t JumpKey(uint32_t from, uint32_t to)
{
    return (from << 16) | to;
}

} // namespace

// ---- one jump --------------------------------------------------------------------------------------------

MapJumpSearching::JumpInfo::JumpInfo(std::shared_ptr<jump> row) : MapJumpInfo(std::move(row)), IsMapJump(true)
{
}

// IsMapJump keeps its default of false, which sends the getters down the NPC branch.
MapJumpSearching::JumpInfo::JumpInfo(std::shared_ptr<npc_jump> row, int32_t index)
    : NpcJumpInfo(std::move(row)), NpcJumpIndex(index)
{
}

// A map jump without a row gives an empty name silently; only the NPC branch logs. A
// default-constructed object counts as an NPC jump without a row.
std::string MapJumpSearching::JumpInfo::GetFromMap() const
{
    if (IsMapJump)
    {
        return MapJumpInfo != nullptr ? MapJumpInfo->FromMap : std::string();
    }
    if (const auto npc = NpcOf(NpcJumpInfo))
    {
        return npc->MapKeyName;
    }
    CDebug::Log("跳转地图节点查询错误GetFromMap！");
    return {};
}

std::string MapJumpSearching::JumpInfo::GetToMap() const
{
    if (IsMapJump)
    {
        return MapJumpInfo != nullptr ? MapJumpInfo->ToMap : std::string();
    }
    // The range check matters because ToMapID would answer a bad index with the sixth destination.
    if (NpcJumpInfo != nullptr && NpcJumpIndex >= 0 && NpcJumpIndex < NPC_DESTINATION_COUNT)
    {
        if (const auto map = mapDataPool::Instance().Get(ToMapID(*NpcJumpInfo, NpcJumpIndex)))
        {
            return map->KeyName;
        }
    }
    CDebug::LogError("跳转地图节点查询错误GetToMap！\n");
    return {};
}

int32_t MapJumpSearching::JumpInfo::GetPosX() const
{
    if (IsMapJump)
    {
        return MapJumpInfo != nullptr ? MapJumpInfo->FromLeft : 0;
    }
    if (const auto npc = NpcOf(NpcJumpInfo))
    {
        return npc->X;
    }
    CDebug::LogError("跳转地图节点查询错误GetPosX！\n");
    return 0;
}

int32_t MapJumpSearching::JumpInfo::GetPosY() const
{
    if (IsMapJump)
    {
        return MapJumpInfo != nullptr ? SceneTool::ChangeLogicPosZ(MapJumpInfo->FromTop, 0) : 0;
    }
    if (const auto npc = NpcOf(NpcJumpInfo))
    {
        return SceneTool::ChangeLogicPosZ(npc->Y, 0);
    }
    CDebug::LogError("跳转地图节点查询错误GetPosY！\n");
    return 0;
}

Tile MapJumpSearching::JumpInfo::GetPos() const
{
    return {GetPosX(), GetPosY()};
}

// Also -1 for an NPC jump that has no row.
int32_t MapJumpSearching::JumpInfo::GetJumpNPCID() const
{
    return IsMapJump || NpcJumpInfo == nullptr ? -1 : NpcJumpInfo->Id;
}

int32_t MapJumpSearching::JumpInfo::GetJumpNPCParam() const
{
    return IsMapJump ? 0 : NpcJumpIndex;
}

// ---- the graphs ------------------------------------------------------------------------------------------

void MapJumpSearching::Graph::AddName(const std::string& name)
{
    // A name already known keeps its number. New ones take the current size, so the third distinct
    // name gets 2 and the numbers run from 0 without gaps, which lets them index the vectors.
    m_NameToIndex.try_emplace(name, static_cast<int32_t>(m_NameToIndex.size()));
}

// The links vector must already be sized. A repeated pair is pushed again here and removed after
// the build, while its jump entry is overwritten at once.
void MapJumpSearching::Graph::AddRelation(int32_t from, int32_t to, JumpInfo info)
{
    m_MapinfoLinks[static_cast<std::size_t>(from)].push_back(static_cast<uint32_t>(to));
    m_JumpInfo.insert_or_assign(JumpKey(static_cast<uint32_t>(from), static_cast<uint32_t>(to)),
                                std::move(info));
}

void MapJumpSearching::Graph::Clear()
{
    *this = Graph{};
}

void MapJumpSearching::OnInit()
{
    // A normal build is recognised by its names; m_Built is set only when the tables were too
    // large. Empty tables set neither, so the next call reads them again.
    if (m_Built || !m_Graph.m_NameToIndex.empty())
    {
        return;
    }
    OnInitData();
}

// The pool's key order decides both the numbering of the maps and which row wins for a repeated
// pair.
std::vector<std::shared_ptr<jump>> MapJumpSearching::AcceptedMapJumps()
{
    std::vector<std::shared_ptr<jump>> accepted;
    const jumpDataPool& pool = jumpDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        if (auto row = pool.Get(key); row != nullptr)
        {
            accepted.push_back(std::move(row));
        }
    }
    return accepted;
}

std::vector<MapJumpSearching::NpcJump> MapJumpSearching::AcceptedNpcJumps()
{
    const mapDataPool& maps = mapDataPool::Instance();
    std::vector<NpcJump> accepted;
    const npc_jumpDataPool& pool = npc_jumpDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        auto row = pool.Get(key);
        const auto npc = NpcOf(row);
        // A null row has no NPC either, so the row can be dereferenced below.
        if (npc == nullptr)
        {
            continue;
        }
        NpcJump npcJump{row, npc->MapKeyName, {}};
        for (int32_t i = 0; i < NPC_DESTINATION_COUNT; ++i)
        {
            // Id 0 (an unused destination) and ids the map table lacks give no edge.
            if (const auto map = maps.Get(ToMapID(*row, i)); map != nullptr)
            {
                // The field index is stored because skipped destinations shift positions: if only
                // the second field names a known map, it sits at position 0 with index 1.
                npcJump.destinations.push_back({i, map->KeyName});
            }
        }
        // Added even without destinations, so the NPC's own map still gets a number.
        accepted.push_back(std::move(npcJump));
    }
    return accepted;
}

void MapJumpSearching::OnInitData()
{
    const std::vector<NpcJump> npcJumps = AcceptedNpcJumps();
    const std::vector<std::shared_ptr<jump>> mapJumps = AcceptedMapJumps();

    // Maps met through NPCs are numbered first in the combined graph.
    for (const NpcJump& npcJump : npcJumps)
    {
        // Each graph numbers its maps separately, so one map can have different indexes in the
        // combined and the NPC graph. An index is meaningful only with the select type it was
        // looked up for.
        m_Graph.AddName(npcJump.fromMap);
        m_GraphNpcJP.AddName(npcJump.fromMap);
        for (const NpcDestination& destination : npcJump.destinations)
        {
            m_Graph.AddName(destination.toMap);
            m_GraphNpcJP.AddName(destination.toMap);
        }
    }
    for (const auto& row : mapJumps)
    {
        for (const std::string* name : {&row->FromMap, &row->ToMap})
        {
            m_Graph.AddName(*name);
            m_GraphJP.AddName(*name);
        }
    }
    // The combined graph holds every name of the other two, so checking it covers all three. At
    // 65535 names the highest index is 65534, which fits the 16-bit key.
    if (m_Graph.m_NameToIndex.size() > MAX_MAP_COUNT)
    {
        CDebug::LogError(
            "MapJumpSearching: the jump tables name {0} maps, more than {1}; no route across maps",
            m_Graph.m_NameToIndex.size(), MAX_MAP_COUNT);
        // With no names left every lookup gives -1, and searches return an empty route.
        m_Graph.Clear();
        m_GraphJP.Clear();
        m_GraphNpcJP.Clear();
        // Keys hold a map index in 16 bits; tables this large are not read again at the next scene.
        m_Built = true;
        return;
    }
    // Sizes can be set only after all names are numbered, and must be set before AddRelation
    // indexes the links. One record per map is enough because a search queues a map at most once.
    for (Graph* graph : {&m_Graph, &m_GraphJP, &m_GraphNpcJP})
    {
        const std::size_t n = graph->m_NameToIndex.size();
        graph->m_MapinfoLinks.assign(n, {});
        graph->m_pRecord.assign(n, Record{});
        graph->m_Queued.assign(n, false);
    }

    for (const auto& row : mapJumps)
    {
        if (!AddMapRelation(row, SELECT_ALL) || !AddMapRelation(row, SELECT_MAP_JUMP))
        {
            CDebug::Log("添加某个Jump节点对应关系失败!");
        }
    }
    for (const NpcJump& npcJump : npcJumps)
    {
        AddMapRelation(npcJump, SELECT_ALL);
        AddMapRelation(npcJump, SELECT_NPC_JUMP);
    }
    for (Graph* graph : {&m_Graph, &m_GraphJP, &m_GraphNpcJP})
    {
        for (std::vector<uint32_t>& links : graph->m_MapinfoLinks)
        {
            // Sorting comes first because unique drops only adjacent repeats: 4, 2, 4 becomes 2,
            // 4.
            std::sort(links.begin(), links.end());
            links.erase(std::unique(links.begin(), links.end()), links.end());
        }
    }
}

bool MapJumpSearching::AddMapRelation(const std::shared_ptr<jump>& row, int32_t selectType)
{
    const int32_t from = GetIndexByName(row->FromMap, selectType);
    const int32_t to = GetIndexByName(row->ToMap, selectType);
    if (from == -1 || to == -1)
    {
        return false;
    }
    if (selectType == SELECT_ALL || selectType == SELECT_MAP_JUMP)
    {
        GraphOf(selectType)->AddRelation(from, to, JumpInfo(row));
    }
    return true;
}

// A select type that takes no NPC jumps is skipped and counts as success.
bool MapJumpSearching::AddMapRelation(const NpcJump& npcJump, int32_t selectType)
{
    if (selectType != SELECT_ALL && selectType != SELECT_NPC_JUMP)
    {
        return true;
    }
    Graph* graph = GraphOf(selectType);
    const int32_t from = GetIndexByName(npcJump.fromMap, selectType);
    for (const NpcDestination& destination : npcJump.destinations)
    {
        const int32_t to = GetIndexByName(destination.toMap, selectType);
        if (from != -1 && to != -1)
        {
            graph->AddRelation(from, to, JumpInfo(npcJump.row, destination.index));
        }
    }
    return true;
}

const MapJumpSearching::Graph* MapJumpSearching::GraphOf(int32_t selectType) const
{
    switch (selectType)
    {
    case SELECT_ALL:
        return &m_Graph;
    case SELECT_MAP_JUMP:
        return &m_GraphJP;
    case SELECT_NPC_JUMP:
        return &m_GraphNpcJP;
    default:
        return nullptr;
    }
}

// -1 stands for an unknown name and for an unknown select type alike.
int32_t MapJumpSearching::GetIndexByName(const std::string& name, int32_t selectType) const
{
    const Graph* graph = GraphOf(selectType);
    if (graph == nullptr)
    {
        return -1;
    }
    const auto found = graph->m_NameToIndex.find(name);
    return found != graph->m_NameToIndex.end() ? found->second : -1;
}

// False only when the graph has no such jump; a select type without a graph pushes nothing and
// gives true. The jump is copied onto the stack.
bool MapJumpSearching::PushJumpObject(uint32_t from, uint32_t to, int32_t selectType)
{
    const Graph* graph = GraphOf(selectType);
    if (graph == nullptr)
    {
        return true;
    }
    const auto found = graph->m_JumpInfo.find(JumpKey(from, to));
    if (found == graph->m_JumpInfo.end())
    {
        return false;
    }
    m_JumpListResult.push(found->second);
    return true;
}

// ---- the search ------------------------------------------------------------------------------------------

const MapJumpSearching::JumpList* MapJumpSearching::FindPath(uint16_t CurSceneID, uint16_t TargetSceneID)
{
    const mapDataPool& maps = mapDataPool::Instance();
    const auto current = maps.Get(CurSceneID);
    const auto target = maps.Get(TargetSceneID);
    // Null is kept for unknown ids; a known pair without a route gives an empty stack instead.
    if (current == nullptr || target == nullptr)
    {
        return nullptr;
    }
    return &Find(current->KeyName, target->KeyName);
}

const MapJumpSearching::JumpList& MapJumpSearching::FindPath(const std::string& CurSceneName,
                                                             const std::string& TargetSceneName)
{
    return Find(CurSceneName, TargetSceneName);
}

const MapJumpSearching::JumpList& MapJumpSearching::Find(const std::string& begin, const std::string& end)
{
    // Emptied before the checks, so an early return never hands back the previous route.
    m_JumpListResult = {};
    const SceneRoleHooks& roles = SceneRoleHooks::Current();
    // The own role as the role manager has it: one made but not yet placed by its appear notice already
    // has the select type a route needs.
    if (!roles.SelfExists || !roles.SelfExists())
    {
        return m_JumpListResult;
    }
    // 3 asks for no route across maps; like any unknown type it names no graph.
    const int64_t transfer = roles.SelfPathfindingTransfer ? roles.SelfPathfindingTransfer() : 0;
    // An unknown type becomes -1, which makes both index lookups fail; the function then returns
    // before GraphOf is dereferenced.
    const int32_t selectType =
        transfer >= SELECT_ALL && transfer <= SELECT_NPC_JUMP ? static_cast<int32_t>(transfer) : -1;
    const int32_t b = GetIndexByName(begin, selectType);
    const int32_t e = GetIndexByName(end, selectType);
    // Equal indexes mean the role is already on the target map, so no jump is needed.
    if (b == e || b == -1 || e == -1)
    {
        return m_JumpListResult;
    }
    Graph& graph = *GraphOf(selectType);
    std::vector<Record>& records = graph.m_pRecord;
    for (Record& record : records)
    {
        record.Clear();
    }
    // Flags left from the previous search would hide those maps from this one.
    std::fill(graph.m_Queued.begin(), graph.m_Queued.end(), false);

    // Breadth first: each map is queued once, so the first time the end map is met is over the fewest jumps.
    records[0] = {-1, static_cast<uint32_t>(b)};
    graph.m_Queued[static_cast<std::size_t>(b)] = true;
    // Records from head up to tail are waiting. Slots before head are never reused, because
    // PrevPos of later records points back into them.
    std::size_t head = 0;
    std::size_t tail = 1;
    for (; head < tail; ++head)
    {
        const uint32_t cur = records[head].CurrIdx;
        for (const uint32_t k : graph.m_MapinfoLinks[cur])
        {
            // The end map is recognised as a neighbour, before it is queued, so it has no record
            // of its own and its last jump is pushed separately.
            if (k == static_cast<uint32_t>(e))
            {
                // Last jump first, so the jump that leaves the begin map ends on top.
                PushJumpObject(cur, k, selectType);
                uint32_t to = cur;
                // For a route A, B, C the records are 0 = {-1, A} and 1 = {0, B}. C is met from B,
                // so B to C is pushed first; PrevPos 0 then leads to A and pushes A to B on top.
                // The -1 of record 0 ends the walk.
                for (int32_t r = records[head].PrevPos; r != -1;
                     r = records[static_cast<std::size_t>(r)].PrevPos)
                {
                    const uint32_t from = records[static_cast<std::size_t>(r)].CurrIdx;
                    PushJumpObject(from, to, selectType);
                    to = from;
                }
                return m_JumpListResult;
            }
            if (!graph.m_Queued[k])
            {
                // Marked when queued, not when visited; otherwise two maps sharing a neighbour
                // would queue it twice and could overrun the records.
                graph.m_Queued[k] = true;
                records[tail++] = {static_cast<int32_t>(head), k};
            }
        }
    }
    // The queue ran dry: the end map cannot be reached with this kind of jump, and the stack is
    // empty.
    return m_JumpListResult;
}

} // namespace CorvaGame
