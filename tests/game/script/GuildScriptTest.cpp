// The guild face of "LD" in real LuaJIT over the guild manager on a client of the loopback game server:
// the records read by field name, the member views and the directory pages, and the composed flag,
// status and job numbers as a table of cases.

#include "tests/game/guild/GuildTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GuildTest
{
namespace
{

class GuildScriptTest : public CorvaTest::ScriptFaceFixture<GuildFixture>
{
};

TEST_F(GuildScriptTest, GuildRecordsAreReadByFieldNameAndTheViewsFollowTheManager)
{
    auto ack = GuildAck::Create();
    ack->guild_info = GUILD_INFO::Create();
    ack->guild_info->name = "龙门";
    ack->guild_info->guild_id = 8;
    ack->guild_info->event_msg = "a\nb";
    ack->guild_info->impeach_time = 5;
    Receive({Frame(*ack)});
    ReceiveMemberIds({5, 6});
    ReceiveMembers({{5, "Bo", 10, 0, 7}, {6, "Al", 0, 5, 1}});
    EXPECT_EQ(Lua(R"lua(local g = LD.GetSelfGuildInfo()
local m = LD.GetMemberInfoByGuid("5")
local list = LD.GetGuildGuidList()
return Show(g.name, g.guild_id, g.impeach_time, LD.showImpeachRedPoint(), LD.showApplyRedPoint(),
  LD.GetFactionEventCOunt(), LD.GetFactionEventByIndex(0), LD.GetFactionEventByIndex(2), m.player_name,
  m.guild_job, m.last_login_time, LD.GetMemberInfoByGuid(uint64.new("6")).player_name, LD.GetMemberInfoByGuid("x"),
  LD.GetMemberInfoByGuid(""), #list, list[2], LD.GetGuidByIndex(1), LD.GetGuidByIndex(2), LD.GetGuildOnlineCount(),
  LD.GetOnlineGuidByIndex(0), LD.GetOnlineGuidByIndex(1)))lua"),
              "龙门 8 5 true false 2 b nil Bo 7 10 Al nil nil 2 6 6 0 1 5 0");

    EXPECT_EQ(Lua(R"lua(LD.SortMemberList_ByName()
local byName = LD.GetSortedMemberInfoByIndex(0).player_name
LD.SortMemberList_ByPosition()
local byPosition = LD.GetSortedMemberInfoByIndex(0).player_name
LD.SortMemberList_ByStr("B")
return Show(byName, byPosition, LD.GetSortMemberListCount(), LD.GetSortedMemberInfoByIndex(0).player_name,
  LD.GetSortedMemberInfoByIndex(1)))lua"),
              "Al Bo 1 Bo nil");
}

TEST_F(GuildScriptTest, TheDirectoryIsPagedSearchedAndLookedUpByIdTextOrNumber)
{
    ReceiveDirectory(15);
    ReceiveApplied({3});
    EXPECT_EQ(Lua(R"lua(local page = LD.GetGuildBriefInfoList(2, 10)
return Show(#page, page[1].name, page[5].guild_id, #LD.GetGuildBriefInfoList(3, 10), LD.GetGuildCount(),
  LD.GetGuildInfoByGuid("3").name, LD.GetGuildInfoByGuid(uint64.new("4")).guild_id, LD.GetGuildInfoByGuid("x"),
  LD.GetGuildGuid_ByName("G7"), LD.GetGuildId_ByName("G9"), LD.GetGuildId_ByName("none"),
  LD.IsApplyFactionByGuid("3"), LD.IsApplyFactionByGuid(3), LD.IsApplyFactionByGuid(4),
  LD.IsApplyFactionByGuid("x")))lua"),
              "5 G11 15 0 15 G3 4 nil 7 9 0 true true false false");

    EXPECT_EQ(Lua(R"lua(LD.SearchGuildByStr("12")
local found = Show(LD.GetGuildCount(), LD.GetGuildBriefInfoList(1, 10)[1].name)
LD.ClearSearchList()
return Show(found, LD.GetGuildCount()))lua"),
              "1 G12 15");
}

TEST_F(GuildScriptTest, FlagsGiveTheirBitNumberAndJobsTheirTitleOrValue)
{
    struct Case
    {
        std::string call;
        std::string result;
    };
    for (const Case& c : std::vector<Case>{
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(1024))", "10"},
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(3))", "1"},
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(0))", "0"},
             {"LD.PermissionEnumToInt(guild_permission.guild_permission_invite)", "0"},
             {"LD.PermissionEnumToInt(guild_permission.guild_permission_vault)", "13"},
             {"LD.PermissionEnumToInt(guild_permission.guild_permission_join)", "3"},
             {"LD.PermissionEnumToInt(guild_permission.guild_permission_pharmacy)", "15"},
             {"LD.StatusEnumToInt(guild_member_status.guild_member_daily_active)", "0"},
             {"LD.StatusEnumToInt(guild_member_status.guild_member_impeach_agree)", "30"},
             {"LD.StatusEnumToInt(guild_member_status.guild_member_impeach_all)", "30"},
             {"LD.StatusEnumToInt(guild_member_status.IntToEnum(2147483648))", "31"},
             {"LD.GetMemberPosition(7)", "帮主"},
             {"LD.GetMemberPosition(0)", "普通帮众"},
             {"LD.GetMemberPosition(8)", "无"},
             {"LD.GetMemberPosition(9)", "无"},
             {"LD.GetMemberPosition(guild_member_job.guild_member_leader)", "7"},
             {"LD.GetMemberPosition(guild_member_job.guild_member_normal)", "0"},
             // A flag of another enumeration is no guild permission.
             {"select(2, pcall(LD.PermissionEnumToInt, guild_member_status.guild_member_weekly_active)) ~= "
              "nil",
              "true"},
         })
    {
        EXPECT_EQ(Lua("return Show(" + c.call + ")"), c.result) << c.call;
    }
}

} // namespace
} // namespace GuildTest
