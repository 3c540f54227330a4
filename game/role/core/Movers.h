#pragma once
// The movers on the current map and the transfer to another: a click walk whose path is searched on the
// path service's worker, straight walks to points the server dictates, a follower that keeps near
// another role, and a walk that asks the server to carry the role to another map first.

#include "game/role/core/IMover.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace CorvaGame
{

// Walks to a client tile of the current map; the walk starts when the worker's path comes back.
class SimpleAutoMove : public IMover
{
public:
    SimpleAutoMove() = default;
    SimpleAutoMove(Role* host, Tile target) { UpdateData(host, target); }

    void UpdateData(Role* host, Tile target)
    {
        m_Host = host;
        m_TargetMoveLogicPos = target;
    }
    // False while a search runs.
    bool SearchState() const { return m_SearchState; }

    void StartAutoMove() override;
    bool Update() override;
    bool OnEnd() override;
    // Also drops a search still under way: its answer must not start a walk the pause holds.
    void PauseMove() override;
    void ReStartMove() override;

private:
    void OnSearched(bool result, const std::vector<Tile>& path);

    bool m_SearchState = false;
    // The search whose answer is awaited. An answer of an earlier one is dropped: walked first, it would
    // carry the role off the tile the later search starts from, which then snaps it back.
    uint64_t m_Search = 0;
    // Lets a search answered after the mover is gone find nothing.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Walks straight lines to one client tile after another, through whatever lies between.
class DirectPointMove : public IMover
{
public:
    // How long an arrived mover waits for a further point before it finishes, in milliseconds.
    static constexpr int32_t WAIT_SECONDM = 120;

    DirectPointMove() = default;
    DirectPointMove(Role* host, int x, int y)
    {
        m_Host = host;
        m_TargetMoveLogicPos = {x, y};
    }
    ~DirectPointMove() override;

    // A finished mover, or one without a target yet, takes the point as its target (the caller starts it);
    // any other queues it.
    void AddMoveData(int x, int y);
    std::size_t QueuedPoints() const { return m_MoveTargetClips.size(); }
    bool IsStartDelay() const { return m_IsStartDelay; }

    void StartAutoMove() override;
    void InitMoveState() override;
    bool OnUpdate() override;
    bool End() override;
    bool OnEnd() override;

protected:
    std::deque<Tile> m_MoveTargetClips;
    bool m_ContinueWalkFlag = true;
    int64_t m_StopWalkAniTime = 0;

private:
    Platform::Routine DelayStart(std::weak_ptr<bool> alive);
    bool HostUnplaced() const;

    bool m_IsStartDelay = false;
    Platform::RoutineHandle m_DelayStartCoroutine;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

// Keeps its host near a leader: samples the leader's tile every 300 ms, walks behind it at a speed that
// grows with the distance and is put on the leader's tile when it falls too far behind.
class FollowRoleMove : public DirectPointMove
{
public:
    static constexpr int32_t FOLLOW_SPEED = 6;
    static constexpr int32_t FOLLOW_SYN_TIME = 300;
    static constexpr int32_t FOLLOW_LONG_DIS = 20;

    FollowRoleMove() = default;
    FollowRoleMove(Role* host, uint64_t id) { SetFollowInfo(host, id); }

    void SetFollowInfo(Role* host, uint64_t id);
    void UpdateFollowID(Role* host, uint64_t id) { SetFollowInfo(host, id); }
    uint64_t FollowRoleID() const { return m_FollowRoleID; }

    void StopMove() override;
    bool OnUpdate() override;
    bool OnEnd() override;

    // Milliseconds per pixel for a follower `distance` tiles behind a leader walking at `speed`.
    static float GetFollowerSpeed(int distance, float speed);
    // The point beside an idle leader facing `dir`, `r` tiles off, on the side `s` (0 or 1) picks.
    static Tile AroundPoint(eDirection8 dir, Tile leader, int r, int s);

protected:
    void OnFollowProc();
    void SetMasterAroundRemainPoint(eDirection8 dir, Tile leader, Tile& point);

private:
    uint64_t m_FollowRoleID = 0;
    int64_t m_LastSynTime = 0;
    Tile m_FollowerPos = Tile::zero();
};

// Asks the server to carry the role to another map, then walks from the arrival to a map tile there.
class DirectJumpMove : public IMover
{
public:
    DirectJumpMove() = default;
    DirectJumpMove(Role* host, uint16_t mapId, Tile target) { UpdateData(host, mapId, target); }

    void UpdateData(Role* host, uint16_t mapId, Tile target)
    {
        m_Host = host;
        m_MapID = mapId;
        m_TargetMoveLogicPos = target;
        m_HaveJumped = false;
    }
    bool HaveJumped() const { return m_HaveJumped; }

    void StartAutoMove() override;
    void ReStartMove() override;
    // The target map has been entered.
    void OnJumpMapContinueMove();
    bool End() override;
    bool OnEnd() override;

    // The target map's key and which of its transfer row's five points lies nearest the target.
    bool FindNearestPoint(std::string& mapKey, int& index) const;
    // Asks the server to carry `host` to a transfer point given as "<map key>,<point index>"; the scene
    // holds position reports back until the new map is entered.
    static void RequestTransfer(Role* host, const std::string& point);

private:
    uint16_t m_MapID = 0;
    bool m_HaveJumped = false;
};

} // namespace CorvaGame
