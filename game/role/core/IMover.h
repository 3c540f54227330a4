#pragma once
// The base of every mover: one role walked to a target tile along straight segments of key points, each
// with its walking time; the role is placed once a frame from the time elapsed since the walk began, so
// the walk keeps time whatever the frame rate. Key points come from one pool shared by all movers.
// Main thread only.

#include "framework/utility/Tile.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/scene/Direction8.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaGame
{

class Role;

// One turn point of the walked path.
struct MoveKeyPoint
{
    CorvaFramework::Tile LogicPos;
    // The tile's plane position (x, z).
    Platform::Engine::Vector2 PixPos;
    // Milliseconds from this point to the next; 0 on the last.
    float Cost = 0.0f;

    void Set(CorvaFramework::Tile pos, float cost);
};

class IMover
{
public:
    using Tile = CorvaFramework::Tile;
    using Vector2 = Platform::Engine::Vector2;
    using Vector3 = Platform::Engine::Vector3;
    using KeyPoint = std::shared_ptr<MoveKeyPoint>;

    // Free key points kept by the shared pool.
    static constexpr int MaxPooledKeyPoints = 10000;

    IMover() = default;
    virtual ~IMover();
    IMover(const IMover&) = delete;
    IMover& operator=(const IMover&) = delete;

    Role* Host() const { return m_Host; }
    void SetHost(Role* host) { m_Host = host; }
    // (0, 0) is no target.
    Tile TargetPos() const { return m_TargetMoveLogicPos; }
    void SetTargetPos(Tile pos) { m_TargetMoveLogicPos = pos; }
    bool IsFinishAutoMove() const { return m_IsFinishAutoMove; }
    MoveState State() const { return m_State; }
    float TotalCost() const { return m_TotalCost; }
    eDirection8 RoleDir() const { return m_eRoleDir; }
    Vector2 CurPos() const { return m_CurPos; }
    bool FrameKeyPos() const { return m_FrameKeyPos; }
    int32_t LastSynKeyIndex() const { return m_LastSynKeyIndex; }
    Tile LogicSynPos() const { return {m_LogicSynPosX, m_LogicSynPosZ}; }
    const std::vector<KeyPoint>& MovePoints() const { return m_MovePoints; }

    // The points still to be walked: those after the segment last entered, the mover's own objects.
    std::vector<KeyPoint> GetMoveKeyPoints() const;
    void ClearPoints();
    void ClearMoveState();
    void InitMoveStatePost(const std::vector<Tile>& path);
    // The plane position `cost` milliseconds into the walk.
    Vector2 GetPos(float cost);

    virtual bool IsStandOnTargetPos();
    virtual void OnResetDatas() {}
    virtual void StartAutoMove();
    virtual void TryLitMotion();
    virtual void InitMoveState();
    virtual void GenerateMovePoints(const std::vector<Tile>& path);
    virtual void StopMove();
    virtual void PauseMove() { m_IsFinishAutoMove = true; }
    virtual void ReStartMove() { StartAutoMove(); }
    virtual void Start(Role* host);
    virtual void OnStart() {}
    // The position report, once a frame before the frame step, own role only.
    virtual void SynServerUpdate();
    // The frame step: true while the mover wants to be driven further.
    virtual bool Update();
    virtual bool OnUpdate();
    virtual bool End();
    virtual bool OnEnd() { return false; }

    // Free points in the shared pool.
    static int PooledKeyPoints();

protected:
    // Walks the path at once; a search that found nothing turns the role and finishes.
    void WalkPath(const std::vector<Tile>& path);
    void ApplySearch(bool found, const std::vector<Tile>& path);
    RolePathfinding* HostPathfinding() const;
    // Milliseconds from the scene's clock, read at each call.
    static int64_t Now();
    static bool IsForbid(const Tile& tile);
    static bool NearTarget(const Vector2& p, const Vector2& target);

    Role* m_Host = nullptr;
    MoveState m_State = MoveState::Init;
    float m_Speed = 1.0f;
    float m_SpeedRate = 1.0f;
    float m_TotalCost = 0.0f;
    int32_t m_LastIndex = 0;
    int32_t m_LastSynKeyIndex = -1;
    bool m_FrameKeyPos = false;
    Vector2 m_CurPos;
    bool m_IsFinishAutoMove = true;
    Tile m_TargetMoveLogicPos = Tile::zero();
    Vector2 m_TargetMovePos;
    int64_t m_StartMoveTime = 0;
    Vector3 m_TmpPos;
    Vector3 m_TmpSynPos;
    int32_t m_LogicSynPosX = 0;
    int32_t m_LogicSynPosZ = 0;
    eDirection8 m_eRoleDir = eDirection8::Up;
    std::vector<KeyPoint> m_MovePoints;

private:
    // The heading of the segment walked last, asked again every frame along the same segment.
    eDirection8 HeadingOf(float x, float z);
    bool m_HasHeading = false;
    Vector2 m_HeadingOffset;
    eDirection8 m_Heading = eDirection8::Up;
    // A segment's two points and its cost.
    struct Segment
    {
        Vector2 from;
        Vector2 to;
        float cost = 0.0f;
    };
    // Enters segment i (its start summed to `sum`) at `cost`: the place, the heading and the indices.
    void Place(std::size_t i, float sum, float cost, const Segment& segment);
    // Where GetPos last found its segment, with the cost summed up to it, for the points as they are:
    // the cost only grows along a walk, so the next search goes on from there with the same sums, and
    // reads no point it has passed already. Kept only while every cost passed is not negative. The
    // segment itself is held with it, so a frame along it reads no point.
    bool m_HasSegment = false;
    std::size_t m_SegmentFrom = 0;
    float m_SegmentSum = 0.0f;
    float m_SegmentCost = 0.0f;
    Segment m_Segment;
};

} // namespace CorvaGame
