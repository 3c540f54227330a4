// The path-finding element's side of the team walk: the team gate, the team mover's installation and the
// hooks through which the team data and the team mover of the own role reach each member.

#include "game/role/core/RolePathfinding.h"

#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/movement/TeamAutoMove.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/Format.h"
#include "tables/world.h"

namespace CorvaGame
{

using Platform::Runtime::Format;

namespace
{

// The answer of GetTeamMoveState outside a team walk.
constexpr uint8_t NoTeamMoveState = 99;

bool MovesWithoutTeam()
{
    return RoleNeighbours::Current().SelfTeamMovesWithoutTeamState();
}

// The own role exists, is in a team or walks as one without a team state, and has not left it for a while.
bool TeamGate()
{
    RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    const RoleData* data = self != nullptr ? self->Data() : nullptr;
    return data != nullptr && (data->IsHasTeam() || MovesWithoutTeam()) && !data->IsTempLeaveTeam();
}

bool OwnWithoutTeamWalk(const Role* host)
{
    return host != nullptr && host->IsSelf() && host->Data() != nullptr && !host->Data()->IsHasTeam() &&
           MovesWithoutTeam();
}

// Leads its team, or is the own role walking as a team without a team state.
bool LeadsWalk(const Role* host)
{
    return host != nullptr && host->Data() != nullptr &&
           (host->Data()->IsValidTeamLeader() || OwnWithoutTeamWalk(host));
}

} // namespace

// Looks up without creating, unlike TeamMover, so asking about a role that has no team mover
// leaves m_IMovers unchanged. The cast holds because TeamMover fills this slot with a
// TeamAutoMove.
TeamAutoMove* RolePathfinding::FindTeamMover() const
{
    const auto found = m_IMovers.find(AutoMoveType::TeamMove);
    return found != m_IMovers.end() ? static_cast<TeamAutoMove*>(found->second.get()) : nullptr;
}

// The mover is made on first use and then kept. withZeroTarget matters only at that moment: an
// existing mover keeps the target it has.
TeamAutoMove& RolePathfinding::TeamMover(bool withZeroTarget)
{
    std::unique_ptr<IMover>& slot = m_IMovers[AutoMoveType::TeamMove];
    if (slot == nullptr)
    {
        slot = withZeroTarget ? std::make_unique<TeamAutoMove>(Host(), Tile::zero())
                              : std::make_unique<TeamAutoMove>(Host());
    }
    return static_cast<TeamAutoMove&>(*slot);
}

void RolePathfinding::SetTeamMove(Tile target)
{
    if (target == Tile::zero() || !TeamGate())
    {
        return;
    }
    m_MoveType = AutoMoveType::TeamMove;
    TeamAutoMove& mover = TeamMover(false);
    // Host and target must be in place before StartAutoMove, which searches the path from one to
    // the other. That call can come back into this element through UpdateTeamMoveState and
    // SetTeamAssignMove, so the move type and the current mover are set ahead of it too.
    mover.UpdateData(Host(), target);
    m_CurrentMover = &mover;
    m_WalkAnnounced = false;
    mover.StartAutoMove();
    m_EndSynIdx_Req = 0;
}

void RolePathfinding::SetTeamAssignMove(const std::vector<Tile>& leaderPath, int index, int memberNum,
                                        const std::vector<Tile>& standPoints, bool direct,
                                        const std::vector<Tile>& realStandPoints)
{
    if (!TeamGate())
    {
        return;
    }
    TeamAutoMove& mover = TeamMover(false);
    mover.SetTeamAssignMove(leaderPath, index, memberNum, standPoints, direct, realStandPoints);
    if (RoleController* controller = Host()->Controller())
    {
        controller->Walk(0, 0);
    }
    // Only a leading role shows a flag; which one depends on m_bPathFindingInPatrol, so that must
    // be set before the walk is assigned.
    if (LeadsWalk(Host()))
    {
        if (GameSceneManager* scenes = Managers::Scene())
        {
            m_bPathFindingInPatrol ? scenes->ShowAutoPatrolFlag() : scenes->ShowAutoMoveFlag();
        }
    }
    m_MoveType = AutoMoveType::TeamMove;
    m_CurrentMover = &mover;
    m_WalkAnnounced = false;
}

void RolePathfinding::OnSelfTeamMove(int count, const std::vector<uint16_t>& xs,
                                     const std::vector<uint16_t>& ys)
{
    if (!TeamGate())
    {
        return;
    }
    TeamAutoMove& mover = TeamMover(false);
    mover.OnSelfTeamMove(count, xs, ys);
    m_MoveType = AutoMoveType::TeamMove;
    m_CurrentMover = &mover;
}

void RolePathfinding::OnNotifySelfClientTeamMove()
{
    if (TeamGate())
    {
        TeamMover(false).OnNotifySelfClientTeamMove();
        m_MoveType = AutoMoveType::TeamMove;
    }
}

void RolePathfinding::OnSelfTeamAutoMoveChange(int type)
{
    // A direct jump in progress keeps its move type; a team change does not turn it into a team
    // walk.
    if (!TeamGate() || m_MoveType == AutoMoveType::DirectJumpMove)
    {
        return;
    }
    // A mover first made here gets a zero target, and the mover restarts its walk only when the
    // target is not zero.
    TeamAutoMove& mover = TeamMover(true);
    mover.OnSelfTeamAutoMoveChange(type);
    m_MoveType = AutoMoveType::TeamMove;
    m_CurrentMover = &mover;
}

// Switches the element to the team walk but leaves m_CurrentMover alone; the callers in
// TeamAutoMove follow with SetTeamAssignMove, which sets it. They call this one first because
// SetTeamRoleEndAutoMoveClearFlag does nothing until the move type is TeamMove.
void RolePathfinding::UpdateTeamMoveState(uint8_t state)
{
    if (TeamGate())
    {
        TeamMover(true).UpdateTeamAutoMoveState(state);
        m_MoveType = AutoMoveType::TeamMove;
    }
}

// TeamAutoMove::OnMoveEnd asks this of the other members to learn who is still on the way to a
// stand point.
uint8_t RolePathfinding::GetTeamMoveState() const
{
    const TeamAutoMove* mover = FindTeamMover();
    if (!TeamGate() || m_MoveType != AutoMoveType::TeamMove || mover == nullptr)
    {
        return NoTeamMoveState;
    }
    return mover->TeamAutoMoveState();
}

void RolePathfinding::SwitchOnTeamNeedModifyFlag()
{
    if (TeamAutoMove* mover = FindTeamMover(); mover != nullptr && m_MoveType == AutoMoveType::TeamMove)
    {
        mover->SwitchOnTeamNeedModifyFlag();
    }
}

void RolePathfinding::SetTeamRoleEndAutoMoveClearFlag(bool clear)
{
    if (TeamAutoMove* mover = FindTeamMover(); mover != nullptr && m_MoveType == AutoMoveType::TeamMove)
    {
        mover->SetTeamRoleEndAutoMoveClearFlag(clear);
        m_CurrentMover = mover;
    }
}

void RolePathfinding::JoinNewTeam()
{
    TeamAutoMove* mover = FindTeamMover();
    const RoleData* data = Host() != nullptr ? Host()->Data() : nullptr;
    // A role that does not lead drops its old target, so a later StartAutoMove returns at its zero
    // check.
    if (mover != nullptr && data != nullptr && !data->IsTeamLeader())
    {
        mover->SetTargetPos(Tile::zero());
    }
}

void RolePathfinding::OnStopTeamAutoMove(bool isServer)
{
    Record(Format("OnStopTeamAutoMove({0})", isServer));
    const Role* host = Host();
    const RoleData* data = host != nullptr ? host->Data() : nullptr;
    // Asks about the host, not about the own role as TeamGate does, and also lets through a role
    // that is away from its team. The stop then reaches the whole map team, the own role included.
    if (data == nullptr || !(data->IsHasTeam() || data->IsRobotGuard() || OwnWithoutTeamWalk(host)))
    {
        return;
    }
    if (m_MoveType == AutoMoveType::TeamMove && FindTeamMover() != nullptr)
    {
        TeamAutoMove::OnStopTeamAutoMove(false, isServer);
    }
}

// False means the host does not walk with a team and nothing was started. True means the team side
// has taken the patrol over, even for a member, for whom nothing is started here.
bool RolePathfinding::StartTeamAutoPatrol(uint16_t mapId)
{
    const Role* host = Host();
    const RoleData* data = host != nullptr ? host->Data() : nullptr;
    if (data == nullptr)
    {
        return false;
    }
    const bool solo =
        (!data->IsHasTeam() || data->IsTempLeaveTeam()) && !data->IsRobotGuard() && !OwnWithoutTeamWalk(host);
    if (solo)
    {
        return false;
    }
    if (!LeadsWalk(host))
    {
        // A member walks with its leader.
        return true;
    }
    // Set before SetTeamMove, since SetTeamAssignMove picks the flag to show from it during that
    // call.
    m_bPathFindingInPatrol = true;
    const auto map = mapDataPool::Instance().Get(mapId);
    GameSceneManager* scenes = Managers::Scene();
    // An unknown map falls through to a patrol on the present one; a missing scene manager counts
    // as being elsewhere.
    if (map != nullptr && host->IsSelf() && (scenes == nullptr || scenes->KeyName() != map->KeyName))
    {
        // The team is carried to the patrol map first; the patrol goes on there.
        SetDirectJumpMove(mapId, Tile::zero(), true);
        return true;
    }
    const Tile next = GetNextReachablePatrolTile();
    // The patrol tile comes in server rows while the team mover searches in client rows, so z is
    // mirrored. TeamAutoMove::OnEnd does the same for the tiles that follow.
    SetTeamMove({next.x, SceneTool::ChangeLogicPosZ(next.z)});
    return true;
}

} // namespace CorvaGame
