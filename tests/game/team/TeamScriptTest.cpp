// The team records as the window scripts see them, in real LuaJIT: fields read and written by name,
// every list a fresh copy, and the team's roles hidden through "CL".

#include "tests/game/gui/MessageBoxTestSupport.h"

#include "framework/utility/Logic_define.h"
#include "game/app/ManagerFactory.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/RoleServices.h"
#include "game/team/TeamDataManager.h"
#include "game/world/WorldServices.h"
#include "protocol/messages/ClientCSMessages.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;
using CorvaGame::TeamDataManager;

// Delivers a team notice to the manager in C++ and reads it back from Lua through LD, then changes
// role visibility through CL and checks it in C++. The world and role services must be registered
// before a role can be created, and the own role must exist before the team notice arrives,
// because the state query compares the two.
class TeamScriptTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        ASSERT_NO_FATAL_FAILURE(StartBoxes());
        TeamDataManager::ResetInstanceForTests();
        // Joins the values with tostring and counts them with select, so a nil in the middle or at
        // the end appears as "nil" instead of cutting the list short.
        Lua(R"lua(function Show(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[#parts + 1] = tostring((select(i, ...))) end
  return table.concat(parts, " ")
end)lua");
    }
    void TearDown() override
    {
        if (CorvaGame::RoleManager* roles = CorvaGame::Managers::Role())
        {
            // The roles go while their manager is still registered. The factories are unregistered
            // last.
            roles->DeleteAllRole(false);
        }
        TeamDataManager::ResetInstanceForTests();
        MessageBoxTest::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
    // Fills the nested records as well, so the scripts can be checked one level down.
    static TEAM_MEMBER::Ptr Member(uint64_t guid, const std::string& name, uint8_t online)
    {
        auto member = TEAM_MEMBER::Create();
        member->guid = guid;
        member->name = name;
        member->job = 2;
        member->level = 33;
        member->is_online = online;
        member->dye = DYE_INFO::Create();
        member->dye->color_plan1 = 11;
        member->title_info = TITLE_INFO::Create();
        member->title_info->name = "Hero";
        member->seat_info = SEAT_INFO::Create();
        member->seat_info->id = 12;
        member->seat_info->level = 3;
        return member;
    }
};

TEST_F(TeamScriptTest, ScriptsReadTheMembersByFieldNameFromFreshCopies)
{
    // GUID 5 matches the first member and the leader, which is why the state for "0" is 2 below.
    CorvaGame::Role* self = CorvaGame::Managers::Role()->CreateSelf(CorvaGame::eRoleType::Player, 5);
    ASSERT_NE(self, nullptr);
    auto notice = TeamNtf::Create();
    notice->info = TEAM_INFO::Create();
    notice->info->guid = 70;
    notice->info->leader_guid = 5;
    notice->info->member_num = 2;
    notice->info->members.push_back(Member(5, "Me", 1));
    notice->info->members.push_back(Member(6, "Bo", 0));
    TeamDataManager::Instance().OnRecv_TeamNtf(*notice);
    // Gives up the test's own reference, so the scripts read what the manager holds.
    notice.reset();

    // The last four values are the count 2, the state 2, the order 2 of GUID 6, counted from 1,
    // and the leader 5.
    EXPECT_EQ(Lua(R"lua(local m = LD.GetTeamMember()
return Show(#m, m[1].name, m[2].name, m[1].level, m[2].is_online, m[1].dye.color_plan1, m[1].title_info.name,
  m[1].seat_info.id, m[1].seat_info.level, LD.GetTeamRoleCount(), LD.GetRoleInTeamState("0"),
  LD.GetMemberOrder("6"), LD.GetTeamLeaderGUID()))lua"),
              "2 Me Bo 33 0 11 Hero 12 3 2 2 2 5");
    // Writing to a fetched record changes that copy alone, including its nested title. An unknown
    // GUID gives nil.
    EXPECT_EQ(Lua(R"lua(local m = LD.GetMemberInfoByGUID("6")
m.name = "Changed"
m.title_info.name = "Other"
return Show(m.name, LD.GetMemberInfoByGUID("6").name, LD.GetTeamMember()[2].title_info.name,
  LD.GetMemberInfoByGUID("9")))lua"),
              "Changed Bo Hero nil");
    // The scripts hide the team's roles in the scene.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_has_team, 1);
    Lua("CL.SetTeamRoleVisible(false)");
    // The own role counts among the team's roles, so it is hidden too.
    EXPECT_FALSE(self->Data()->IsShowRole());
    Lua("CL.SetTeamRoleVisible(true)");
    EXPECT_TRUE(self->Data()->IsShowRole());
}

} // namespace
} // namespace CorvaTest
