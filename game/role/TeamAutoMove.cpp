/*
 * Walks a team in file along the path its leader takes to a target tile. A start finds the path
 * and, if the members stand out of line, first sends them to stand points; OnMoveEnd notices the
 * last arrival and lets the team set off. SetTeamAssignMove then gives each member a route to its
 * own place behind the leader, and OnUpdate moves the host along it. Lists exchanged with the
 * server mirror z and use a (0, 0) entry to tell stand points from path tiles. The order of roles,
 * taken from TeamWalkStore, links these steps: a role's index in it is also its index in the stand
 * point lists.
 */
#include "game/role/TeamAutoMove.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/role/FightState.h"
#include "game/role/Role.h"
#include "game/role/RoleAttribute.h"
#include "game/role/RoleData.h"
#include "game/role/RoleManager.h"
#include "game/role/RoleModel.h"
#include "game/role/RoleNeighbours.h"
#include "game/role/RoleOutbox.h"
#include "game/role/RolePathfinding.h"
#include "game/role/TeamWalkStore.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneDefine.h"
#include "game/world/SceneTool.h"
#include "game/world/SearchPath.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;
using State = TeamAutoMove::TeamMoveState;

namespace
{

constexpr float kInterval = static_cast<float>(TeamAutoMove::TEAM_ROLE_INTERVAL);

// A position in tiles with fractions. Chained steps are computed on these and rounded for the
// result, so rounding errors do not add up along the file.
struct Point
{
    float x = 0.0f;
    float z = 0.0f;
};

Point ToPoint(const Tile& t)
{
    return {static_cast<float>(t.x), static_cast<float>(t.z)};
}

float Distance(const Point& a, const Point& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float Distance(const Tile& a, const Tile& b)
{
    return Distance(ToPoint(a), ToPoint(b));
}

// From `from` toward `to` by the factor t, clamped to the segment.
Point Lerp(const Point& from, const Point& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t};
}

// Halves to the even neighbour.
Tile RoundEven(const Point& p)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, while RoundUp gives 3 and 4.
    return {static_cast<int32_t>(std::nearbyint(p.x)), static_cast<int32_t>(std::nearbyint(p.z))};
}

// Adding 0.5 and truncating.
Tile RoundUp(const Point& p)
{
    // The cast cuts toward zero, so this rounds to the nearest tile for coordinates of zero or
    // more.
    return {static_cast<int32_t>(p.x + 0.5f), static_cast<int32_t>(p.z + 0.5f)};
}

Role* Self()
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->Self() : nullptr;
}

Role* FindRole(uint64_t id, bool exceptSelf = false)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(id, exceptSelf) : nullptr;
}

bool MovesWithoutTeam()
{
    return RoleNeighbours::Current().SelfTeamMovesWithoutTeamState();
}

// Like the helpers below, answers false for a null role or one without data, so callers may pass a
// lookup result unchecked.
bool HasTeam(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsHasTeam();
}

bool IsAway(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsTempLeaveTeam();
}

bool IsRobotGuard(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsRobotGuard();
}

bool IsValidLeader(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsValidTeamLeader();
}

bool IsValidMember(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsValidTeamMember();
}

// The own role leads the walk: a valid leader, or a team walking without a team state.
bool SelfLeadsWalk(const Role* self)
{
    return IsValidLeader(self) || MovesWithoutTeam();
}

// The own role exists and walks with a team.
bool TeamGate()
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return false;
    }
    // MovesWithoutTeam counts just for a role outside a team; a role that is away from its team
    // fails here whatever it answers.
    return HasTeam(self) ? !IsAway(self) : MovesWithoutTeam();
}

// A role that walks with the team now: in it and not away, a robot guard, or the own role walking
// without a team state.
bool WalksWithTeam(const Role* role)
{
    // The last test reads the role directly, so unlike the helpers it calls, this function needs a
    // role that is not null.
    return (HasTeam(role) && !IsAway(role)) || IsRobotGuard(role) ||
           (role->IsSelf() && !HasTeam(role) && MovesWithoutTeam());
}

// Answers the zero tile without a role or model, the same value that means no target and marks a
// sent list.
Tile LogicTile(const Role* role)
{
    return role != nullptr && role->Model() != nullptr ? role->Model()->LogicPos() : Tile::zero();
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

// Builds the list that the receiving OnSelfTeamMove takes apart. With stand points A, B and path
// P, Q, a gathering order is A, B, marker; a snap with a path is marker, A, B, P, Q; a plain walk
// is P, Q. Markers are added unconverted, since mirroring z would change them.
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

bool ConsecutiveTooFar(const std::vector<Tile>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        // The limit holds for each axis alone: a step of (10, 10) passes and one of (11, 0) does
        // not.
        if (std::abs(points[i + 1].x - points[i].x) > 10 || std::abs(points[i + 1].z - points[i].z) > 10)
        {
            return true;
        }
    }
    return false;
}

// The path finding of every map team role in sight that is not away from the team, is a robot guard, or
// is the own role walking without a team state.
template <class Act> void ForMapTeam(bool exceptSelf, Act act)
{
    for (uint64_t id : TeamWalkStore::Current().MapTeamGUIDs.KeysSnapshot())
    {
        Role* role = FindRole(id, exceptSelf);
        // Wider than WalksWithTeam: a role without a team passes as long as it is not marked away.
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
    // Stores the order and starts nothing; StartAutoMove does that. The target is in client rows,
    // so a server tile must be converted before it is passed.
    m_Host = host;
    m_TargetMoveLogicPos = targetPos;
    m_TeamAutoMoveData.LeaderTargetPoint = targetPos;
}

// ---- the team ------------------------------------------------------------------------------------------

std::vector<uint64_t> TeamAutoMove::GetTeamOrderRoles()
{
    const Role* self = Self();
    if (self == nullptr)
    {
        return {};
    }
    const TeamWalkStore& team = TeamWalkStore::Current();
    const auto places = team.MapTeamGUIDs.Snapshot();
    // Places count from 1, so the role in place 1 lands at index 0. A slot that no role claims
    // keeps the id 0.
    std::vector<uint64_t> ids(places.size(), 0);
    for (const auto& [id, place] : places)
    {
        // One place out of range voids the whole order: three roles in places 1, 2 and 4 give an
        // empty list, because 4 exceeds the size of 3.
        if (place < 1 || static_cast<std::size_t>(place) > ids.size())
        {
            ids.clear();
            break;
        }
        ids[static_cast<std::size_t>(place - 1)] = id;
    }
    std::vector<uint64_t> struck;
    for (uint64_t id : ids)
    {
        if (id == self->ID())
        {
            // When the own role is away there is no order at all. Otherwise it keeps its slot
            // without the online test that the others must pass.
            if (HasTeam(self) && IsAway(self))
            {
                return {};
            }
            continue;
        }
        const Role* role = FindRole(id);
        // A robot guard needs no online entry, but must still be found as a role.
        if (role == nullptr || (HasTeam(role) && IsAway(role)) ||
            (!team.IsOnlineTeamMember(id) && !IsRobotGuard(role)))
        {
            struck.push_back(id);
        }
    }
    // Erasing waits until the loop above is done, since it would invalidate that loop's iterators.
    // Roles behind a struck one move up, so indices have no gaps.
    for (uint64_t id : struck)
    {
        ids.erase(std::find(ids.begin(), ids.end(), id));
    }
    return ids;
}

std::vector<Tile> TeamAutoMove::GetTeamStandPoint()
{
    std::vector<Tile> points;
    for (uint64_t id : GetTeamOrderRoles())
    {
        const Role* role = FindRole(id);
        // Skipped roles make this list shorter than the order, so callers compare sizes before
        // they match entries by index.
        if (role != nullptr && WalksWithTeam(role))
        {
            points.push_back(LogicTile(role));
        }
    }
    return points;
}

// Answers the tiles the members should take before the walk, by order index. An empty list means
// to set off from where they stand, be it that the line is good already or that no usable one was
// found.
std::vector<Tile> TeamAutoMove::OnTeamAutoMoveStartModify(bool _EnForce)
{
    if (!_EnForce)
    {
        if (!m_bTeamNeedModify)
        {
            return {};
        }
        // Spent before the checks below, so a try that ends without stand points also uses it up.
        // Team changes and ReStartMove set it again.
        m_bTeamNeedModify = false;
    }
    const std::vector<uint64_t> order = GetTeamOrderRoles();
    if (order.size() < 2)
    {
        return {};
    }
    std::vector<Tile> tiles;
    for (uint64_t id : order)
    {
        const Role* role = FindRole(id);
        if (role == nullptr || role->Model() == nullptr)
        {
            // One missing role or model ends the attempt, since leaving it out would shift the
            // tiles against the order.
            return {};
        }
        tiles.push_back(LogicTile(role));
    }
    const float members = static_cast<float>(tiles.size());
    Point centre;
    for (const Tile& t : tiles)
    {
        centre.x += static_cast<float>(t.x) / members;
        centre.z += static_cast<float>(t.z) / members;
    }
    float spread = 0.0f;
    for (const Tile& t : tiles)
    {
        // Summing half the squared distances and dividing by the members measures how bunched the
        // team is. Three roles in a row 4 apart lie 4, 0 and 4 from the centre: 8 + 0 + 8 = 16,
        // and 16 / 3 is about 5.3, above the limit of 4. On one tile the result is 0.
        const float d = Distance(ToPoint(t), centre);
        spread += 0.5f * d * d;
    }
    const Tile leader = tiles.front();
    std::vector<Tile> result;
    // A bunched team gives no usable direction, so a fresh straight line is laid out from the
    // leader's tile.
    if (spread / members < 4.0f)
    {
        static constexpr int32_t EX[] = {1, -1, 0, 0, 1, 1, -1, -1};
        static constexpr int32_t EZ[] = {0, 0, -1, 1, 1, -1, -1, 1};
        static constexpr int32_t DX[] = {4, -4, 0, 0, 3, 3, -5, -5};
        static constexpr int32_t DZ[] = {0, 0, -4, 4, 3, -5, -5, 3};
        // The length of the whole line. EX and EZ choose the direction in which the tile at that
        // distance is tested; DX and DZ hold the matching step from one member to the next.
        const int32_t d = static_cast<int32_t>(tiles.size() - 1) * TEAM_ROLE_INTERVAL;
        int k = 0;
        // The first direction whose far tile is free wins, in the order +x, -x, -z, +z, then the
        // diagonals. Reaching 8 means that none is.
        while (k < 8 && IsForbid({leader.x + EX[k] * d, leader.z + EZ[k] * d}))
        {
            ++k;
        }
        if (k == 8)
        {
            CDebug::Log("队伍站位数据异常：发现疑似孤岛数据，没有寻找到合适的站位点！");
            return {};
        }
        for (int32_t j = 0; j < static_cast<int32_t>(tiles.size()); ++j)
        {
            // The leader, j = 0, keeps its tile. From (50, 50) in direction 0, three members get
            // (50, 50), (54, 50) and (58, 50).
            result.push_back({leader.x + j * DX[k], leader.z + j * DZ[k]});
        }
        return result;
    }
    // A spread team keeps its shape: each place is set from the place computed before it toward
    // the member's present tile. The unrounded chain stays in computed, the rounded tiles go to
    // result.
    std::vector<Point> computed{ToPoint(leader)};
    result.push_back(leader);
    bool outOfOrder = false;
    for (std::size_t i = 1; i < tiles.size(); ++i)
    {
        const Point prev = computed.back();
        const Point m = ToPoint(tiles[i]);
        const float v = Distance(prev, m);
        Point p;
        if (v >= 1.0f)
        {
            // Lerp clamps the factor, so a member nearer than the interval stays put. With an
            // interval of 4 and prev at (50, 50), a member at (60, 50) gets 4 / 10 of the way,
            // (54, 50); one at (52, 50) keeps its tile.
            p = Lerp(prev, m, kInterval / v);
        }
        else if (computed.size() >= 2)
        {
            const Point& before = computed[computed.size() - 2];
            // Less than a tile from prev there is no reliable direction, so the last step is
            // repeated: (50, 50) and (54, 50) lead on to (58, 50).
            p = {2.0f * prev.x - before.x, 2.0f * prev.z - before.z};
        }
        else
        {
            // The second member stands on the leader and there is no earlier step to repeat, so
            // the four sides are tried in turn. If all are forbidden, the last one is taken and
            // the error logged.
            const Tile last = RoundEven(prev);
            const Tile tries[] = {
                {last.x + 4, last.z}, {last.x - 4, last.z}, {last.x, last.z - 4}, {last.x, last.z + 4}};
            const Tile* free =
                std::find_if(std::begin(tries), std::end(tries), [](const Tile& t) { return !IsForbid(t); });
            if (free == std::end(tries))
            {
                CDebug::LogError("数据异常：没有寻找到合适的站位点！");
                free = &tries[3];
            }
            p = ToPoint(*free);
        }
        // One gap that misses the interval by more than 1.2 tiles is enough to make the line worth
        // forming.
        if (std::fabs(v - kInterval) > 1.2f)
        {
            outOfOrder = true;
        }
        computed.push_back(p);
        result.push_back(RoundEven(p));
    }
    // With the gaps in order nobody needs to move first. A line with a step of over 10 tiles on an
    // axis is dropped as well, and the walk starts without it.
    if (!outOfOrder || ConsecutiveTooFar(result))
    {
        return {};
    }
    return result;
}

// ---- the leader's start -------------------------------------------------------------------------------

bool TeamAutoMove::SendsTeamMoves() const
{
    const RoleAttribute* attributes = m_Host != nullptr ? m_Host->Attribute() : nullptr;
    // A host without attributes sends; just the value 1 turns sending off. The local walk does not
    // depend on this.
    return attributes == nullptr || attributes->Get(Logic_define::role_attr::role_off_active_move) != 1;
}

void TeamAutoMove::StartAutoMove()
{
    // The zero tile stands for no target, which is how ClearTargetAtMoveEnd keeps a finished walk
    // from starting again.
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
        // Goes out before the search, so listeners also hear of a start that then finds no path.
        RoleOutbox::ToBus(GM::OnRefreshAutoMove);
    }
    else if (!IsValidLeader(m_Host))
    {
        return;
    }
    std::vector<Tile> path;
    // A failed search returns before any state changes, so the earlier leader path stays.
    if (!SearchPath::Instance().TrySearchPath(LogicTile(m_Host), m_TargetMoveLogicPos, 0, path) ||
        path.empty())
    {
        return;
    }
    OnStartSelfTeamMove(path);
    // Comes after OnStartSelfTeamMove, which may hand out stop orders, and a stop sets this flag
    // to true. OnUpdate moves the host just while it is false.
    m_IsFinishAutoMove = false;
}

void TeamAutoMove::OnStartSelfTeamMove(const std::vector<Tile>& path)
{
    // Kept for later: when the team gathers first, the path waits here until OnMoveEnd reports
    // that everyone has arrived.
    m_LeaderPathPoints = path;
    m_TeamAutoMoveState = State::TMStopMove;
    const std::vector<Tile> standPoints = OnTeamAutoMoveStartModify(false);
    // Not forced, so it answers stand points just for the first start after the team changed or
    // resumed.
    if (standPoints.empty())
    {
        OnNotifySelfTeamMove();
        return;
    }
    // A team walking without a team state gathers locally and sends nothing here.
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
    // Stand points are matched to roles by index, so a list of another length is refused before
    // anyone is stopped.
    if (Self() == nullptr || standPoints.size() != order.size())
    {
        return;
    }
    // Stopping resets a mover's state, so it must come before the loop that marks members as
    // gathering. The own role is left out.
    OnStopTeamAutoMove(true, false);
    const int members = static_cast<int>(order.size());
    for (int i = 0; i < members; ++i)
    {
        Role* role = FindRole(order[static_cast<std::size_t>(i)]);
        RolePathfinding* pathfinding = role != nullptr ? role->Pathfinding() : nullptr;
        // The leader is no valid member and gets no order: the others line up on it while it
        // waits.
        if (pathfinding == nullptr || !(IsValidMember(role) || IsRobotGuard(role)))
        {
            continue;
        }
        pathfinding->UpdateTeamMoveState(static_cast<uint8_t>(State::TMGoToStandPoint));
        pathfinding->SetTeamRoleEndAutoMoveClearFlag(false);
        // The direct form: the member's route is its single stand point, and the whole list is
        // stored as the team's places.
        pathfinding->SetTeamAssignMove({standPoints[static_cast<std::size_t>(i)]}, i, members, standPoints,
                                       true, {});
    }
}

// Answers true when this end was the last arrival at the stand points and the real walk begins, so
// that OnEnd does not finish the move.
bool TeamAutoMove::OnMoveEnd(uint64_t roleId)
{
    if (!TeamGate())
    {
        return false;
    }
    // The host has arrived, but the others may still be on their way, hence a state between
    // gathering and moving.
    if (m_TeamAutoMoveState == State::TMGoToStandPoint)
    {
        m_TeamAutoMoveState = State::TMGoToStandPointEnd;
    }
    Role* self = Self();
    for (uint64_t id : GetTeamOrderRoles())
    {
        const Role* role = FindRole(id);
        // The role that just ended needs no test, and an own role that leads was never sent to a
        // stand point.
        if (id == roleId || role == nullptr || role->Pathfinding() == nullptr ||
            (role == self && SelfLeadsWalk(self)))
        {
            continue;
        }
        // One member still gathering keeps the team waiting; that member's own end runs this check
        // again.
        if (role->Pathfinding()->GetTeamMoveState() == static_cast<uint8_t>(State::TMGoToStandPoint))
        {
            return false;
        }
    }
    // The end of the walk itself, not of the gathering, so nothing follows.
    if (m_TeamAutoMoveState == State::TMMoving)
    {
        m_TeamAutoMoveState = State::TMStopMove;
        return false;
    }
    if (m_TeamAutoMoveState != State::TMGoToStandPointEnd || self->Pathfinding() == nullptr)
    {
        return false;
    }
    // TeamGate has already ensured that the own role exists.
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
    // Sending is the leader's part. The order of tests matters, since OnTeamStandPointModify
    // counts repeated orders and may move roles.
    if (!m_LeaderPathPoints.empty() && SelfLeadsWalk(self) && SendsTeamMoves())
    {
        std::vector<Tile> merged;
        if (OnTeamStandPointModify(merged))
        {
            // The members were just put on new tiles, so the server gets these ahead of the path.
            SendForm(merged, true, false, m_LeaderPathPoints);
        }
        else
        {
            SendForm(m_LeaderPathPoints, false, false);
        }
    }
    // The local walk starts whether or not anything was sent.
    OnSelfTeamMove();
}

void TeamAutoMove::OnSelfTeamMove()
{
    // Read before the loop, so that each member is given the same starting places, taken before
    // anyone moves.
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
        // Each member gets the same leader path and works out its own route from its index.
        pathfinding->SetTeamAssignMove(path, i, members, standNow, false, standNow);
    }
}

// ---- snapping on a repeated order ---------------------------------------------------------------------

bool TeamAutoMove::OnTeamStandPointModify(std::vector<Tile>& merged)
{
    // Counts orders given while the team is already walking and, from the second one on, may snap
    // stragglers into line. Answers true with the new places in merged, or false when the path
    // alone should be sent.
    const Role* self = Self();
    if (self == nullptr || ((!HasTeam(self) || IsAway(self)) && !MovesWithoutTeam()))
    {
        return false;
    }
    if (m_TeamAutoMoveData.bTeamMoving)
    {
        ++m_TeamAutoMoveMulClick;
        // Forced, since the walk under way has already spent the flag. A line in good order gives
        // an empty list here, so the sizes differ and nothing is snapped.
        const std::vector<Tile> standPoints = OnTeamAutoMoveStartModify(true);
        const std::vector<Tile> standNow = GetTeamStandPoint();
        // This return keeps the count: the first repeated order makes it 1 and moves nobody, the
        // next makes it 2 and may snap.
        if (standPoints.size() != standNow.size() || m_TeamAutoMoveMulClick < 2)
        {
            return false;
        }
        if (SelfLeadsWalk(self))
        {
            SetTeamRolePos(standPoints, standNow);
            if (!m_MergeTeamPos.empty())
            {
                merged = m_MergeTeamPos;
                m_TeamAutoMoveMulClick = 0;
                return true;
            }
        }
    }
    // An order given at rest, or one that needed no snap, starts the count afresh.
    m_TeamAutoMoveMulClick = 0;
    return false;
}

// Takes the wished and the real places by order index. Leaves the places used in m_MergeTeamPos,
// or leaves it empty when nobody is to be moved.
void TeamAutoMove::SetTeamRolePos(const std::vector<Tile>& _TeamPos, const std::vector<Tile>& _TeamRealPos)
{
    m_MergeTeamPos.clear();
    const std::size_t members = GetTeamOrderRoles().size();
    if (members != _TeamPos.size() && members != _TeamRealPos.size())
    {
        return;
    }
    bool outOfSpacing = false;
    for (std::size_t i = 0; i + 1 < _TeamRealPos.size() && !outOfSpacing; ++i)
    {
        const float d = Distance(_TeamRealPos[i], _TeamRealPos[i + 1]);
        // Neighbours from 2.8 to 5.2 tiles apart count as in line; one gap outside that range
        // starts the correction.
        outOfSpacing = d < 2.8f || d > 5.2f;
    }
    if (!outOfSpacing)
    {
        return;
    }
    m_MergeTeamPos = _TeamPos;
    constexpr float reach = 6.0f;
    for (std::size_t i = 1; i < m_MergeTeamPos.size() && i < _TeamRealPos.size(); ++i)
    {
        const float d = Distance(_TeamRealPos[i], m_MergeTeamPos[i]);
        // Nobody jumps more than about 6 tiles. Real (50, 50) and wished (62, 50) are 12 apart, so
        // the factor is 0.5 and the member lands on (56, 50). The leader, index 0, is not limited
        // here.
        if (d > reach)
        {
            m_MergeTeamPos[i] =
                RoundEven(Lerp(ToPoint(_TeamRealPos[i]), ToPoint(m_MergeTeamPos[i]), reach / d));
        }
    }
    // Shortened jumps can tear the line apart. Emptying the list cancels the snap: the call below
    // then finds a size that does not fit the order, and the caller sees nothing merged.
    if (ConsecutiveTooFar(m_MergeTeamPos))
    {
        m_MergeTeamPos.clear();
    }
    SetTeamStandPos(m_MergeTeamPos);
}

// Puts the members on their tiles at once, without walking. The list must match the order in
// length, otherwise nobody is moved.
void TeamAutoMove::SetTeamStandPos(const std::vector<Tile>& standPos)
{
    const Role* self = Self();
    const std::vector<uint64_t> order = GetTeamOrderRoles();
    if (self == nullptr || standPos.size() != order.size())
    {
        return;
    }
    const bool leads = HasTeam(self) && self->Data()->IsTeamLeader() && !IsAway(self);
    // When the own role leads, index 0 stays where it is, so the leader's walk is not disturbed;
    // otherwise the first place is set too.
    const std::size_t from = leads || MovesWithoutTeam() ? 1 : 0;
    for (std::size_t i = from; i < order.size(); ++i)
    {
        Role* role = FindRole(order[i]);
        if (role == nullptr)
        {
            continue;
        }
        if (role->Pathfinding() != nullptr)
        {
            // Stopped first, so that an old route does not carry the role off its new tile.
            role->Pathfinding()->StopMove(false);
        }
        if (role->Model() != nullptr)
        {
            // The lists hold client rows while the model takes server rows, so z is mirrored back.
            role->Model()->SetGrid(standPos[i].x, SceneTool::ChangeLogicPosZ(standPos[i].z));
        }
    }
}

// ---- a member's route ---------------------------------------------------------------------------------

bool TeamAutoMove::IsValidTeamStandPoint(const std::vector<Tile>& standPoints) const
{
    // True when each place lies within 4 tiles per axis of the one stored from the last walk, with
    // as many members as then.
    const std::vector<Tile>& stored = m_TeamAutoMoveData.TeamStandPoints;
    if (standPoints.size() != stored.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < stored.size(); ++i)
    {
        if (std::abs(standPoints[i].x - stored[i].x) > 4 || std::abs(standPoints[i].z - stored[i].z) > 4)
        {
            return false;
        }
    }
    return true;
}

// Turns an order into the host's own route and starts it. With _DirMove the given tiles are the
// route; otherwise they are the leader's path, from which the place for `index` is derived.
void TeamAutoMove::SetTeamAssignMove(const std::vector<Tile>& _LeaderMoveInfo, int index, int memberNum,
                                     const std::vector<Tile>& _StandPointNow, bool _DirMove,
                                     const std::vector<Tile>& realStandPointNow)
{
    TeamAutoMoveData& data = m_TeamAutoMoveData;
    data.StandIndex = index;
    data.TeamRoleNum = memberNum;
    std::vector<Tile> route;
    if (_DirMove)
    {
        route = _LeaderMoveInfo;
        data.TeamStandPoints = _StandPointNow;
    }
    else
    {
        // At rest and near the places computed for the last walk, the member keeps those, so small
        // offsets do not bend the line. On the move, or after a change in number or position, the
        // present tiles count.
        if (data.bTeamMoving || static_cast<std::size_t>(memberNum) != data.TeamStandPoints.size() ||
            !IsValidTeamStandPoint(_StandPointNow))
        {
            data.TeamStandPoints = _StandPointNow;
        }
        std::vector<Tile> standPoints;
        if (index == 0)
        {
            route = _LeaderMoveInfo;
        }
        else
        {
            route = GetTeamStandPoint(_LeaderMoveInfo, data.TeamStandPoints, index, memberNum, standPoints);
            if (data.bTeamMoving)
            {
                // Needs the route of the walk being replaced, so it must run before
                // SelfAutoMovePoints is overwritten below.
                TeamStandPointMultiPointModify(route, data.SelfAutoMovePoints, realStandPointNow, index,
                                               memberNum);
            }
        }
        data.SelfAutoMovePoints = route;
        // The places at the end of this walk, which the next order is compared with. For index 0
        // the list is empty.
        data.TeamStandPoints = standPoints;
    }
    // Without a route the host is not started, and the next order treats it as being at rest.
    if (route.empty())
    {
        data.bTeamMoving = false;
        return;
    }
    data.bTeamMoving = true;
    std::vector<Tile> keys{LogicTile(m_Host)};
    // The host's present tile takes the place of the first tile of the leader's path. Routes of
    // the other members and direct routes are kept whole.
    const bool skipFirst = index == 0 && !_DirMove;
    keys.insert(keys.end(), route.begin() + (skipFirst ? 1 : 0), route.end());
    StartAssignMove(keys);
}

// Finds the places the team will hold at the end, by going back along the path from its last tile
// in steps of the interval, and answers the route that brings `index` to its place.
// _TargetStandPoints receives the places, leader first.
std::vector<Tile> TeamAutoMove::GetTeamStandPoint(const std::vector<Tile>& _LeaderFindingPath,
                                                  const std::vector<Tile>& _StaPoint, int index, int num,
                                                  std::vector<Tile>& _TargetStandPoints)
{
    enum class Mode
    {
        General,
        ShortFar,
        ShortNear,
    };
    std::vector<Tile> path = _LeaderFindingPath;
    _TargetStandPoints.clear();
    std::vector<int> segments;
    Mode mode = Mode::General;
    if (path.size() < 2 || num < 1 || index < 0)
    {
        return {};
    }
    const int64_t reach = static_cast<int64_t>(num) * TEAM_ROLE_INTERVAL;
    // A single stretch no longer than the file on either axis has no room for everyone behind its
    // end, so the line must reach back over the present places. The sums use 64 bits to avoid
    // overflow.
    if (path.size() == 2 && _StaPoint.size() > 1 && std::abs(int64_t{path[1].x} - path[0].x) <= reach &&
        std::abs(int64_t{path[1].z} - path[0].z) <= reach)
    {
        const float dx = std::trunc(std::fabs(static_cast<float>(path[1].x - path[0].x)));
        const float dz = std::trunc(std::fabs(static_cast<float>(path[1].z - path[0].z)));
        mode = std::sqrt(dx * dx + dz * dz) >= kInterval ? Mode::ShortFar : Mode::ShortNear;
        std::vector<Tile> extended;
        // Puts the members' places, last one first, before the path. For three roles the result is
        // place 2, place 1, start, end, so going back from the end passes the start and then the
        // members ahead.
        for (int k = num - 1; k >= 1; --k)
        {
            extended.push_back(static_cast<std::size_t>(k) < _StaPoint.size()
                                   ? _StaPoint[static_cast<std::size_t>(k)]
                                   : Tile::zero());
        }
        extended.push_back(path[0]);
        extended.push_back(path[1]);
        path = std::move(extended);
    }
    const std::size_t wanted = static_cast<std::size_t>(num);
    _TargetStandPoints.push_back(path.back());
    segments.push_back(1);
    float carry = 0.0f;
    int segment = 1;
    // Ends early when the path runs out, so a short path leaves fewer places than members and
    // later indices have none.
    for (std::size_t i = path.size() - 1; i > 0 && _TargetStandPoints.size() < wanted; --i, ++segment)
    {
        const Point later = ToPoint(path[i]);
        const Point earlier = ToPoint(path[i - 1]);
        const float t = Distance(later, earlier);
        // carry is the distance already covered since the last place. With an interval of 4 and
        // stretches of 6 and 10 from the end, the first takes one place and leaves 2; the second
        // takes (2 + 10) / 4 = 3, at 2, 6 and 10 tiles along it.
        const int u = static_cast<int>((carry + t) / kInterval);
        Point p = later;
        for (int k = 0; k < u && _TargetStandPoints.size() < wanted; ++k)
        {
            const float step = k == 0 ? kInterval - carry : kInterval;
            const float remaining = k == 0 ? t : Distance(p, earlier);
            // Standing on the end of the stretch leaves nothing to divide by, so that end is used.
            p = remaining > 0.0f ? Lerp(p, earlier, step / remaining) : earlier;
            _TargetStandPoints.push_back(RoundUp(p));
            // Remembers how many stretches back from the end the place lies, which tells the route
            // where to leave the path.
            segments.push_back(segment);
        }
        carry = carry + t - kInterval * static_cast<float>(u);
    }
    const std::size_t at = static_cast<std::size_t>(index);
    const bool hasStand = at < _TargetStandPoints.size();
    // The path tiles before stand point `index`'s segment, from `from` on.
    const auto pathBefore = [&](std::size_t from, std::vector<Tile>& route)
    {
        // In a path of 5 tiles, a place on stretch 2 lies between tiles 2 and 3. The end is 5 - 2
        // = 3, so tiles 0 to 2 are walked before it.
        const std::ptrdiff_t end = static_cast<std::ptrdiff_t>(path.size()) - segments[at];
        for (std::ptrdiff_t p = static_cast<std::ptrdiff_t>(from); p < end; ++p)
        {
            route.push_back(path[static_cast<std::size_t>(p)]);
        }
    };
    std::vector<Tile> route;
    switch (mode)
    {
    case Mode::ShortFar:
        if (hasStand)
        {
            // In the extended path a member stands at num - 1 - index, so this starts with the
            // place just ahead. For index 2 of 3 that is entry 1, place 1, followed by the
            // leader's start as far as needed.
            pathBefore(static_cast<std::size_t>(std::max(0, num - index)), route);
            route.push_back(_TargetStandPoints[at]);
        }
        break;
    case Mode::ShortNear:
        if (hasStand)
        {
            // The whole move is shorter than one interval, so the member goes straight to its
            // place.
            route.push_back(_TargetStandPoints[at]);
        }
        break;
    case Mode::General:
        if (index > 0 && at < _StaPoint.size())
        {
            const int f = static_cast<int>(_TargetStandPoints.size());
            // The member first follows the places of those ahead, down to place 1. If the path is
            // too short to give it a target, it closes up by as many places as were found: index 3
            // with two targets passes place 2 and ends on place 1.
            for (int k = index - 1; k >= std::max(1, index - f); --k)
            {
                route.push_back(_StaPoint[static_cast<std::size_t>(k)]);
            }
        }
        if (hasStand)
        {
            pathBefore(0, route);
            route.push_back(_TargetStandPoints[at]);
        }
        break;
    }
    return route;
}

// When a new order reaches a member close behind the one ahead, puts the next corner of its old
// route before the new one, so that it finishes the turn instead of cutting across.
void TeamAutoMove::TeamStandPointMultiPointModify(std::vector<Tile>& route,
                                                  const std::vector<Tile>& lastRoute,
                                                  const std::vector<Tile>& _TeamRealPos, int index,
                                                  int num) const
{
    const std::size_t at = static_cast<std::size_t>(index);
    if (index <= 0 || num < 3 || at >= _TeamRealPos.size())
    {
        return;
    }
    const Tile me = _TeamRealPos[at];
    const Tile ahead = _TeamRealPos[at - 1];
    // From 2 tiles apart on, the new route is left as it is.
    if (std::abs(me.x - ahead.x) >= 3 || std::abs(me.z - ahead.z) >= 3 || Distance(me, ahead) >= 2.0f)
    {
        return;
    }
    // A coordinate of -1 marks an entry that is no tile.
    const auto valid = [](const Tile& t) { return t.x != -1 && t.z != -1; };
    const Tile here = LogicTile(m_Host);
    std::optional<Tile> corner;
    for (std::size_t i = 0; i + 1 < lastRoute.size() && !corner; ++i)
    {
        const Tile& a = lastRoute[i];
        const Tile& b = lastRoute[i + 1];
        // Tests the rectangle spanned by the stretch, not the line itself, so a host slightly off
        // a diagonal still matches. The first match wins and its far end is the corner.
        if (valid(a) && valid(b) && here.x >= std::min(a.x, b.x) && here.x <= std::max(a.x, b.x) &&
            here.z >= std::min(a.z, b.z) && here.z <= std::max(a.z, b.z))
        {
            corner = b;
        }
    }
    // Off all stretches, the old route's first tile serves instead.
    if (!corner && !lastRoute.empty() && valid(lastRoute.front()))
    {
        corner = lastRoute.front();
    }
    // A corner 6 tiles away or more would be a detour and is left out.
    if (corner && Distance(*corner, me) < 6.0f)
    {
        route.insert(route.begin(), *corner);
    }
}

// ---- walking ------------------------------------------------------------------------------------------

void TeamAutoMove::PlaceHost(const Vector2& p)
{
    if (RoleModel* model = m_Host != nullptr ? m_Host->Model() : nullptr)
    {
        // The vector's y holds the world z.
        model->SetLocalPositionXZ(p.x, p.y);
        model->SetDir(m_eRoleDir);
    }
}

void TeamAutoMove::StartAssignMove(const std::vector<Tile>& path)
{
    if (path.empty())
    {
        return;
    }
    m_PauseCurrentMove = false;
    // The order is fixed: reset the state, build the points, then finish the state from them.
    // GetPos reads the result, and placing the host at once spares it a wait for the next update.
    InitMoveState();
    GenerateMovePoints(path);
    InitMoveStatePost(path);
    PlaceHost(GetPos(static_cast<float>(Now() - m_StartMoveTime)));
    if (RolePathfinding* pathfinding = HostPathfinding())
    {
        pathfinding->SynSelfPosition(true);
    }
}

// Answers whether the walk is still going. Outside the scene states tested here the host is not
// moved, but the walk is not ended either.
bool TeamAutoMove::OnUpdate()
{
    GameSceneManager* scenes = Managers::Scene();
    const SceneDefine::SceneState state = scenes != nullptr ? scenes->State() : SceneDefine::SceneState::None;
    if (!m_IsFinishAutoMove && state >= SceneDefine::SceneState::LoadBaseScene &&
        state <= SceneDefine::SceneState::Running)
    {
        const Vector2 p = GetPos(static_cast<float>(Now() - m_StartMoveTime));
        // A position of (0, 0) is taken as none, so the host is not thrown to the origin.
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
    // Tested on the raw numbers, because after mirroring z a marker could no longer be told from a
    // tile.
    const auto marker = [&](std::size_t i) { return x[i] == 0 && y[i] == 0; };
    // A marker at the end means gathering: the entries before it are stand points. A list holding
    // just a marker does not count as one.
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
    if (marker(0))
    {
        // The list carries no member count, so the local order supplies it. With three members,
        // entries 1 to 3 are stand points and the path starts at entry 4.
        const std::size_t members = GetTeamOrderRoles().size();
        std::vector<Tile> standPoints;
        for (std::size_t i = 1; i <= members && i < count; ++i)
        {
            standPoints.push_back(entry(i));
        }
        // If the list broke off early there are fewer places than members, and this call moves
        // nobody.
        SetTeamStandPos(standPoints);
        pathFrom = 1 + members;
    }
    for (std::size_t i = pathFrom; i < count; ++i)
    {
        m_LeaderPathPoints.push_back(entry(i));
    }
    // While the host is still gathering, the path is just stored; the walk follows when the last
    // member arrives.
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
        // The callback can outlive this mover, so it holds a weak reference and leaves the target
        // alone once the mover is gone.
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
    // A changed team has other places, so the next start may form the line anew.
    m_bTeamNeedModify = true;
    switch (type)
    {
    case 1:
    case 4:
        // These types stop the own role too and drop the target once the move has ended.
        OnStopTeamAutoMove(false, false);
        ClearTargetAtMoveEnd();
        break;
    case 2:
    case 3:
        if (!FightState::IsFighting())
        {
            // These types keep the target. A leading host walks on while the others are stopped,
            // then the start below finds a new path for the changed team. During a fight neither
            // happens.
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
    // In a fight the patrol mark stays, so OnEnd can still go on to the next patrol tile.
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
    if (m_PauseCurrentMove)
    {
        return;
    }
    m_IsFinishAutoMove = true;
    // Set before the team is paused, so a pause that comes back to this mover returns at the top.
    // The target is kept for ReStartMove.
    m_PauseCurrentMove = true;
    m_LeaderPathPoints.clear();
    ClearPoints();
    OnPauseTeamAutoMove(false);
    HidePatrolFlag();
}

void TeamAutoMove::ReStartMove()
{
    m_PauseCurrentMove = false;
    // The members may have stopped anywhere, so the line is checked again before a new path to the
    // kept target is walked.
    m_bTeamNeedModify = true;
    StartAutoMove();
}

void TeamAutoMove::Clear()
{
    m_TeamAutoMoveState = State::TMStopMove;
    m_bTeamNeedModify = false;
    m_PauseCurrentMove = false;
}

// Answers true when another stretch follows and the move must not be closed.
bool TeamAutoMove::OnEnd()
{
    // Asked first, since the end of gathering is no end of the walk, even on patrol.
    if (m_Host != nullptr && OnMoveEnd(m_Host->ID()))
    {
        return true;
    }
    RolePathfinding* pathfinding = HostPathfinding();
    const bool patrols = pathfinding != nullptr && pathfinding->IsPathFindingForPatrol();
    if (patrols && !m_PauseCurrentMove)
    {
        const Tile next = pathfinding->GetNextReachablePatrolTile();
        // The patrol tile comes in server rows, the target is kept in client rows.
        UpdateData(m_Host, {next.x, SceneTool::ChangeLogicPosZ(next.z)});
        StartAutoMove();
        // Set here as well, because StartAutoMove leaves the flag alone when it returns early.
        m_IsFinishAutoMove = false;
        return true;
    }
    // A paused walk keeps its target, which ReStartMove needs.
    if (!patrols && !m_PauseCurrentMove)
    {
        ClearTargetAtMoveEnd();
    }
    m_TeamAutoMoveState = State::TMStopMove;
    return false;
}

} // namespace CorvaGame
