// A team member's route: its stand point and the leader's path tiles before it, kept to the corner it
// already walked on a repeated order.

#include "game/role/movement/TeamAutoMove.h"

#include "game/role/movement/TeamAutoMoveSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace CorvaGame
{

using CorvaFramework::Tile;
using namespace TeamAutoMoveSupport;

namespace
{

// Adding 0.5 and truncating.
Tile RoundUp(const Point& p)
{
    // Unlike the line-up's rounding, a half goes up here for coordinates from zero on: 2.5 gives
    // 3.
    return {static_cast<int32_t>(p.x + 0.5f), static_cast<int32_t>(p.z + 0.5f)};
}

} // namespace

// ---- a member's route ---------------------------------------------------------------------------------

bool TeamAutoMove::IsValidTeamStandPoint(const std::vector<Tile>& standPoints) const
{
    // Holds when both lists have the same length and each new point lies within 4 tiles of the
    // stored one on both axes.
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
        // A standing member whose stored points still roughly match the new ones keeps the stored
        // ones, so small shifts do not change its route. A moving member takes the new ones.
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
                // Needs the previous route, so it must run before SelfAutoMovePoints is
                // overwritten below.
                TeamStandPointMultiPointModify(route, data.SelfAutoMovePoints, realStandPointNow, index,
                                               memberNum);
            }
        }
        data.SelfAutoMovePoints = route;
        // Keeps the places where the members will stand after this walk, for comparison at the
        // next order. For index 0 the list is empty, so its next order takes the new points.
        data.TeamStandPoints = standPoints;
    }
    if (route.empty())
    {
        data.bTeamMoving = false;
        return;
    }
    data.bTeamMoving = true;
    // The walk starts from the host's present tile. For the leader that replaces the first path
    // tile; other routes are appended whole. The route is not empty here, so skipping one entry
    // stays in range.
    std::vector<Tile> keys{LogicTile(m_Host)};
    const bool skipFirst = index == 0 && !_DirMove;
    keys.insert(keys.end(), route.begin() + (skipFirst ? 1 : 0), route.end());
    StartAssignMove(keys);
}

// Walks back from the path's end and sets a stand point every 4 tiles, then builds the route that
// leads member `index` to its own. For two members and the path (0, 0), (10, 0), member 1 gets the
// stand point (6, 0) and the route (0, 0), (6, 0).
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
    // Computed in 64 bits so that neither the product nor the coordinate differences below can
    // overflow.
    const int64_t reach = static_cast<int64_t>(num) * TEAM_ROLE_INTERVAL;
    if (path.size() == 2 && _StaPoint.size() > 1 && std::abs(int64_t{path[1].x} - path[0].x) <= reach &&
        std::abs(int64_t{path[1].z} - path[0].z) <= reach)
    {
        const float dx = std::trunc(std::fabs(static_cast<float>(path[1].x - path[0].x)));
        const float dz = std::trunc(std::fabs(static_cast<float>(path[1].z - path[0].z)));
        mode = std::sqrt(dx * dx + dz * dz) >= kInterval ? Mode::ShortFar : Mode::ShortNear;
        // A short two-point path has too little room for the line, so the members' tiles are put
        // before it, the last member first. For three members it reads member 2, member 1,
        // leader's start, target.
        std::vector<Tile> extended;
        // The members' known tiles are used even when fewer than num are known: zero tiles in their
        // places would lead the members behind through the map's corner tile (0, 0) and back. Only
        // places past the known tiles keep the zero tile.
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
    // The distance walked since the last stand point, carried into the next leg. With legs of 6
    // and then 5 tiles, the first sets one point and carries 2; the second sets its point after 2
    // tiles, 8 from the end, and carries 3.
    float carry = 0.0f;
    int segment = 1;
    for (std::size_t i = path.size() - 1; i > 0 && _TargetStandPoints.size() < wanted; --i, ++segment)
    {
        const Point later = ToPoint(path[i]);
        const Point earlier = ToPoint(path[i - 1]);
        const float t = Distance(later, earlier);
        const int u = static_cast<int>((carry + t) / kInterval);
        Point p = later;
        for (int k = 0; k < u && _TargetStandPoints.size() < wanted; ++k)
        {
            const float step = k == 0 ? kInterval - carry : kInterval;
            const float remaining = k == 0 ? t : Distance(p, earlier);
            // A leg of zero length would divide by zero, so the point falls on the leg's end
            // instead.
            p = remaining > 0.0f ? Lerp(p, earlier, step / remaining) : earlier;
            // Only the stored tile is rounded; p stays exact for the next step.
            _TargetStandPoints.push_back(RoundUp(p));
            segments.push_back(segment);
        }
        carry = carry + t - kInterval * static_cast<float>(u);
    }
    const std::size_t at = static_cast<std::size_t>(index);
    // A path too short for all members yields fewer stand points than num, so this member may have
    // none.
    const bool hasStand = at < _TargetStandPoints.size();
    // The path tiles before stand point `index`'s segment, from `from` on.
    const auto pathBefore = [&](std::size_t from, std::vector<Tile>& route)
    {
        // Segments count from the path's end, 1 being the last leg, so this stops after the tile
        // where the stand point's leg begins.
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
            // Starts at the tile of the member directly ahead, skipping the member's own tile and
            // those behind it. With three members, member 1 starts at entry 2, the leader's start.
            pathBefore(static_cast<std::size_t>(std::max(0, num - index)), route);
            route.push_back(_TargetStandPoints[at]);
        }
        break;
    case Mode::ShortNear:
        if (hasStand)
        {
            route.push_back(_TargetStandPoints[at]);
        }
        break;
    case Mode::General:
        if (index > 0 && at < _StaPoint.size())
        {
            const int f = static_cast<int>(_TargetStandPoints.size());
            // The member first passes the tiles of those ahead, at most as many as there are stand
            // points. If index is 3 and the path holds two, it goes by member 2 to member 1's tile
            // and stops there.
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
    // Only a member crowding the one ahead, under 2 tiles away, keeps its old corner.
    if (std::abs(me.x - ahead.x) >= 3 || std::abs(me.z - ahead.z) >= 3 || Distance(me, ahead) >= 2.0f)
    {
        return;
    }
    const auto valid = [](const Tile& t) { return t.x != -1 && t.z != -1; };
    const Tile here = LogicTile(m_Host);
    std::optional<Tile> corner;
    for (std::size_t i = 0; i + 1 < lastRoute.size() && !corner; ++i)
    {
        const Tile& a = lastRoute[i];
        const Tile& b = lastRoute[i + 1];
        // Tests the box spanned by the leg, so for a diagonal leg tiles beside it count too. On
        // the old route (0, 0), (0, 8), (8, 8), a host at (0, 5) is on the first leg and its
        // corner is (0, 8).
        if (valid(a) && valid(b) && here.x >= std::min(a.x, b.x) && here.x <= std::max(a.x, b.x) &&
            here.z >= std::min(a.z, b.z) && here.z <= std::max(a.z, b.z))
        {
            corner = b;
        }
    }
    // Off every leg, the old route's first tile serves as the corner.
    if (!corner && !lastRoute.empty() && valid(lastRoute.front()))
    {
        corner = lastRoute.front();
    }
    // The corner goes in front of the new route, so the member finishes its old leg before
    // turning. A corner 6 or more tiles away is dropped.
    if (corner && Distance(*corner, me) < 6.0f)
    {
        route.insert(route.begin(), *corner);
    }
}

} // namespace CorvaGame
