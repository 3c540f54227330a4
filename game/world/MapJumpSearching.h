#pragma once
// The route of the own role across maps: the fewest jumps from one map to another over map-to-map jump
// points and NPCs that send a role to other maps. Three graphs of maps (both kinds, map jumps only, NPC
// jumps only) are built once from the world tables; the own role's transfer attribute picks the one a
// search walks. Neighbours are kept in ascending map index, so among routes of equal length the one
// through the lowest-numbered maps is found. Main thread.
//
// An NPC jump whose NPC is missing, and an NPC destination the map table lacks, make no edge; of rows
// giving the same pair of maps the last one added wins. Tables naming 65536 maps or more give no graph
// at all (logged), since a jump is keyed by its two map indexes in 16 bits each.

#include <cstdint>
#include <memory>
#include <stack>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/base/Singleton.h"
#include "framework/utility/Tile.h"

class jump;
class npc_jump;

namespace CorvaGame
{

class MapJumpSearching : public CorvaFramework::Singleton<MapJumpSearching>
{
public:
    // The most maps a graph may hold.
    static constexpr std::size_t MAX_MAP_COUNT = 0xFFFF;

    // One jump of a route: a map jump point, or one of an NPC's six destinations.
    class JumpInfo
    {
    public:
        JumpInfo() = default;
        explicit JumpInfo(std::shared_ptr<jump> row);
        JumpInfo(std::shared_ptr<npc_jump> row, int32_t index);

        std::shared_ptr<jump> MapJumpInfo;
        std::shared_ptr<npc_jump> NpcJumpInfo;
        bool IsMapJump = false;
        // 0 to 5: which of the NPC's destinations.
        int32_t NpcJumpIndex = 0;

        // Key names of the map the jump starts on and the map it leads to; empty when the NPC or the
        // destination map is missing (logged).
        std::string GetFromMap() const;
        std::string GetToMap() const;
        // Where the role goes to jump: the table's x, and its row as a grid row of the current map.
        int32_t GetPosX() const;
        int32_t GetPosY() const;
        CorvaFramework::Tile GetPos() const;
        // -1 and 0 for a map jump.
        int32_t GetJumpNPCID() const;
        int32_t GetJumpNPCParam() const;
    };
    using JumpList = std::stack<JumpInfo>;

    // One slot of the search queue.
    struct Record
    {
        int32_t PrevPos = -1;
        uint32_t CurrIdx = 0;
        void Clear()
        {
            PrevPos = -1;
            CurrIdx = 0;
        }
    };

    // Builds the graphs from the tables; later calls do nothing once a build has seen rows.
    void OnInit();
    // The jumps from one map to another, the first on top; null when a map id is not in the map table.
    // Every search refills the same stack.
    const JumpList* FindPath(uint16_t CurSceneID, uint16_t TargetSceneID);
    const JumpList& FindPath(const std::string& CurSceneName, const std::string& TargetSceneName);

private:
    // The select types: both kinds, map jumps, NPC jumps.
    static constexpr int32_t SELECT_ALL = 0;
    static constexpr int32_t SELECT_MAP_JUMP = 1;
    static constexpr int32_t SELECT_NPC_JUMP = 2;

    struct Graph
    {
        std::unordered_map<std::string, int32_t> m_NameToIndex;
        // Per map, the maps one jump reaches, ascending and each once.
        std::vector<std::vector<uint32_t>> m_MapinfoLinks;
        std::vector<Record> m_pRecord;
        std::vector<bool> m_Queued;
        std::unordered_map<uint32_t, JumpInfo> m_JumpInfo;

        void AddName(const std::string& name);
        void AddRelation(int32_t from, int32_t to, JumpInfo info);
        void Clear();
    };
    // An NPC destination that the map table holds.
    struct NpcDestination
    {
        int32_t index = 0;
        std::string toMap;
    };
    struct NpcJump
    {
        std::shared_ptr<npc_jump> row;
        std::string fromMap;
        std::vector<NpcDestination> destinations;
    };

    void OnInitData();
    // The rows in the pools' order; an NPC jump only when its NPC exists.
    static std::vector<std::shared_ptr<jump>> AcceptedMapJumps();
    static std::vector<NpcJump> AcceptedNpcJumps();
    bool AddMapRelation(const std::shared_ptr<jump>& row, int32_t selectType);
    bool AddMapRelation(const NpcJump& npcJump, int32_t selectType);
    const Graph* GraphOf(int32_t selectType) const;
    Graph* GraphOf(int32_t selectType)
    {
        return const_cast<Graph*>(static_cast<const MapJumpSearching*>(this)->GraphOf(selectType));
    }
    int32_t GetIndexByName(const std::string& name, int32_t selectType) const;
    bool PushJumpObject(uint32_t from, uint32_t to, int32_t selectType);
    const JumpList& Find(const std::string& begin, const std::string& end);

    Graph m_Graph;
    Graph m_GraphJP;
    Graph m_GraphNpcJP;
    JumpList m_JumpListResult;
    bool m_Built = false;
};

} // namespace CorvaGame
