// The member queries after the own role left its team: the team record stays with member_num 0 and
// its old member array, which then names nobody.

#include <functional>
#include <string>

#include "tests/game/team/TeamTestSupport.h"

namespace
{

using namespace TeamTest;

class TeamLeftQueriesTest : public TeamFixture
{
};

TEST_F(TeamLeftQueriesTest, AfterLeavingTheOldMembersAreNoLongerTeamMembers)
{
    const std::string other = std::to_string(OtherId);
    struct Query
    {
        const char* name;
        std::function<std::string()> answer;
        const char* inTeam;
        const char* afterLeaving;
    };
    const Query queries[] = {
        {"GetTeamMember", [] { return std::to_string(Team().GetTeamMember().size()); }, "3", "0"},
        {"GetMemberOrder", [&] { return std::to_string(Team().GetMemberOrder(other)); }, "2", "0"},
        {"GetMemberInfoByGUID", [&] { return Team().GetMemberInfoByGUID(other) ? "found" : "none"; }, "found",
         "none"},
        // The other members stand outside the scene, so the team list answers for them.
        {"GetRoleInTeamState of a member", [&] { return std::to_string(Team().GetRoleInTeamState(other)); },
         "3", "0"},
        {"GetRoleInTeamState of an away member",
         [] { return std::to_string(Team().GetRoleInTeamState(std::to_string(ThirdId))); }, "1", "0"},
        {"GetRoleInTeamState of self", [] { return std::to_string(Team().GetRoleInTeamState("0")); }, "2",
         "0"},
        {"IsTeamRoleOnline", [] { return std::string(Team().IsTeamRoleOnline(OtherId) ? "true" : "false"); },
         "true", "false"},
        {"IsMyTeamMember", [] { return std::string(Team().IsMyTeamMember(OtherId) ? "true" : "false"); },
         "true", "false"},
        {"GetTeamRoleCount", [] { return std::to_string(Team().GetTeamRoleCount()); }, "3", "0"},
        // Kept as the record keeps it.
        {"GetTeamLeaderGUID", [] { return Team().GetTeamLeaderGUID(); }, "4294967301", "4294967301"},
    };

    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Bo"}, {ThirdId, "Cy", 1, 1, 1}});
    for (const Query& query : queries)
    {
        EXPECT_EQ(query.answer(), query.inTeam) << query.name << " in the team";
    }
    Team().ClearData();
    ASSERT_TRUE(Team().SelfTeam().has_value());
    ASSERT_EQ(Team().SelfTeam()->members.size(), 3u) << "the old array stays";
    for (const Query& query : queries)
    {
        EXPECT_EQ(query.answer(), query.afterLeaving) << query.name << " after leaving";
    }
    EXPECT_FALSE(Team().IsHasTeam());
}

} // namespace
