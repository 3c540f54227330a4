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

    // Milliseconds to walk one pixel (a tile is 16).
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

    // What the movers ask while walking: the jump point test once a frame, the final tile at once and a
    // tile on the way, which the element may send by time and distance.
    virtual void CheckJumpPoint() { ++m_JumpPointChecks; }
    virtual void SynSelfPosition(bool enforce);
    virtual void SynSelfPositionWithThread(int x, int z);

    // The requests in the order they came, each as "Operation(arguments)".
    const std::vector<std::string>& Requests() const { return m_Requests; }
    void ClearRequests() { m_Requests.clear(); }
    // The tiles handed on for reports, each as "x,z", oldest dropped first as the requests are.
    const std::vector<std::string>& PositionReports() const { return m_PositionReports; }
    int JumpPointChecks() const { return m_JumpPointChecks; }

private:
    static void Record(std::vector<std::string>& list, std::string entry);
    void Record(std::string request) { Record(m_Requests, std::move(request)); }

    float m_MoveSpeed = 0.0f;
    std::vector<std::string> m_Requests;
    std::vector<std::string> m_PositionReports;
    int m_JumpPointChecks = 0;
};

} // namespace CorvaGame
