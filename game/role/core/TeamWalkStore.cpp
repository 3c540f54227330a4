/*
 * Answers who belongs to the own team and who is online, copies the team's facts onto the roles,
 * and sends team move requests. Members alone decides who is a teammate, save that a map team role
 * in sight also counts when it is the own role or a robot guard. The roles are not kept current
 * from here: ApplyToRoles has to run again after Members, LeaderGuid or TempLeave change.
 */
#include "game/role/core/TeamWalkStore.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/base/RoleOutbox.h"
#include "protocol/messages/ClientGSMessages.h"

#include <algorithm>

namespace CorvaGame
{

namespace
{

Role* FindRole(uint64_t guid)
{
    RoleManager* roles = Managers::Role();
    return roles != nullptr ? roles->GetRole(guid, false) : nullptr;
}

bool Contains(const std::vector<uint64_t>& ids, uint64_t id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

TeamWalkStore& TeamWalkStore::Current()
{
    return CorvaFramework::ClassStatic<TeamWalkStore>();
}

bool TeamWalkStore::IsSelfTeamMoveWithoutTeamState() const
{
    RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    const RoleData* data = self != nullptr ? self->Data() : nullptr;
    return data != nullptr && !data->IsHasTeam() && MapTeamGUIDs.Count() > 1;
}

bool TeamWalkStore::IsMyTeamMember(uint64_t guid) const
{
    // Members count even when their role is out of sight; the map team check below needs the role
    // itself.
    if (std::any_of(Members.begin(), Members.end(), [&](const Member& m) { return m.Guid == guid; }))
    {
        return true;
    }
    if (!MapTeamGUIDs.ContainsKey(guid))
    {
        return false;
    }
    const Role* role = FindRole(guid);
    return role != nullptr && (role->IsSelf() || (role->Data() != nullptr && role->Data()->IsRobotGuard()));
}

std::vector<uint64_t> TeamWalkStore::GetTeamMember() const
{
    std::vector<uint64_t> ids;
    for (const Member& member : Members)
    {
        ids.push_back(member.Guid);
    }
    return ids;
}

bool TeamWalkStore::IsOnlineTeamMember(uint64_t guid) const
{
    return std::any_of(Members.begin(), Members.end(),
                       [&](const Member& m) { return m.Guid == guid && m.Online; });
}

void TeamWalkStore::ApplyToRoles() const
{
    for (const Member& member : Members)
    {
        Role* role = FindRole(member.Guid);
        // A member out of sight is skipped and gets these values only from a later call. The loop
        // visits current Members alone, so a role that has dropped out of the list keeps what was
        // written last.
        if (role == nullptr || role->Data() == nullptr || role->Attribute() == nullptr)
        {
            continue;
        }
        role->Attribute()->Set(Logic_define::role_attr::role_has_team, 1);
        role->Data()->SetIsTeamLeader(member.Guid == LeaderGuid);
        role->Data()->SetIsTempLeaveTeam(Contains(TempLeave, member.Guid));
    }
}

void TeamWalkStore::SendTeamMoveReq(const std::vector<Tile>& entries)
{
    // Dropping the oldest before adding keeps the record at 32 or fewer: the 33rd request pushes
    // out the first.
    if (m_TeamMoveRequests.size() >= MaxRecorded)
    {
        m_TeamMoveRequests.erase(m_TeamMoveRequests.begin());
    }
    m_TeamMoveRequests.push_back(entries);
    auto request = NetworkProtocol::TeamMoveReq::Create();
    // The count is one byte: a longer list is cut to what it can tell.
    const std::size_t count = std::min<std::size_t>(entries.size(), UINT8_MAX);
    // The record above keeps the whole list; of 300 entries only the first 255 are sent, and num
    // says 255 to match both arrays.
    request->num = static_cast<uint8_t>(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        request->dst_x.push_back(static_cast<uint16_t>(entries[i].x));
        request->dst_y.push_back(static_cast<uint16_t>(entries[i].z));
    }
    RoleOutbox::ToServer(request);
}

} // namespace CorvaGame
