#pragma once
// What the team walk's source files share: the tile geometry of the line-up and the team roles' states.

#include "framework/utility/Tile.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/role/movement/TeamAutoMove.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace CorvaGame::TeamAutoMoveSupport
{

using CorvaFramework::Tile;

inline constexpr float kInterval = static_cast<float>(TeamAutoMove::TEAM_ROLE_INTERVAL);

struct Point
{
    float x = 0.0f;
    float z = 0.0f;
};

inline Point ToPoint(const Tile& t)
{
    return {static_cast<float>(t.x), static_cast<float>(t.z)};
}

inline float Distance(const Point& a, const Point& b)
{
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

inline float Distance(const Tile& a, const Tile& b)
{
    return Distance(ToPoint(a), ToPoint(b));
}

// From `from` toward `to` by the factor t, clamped to the segment.
inline Point Lerp(const Point& from, const Point& to, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * t, from.z + (to.z - from.z) * t};
}

inline Role* FindRole(uint64_t id, bool exceptSelf = false)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(id, exceptSelf) : nullptr;
}

inline bool MovesWithoutTeam()
{
    return RoleNeighbours::Current().SelfTeamMovesWithoutTeamState();
}

inline bool HasTeam(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsHasTeam();
}

inline bool IsAway(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsTempLeaveTeam();
}

inline bool IsRobotGuard(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsRobotGuard();
}

inline bool IsValidLeader(const Role* role)
{
    return role != nullptr && role->Data() != nullptr && role->Data()->IsValidTeamLeader();
}

// The own role leads the walk: a valid leader, or a team walking without a team state.
inline bool SelfLeadsWalk(const Role* self)
{
    return IsValidLeader(self) || MovesWithoutTeam();
}

inline Tile LogicTile(const Role* role)
{
    return role != nullptr && role->Model() != nullptr ? role->Model()->LogicPos() : Tile::zero();
}

} // namespace CorvaGame::TeamAutoMoveSupport
