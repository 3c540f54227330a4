#pragma once
// The team manager's store that the team walk reads, kept in the role layer because the team is built on
// the roles: the map team with each member's walking place, the own team's members, its leader and who
// has left it for a while (the team manager writes them as its notices arrive), and the team move
// requests sent. Class-wide, reset with the other class-wide state. Main thread.

#include "framework/utility/Tile.h"
#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <vector>

namespace CorvaGame
{

class TeamWalkStore
{
public:
    using Tile = CorvaFramework::Tile;

    struct Member
    {
        uint64_t Guid = 0;
        bool Online = true;
    };

    // The requests kept at most; older ones are dropped first.
    static constexpr std::size_t MaxRecorded = 32;

    // Role id -> walking place, 1 the leader.
    Platform::Runtime::OrderedDictionary<uint64_t, int32_t> MapTeamGUIDs;
    std::vector<Member> Members;
    uint64_t LeaderGuid = 0;
    // Members that have left the team for a while.
    std::vector<uint64_t> TempLeave;

    // The own role exists, has no team and the map team holds more than one role.
    bool IsSelfTeamMoveWithoutTeamState() const;
    // A member of the own team, or a map team role in sight that is the own role or a robot guard.
    bool IsMyTeamMember(uint64_t guid) const;
    std::vector<uint64_t> GetTeamMember() const;
    bool IsOnlineTeamMember(uint64_t guid) const;
    // Writes the team onto the roles in sight: has a team, leads it, has left it for a while.
    void ApplyToRoles() const;

    // Sends one team move request; entries are server-row tiles, (0, 0) the marker.
    void SendTeamMoveReq(const std::vector<Tile>& entries);
    const std::vector<std::vector<Tile>>& TeamMoveRequests() const { return m_TeamMoveRequests; }

    static TeamWalkStore& Current();

private:
    std::vector<std::vector<Tile>> m_TeamMoveRequests;
};

} // namespace CorvaGame
