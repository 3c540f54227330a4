#pragma once
// The element that finds paths and moves its role along them (direct, patrol, follow and automatic
// moves). Until the movers land it keeps the walking speed and records the moves asked of it, so the
// controller's requests can be followed; it never moves and never holds a paused move.

#include "framework/utility/Tile.h"
#include "game/role/RoleElement.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaGame
{

// The mover kinds.
enum class AutoMoveType : int32_t
{
    None = 0,
    SimpleMove = 1,
    AdvanvedMove = 2,
    DirectJumpMove = 3,
    DirectMoveToPoint = 4,
    TeamMove = 5,
    FollowMove = 6,
    PatrolMove = 7,
};

// What the current mover waits for.
enum class MoveState : int32_t
{
    Init = 0,
    ReadyMove = 1,
    OnMove = 2,
    Pause = 3,
    WaitOnContinue = 4,
    Finish = 5,
};

class RolePathfinding : public RoleElement
{
public:
    using Tile = CorvaFramework::Tile;

    // The requests kept at most; older ones are dropped first.
    static constexpr std::size_t MaxRecorded = 32;

    // Logic tiles per second.
    virtual void SetMoveSpeed(float speed) { m_MoveSpeed = speed; }
    float MoveSpeed() const { return m_MoveSpeed; }

    // The zero tile is no target and is ignored.
    virtual void StartAutoMove(Tile TargetPos, bool bForceMove);
    virtual void StartAutoMove(uint16_t NPCID);
    virtual void StartAutoMove(uint16_t MapID, Tile TargetPos, bool DirectJump, bool IsLTOriginPoint);
    virtual void StartAutoPatrol(uint16_t mapId, int x, int z, int width, int height, int TrackQuest,
                                 int TrackNumID);
    virtual void ReStartMove();
    virtual void StopMove(bool isServer);
    virtual void OnStopTeamAutoMove(bool isServer);

    virtual bool IsMoving() const { return false; }
    virtual MoveState MoverState() const { return MoveState::Init; }
    virtual bool IsPauseMoveTypeNone() const { return true; }

    // The requests in the order they came, each as "Operation(arguments)".
    const std::vector<std::string>& Requests() const { return m_Requests; }
    void ClearRequests() { m_Requests.clear(); }

private:
    void Record(std::string request);

    float m_MoveSpeed = 0.0f;
    std::vector<std::string> m_Requests;
};

} // namespace CorvaGame
