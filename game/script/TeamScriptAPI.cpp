/*
 * Gives scripts static entry points that lead straight to the single team manager. Nothing is
 * cached or checked on the way, so what a caller sees, including a result without a value, is the
 * manager's own answer at that moment.
 */
#include "game/script/TeamScriptAPI.h"

namespace CorvaGame
{

namespace
{

TeamDataManager& Team()
{
    return TeamDataManager::Instance();
}

} // namespace

int32_t TeamScriptAPI::GetTeamRoleCount()
{
    return Team().GetTeamRoleCount();
}

TeamScriptAPI::Members TeamScriptAPI::GetTeamMember()
{
    // The optional goes out untouched, so callers must tell "no value" apart from a list that is
    // present but empty.
    return Team().GetTeamMember();
}

int32_t TeamScriptAPI::GetMemberOrder(const std::string& guid)
{
    return Team().GetMemberOrder(guid);
}

std::shared_ptr<TEAM_MEMBER_OfClient> TeamScriptAPI::GetMemberInfoByGUID(const std::string& guid)
{
    // The caller shares ownership of the record: holding the pointer keeps the record alive, and a
    // write through it reaches every other holder.
    return Team().GetMemberInfoByGUID(guid);
}

std::string TeamScriptAPI::GetTeamLeaderGUID()
{
    return Team().GetTeamLeaderGUID();
}

std::string TeamScriptAPI::GetSelfGUID()
{
    return Team().GetSelfGUID();
}

int64_t TeamScriptAPI::GetTickCountM()
{
    // Static on the manager too, so this one call does not go through Team().
    return TeamDataManager::GetTickCountM();
}

int32_t TeamScriptAPI::GetRoleInTeamState(const std::string& guid)
{
    return Team().GetRoleInTeamState(guid);
}

bool TeamScriptAPI::IsRoleHasTeam(const std::string& guid)
{
    return Team().IsRoleHasTeam(guid);
}

TeamScriptAPI::Members TeamScriptAPI::GetSelfInfo()
{
    return Team().GetSelfInfo();
}

TeamScriptAPI::Kinds TeamScriptAPI::GetTeamTypes()
{
    return Team().GetTeamTypes();
}

bool TeamScriptAPI::GetMatchState()
{
    return Team().GetMatchState();
}

TeamScriptAPI::Ints TeamScriptAPI::GetTeamTarget()
{
    return Team().GetTeamTarget();
}

TeamScriptAPI::Teams TeamScriptAPI::GetTeamApplyInfos(int32_t MissionID)
{
    return Team().GetTeamApplyInfos(MissionID);
}

TeamScriptAPI::Briefs TeamScriptAPI::GetTeamRequests()
{
    return Team().GetTeamRequests();
}

void TeamScriptAPI::SetTeamRoleVisible(bool visible)
{
    Team().SetTeamRoleVisible(visible);
}

} // namespace CorvaGame
