#pragma once
// The team manager's functions of the script table "LD" and "CL": each calls the manager's operation of
// the same name and hands back its result unchanged.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/team/TeamDataManager.h"

namespace CorvaGame
{

class TeamScriptAPI
{
public:
    using Members = std::optional<std::vector<std::shared_ptr<TEAM_MEMBER_OfClient>>>;
    using Briefs = std::optional<std::vector<std::shared_ptr<TEAM_MEMBER_BRIFE_OfClient>>>;
    using Teams = std::optional<std::vector<std::shared_ptr<TEAM_BRIFE_INFO_OfClient>>>;
    using Kinds = std::optional<std::vector<std::shared_ptr<TeamConfigType>>>;
    using Ints = std::optional<std::vector<int32_t>>;

    static int32_t GetTeamRoleCount();
    static Members GetTeamMember();
    static int32_t GetMemberOrder(const std::string& guid);
    static std::shared_ptr<TEAM_MEMBER_OfClient> GetMemberInfoByGUID(const std::string& guid);
    static std::string GetTeamLeaderGUID();
    static std::string GetSelfGUID();
    static int64_t GetTickCountM();
    static int32_t GetRoleInTeamState(const std::string& guid);
    static bool IsRoleHasTeam(const std::string& guid);
    static Members GetSelfInfo();
    static Kinds GetTeamTypes();
    static bool GetMatchState();
    static Ints GetTeamTarget();
    static Teams GetTeamApplyInfos(int32_t MissionID);
    static Briefs GetTeamRequests();
    static void SetTeamRoleVisible(bool visible);
};

} // namespace CorvaGame
