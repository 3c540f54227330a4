/*
 * Walks a role along a tile path by turning elapsed milliseconds into a place between two key
 * points. StartAutoMove searches a path, and WalkPath stamps the start time, builds the points
 * with their costs and moves the first point to where the model stands. Each frame Update asks
 * GetPos for the place at the elapsed time, puts the model there, and calls End once the target is
 * near. Derived movers change single steps through the virtual methods, so the order of calls
 * between them matters. The points go back to the shared pool through ClearPoints.
 */
#include "game/role/core/IMover.h"

#include "framework/base/ClassStatic.h"
#include "framework/utility/ObjectPool.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"
#include "platform/engine/Random.h"

#include <cmath>
#include <cstring>

namespace CorvaGame
{

namespace
{

struct KeyPointStore
{
    CorvaFramework::ObjectPool<MoveKeyPoint> pool{IMover::MaxPooledKeyPoints};
};

// One pool for every mover.
CorvaFramework::ObjectPool<MoveKeyPoint>& KeyPointPool()
{
    return CorvaFramework::ClassStatic<KeyPointStore>().pool;
}

// In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
int32_t RoundToInt(float v)
{
    // Halves go to the even neighbour, as the model's own tile does.
    return static_cast<int32_t>(std::nearbyint(v));
}

} // namespace

void MoveKeyPoint::Set(CorvaFramework::Tile pos, float cost)
{
    LogicPos = pos;
    Cost = cost;
    PixPos = {static_cast<float>(pos.x) * SceneDefine::GRID_SIZE_DISTANCE,
              static_cast<float>(pos.z) * SceneDefine::GRID_SIZE_DISTANCE};
}

IMover::~IMover()
{
    ClearPoints();
}

int IMover::PooledKeyPoints()
{
    return KeyPointPool().GetCurCount();
}

std::vector<IMover::KeyPoint> IMover::GetMoveKeyPoints() const
{
    // The index is -1 before a segment is entered, so the copy then starts at point 0 and holds
    // all points. With index 1 and five points it holds points 2, 3 and 4.
    const std::size_t from = static_cast<std::size_t>(m_LastSynKeyIndex + 1);
    if (from >= m_MovePoints.size())
    {
        return {};
    }
    return {m_MovePoints.begin() + static_cast<std::ptrdiff_t>(from), m_MovePoints.end()};
}

// Clears the held segment too, because its index refers to the removed points. The total cost and
// current place stay, so GetPos on an empty list still returns the last place.
void IMover::ClearPoints()
{
    for (KeyPoint& point : m_MovePoints)
    {
        KeyPointPool().Delete(std::move(point));
    }
    m_MovePoints.clear();
    m_HasSegment = false;
}

void IMover::ClearMoveState()
{
    m_TotalCost = 0.0f;
    m_LastIndex = 0;
    ClearPoints();
}

RolePathfinding* IMover::HostPathfinding() const
{
    return m_Host != nullptr ? m_Host->Pathfinding() : nullptr;
}

int64_t IMover::Now()
{
    return SceneTool::GetTickCountM();
}

// Without a scene every tile counts as forbidden.
bool IMover::IsForbid(const Tile& tile)
{
    GameSceneManager* scenes = Managers::Scene();
    return scenes == nullptr || scenes->Scene() == nullptr || scenes->Scene()->IsForbid(tile);
}

// Each axis is tested by itself and strictly, so the target area is an open square one tile wide
// around the target.
bool IMover::NearTarget(const Vector2& p, const Vector2& target)
{
    constexpr float half = SceneDefine::GRID_SIZE_DISTANCE * 0.5f;
    return std::fabs(p.x - target.x) < half && std::fabs(p.y - target.y) < half;
}

bool IMover::IsStandOnTargetPos()
{
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    // A target of (0, 0) counts as reached, so a mover without a target finishes here instead of
    // searching a path.
    if (m_TargetMoveLogicPos == Tile::zero() ||
        (model != nullptr && model->LogicPos() == m_TargetMoveLogicPos))
    {
        m_IsFinishAutoMove = true;
        m_State = MoveState::Finish;
        return true;
    }
    return false;
}

void IMover::StartAutoMove()
{
    OnResetDatas();
    if (IsStandOnTargetPos())
    {
        return;
    }
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    std::vector<Tile> path;
    // A missing model skips the search and counts as not found, so the walk ends through the same
    // branch as a failed search.
    ApplySearch(model != nullptr &&
                    SearchPath::Instance().TrySearchPath(model->LogicPos(), m_TargetMoveLogicPos, 0, path),
                path);
}

// The order matters: the points must exist before InitMoveStatePost, which overwrites the first of
// them.
void IMover::WalkPath(const std::vector<Tile>& path)
{
    InitMoveState();
    GenerateMovePoints(path);
    InitMoveStatePost(path);
}

void IMover::ApplySearch(bool found, const std::vector<Tile>& path)
{
    if (found)
    {
        WalkPath(path);
        return;
    }
    TryLitMotion();
    m_State = MoveState::Finish;
}

// Turns the role only if the target tile is forbidden: towards it at first, and to a neighbouring
// heading if the role already faces it, so that a repeated try still shows a reaction.
void IMover::TryLitMotion()
{
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    if (model == nullptr || !IsForbid(m_TargetMoveLogicPos))
    {
        return;
    }
    const eDirection8 d = Direction8::GetDirectionByOffset(m_TargetMoveLogicPos - model->LogicPos());
    const eDirection8 facing = model->CurrentDirection();
    if (facing != d)
    {
        model->SetDir(d);
        return;
    }
    const int32_t di = static_cast<int32_t>(d);
    // Adding 7 modulo 8 steps one heading back without a negative value: from 0 the neighbours are
    // 7 and 1.
    const eDirection8 left = static_cast<eDirection8>((di + 7) % 8);
    const eDirection8 right = static_cast<eDirection8>((di + 1) % 8);
    model->SetDir(Platform::Engine::Random::Range(0, 2) == 0 ? left : right);
}

void IMover::InitMoveState()
{
    m_IsFinishAutoMove = false;
    m_StartMoveTime = Now();
    m_State = MoveState::OnMove;
}

// The host's MoveSpeed acts as time per unit of length, so a larger value makes a slower walk. A
// step of (3, 4) tiles is 5 tiles long and costs 5 * GRID_SIZE * speed. Without pathfinding every
// cost is 0, and GetPos gives the last point for any time above 0.
void IMover::GenerateMovePoints(const std::vector<Tile>& path)
{
    m_TotalCost = 0.0f;
    m_LastIndex = 0;
    ClearPoints();
    RolePathfinding* pathfinding = HostPathfinding();
    const float speed = pathfinding != nullptr ? pathfinding->MoveSpeed() : 0.0f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
    {
        const float dx = static_cast<float>(path[i + 1].x - path[i].x);
        const float dz = static_cast<float>(path[i + 1].z - path[i].z);
        float length = std::sqrt(dx * dx + dz * dz) * static_cast<float>(SceneDefine::GRID_SIZE);
        // Two equal tiles in a row would give a segment without duration. It gets the length i + 1
        // instead, so the path {A, A} takes 1 * speed.
        if (length == 0.0f)
        {
            length = static_cast<float>(i + 1);
        }
        const float cost = length * speed;
        KeyPoint point = KeyPointPool().New();
        point->Set(path[i], cost);
        m_MovePoints.push_back(std::move(point));
        m_TotalCost += cost;
    }
    // The last tile starts no segment. A path of one tile therefore gives one point and a total
    // cost of 0.
    if (!path.empty())
    {
        KeyPoint point = KeyPointPool().New();
        point->Set(path.back(), 0.0f);
        m_MovePoints.push_back(std::move(point));
    }
}

void IMover::InitMoveStatePost(const std::vector<Tile>& path)
{
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    if (!m_MovePoints.empty() && model != nullptr)
    {
        // The walk starts where the model really stands, so the role does not snap to the middle
        // of its tile. The cost of the first segment stays the one computed from the tiles.
        m_MovePoints.front()->PixPos = {model->LocalPositionX(), model->LocalPositionZ()};
        m_CurPos = m_MovePoints.front()->PixPos;
        // The first point moved: a segment held from it is stale.
        m_HasSegment = false;
    }
    if (path.size() > 1)
    {
        m_TargetMovePos = {static_cast<float>(path.back().x) * SceneDefine::GRID_SIZE_DISTANCE,
                           static_cast<float>(path.back().z) * SceneDefine::GRID_SIZE_DISTANCE};
    }
}

// Finds the segment whose summed costs enclose the given time and interpolates on it. With costs
// 100, 200 and 0, time 150 falls in segment 1, which starts at 100, so the place is (150 - 100) /
// 200 = 0.25 along it. A time past the total gives the last point and leaves heading and indices
// as they were.
IMover::Vector2 IMover::GetPos(float cost)
{
    // Cleared on each call, so the flag tells only whether the latest call entered a new segment.
    m_FrameKeyPos = false;
    if (cost > m_TotalCost)
    {
        if (!m_MovePoints.empty())
        {
            m_CurPos = m_MovePoints.back()->PixPos;
            return m_CurPos;
        }
        cost = m_TotalCost;
    }
    float sum = 0.0f;
    std::size_t i = 0;
    // The held segment helps only while time does not run back. After a call at 150, a call at 120
    // searches again from point 0.
    if (m_HasSegment && cost >= m_SegmentCost)
    {
        if (cost < m_SegmentSum + m_Segment.cost)
        {
            // Still on that segment: the same sums and the same points, held, so a frame of the walk
            // reads none of the points.
            Place(m_SegmentFrom, m_SegmentSum, cost, m_Segment);
            return m_CurPos;
        }
        // Every segment before that one ended at or below the last cost, so also below this one.
        i = m_SegmentFrom;
        sum = m_SegmentSum;
    }
    bool resumable = true;
    for (; i + 1 < m_MovePoints.size(); ++i)
    {
        const MoveKeyPoint& from = *m_MovePoints[i];
        // The end of a segment belongs to the next one: with costs 100 and 200, time 100 is the
        // start of segment 1. A segment of cost 0 can never match.
        if (sum <= cost && cost < sum + from.Cost)
        {
            m_HasSegment = resumable;
            m_SegmentFrom = i;
            m_SegmentSum = sum;
            m_Segment = {from.PixPos, m_MovePoints[i + 1]->PixPos, from.Cost};
            Place(i, sum, cost, m_Segment);
            break;
        }
        resumable = resumable && from.Cost >= 0.0f;
        sum += from.Cost;
    }
    return m_CurPos;
}

void IMover::Place(std::size_t i, float sum, float cost, const Segment& segment)
{
    m_SegmentCost = cost;
    // Both callers have checked sum <= cost < sum + segment.cost, so the divisor is above 0 and t
    // starts at 0 and stays below 1 up to rounding.
    const float t = (cost - sum) / segment.cost;
    m_CurPos = {segment.from.x + (segment.to.x - segment.from.x) * t,
                segment.from.y + (segment.to.y - segment.from.y) * t};
    const int32_t index = static_cast<int32_t>(i);
    // End puts the index back to -1, so the first segment of the next walk counts as newly
    // entered, too.
    if (index != m_LastSynKeyIndex)
    {
        m_LastSynKeyIndex = index;
        m_FrameKeyPos = true;
    }
    m_eRoleDir = HeadingOf(segment.to.x - segment.from.x, segment.to.y - segment.from.y);
    m_LastIndex = index;
}

eDirection8 IMover::HeadingOf(float x, float z)
{
    // Bit for bit: -0 and +0 give different headings.
    const Vector2 offset{x, z};
    // The heading depends on the offset alone, so the held value stays good across segments and
    // walks.
    if (!m_HasHeading || std::memcmp(&offset, &m_HeadingOffset, sizeof offset) != 0)
    {
        m_Heading = Direction8::GetDirectionByOffset(x, z);
        m_HeadingOffset = offset;
        m_HasHeading = true;
    }
    return m_Heading;
}

void IMover::StopMove()
{
    m_IsFinishAutoMove = true;
    // A virtual call: a derived mover's own End decides what stopping means.
    End();
}

void IMover::Start(Role* host)
{
    m_Host = host;
    OnStart();
}

// Works out the place afresh from the clock and does not reuse the last frame's. Near the target
// it reports nothing.
void IMover::SynServerUpdate()
{
    if (m_IsFinishAutoMove)
    {
        return;
    }
    const Vector2 p = GetPos(static_cast<float>(Now() - m_StartMoveTime));
    m_TmpSynPos = {p.x, SceneDefine::ROLE_HEIGHT, p.y};
    if (NearTarget(p, m_TargetMovePos))
    {
        return;
    }
    m_LogicSynPosX = RoundToInt(p.x * SceneDefine::GRID_SIZE_DISTANCE_X);
    m_LogicSynPosZ = RoundToInt(p.y * SceneDefine::GRID_SIZE_DISTANCE_X);
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->SynSelfPositionWithThread(m_LogicSynPosX, m_LogicSynPosZ);
    }
}

// OnUpdate moves the role first, so CheckJumpPoint runs after the new place is set, also in the
// frame of arrival. When OnUpdate is done, the result of End decides whether the mover is driven
// on.
bool IMover::Update()
{
    const bool walking = OnUpdate();
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->CheckJumpPoint();
    }
    return walking ? true : End();
}

bool IMover::OnUpdate()
{
    if (!m_IsFinishAutoMove)
    {
        const Vector2 p = GetPos(static_cast<float>(Now() - m_StartMoveTime));
        // Without a model the walk still runs on the clock and can arrive.
        if (RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr)
        {
            model->SetLocalPositionXZ(p.x, p.y);
            model->SetDir(m_eRoleDir);
        }
        m_TmpPos = {p.x, SceneDefine::ROLE_HEIGHT, p.y};
        if (NearTarget(p, m_TargetMovePos))
        {
            // Arrival sets only this flag and drops the points. The state changes in End, which
            // Update calls in the same frame.
            m_IsFinishAutoMove = true;
            ClearPoints();
        }
    }
    return !m_IsFinishAutoMove;
}

// The points are gone and the state is Finish before SynSelfPosition runs, while the segment index
// is reset only after it, so that call still finds the last index.
bool IMover::End()
{
    ClearPoints();
    m_State = MoveState::Finish;
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->SynSelfPosition(true);
    }
    m_LastSynKeyIndex = -1;
    return OnEnd();
}

} // namespace CorvaGame
