// The team walk's line-up: the team order, the stand points the members take before a walk, and the
// stand points snapped on a repeated order.

#include "game/role/movement/TeamAutoMove.h"

#include "framework/log/CDebug.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/movement/TeamAutoMoveSupport.h"
#include "game/role/core/TeamWalkStore.h"
#include "game/world/SceneTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

namespace CorvaGame
{

using CorvaFramework::CDebug;
using CorvaFramework::Tile;
using FeatureSupport::Self;
using namespace TeamAutoMoveSupport;

namespace
{

// Halves to the even neighbour.
Tile RoundEven(const Point& p)
{
    // A half goes to the even side under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return {static_cast<int32_t>(std::nearbyint(p.x)), static_cast<int32_t>(std::nearbyint(p.z))};
}

// A role that walks with the team now: in it and not away, a robot guard, or the own role walking
// without a team state.
bool WalksWithTeam(const Role* role)
{
    return (HasTeam(role) && !IsAway(role)) || IsRobotGuard(role) ||
           (role->IsSelf() && !HasTeam(role) && MovesWithoutTeam());
}

// The limit holds for each axis on its own, so a step of (10, 10) still passes and (11, 0) does
// not. Lists of zero or one tile have no step and give false.
bool ConsecutiveTooFar(const std::vector<Tile>& points)
{
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        if (std::abs(points[i + 1].x - points[i].x) > 10 || std::abs(points[i + 1].z - points[i].z) > 10)
        {
            return true;
        }
    }
    return false;
}

} // namespace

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
    std::vector<uint64_t> ids(places.size(), 0);
    for (const auto& [id, place] : places)
    {
        // Places count from 1, and one outside the list drops the whole order: with three members
        // at places 1, 2 and 4, the 4 exceeds the size 3 and the result is empty.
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
        // The own role is not struck out by the checks below; if it is away from its team, there
        // is no order at all.
        if (id == self->ID())
        {
            if (HasTeam(self) && IsAway(self))
            {
                return {};
            }
            continue;
        }
        const Role* role = FindRole(id);
        if (role == nullptr || (HasTeam(role) && IsAway(role)) ||
            (!team.IsOnlineTeamMember(id) && !IsRobotGuard(role)))
        {
            struck.push_back(id);
        }
    }
    // The ids are gathered first and erased here, because erasing inside the loop above would
    // invalidate its iterators.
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
        // A role in the order can still be skipped here, so the result may be shorter than the
        // order; callers compare sizes before pairing the two.
        if (role != nullptr && WalksWithTeam(role))
        {
            points.push_back(LogicTile(role));
        }
    }
    return points;
}

std::vector<Tile> TeamAutoMove::OnTeamAutoMoveStartModify(bool _EnForce)
{
    // An unforced call uses up the request flag, so one request yields at most one line-up. A
    // forced call leaves the flag as it is.
    if (!_EnForce)
    {
        if (!m_bTeamNeedModify)
        {
            return {};
        }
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
        // Without a model LogicTile would give the zero tile and pull the centre toward it, so one
        // such role cancels the line-up.
        if (role == nullptr || role->Model() == nullptr)
        {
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
    // Sums half the squared distance of each member from the centre. Members at x 0, 4 and 8 on
    // one row give 8 + 0 + 8 = 16, or 5.33 per member, which is above the limit of 4 and does not
    // count as bunched.
    float spread = 0.0f;
    for (const Tile& t : tiles)
    {
        const float d = Distance(ToPoint(t), centre);
        spread += 0.5f * d * d;
    }
    const Tile leader = tiles.front();
    std::vector<Tile> result;
    if (spread / members < 4.0f)
    {
        static constexpr int32_t EX[] = {1, -1, 0, 0, 1, 1, -1, -1};
        static constexpr int32_t EZ[] = {0, 0, -1, 1, 1, -1, -1, 1};
        static constexpr int32_t DX[] = {4, -4, 0, 0, 3, 3, -5, -5};
        static constexpr int32_t DZ[] = {0, 0, -4, 4, 3, -5, -5, 3};
        // The length of the whole line from the leader to the last member. With three members and
        // the leader at (50, 50) it is 8: the first direction tests (58, 50) and, if that is free,
        // places them at x 50, 54 and 58.
        const int32_t d = static_cast<int32_t>(tiles.size() - 1) * TEAM_ROLE_INTERVAL;
        int k = 0;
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
            result.push_back({leader.x + j * DX[k], leader.z + j * DZ[k]});
        }
        return result;
    }
    // The unrounded points are kept beside the rounded result, so that rounding errors do not add
    // up from member to member.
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
            // The member is put 4 tiles from the point before it, toward its own tile: at distance
            // 10 the factor is 0.4. Below 4 tiles the factor exceeds 1, Lerp clamps it, and the
            // member keeps its own tile.
            p = Lerp(prev, m, kInterval / v);
        }
        else if (computed.size() >= 2)
        {
            // Too close to give a direction, so the previous step is repeated: after (0, 0) and
            // (4, 0) comes (8, 0).
            const Point& before = computed[computed.size() - 2];
            p = {2.0f * prev.x - before.x, 2.0f * prev.z - before.z};
        }
        else
        {
            const Tile last = RoundEven(prev);
            const Tile tries[] = {
                {last.x + 4, last.z}, {last.x - 4, last.z}, {last.x, last.z - 4}, {last.x, last.z + 4}};
            const Tile* free =
                std::find_if(std::begin(tries), std::end(tries), [](const Tile& t) { return !IsForbid(t); });
            if (free == std::end(tries))
            {
                CDebug::LogError("数据异常：没有寻找到合适的站位点！");
                // With all four tiles blocked the last one is used anyway, which also keeps the
                // end pointer from being dereferenced.
                free = &tries[3];
            }
            p = ToPoint(*free);
        }
        // The distance runs from the computed point ahead to the member's real tile; from 2.8 to
        // 5.2 tiles counts as in order. One member outside that is enough to keep the line-up.
        if (std::fabs(v - kInterval) > 1.2f)
        {
            outOfOrder = true;
        }
        computed.push_back(p);
        result.push_back(RoundEven(p));
    }
    if (!outOfOrder || ConsecutiveTooFar(result))
    {
        return {};
    }
    return result;
}

// ---- snapping on a repeated order ---------------------------------------------------------------------

bool TeamAutoMove::OnTeamStandPointModify(std::vector<Tile>& merged)
{
    const Role* self = Self();
    if (self == nullptr || ((!HasTeam(self) || IsAway(self)) && !MovesWithoutTeam()))
    {
        return false;
    }
    if (m_TeamAutoMoveData.bTeamMoving)
    {
        // Counts orders given while a route is active. The first returns false below and leaves
        // the count at 1, so only a second one can snap the team.
        ++m_TeamAutoMoveMulClick;
        const std::vector<Tile> standPoints = OnTeamAutoMoveStartModify(true);
        const std::vector<Tile> standNow = GetTeamStandPoint();
        // An empty line-up, meaning none is needed, also ends here when members are present, and
        // the count is kept.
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
    m_TeamAutoMoveMulClick = 0;
    return false;
}

void TeamAutoMove::SetTeamRolePos(const std::vector<Tile>& _TeamPos, const std::vector<Tile>& _TeamRealPos)
{
    // Cleared before the early returns, since the caller reads an empty list as nothing to snap.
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
        outOfSpacing = d < 2.8f || d > 5.2f;
    }
    if (!outOfSpacing)
    {
        return;
    }
    m_MergeTeamPos = _TeamPos;
    constexpr float reach = 6.0f;
    // Limits each snap to 6 tiles from where the member really stands: from (0, 0) toward (10, 0)
    // the factor is 0.6 and it lands on (6, 0). The leader's entry is left alone.
    for (std::size_t i = 1; i < m_MergeTeamPos.size() && i < _TeamRealPos.size(); ++i)
    {
        const float d = Distance(_TeamRealPos[i], m_MergeTeamPos[i]);
        if (d > reach)
        {
            m_MergeTeamPos[i] =
                RoundEven(Lerp(ToPoint(_TeamRealPos[i]), ToPoint(m_MergeTeamPos[i]), reach / d));
        }
    }
    // The limit above can tear the line apart. The list is then emptied, and SetTeamStandPos moves
    // nobody.
    if (ConsecutiveTooFar(m_MergeTeamPos))
    {
        m_MergeTeamPos.clear();
    }
    SetTeamStandPos(m_MergeTeamPos);
}

void TeamAutoMove::SetTeamStandPos(const std::vector<Tile>& standPos)
{
    const Role* self = Self();
    const std::vector<uint64_t> order = GetTeamOrderRoles();
    if (self == nullptr || standPos.size() != order.size())
    {
        return;
    }
    const bool leads = HasTeam(self) && self->Data()->IsTeamLeader() && !IsAway(self);
    // When the own role leads, the first place is its own and is not snapped.
    const std::size_t from = leads || MovesWithoutTeam() ? 1 : 0;
    for (std::size_t i = from; i < order.size(); ++i)
    {
        Role* role = FindRole(order[i]);
        if (role == nullptr)
        {
            continue;
        }
        // The role's current walk is stopped before its model is put on the new tile.
        if (role->Pathfinding() != nullptr)
        {
            role->Pathfinding()->StopMove(false);
        }
        if (role->Model() != nullptr)
        {
            // Stand points hold the logic z, which is converted for the grid.
            role->Model()->SetGrid(standPos[i].x, SceneTool::ChangeLogicPosZ(standPos[i].z));
        }
    }
}

} // namespace CorvaGame
