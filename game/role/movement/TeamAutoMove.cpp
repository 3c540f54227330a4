/*
 * Walks a team along its leader's path in up to two legs: the members first go to stand points if
 * their places need correcting, then set off together. StartAutoMove searches the path and begins;
 * OnMoveEnd notices the last arrival and has the own role's path finding start the second leg. A
 * received notice enters the same two legs through OnSelfTeamMove. Each role has its own mover,
 * and they reach one another through RolePathfinding, so calls made here can re-enter this mover.
 * OnUpdate then places the host by elapsed time.
 */
#include "game/role/movement/TeamAutoMove.h"

#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/base/RoleOutbox.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/movement/TeamAutoMoveSupport.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/pathing/SearchPath.h"

#include <algorithm>
#include <memory>

namespace CorvaGame
{

using CorvaFramework::Tile;
using FeatureSupport::Self;
using State = TeamAutoMove::TeamMoveState;
using namespace TeamAutoMoveSupport;

namespace
{

bool IsValidMember(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsValidTeamMember();
}

// The own role exists and walks with a team.
bool TeamGate()
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return false;
    }
    return HasTeam(self) ? !IsAway(self) : MovesWithoutTeam();
}

// Client and server rows mirror each other; the marker (0, 0) is no tile and stays.
Tile ToServer(const Tile& t)
{
    return {t.x, SceneTool::ChangeLogicPosZ(t.z)};
}

void HidePatrolFlag()
{
    if (GameSceneManager* scenes = Managers::Scene())
    {
        scenes->HideAutoPatrolFlag();
    }
}

// Three forms go out: stand points with a closing (0, 0), a leading (0, 0) followed by stand
// points and path, or the bare path. OnSelfTeamMove tells them apart by where the marker sits.
// Markers are added unconverted, because mirroring the row of (0, 0) could turn it into an
// ordinary tile.
void SendForm(const std::vector<Tile>& clientTiles, bool markerFirst, bool markerLast,
              const std::vector<Tile>& more = {})
{
    std::vector<Tile> entries;
    if (markerFirst)
    {
        entries.push_back(Tile::zero());
    }
    for (const Tile& t : clientTiles)
    {
        entries.push_back(ToServer(t));
    }
    for (const Tile& t : more)
    {
        entries.push_back(ToServer(t));
    }
    if (markerLast)
    {
        entries.push_back(Tile::zero());
    }
    TeamWalkStore::Current().SendTeamMoveReq(entries);
}

// The path finding of every map team role in sight that is not away from the team, is a robot guard, or
// is the own role walking without a team state.
template <class Act> void ForMapTeam(bool exceptSelf, Act act)
{
    // Works on a snapshot of the keys, so act may change the map team without upsetting the loop.
    for (uint64_t id : TeamWalkStore::Current().MapTeamGUIDs.KeysSnapshot())
    {
        Role* role = FindRole(id, exceptSelf);
        if (role != nullptr && role->Pathfinding() != nullptr &&
            (!IsAway(role) || IsRobotGuard(role) || (role->IsSelf() && !HasTeam(role) && MovesWithoutTeam())))
        {
            act(*role->Pathfinding());
        }
    }
}

} // namespace

void TeamAutoMove::UpdateData(Role* host, Tile targetPos)
{
    m_Host = host;
    m_TargetMoveLogicPos = targetPos;
    m_TeamAutoMoveData.LeaderTargetPoint = targetPos;
}

// ---- the leader's start -------------------------------------------------------------------------------

bool TeamAutoMove::SendsTeamMoves() const
{
    const RoleAttribute* attributes = m_Host != nullptr ? m_Host->Attribute() : nullptr;
    // Missing attributes count as allowed; only the value 1 holds the requests back. The walk
    // itself still starts locally.
    return attributes == nullptr || attributes->Get(Logic_define::role_attr::role_off_active_move) != 1;
}

void TeamAutoMove::StartAutoMove()
{
    if (m_TargetMoveLogicPos == Tile::zero() || m_Host == nullptr || m_Host->Model() == nullptr)
    {
        return;
    }
    if (m_Host->IsSelf())
    {
        if (!SelfLeadsWalk(m_Host))
        {
            return;
        }
        RoleOutbox::ToBus(GM::OnRefreshAutoMove);
    }
    else if (!IsValidLeader(m_Host))
    {
        return;
    }
    std::vector<Tile> path;
    if (!SearchPath::Instance().TrySearchPath(LogicTile(m_Host), m_TargetMoveLogicPos, 0, path) ||
        path.empty())
    {
        return;
    }
    OnStartSelfTeamMove(path);
    // Comes last because OnStartSelfTeamMove can stop movers, and StopMove sets this flag; once
    // cleared, it lets OnUpdate place the host.
    m_IsFinishAutoMove = false;
}

void TeamAutoMove::OnStartSelfTeamMove(const std::vector<Tile>& path)
{
    // Kept for the second leg, which reads it after the stand points are reached. When no stand
    // points come back below, the team sets off at once.
    m_LeaderPathPoints = path;
    m_TeamAutoMoveState = State::TMStopMove;
    const std::vector<Tile> standPoints = OnTeamAutoMoveStartModify(false);
    if (standPoints.empty())
    {
        OnNotifySelfTeamMove();
        return;
    }
    if (HasTeam(m_Host) && !path.empty() && SendsTeamMoves())
    {
        SendForm(standPoints, false, true);
    }
    OnSelfTeamMove_GotoStandPoint(standPoints);
}

void TeamAutoMove::OnSelfTeamMove_GotoStandPoint(const std::vector<Tile>& points)
{
    // A copy: the list may be this mover's own leader path.
    const std::vector<Tile> standPoints = points;
    const std::vector<uint64_t> order = GetTeamOrderRoles();
    // Stand points and roles are matched by position, so unequal counts move nobody: three points
    // for four roles would leave the fourth without one.
    if (Self() == nullptr || standPoints.size() != order.size())
    {
        return;
    }
    // Old walks stop before new ones are assigned; the other way round the stop would end the new
    // ones. StopMove also empties m_LeaderPathPoints, which a received notice passes in as points,
    // hence the copy.
    OnStopTeamAutoMove(true, false);
    const int members = static_cast<int>(order.size());
    for (int i = 0; i < members; ++i)
    {
        Role* role = FindRole(order[static_cast<std::size_t>(i)]);
        RolePathfinding* pathfinding = role != nullptr ? role->Pathfinding() : nullptr;
        if (pathfinding == nullptr || !(IsValidMember(role) || IsRobotGuard(role)))
        {
            continue;
        }
        // UpdateTeamMoveState must lead, as it sets the move type that
        // SetTeamRoleEndAutoMoveClearFlag checks. The path handed over is a single tile: the role
        // at index 2 gets only standPoints[2].
        pathfinding->UpdateTeamMoveState(static_cast<uint8_t>(State::TMGoToStandPoint));
        pathfinding->SetTeamRoleEndAutoMoveClearFlag(false);
        pathfinding->SetTeamAssignMove({standPoints[static_cast<std::size_t>(i)]}, i, members, standPoints,
                                       true, {});
    }
}

// True means the team is setting off on the second leg. With three members on their way to stand
// points, the first two to arrive find another still walking and get false; the third finds none
// and notifies the own role.
bool TeamAutoMove::OnMoveEnd(uint64_t roleId)
{
    if (!TeamGate())
    {
        return false;
    }
    if (m_TeamAutoMoveState == State::TMGoToStandPoint)
    {
        m_TeamAutoMoveState = State::TMGoToStandPointEnd;
    }
    Role* self = Self();
    for (uint64_t id : GetTeamOrderRoles())
    {
        const Role* role = FindRole(id);
        // The role that has just arrived, roles out of sight and the own role when it leads do not
        // hold the team back.
        if (id == roleId || role == nullptr || role->Pathfinding() == nullptr ||
            (role == self && SelfLeadsWalk(self)))
        {
            continue;
        }
        if (role->Pathfinding()->GetTeamMoveState() == static_cast<uint8_t>(State::TMGoToStandPoint))
        {
            return false;
        }
    }
    // This is the end of the second leg: the walk is over, and false lets OnEnd decide what
    // follows.
    if (m_TeamAutoMoveState == State::TMMoving)
    {
        m_TeamAutoMoveState = State::TMStopMove;
        return false;
    }
    if (m_TeamAutoMoveState != State::TMGoToStandPointEnd || self->Pathfinding() == nullptr)
    {
        return false;
    }
    self->Pathfinding()->OnNotifySelfClientTeamMove();
    return true;
}

// ---- setting off --------------------------------------------------------------------------------------

void TeamAutoMove::OnNotifySelfTeamMove()
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    if (!m_LeaderPathPoints.empty() && SelfLeadsWalk(self) && SendsTeamMoves())
    {
        std::vector<Tile> merged;
        // Corrected stand points travel in one request with the path; without them the path goes
        // alone. Either way the local walk below starts without waiting for an answer.
        if (OnTeamStandPointModify(merged))
        {
            SendForm(merged, true, false, m_LeaderPathPoints);
        }
        else
        {
            SendForm(m_LeaderPathPoints, false, false);
        }
    }
    OnSelfTeamMove();
}

void TeamAutoMove::OnSelfTeamMove()
{
    const std::vector<Tile> standNow = GetTeamStandPoint();
    const std::vector<uint64_t> order = GetTeamOrderRoles();
    // Each member's element copies what it needs; the leader's path may change under a later call.
    const std::vector<Tile> path = m_LeaderPathPoints;
    const int members = static_cast<int>(order.size());
    for (int i = 0; i < members; ++i)
    {
        Role* role = FindRole(order[static_cast<std::size_t>(i)]);
        RolePathfinding* pathfinding = role != nullptr ? role->Pathfinding() : nullptr;
        if (pathfinding == nullptr)
        {
            continue;
        }
        pathfinding->UpdateTeamMoveState(static_cast<uint8_t>(State::TMMoving));
        pathfinding->SetTeamRoleEndAutoMoveClearFlag(true);
        // Everyone gets the leader's whole path and the same places; only the index tells the
        // members apart.
        pathfinding->SetTeamAssignMove(path, i, members, standNow, false, standNow);
    }
}

// ---- walking ------------------------------------------------------------------------------------------

void TeamAutoMove::PlaceHost(const Vector2& p)
{
    if (RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr)
    {
        // The y of the 2D point is the world's z.
        model->SetLocalPositionXZ(p.x, p.y);
        model->SetDir(m_eRoleDir);
    }
}

void TeamAutoMove::StartAssignMove(const std::vector<Tile>& path)
{
    // An empty path leaves the present walk untouched, since nothing has been reset yet.
    if (path.empty())
    {
        return;
    }
    m_PauseCurrentMove = false;
    InitMoveState();
    GenerateMovePoints(path);
    InitMoveStatePost(path);
    // Places the host at once instead of at the next update, so it stands on the new path before
    // SynSelfPosition runs.
    PlaceHost(GetPos(static_cast<float>(Now() - m_StartMoveTime)));
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->SynSelfPosition(true);
    }
}

bool TeamAutoMove::OnUpdate()
{
    GameSceneManager* scenes = Managers::Scene();
    const SceneDefine::SceneState state = scenes != nullptr ? scenes->State() : SceneDefine::SceneState::None;
    // Outside these scene states the host is not moved, yet an unfinished walk still returns true,
    // so loading a scene does not end it. GetPos is given the time since the start, not a step per
    // frame, so skipped updates need no catching up.
    if (!m_IsFinishAutoMove && state >= SceneDefine::SceneState::LoadBaseScene &&
        state <= SceneDefine::SceneState::Running)
    {
        const Vector2 p = GetPos(static_cast<float>(Now() - m_StartMoveTime));
        // (0, 0) is taken as no position, which keeps the host from being thrown to the origin.
        if ((p.x != 0.0f || p.y != 0.0f) && !m_MovePoints.empty())
        {
            PlaceHost(p);
            if (NearTarget(p, m_TargetMovePos))
            {
                m_IsFinishAutoMove = true;
                ClearPoints();
            }
        }
    }
    return !m_IsFinishAutoMove;
}

// ---- receiving ----------------------------------------------------------------------------------------

void TeamAutoMove::OnSelfTeamMove(int num, const std::vector<uint16_t>& x, const std::vector<uint16_t>& y)
{
    m_LeaderPathPoints.clear();
    // Never more entries than the arrays hold, whoever built the notice.
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(num, 0)), x.size(), y.size()});
    if (count < 1)
    {
        return;
    }
    const auto entry = [&](std::size_t i) { return Tile{x[i], SceneTool::ChangeLogicPosZ(y[i])}; };
    const auto marker = [&](std::size_t i) { return x[i] == 0 && y[i] == 0; };
    // A closing marker means stand points only. Asking for more than one entry keeps a lone (0, 0)
    // out of here; it is read below as a leading marker with nothing behind it.
    if (count > 1 && marker(count - 1))
    {
        for (std::size_t i = 0; i + 1 < count; ++i)
        {
            m_LeaderPathPoints.push_back(entry(i));
        }
        OnSelfTeamMove_GotoStandPoint(m_LeaderPathPoints);
        return;
    }
    std::size_t pathFrom = 0;
    // With three roles in the order and six entries, entry 0 is the marker, 1 to 3 are stand
    // points and the path starts at pathFrom = 4. In a shorter notice both loops stop at count.
    if (marker(0))
    {
        const std::size_t members = GetTeamOrderRoles().size();
        std::vector<Tile> standPoints;
        for (std::size_t i = 1; i <= members && i < count; ++i)
        {
            standPoints.push_back(entry(i));
        }
        SetTeamStandPos(standPoints);
        pathFrom = 1 + members;
    }
    for (std::size_t i = pathFrom; i < count; ++i)
    {
        m_LeaderPathPoints.push_back(entry(i));
    }
    // While this mover is still walking to its stand point the path is only stored; setting off is
    // left to OnMoveEnd.
    if (m_TeamAutoMoveState != State::TMGoToStandPoint)
    {
        OnSelfTeamMove();
    }
}

// ---- team changes, stop, pause, end -------------------------------------------------------------------

void TeamAutoMove::ClearTargetAtMoveEnd()
{
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        // The callback is held by the path finding and may run after this mover is gone, so it
        // checks m_Alive before touching this.
        pathfinding->AddOnMoveEndCallback(AutoMoveType::TeamMove,
                                          [this, alive = std::weak_ptr<bool>(m_Alive)]
                                          {
                                              if (!alive.expired())
                                              {
                                                  SetTargetPos(Tile::zero());
                                              }
                                          });
    }
}

void TeamAutoMove::OnSelfTeamAutoMoveChange(int type)
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return;
    }
    m_TeamAutoMoveState = State::TMStopMove;
    m_bTeamNeedModify = true;
    // Types 1 and 4 stop the team and drop the target once the move ends. Types 2 and 3 stop it
    // and, when the own role leads and a target is set, search the path afresh; during a fight
    // they neither stop nor restart anything.
    switch (type)
    {
    case 1:
    case 4:
        OnStopTeamAutoMove(false, false);
        ClearTargetAtMoveEnd();
        break;
    case 2:
    case 3:
        if (!FightState::IsFighting())
        {
            OnStopTeamAutoMove(IsValidLeader(m_Host), false);
            if (SelfLeadsWalk(self) && m_TargetMoveLogicPos != Tile::zero())
            {
                StartAutoMove();
            }
        }
        break;
    default:
        break;
    }
}

void TeamAutoMove::OnStopTeamAutoMove(bool exceptSelf, bool isServer)
{
    ForMapTeam(exceptSelf, [&](RolePathfinding& pathfinding) { pathfinding.StopMove(isServer); });
}

void TeamAutoMove::OnPauseTeamAutoMove(bool exceptSelf)
{
    ForMapTeam(exceptSelf, [](RolePathfinding& pathfinding) { pathfinding.PauseMove(); });
}

void TeamAutoMove::StopMove()
{
    m_TeamAutoMoveState = State::TMStopMove;
    m_IsFinishAutoMove = true;
    m_LeaderPathPoints.clear();
    // A stop during a fight leaves the patrol mark set, so IsPathFindingForPatrol still tells that
    // a patrol was on.
    if (!FightState::IsFighting())
    {
        if (RolePathfinding* pathfinding = HostPathfinding())
        {
            pathfinding->SetIsPathFindingForPatrol(false);
        }
    }
    IMover::StopMove();
    HidePatrolFlag();
}

void TeamAutoMove::PauseMove()
{
    // The team-wide pause below includes the own role and may come back here; the flag is set
    // before that call, so a second entry ends at once.
    if (m_PauseCurrentMove)
    {
        return;
    }
    m_IsFinishAutoMove = true;
    m_PauseCurrentMove = true;
    // Only the path and its points go. The target stays, so ReStartMove can search again from
    // where the host then stands.
    m_LeaderPathPoints.clear();
    ClearPoints();
    OnPauseTeamAutoMove(false);
    HidePatrolFlag();
}

void TeamAutoMove::ReStartMove()
{
    m_PauseCurrentMove = false;
    m_bTeamNeedModify = true;
    StartAutoMove();
}

void TeamAutoMove::Clear()
{
    m_TeamAutoMoveState = State::TMStopMove;
    m_bTeamNeedModify = false;
    m_PauseCurrentMove = false;
}

// True keeps the walk going, because the team sets off on its second leg or a patrol heads for its
// next tile. False ends it.
bool TeamAutoMove::OnEnd()
{
    if (m_Host != nullptr && OnMoveEnd(m_Host->ID()))
    {
        return true;
    }
    RolePathfinding* pathfinding = HostPathfinding();
    const bool patrols = pathfinding != nullptr && pathfinding->IsPathFindingForPatrol();
    if (patrols && !m_PauseCurrentMove)
    {
        const Tile next = pathfinding->GetNextReachablePatrolTile();
        UpdateData(m_Host, {next.x, SceneTool::ChangeLogicPosZ(next.z)});
        StartAutoMove();
        m_IsFinishAutoMove = false;
        return true;
    }
    // A paused walk keeps its target, because ReStartMove needs it.
    if (!patrols && !m_PauseCurrentMove)
    {
        ClearTargetAtMoveEnd();
    }
    m_TeamAutoMoveState = State::TMStopMove;
    return false;
}

} // namespace CorvaGame
