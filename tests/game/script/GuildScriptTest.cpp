// The guild face of "LD" in real LuaJIT over the guild manager on a client of the loopback game server:
// the records read by field name, the applicants written and made by scripts, the member views and the
// directory pages, and the composed flag, status and job numbers as a table of cases.

#include "tests/game/guild/GuildTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GuildTest
{
namespace
{

// Feeds guild, member, applicant and directory notices to the manager and checks what scripts then
// get from "LD". Some answers are live objects: the member GUID list follows later notices, and
// applicant records take writes from scripts. Others are views over the manager's data, where a
// sort or a search changes what later index calls return, so the order of calls within a chunk
// matters. Pure number conversions are checked last, without any notice.
class GuildScriptTest : public CorvaTest::ScriptFaceFixture<GuildFixture>
{
};

TEST_F(GuildScriptTest, GuildRecordsAreReadByFieldNameAndTheViewsFollowTheManager)
{
    auto ack = GuildAck::Create();
    ack->guild_info = GUILD_INFO::Create();
    ack->guild_info->name = "龙门";
    ack->guild_info->guild_id = 8;
    // The two lines become two events, read newest end first: index 0 is "b", the last line.
    ack->guild_info->event_msg = "a\nb";
    // A nonzero impeach time is what lights showImpeachRedPoint in the cases below.
    ack->guild_info->impeach_time = 5;
    Receive({Frame(*ack)});
    ReceiveMemberIds({5, 6});
    // The third value reads back as last_login_time and the fifth as guild_job. Bo, with 10 and 0,
    // counts as online; Al, with 0 and 5, does not.
    ReceiveMembers({{5, "Bo", 10, 0, 7}, {6, "Al", 0, 5, 1}});
    // Index calls count from 0 while Lua lists count from 1, so list[2] and GetGuidByIndex(1) are
    // both 6. Past the end, GUID calls answer 0 and record calls answer nil.
    ExpectValues(R"lua(local g = LD.GetSelfGuildInfo()
local m = LD.GetMemberInfoByGuid("5")
local list = LD.GetGuildGuidList())lua",
                 {{"g.name", "龙门"},
                  {"g.guild_id", "8"},
                  {"g.impeach_time", "5"},
                  {"LD.showImpeachRedPoint()", "true"},
                  {"LD.showApplyRedPoint()", "false"},
                  {"LD.GetFactionEventCOunt()", "2"},
                  {"LD.GetFactionEventByIndex(0)", "b"},
                  {"LD.GetFactionEventByIndex(2)", "nil"},
                  {"m.player_name", "Bo"},
                  {"m.guild_job", "7"},
                  {"m.last_login_time", "10"},
                  {"LD.GetMemberInfoByGuid(uint64.new('6')).player_name", "Al"},
                  {"LD.GetMemberInfoByGuid('x')", "nil"},
                  {"LD.GetMemberInfoByGuid('')", "nil"},
                  {"#list", "2"},
                  {"list[2]", "6"},
                  {"LD.GetGuidByIndex(1)", "6"},
                  {"LD.GetGuidByIndex(2)", "0"},
                  {"LD.GetGuildOnlineCount()", "1"},
                  {"LD.GetOnlineGuidByIndex(0)", "5"},
                  {"LD.GetOnlineGuidByIndex(1)", "0"}});

    // Each result is taken before the next sort replaces the view. By name Al leads; by position
    // Bo leads, as job 7 goes before job 1. SortMemberList_ByStr narrows the view as well: "B"
    // leaves one member, so index 1 is nil.
    EXPECT_EQ(Lua(R"lua(LD.SortMemberList_ByName()
local byName = LD.GetSortedMemberInfoByIndex(0).player_name
LD.SortMemberList_ByPosition()
local byPosition = LD.GetSortedMemberInfoByIndex(0).player_name
LD.SortMemberList_ByStr("B")
return Show(byName, byPosition, LD.GetSortMemberListCount(), LD.GetSortedMemberInfoByIndex(0).player_name,
  LD.GetSortedMemberInfoByIndex(1)))lua"),
              "Al Bo 1 Bo nil");
}

// The member GUID list is the manager's own: one kept before an announcement follows it.
TEST_F(GuildScriptTest, AKeptMemberGuidListFollowsTheNextAnnouncement)
{
    EXPECT_EQ(Lua("Kept = LD.GetGuildGuidList() return Show(#Kept)"), "0");
    ReceiveMemberIds({5, 6, 7});
    EXPECT_EQ(Lua("return Show(#Kept, Kept[1], Kept[3], rawequal(Kept, LD.GetGuildGuidList()))"), "3 5 7 true");
    // A shorter announcement replaces the list instead of adding to it, so the old second entry
    // must be gone from Kept too.
    ReceiveMemberIds({8});
    EXPECT_EQ(Lua("return Show(#Kept, Kept[1], Kept[2])"), "1 8 nil");
    // Scripts may read the list but not write it. A failed chunk comes back as text starting with
    // "error:", and rfind with position 0 matches at the start alone.
    EXPECT_EQ(Lua("Kept[1] = 9 return 'written'").value_or("").rfind("error:", 0), 0u);
}

TEST_F(GuildScriptTest, ApplicantsAreTheManagersOwnRecordsThatScriptsWriteAndMake)
{
    auto ack = GuildApplicantListAck::Create();
    ack->applicant_num = 1;
    auto applicant = APPLICANT_INFO::Create();
    applicant->applicant_guid = 11;
    applicant->applicant_name = "A11";
    applicant->applicant_level = 30;
    ack->applicant_list.push_back(std::move(applicant));
    Receive({Frame(*ack)});

    // The string fresh is built before any field of made is set, so it holds the starting values:
    // zeros and a nil name. A name can be set back to nil, and the GUID is written as a uint64
    // value.
    ExpectValues(R"lua(local held = LD.GetApplicationInfoByIndex(0)
held.applicant_level = 31
held.applicant_name = "B11"
held.applicant_job = 4
local made = Application_Info.New()
local fresh = Show(made.applicant_guid, made.applicant_sn, made.applicant_level, made.applicant_job,
  made.reference_guid, made.guild_guid, made.apply_time, made.applicant_name)
made.applicant_name = "C12"
local named = made.applicant_name
made.applicant_name = nil
made.guild_guid = uint64.new("77")
made.apply_time = 5)lua",
                 {{"fresh", "0 0 0 0 0 0 0 nil"},
                  {"named", "C12"},
                  {"made.applicant_name", "nil"},
                  {"held.applicant_name", "B11"},
                  {"LD.GetApplicationInfoByIndex(0).applicant_level", "31"},
                  {"made.guild_guid", "77"},
                  {"made.apply_time", "5"}});
    const auto stored = Guild().GetApplicationInfoByIndex(0);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->applicant_level, 31u);
    EXPECT_EQ(stored->applicant_name, "B11");
    EXPECT_EQ(stored->applicant_job, 4);
    // The script never wrote the GUID, so it must still be the received 11 beside the changed
    // fields.
    EXPECT_EQ(stored->applicant_guid, 11u);
}

// The expected order matches keys compared as text: "-32125", "-32448", "-632", "li", "zhang".
// Compared as numbers, -32448 would come before -32125 and 丂 would precede 們.
TEST_F(GuildScriptTest, TheNameViewsOrderChineseNamesByTheCodePage936KeyOfTheirFirstCharacter)
{
    // Keys: 龍 -632, 們 -32125, 丂 -32448 (GBK only), 李 li, 张 zhang; 盄 (between GB2312's rows) and
    // 體 (a level-2 code without a level-2 character) have none and go last.
    ReceiveMemberIds({1, 2, 3, 4, 5, 6, 7, 8});
    ReceiveMembers({{1, "Bob"},
                    {2, "龍王"},
                    {3, "李四"},
                    {4, "們甲"},
                    {5, "盄乙"},
                    {6, "丂丁"},
                    {7, "张三"},
                    {8, "體丙"}});
    // View is local to its chunk, so its source is put in front of each one. It walks the sorted
    // view from 0 to count - 1 and joins the names with spaces.
    const std::string view = R"lua(local function View()
  local names = {}
  for i = 0, LD.GetSortMemberListCount() - 1 do names[#names + 1] = LD.GetSortedMemberInfoByIndex(i).player_name end
  return table.concat(names, " ")
end
)lua";
    EXPECT_EQ(Lua(view + "LD.SortMemberList_ByName() return View()"),
              "Bob 們甲 丂丁 龍王 李四 张三 盄乙 體丙");
    // This is not the plain reverse of the list above. The keyed names turn round and Bob moves
    // from first to last, but the two names without a key stay behind the keyed ones in the same
    // order.
    EXPECT_EQ(Lua(view + "LD.SortMemberList_ByNameOpposite() return View()"),
              "张三 李四 龍王 丂丁 們甲 盄乙 體丙 Bob");
}

TEST_F(GuildScriptTest, TheDirectoryIsPagedSearchedAndLookedUpByIdTextOrNumber)
{
    // Guilds come as G1 to G15 with matching ids. Page 2 of 10 therefore starts at G11 and holds
    // five entries, and page 3 is an empty list.
    ReceiveDirectory(15);
    ReceiveApplied({3});
    // Text that is no number raises an error here, where GetMemberInfoByGuid answers nil; a
    // well-formed but unknown id such as 99 gives nil without an error. 4294967299 is 2^32 + 3:
    // cut to 32 bits it would become 3, the guild applied to, and wrongly answer true.
    ExpectValues(
        R"lua(local page = LD.GetGuildBriefInfoList(2, 10))lua",
        {{"#page", "5"},
         {"page[1].name", "G11"},
         {"page[5].guild_id", "15"},
         {"#LD.GetGuildBriefInfoList(3, 10)", "0"},
         {"LD.GetGuildCount()", "15"},
         {"LD.GetGuildInfoByGuid('3').name", "G3"},
         {"LD.GetGuildInfoByGuid(uint64.new('4')).guild_id", "4"},
         {"Show(pcall(LD.GetGuildInfoByGuid, 'x'))", "false Input string was not in a correct format."},
         {"Show(pcall(LD.GetGuildInfoByGuid, '99'))", "true nil"},
         {"LD.GetGuildGuid_ByName('G7')", "7"},
         {"LD.GetGuildId_ByName('G9')", "9"},
         {"LD.GetGuildId_ByName('none')", "0"},
         {"LD.IsApplyFactionByGuid('3')", "true"},
         {"LD.IsApplyFactionByGuid(3)", "true"},
         {"LD.IsApplyFactionByGuid(4)", "false"},
         {"Show(pcall(LD.IsApplyFactionByGuid, 'x'))", "false Input string was not in a correct format."},
         {"Show(pcall(LD.IsApplyFactionByGuid, '4294967299'))",
          "false Value was either too large or too small for a UInt32."}});

    // A search replaces what the count and page calls see until ClearSearchList brings all 15
    // back, so found must be taken before the clear.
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
    // The answer is the number of the highest set bit: 1024 is 2^10 and gives 10, and 3 has bits 0
    // and 1 and gives 1. Zero and negative words give 0, the same answer as bit 0 alone.
    // GetMemberPosition depends on the argument's type: the number 7 gives a title, while the
    // enumeration value gives its number.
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
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(16))", "4"},
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(32768))", "15"},
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(-8))", "0"},
             {"LD.PermissionEnumToInt(guild_permission.IntToEnum(-1))", "0"},
             {"LD.StatusEnumToInt(guild_member_status.IntToEnum(0))", "0"},
             {"LD.StatusEnumToInt(guild_member_status.IntToEnum(2147483647))", "30"},
             // Bit 31 makes the word negative as an int32.
             {"LD.StatusEnumToInt(guild_member_status.IntToEnum(2147483648))", "0"},
             {"LD.StatusEnumToInt(guild_member_status.IntToEnum(-2))", "0"},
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
