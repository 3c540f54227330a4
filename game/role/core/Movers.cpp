/*
 * Provides four ways of moving a role on top of the common walk. SimpleAutoMove searches its path
 * asynchronously and holds the frame step back until the answer comes. DirectPointMove walks
 * straight lines through a queue of points and lingers a while after each, so that a late point
 * continues the walk. FollowRoleMove feeds that queue from another role's tile and matches its
 * speed to the distance. DirectJumpMove first asks the server for a map transfer and searches the
 * rest of the path when it is restarted afterwards. Callbacks and coroutines that may outlive a
 * mover hold a weak pointer to m_Alive.
 */
#include "game/role/core/Movers.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/RoleStates.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <random>

namespace CorvaGame
{

namespace
{

void RefreshAutoMove()
{
    RoleOutbox::ToBus(GM::OnRefreshAutoMove);
}

void ChangeState(Role* host, eRoleState state)
{
    if (host != nullptr && host->Controller() != nullptr)
    {
        host->Controller()->ChangeState(state);
    }
}

bool ModelUsable(const RoleModel* model)
{
    return model != nullptr && !model->IsDestroy();
}

} // namespace

// ---- SimpleAutoMove ------------------------------------------------------------------------------------

void SimpleAutoMove::StartAutoMove()
{
    if (IsStandOnTargetPos())
    {
        // No search will answer here, so the flag is set by hand. Update then reaches the base
        // step, which finds the walk finished and ends it.
        m_SearchState = true;
        return;
    }
    ClearPoints();
    // A walk under way keeps OnMove: the role stands where it is until the new path arrives.
    if (m_State != MoveState::OnMove)
    {
        m_State = MoveState::ReadyMove;
    }
    RefreshAutoMove();
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    if (model == nullptr)
    {
        // Nothing can walk without a model, but OnSearched still sets m_SearchState, so Update
        // does not wait for an answer that never comes.
        OnSearched(false, {});
        return;
    }
    // Held weakly, so a pending search does not keep a removed role alive.
    std::weak_ptr<Role> host = m_Host->weak_from_this();
    SearchPath::Instance().TrySearchPathAsyn(
        model->LogicPos(), m_TargetMoveLogicPos, 0,
        [this, alive = std::weak_ptr<bool>(m_Alive), host, search = ++m_Search](bool result,
                                                                                const std::vector<Tile>& path)
        {
            // The alive test must come first, because m_Search is a member of a mover that may be
            // gone. The number drops outdated answers: if search 1 is pending and a pause or new
            // start raises m_Search to 2, answer 1 is ignored.
            if (alive.expired() || search != m_Search)
            {
                return;
            }
            // Set before the host is checked, so the mover leaves its waiting state even when the
            // answer is not used.
            m_SearchState = true;
            const Role::Ptr role = host.lock();
            // While the search ran the role may have gone out of use, or the mover may have been
            // given another host. The path starts at the old role's tile, so it is dropped then.
            if (!role || role.get() != m_Host || !role->IsUsing())
            {
                return;
            }
            OnSearched(result, path);
        });
}

void SimpleAutoMove::OnSearched(bool result, const std::vector<Tile>& path)
{
    m_SearchState = true;
    if (m_Host == nullptr || m_Host->Pathfinding() == nullptr || !ModelUsable(m_Host->Model()))
    {
        return;
    }
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    // Asks whether the own role is moving, whoever the host of this mover is.
    if (self != nullptr && self->Pathfinding() != nullptr && self->Pathfinding()->IsMoving() &&
        Managers::Scene() != nullptr)
    {
        Managers::Scene()->ShowAutoMoveFlag();
    }
    ApplySearch(result, path);
}

bool SimpleAutoMove::Update()
{
    // During a search m_IsFinishAutoMove can still be true from before. The base step would then
    // end the mover at once, so it is skipped while the mover stays driven.
    if (!m_SearchState)
    {
        return true;
    }
    return IMover::Update();
}

bool SimpleAutoMove::OnEnd()
{
    // The next start has to wait for its own search again.
    m_SearchState = false;
    return false;
}

void SimpleAutoMove::PauseMove()
{
    IMover::PauseMove();
    if (!m_SearchState)
    {
        // The walk ends in the next frame as a paused walk does; the resume searches again from there.
        ++m_Search;
        m_SearchState = true;
    }
}

void SimpleAutoMove::ReStartMove()
{
    // A walk whose auto-move mark was held back keeps it held back when it goes on.
    if (GameSceneManager* scenes = Managers::Scene(); scenes != nullptr && scenes->PreCancleAutoMoveFlag())
    {
        scenes->CancleAutoMoveFlagOnce();
    }
    // StartAutoMove does not clear this itself. Left true from the pause, it would let Update end
    // the mover before the new path arrives.
    m_SearchState = false;
    StartAutoMove();
}

// ---- DirectPointMove -----------------------------------------------------------------------------------

DirectPointMove::~DirectPointMove()
{
    // The waiting routine captures this mover, so it is stopped here. If it cannot be stopped, its
    // expired weak pointer makes it return before it touches a member.
    if (m_DelayStartCoroutine.IsRunning())
    {
        if (CorvaFramework::CoroutineUtility* routines = CorvaFramework::CoroutineUtility::Instance())
        {
            routines->StopRoutine(m_DelayStartCoroutine);
        }
    }
}

void DirectPointMove::AddMoveData(int x, int y)
{
    // A mover without a target yet (the tile (0, 0) is none) takes its first point as the target, as a
    // finished one does, rather than walking to the map's corner before it.
    if (m_State == MoveState::Finish || m_TargetMoveLogicPos == Tile::zero())
    {
        m_TargetMoveLogicPos = {x, y};
        return;
    }
    // OnEnd takes the queued points one at a time, oldest first, when the current line ends.
    m_MoveTargetClips.push_back({x, y});
}

bool DirectPointMove::HostUnplaced() const
{
    const RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    // A missing or destroyed model counts as unplaced, so DelayStart goes on waiting for it.
    return !ModelUsable(model) || model->LocalPositionX() <= 0.0f || model->LocalPositionZ() <= 0.0f;
}

void DirectPointMove::StartAutoMove()
{
    // A call during a walk is ignored, so a line under way does not start over.
    if (m_State != MoveState::Init && m_State != MoveState::WaitOnContinue && m_State != MoveState::Finish)
    {
        return;
    }
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    if (!ModelUsable(model))
    {
        return;
    }
    const float x = model->LocalPositionX();
    const float z = model->LocalPositionZ();
    if (x == 0.0f || z == 0.0f)
    {
        // Not placed yet: start once the model stands somewhere.
        m_IsStartDelay = true;
        // At most one routine waits. Further calls find it running and rely on it to start the
        // walk.
        if (!m_DelayStartCoroutine.IsRunning())
        {
            if (CorvaFramework::CoroutineUtility* routines = CorvaFramework::CoroutineUtility::Instance())
            {
                m_DelayStartCoroutine =
                    routines->StartRoutine([this, alive = std::weak_ptr<bool>(m_Alive)] { return DelayStart(alive); });
            }
        }
        return;
    }
    m_IsStartDelay = false;
    // The reverse of MoveKeyPoint::Set, rounded to the nearest tile: a position 2.6 tiles along
    // gives tile 3.
    const Tile start{static_cast<int32_t>(std::nearbyint(x / SceneDefine::GRID_SIZE_DISTANCE)),
                     static_cast<int32_t>(std::nearbyint(z / SceneDefine::GRID_SIZE_DISTANCE))};
    // A straight line between two tiles, with no search and no look at forbidden tiles between
    // them. If both are the same tile, GenerateMovePoints still gives the line a short duration.
    WalkPath({start, m_TargetMoveLogicPos});
}

Platform::Routine DirectPointMove::DelayStart(std::weak_ptr<bool> alive)
{
    // The mover can be destroyed between two frames, so alive is tested before any member is read,
    // after each resume.
    while (!alive.expired() && m_IsStartDelay && HostUnplaced())
    {
        co_await Platform::NextFrame{};
    }
    if (alive.expired())
    {
        co_return;
    }
    // The handle is reset before StartAutoMove, because that starts a new wait only when no
    // routine is running.
    m_DelayStartCoroutine.Reset();
    if (m_IsStartDelay)
    {
        StartAutoMove();
    }
}

void DirectPointMove::InitMoveState()
{
    IMover::InitMoveState();
    // Each new line renews the permission to linger. The time 0 tells End that no lingering has
    // begun.
    m_ContinueWalkFlag = true;
    m_StopWalkAniTime = 0;
}

bool DirectPointMove::OnUpdate()
{
    GameSceneManager* scenes = Managers::Scene();
    if (scenes == nullptr || !scenes->IsSceneRunning() || m_IsStartDelay)
    {
        // Returning true keeps the mover from being ended while the scene is not running or the
        // start is still delayed.
        return true;
    }
    const bool walking = IMover::OnUpdate();
    // The lingering phase: End has set WaitOnContinue and the time, and this runs each frame after
    // it. Once more than WAIT_SECONDM has passed, the flag drops and the End of that frame
    // finishes the mover.
    if (m_State == MoveState::WaitOnContinue && Now() - m_StopWalkAniTime > WAIT_SECONDM)
    {
        m_ContinueWalkFlag = false;
    }
    return walking;
}

// The first call after a line only begins the lingering, and later calls leave its time alone.
// IMover::End is not called, so a line that ends makes no SynSelfPosition(true) call.
bool DirectPointMove::End()
{
    if (m_ContinueWalkFlag && m_StopWalkAniTime == 0)
    {
        m_State = MoveState::WaitOnContinue;
        m_StopWalkAniTime = Now();
    }
    if (!m_ContinueWalkFlag)
    {
        m_State = MoveState::Finish;
    }
    return OnEnd();
}

bool DirectPointMove::OnEnd()
{
    if (!m_MoveTargetClips.empty())
    {
        m_TargetMoveLogicPos = m_MoveTargetClips.front();
        m_MoveTargetClips.pop_front();
        // End has left the state at WaitOnContinue or Finish, and StartAutoMove accepts both. A
        // line that starts sets m_ContinueWalkFlag again, which is why the flag is read only
        // afterwards.
        StartAutoMove();
    }
    return m_ContinueWalkFlag;
}

// ---- FollowRoleMove ------------------------------------------------------------------------------------

void FollowRoleMove::SetFollowInfo(Role* host, uint64_t id)
{
    m_Host = host;
    RoleManager* roles = Managers::Role();
    if (Role* leader = roles != nullptr ? roles->GetRole(id, false) : nullptr)
    {
        if (leader->Model() != nullptr)
        {
            m_TargetMoveLogicPos = leader->Model()->LogicPos();
        }
        if (RolePathfinding* own = HostPathfinding(); own != nullptr && leader->Pathfinding() != nullptr)
        {
            own->SetMoveSpeed(leader->Pathfinding()->MoveSpeed());
        }
    }
    // Kept even if the leader is not found now. OnFollowProc looks it up by id each time, so
    // following begins once it appears.
    m_FollowRoleID = id;
}

void FollowRoleMove::StopMove()
{
    m_IsFinishAutoMove = true;
    // With the id at 0 OnEnd returns false, so the mover is let go when its End next runs.
    m_FollowRoleID = 0;
}

bool FollowRoleMove::OnUpdate()
{
    GameSceneManager* scenes = Managers::Scene();
    if (scenes != nullptr && scenes->State() == SceneDefine::SceneState::Running)
    {
        const int64_t now = Now();
        // Only the look at the leader is limited to once per FOLLOW_SYN_TIME; the walk itself
        // advances every frame. It comes before the walk step, so a point queued now can be taken
        // up in this frame.
        if (now - m_LastSynTime >= FOLLOW_SYN_TIME)
        {
            m_LastSynTime = now;
            OnFollowProc();
        }
        return DirectPointMove::OnUpdate();
    }
    // Without a running scene the queued tiles and the current line are dropped, but the mover
    // stays current.
    m_MoveTargetClips.clear();
    ClearPoints();
    return true;
}

void FollowRoleMove::OnFollowProc()
{
    RoleManager* roles = Managers::Role();
    Role* leader = roles != nullptr ? roles->GetRole(m_FollowRoleID, false) : nullptr;
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    if (leader == nullptr || leader->Model() == nullptr || model == nullptr)
    {
        return;
    }
    const Tile leaderTile = leader->Model()->LogicPos();
    // A leader still on the tile handled last needs no new point, and tile (0, 0) counts as no
    // place.
    if (leaderTile == Tile::zero() || leaderTile == m_FollowerPos)
    {
        return;
    }
    const Tile own = model->LogicPos();
    // Too far on either axis to walk: the follower is put straight on the leader's tile.
    // m_FollowerPos is not changed here, so the next pass judges the same tile again.
    if (std::abs(own.x - leaderTile.x) > FOLLOW_LONG_DIS || std::abs(own.z - leaderTile.z) > FOLLOW_LONG_DIS)
    {
        model->SetGrid(leaderTile.x, SceneTool::ChangeLogicPosZ(leaderTile.z));
        return;
    }
    m_FollowerPos = leaderTile;
    // The larger of the two axis distances: from (10, 10) to (18, 13) it is 8.
    const int distance = std::max(std::abs(m_FollowerPos.x - own.x), std::abs(m_FollowerPos.z - own.z));
    RolePathfinding* leaderPathfinding = leader->Pathfinding();
    if (RolePathfinding* pathfinding = HostPathfinding(); pathfinding != nullptr && leaderPathfinding != nullptr)
    {
        pathfinding->SetMoveSpeed(GetFollowerSpeed(distance, leaderPathfinding->MoveSpeed()));
    }
    // Close enough to stay put. The speed is already adjusted and the tile noted, so nothing more
    // happens until the leader changes tile.
    if (distance < 7)
    {
        return;
    }
    // A moving leader is followed tile by tile. A standing one gets the follower beside it rather
    // than on the same tile, if the chosen point is free.
    if (leaderPathfinding != nullptr && leaderPathfinding->IsMoving())
    {
        m_MoveTargetClips.push_back(leaderTile);
        return;
    }
    Tile point;
    SetMasterAroundRemainPoint(leader->Model()->CurrentDirection(), leaderTile, point);
    m_MoveTargetClips.push_back(point);
}

// The value is time per length, so dividing it makes the follower faster the further it lags. With
// a speed of 300, distance 25 gives 150, twice as fast. The bounds are strict, so distance 20
// falls to the next step and gives 187.5.
float FollowRoleMove::GetFollowerSpeed(int distance, float speed)
{
    if (distance > 50)
    {
        return speed / 5.0f;
    }
    if (distance > 30)
    {
        return speed / 3.0f;
    }
    if (distance > 20)
    {
        return speed * 0.5f;
    }
    if (distance > 14)
    {
        return speed / 1.6f;
    }
    if (distance > 12)
    {
        return speed / 1.4f;
    }
    if (distance > 10)
    {
        return speed / 1.2f;
    }
    return speed;
}

// Gives a tile r away on the side the leader faces, with s choosing between two candidates. For a
// leader at (10, 10) and r = 3, Up gives (7, 13) or (13, 13), a corner ahead. RightUp gives (10,
// 13) or (13, 10), the straight neighbours of the diagonal.
FollowRoleMove::Tile FollowRoleMove::AroundPoint(eDirection8 dir, Tile leader, int r, int s)
{
    const int side = s == 1 ? r : -r;
    const int x = leader.x;
    const int z = leader.z;
    switch (dir)
    {
    case eDirection8::Up:
        return {x + side, z + r};
    case eDirection8::RightUp:
        return s == 0 ? Tile{x, z + r} : Tile{x + r, z};
    case eDirection8::Right:
        return {x + r, z + side};
    case eDirection8::RightDown:
        return s == 0 ? Tile{x, z - r} : Tile{x + r, z};
    case eDirection8::Down:
        return {x + side, z - r};
    case eDirection8::LeftDown:
        return s == 1 ? Tile{x, z - r} : Tile{x - r, z};
    case eDirection8::Left:
        return {x - r, z + side};
    case eDirection8::LeftUp:
        return s == 0 ? Tile{x - r, z} : Tile{x, z + r};
    default:
        return Tile::zero();
    }
}

void FollowRoleMove::SetMasterAroundRemainPoint(eDirection8 dir, Tile leader, Tile& point)
{
    // A generator of its own, so the follower never moves the shared random sequence.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(Now() % 2147483647));
    // The remainder is 0 to 3, so r lies between 3 and 6 tiles, and s is 0 or 1.
    const int r = 3 + static_cast<int>(generator() % 4);
    const int s = static_cast<int>(generator() % 2);
    point = AroundPoint(dir, leader, r, s);
    if (IsForbid(point))
    {
        point = leader;
    }
}

bool FollowRoleMove::OnEnd()
{
    // Called for its work of starting the next queued line. Its result is dropped, since a
    // follower stays current as long as it has a role to follow, even when standing idle.
    DirectPointMove::OnEnd();
    ChangeState(m_Host, m_ContinueWalkFlag ? eRoleState::Walk : eRoleState::Idle);
    return m_FollowRoleID != 0;
}

// ---- DirectJumpMove ------------------------------------------------------------------------------------

bool DirectJumpMove::FindNearestPoint(std::string& mapKey, int& index) const
{
    const auto row = transferDataPool::Instance().Get(m_MapID);
    if (!row)
    {
        return false;
    }
    mapKey = row->MapKeyName;
    // The position in this array is the index sent to the server, so the order is part of the
    // request.
    const std::array<Tile, 5> points{Tile{row->MidX, row->MidY}, Tile{row->TranX1, row->TranY1},
                                     Tile{row->TranX2, row->TranY2}, Tile{row->TranX3, row->TranY3},
                                     Tile{row->TranX4, row->TranY4}};
    index = 0;
    int64_t best = -1;
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const int64_t dx = points[i].x - m_TargetMoveLogicPos.x;
        const int64_t dz = points[i].z - m_TargetMoveLogicPos.z;
        // Squared distances order the points as real ones would, so no root is needed.
        const int64_t d = dx * dx + dz * dz;
        // A best of -1 means none yet. The strict comparison keeps the lower index on a tie:
        // offsets (3, 4) and (4, 3) both give 25, and the first wins.
        if (best < 0 || d < best)
        {
            best = d;
            index = static_cast<int>(i);
        }
    }
    return true;
}

void DirectJumpMove::RequestTransfer(Role* host, const std::string& point)
{
    // The scene is told before the request goes out. Only the own role leaves the scene, but the
    // jump mark is set for any host.
    if (GameSceneManager* scenes = Managers::Scene())
    {
        if (host != nullptr && host->IsSelf())
        {
            scenes->OnLeaveScene();
        }
        scenes->SetIsSceneJumpDuration(true);
    }
    auto request = NetworkProtocol::SubmitForm::Create();
    request->script_name = "Transfersys";
    request->function_name = "Main";
    // Matches the single parameter pushed below.
    request->num = 1;
    auto param = NetworkProtocol::PARAM_INFO::Create();
    param->type = 9;
    param->value = point;
    request->info.push_back(std::move(param));
    RoleOutbox::ToServer(request);
}

void DirectJumpMove::StartAutoMove()
{
    std::string mapKey;
    int index = 0;
    if (!FindNearestPoint(mapKey, index))
    {
        return;
    }
    // Map key and point index joined by a comma: key "abc" and index 2 give "abc,2".
    RequestTransfer(m_Host, mapKey + "," + std::to_string(index));
    // These three work together: WaitOnContinue keeps End from finishing the mover, the finish
    // flag stops the frame step from moving the role, and m_HaveJumped makes ReStartMove walk on
    // instead of asking for another transfer.
    m_State = MoveState::WaitOnContinue;
    m_IsFinishAutoMove = true;
    m_HaveJumped = true;
}

void DirectJumpMove::OnJumpMapContinueMove()
{
    RefreshAutoMove();
    RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr;
    // The search takes the target with its z passed through ChangeLogicPosZ, while the stored
    // target stays unchanged.
    const Tile target{m_TargetMoveLogicPos.x, SceneTool::ChangeLogicPosZ(m_TargetMoveLogicPos.z)};
    std::vector<Tile> path;
    if (model != nullptr && SearchPath::Instance().TrySearchPath(model->LogicPos(), target, 0, path))
    {
        WalkPath(path);
        ChangeState(m_Host, eRoleState::Walk);
        if (GameSceneManager* scenes = Managers::Scene())
        {
            scenes->ShowAutoMoveFlag();
        }
        return;
    }
    CorvaFramework::CDebug::Log("目标地图[" + std::to_string(m_MapID) + "]路径产生异常:" +
                                m_TargetMoveLogicPos.ToString());
}

void DirectJumpMove::ReStartMove()
{
    if (m_HaveJumped)
    {
        OnJumpMapContinueMove();
        return;
    }
    StartAutoMove();
}

bool DirectJumpMove::End()
{
    // While the transfer is pending the mover stays current.
    if (m_State != MoveState::WaitOnContinue)
    {
        IMover::End();
    }
    return OnEnd();
}

bool DirectJumpMove::OnEnd()
{
    // True while a transfer is pending or a walk is under way. IMover::End sets Finish, so a
    // completed walk gives false and releases the mover.
    return m_State != MoveState::Finish;
}

} // namespace CorvaGame
