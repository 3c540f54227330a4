#pragma once
// The movers that reach beyond one walk on one map: an endless patrol from one drawn tile of an area to
// the next (asking the server for a transfer when the area lies on another map), and a walk to a tile of
// another map over the chain of jump points and jump NPCs the route search gives. The path-finding
// element tells both when a new map has been entered.

#include "game/role/core/IMover.h"
#include "game/world/MapJumpSearching.h"

#include <cstdint>
#include <stack>

namespace CorvaGame
{

class PatrolMove : public IMover
{
public:
    PatrolMove() = default;
    PatrolMove(Role* host, uint16_t mapId, int x, int z, int width, int height)
    {
        UpdateData(host, mapId, x, z, width, height);
    }

    void UpdateData(Role* host, uint16_t mapId, int x, int z, int width, int height);
    bool IsReachTargetMap() const { return m_IsReachTargetMap; }
    bool SearchNextPoint() const { return m_SearchNextPoint; }
    bool IsStopped() const { return m_StopToEndMove; }
    bool IsPaused() const { return m_PauseCurrentMove; }

    void StartAutoMove() override;
    bool Update() override;
    void StopMove() override;
    void PauseMove() override;
    void ReStartMove() override;
    bool OnEnd() override;
    // A map has been entered: the patrol begins when it is the patrol map.
    void OnJumpMapContinueMove();

private:
    void BeginPatrol();
    // Walks to the next patrol tile; false when no path leads there.
    bool WalkToNextTile();

    uint16_t m_MapID = 0;
    bool m_IsReachTargetMap = false;
    bool m_SearchNextPoint = false;
    bool m_StopToEndMove = false;
    bool m_PauseCurrentMove = false;
    int32_t m_MapPosX = 0;
    int32_t m_MapPosZ = 0;
    int32_t patrolWidth = 0;
    int32_t patrolHeight = 0;
};

class AdvancedAutoMove : public IMover
{
public:
    using JumpInfo = MapJumpSearching::JumpInfo;

    AdvancedAutoMove() = default;
    AdvancedAutoMove(Role* host, uint16_t mapId, Tile target, bool isMapTile)
    {
        UpdateData(host, mapId, target, isMapTile);
    }

    // `isMapTile`: the target is a map tile, turned into a grid tile once its map is entered.
    void UpdateData(Role* host, uint16_t mapId, Tile target, bool isMapTile);
    std::size_t JumpsLeft() const { return m_JumpInfos.size(); }
    uint16_t MapJumpNpcID() const { return m_MapJumpNpcID; }
    int32_t MapJumpNpcParam() const { return m_MapJumpNpcParam; }

    void StartAutoMove() override;
    void ReStartMove() override;
    bool OnEnd() override;
    // A map has been entered: the next leg starts when it is the map the next jump leads to.
    void OnJumpMapContinueMove();
    void SetNpcJumpParam(uint16_t id, int param);
    // Sends the jump NPC's request once that NPC is present; true when it went out.
    bool DoMapNpcJump();

private:
    void TryStartAutoMove();
    void InitData() { m_IsFinishAutoMove = true; }

    uint16_t m_TargetMapID = 0;
    // The jumps still to take, the next on top: the mover's own copy of the search's answer.
    std::stack<JumpInfo> m_JumpInfos;
    uint16_t m_MapJumpNpcID = 0;
    int32_t m_MapJumpNpcParam = 0;
    bool m_IsLBOriginPoint = true;
};

} // namespace CorvaGame
