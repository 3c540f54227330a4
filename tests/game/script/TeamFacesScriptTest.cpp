// The team, seat, marriage, battlefield and rank faces of "LD" in real LuaJIT over their managers on a
// client connected to the loopback game server: the lineup properties and the current seat, the neutral
// answers before any data, and the requests the faces send as the server reads them.

#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"
#include "tests/game/team/TeamSeatTestSupport.h"

#include "framework/net/WireReader.h"
#include "game/activity/PVPDataManager.h"
#include "game/activity/RankDataManager.h"
#include "game/marriage/MarryDataManager.h"
#include "game/team/TeamDataManager.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;

// Puts the managers behind the faces into a known empty state, then drives them from both ends.
// Most tests build a notice in C++, pass it to a manager's handler and read the result through
// Lua; the last one calls the faces from Lua and decodes the frames the server received. The
// managers are singletons and the seat hook is global, so both are reset around each test. The
// seat data belongs to the fixture and reaches the faces only through that hook.
class TeamFacesFixture : public RoleServerFixture
{
protected:
    // The base fixture comes up first, because the step and the frame count below need its server.
    // The resets come before the step, so nothing left by an earlier test is in the managers when
    // it runs.
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::TeamDataManager::ResetInstanceForTests();
        CorvaGame::MarryDataManager::ResetInstanceForTests();
        CorvaGame::PVPDataManager::ResetInstanceForTests();
        CorvaGame::RankDataManager::ResetInstanceForTests();
        CorvaGame::TeamSeatHooks::Current() = {};
        // The hook returns a bare pointer and captures this fixture, so it is valid only while the
        // fixture lives.
        CorvaGame::TeamSeatHooks::Current().Seats = [this] { return seats.get(); };
        Step();
        // Frames sent while connecting are counted here, so a test can begin its search after
        // them.
        seen = server.Frames().size();
    }
    // The hooks go first, as they point into this fixture, then the managers in the reverse of
    // their setup order, and the base fixture last.
    void TearDown() override
    {
        CorvaGame::TeamSeatHooks::Current() = {};
        CorvaGame::RankDataManager::ResetInstanceForTests();
        CorvaGame::PVPDataManager::ResetInstanceForTests();
        CorvaGame::MarryDataManager::ResetInstanceForTests();
        CorvaGame::TeamDataManager::ResetInstanceForTests();
        RoleServerFixture::TearDown();
    }

    std::unique_ptr<CorvaGame::TeamSeatData> seats = std::make_unique<CorvaGame::TeamSeatData>();
    size_t seen = 0;
};

class TeamFacesScriptTest : public ScriptFaceFixture<TeamFacesFixture>
{
};

// The other lineup's index has no effect on the current seat until the lock is set as well.
TEST_F(TeamFacesScriptTest, TheLineupPropertiesSelectTheLineupTheCurrentSeatIsReadFrom)
{
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetTeamDatam_OtherLineupIndex(), LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID()))lua"),
        "0 false 0");
    // Lineup 1 is the current one with seat 2001, and lineup 2 holds seat 2101.
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 2001}, {2, 2101}}));
    // Choosing index 2 alone still reads 2001; with the lock on, the seat becomes 2101. While
    // locked, both forms of GetCurSeatInfo name the same lineup.
    EXPECT_EQ(Lua(R"lua(local current = LD.GetCurSeatID()
LD.SetTeamDatam_OtherLineupIndex(2)
local unlocked = LD.GetCurSeatID()
LD.SetTeamDatam_otherLineupLock(true)
return Show(current, unlocked, LD.GetTeamDatam_OtherLineupIndex(), LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID(),
  LD.GetCurSeatInfo(true).LineupID == LD.GetCurSeatInfo(false).LineupID))lua"),
              "2001 2001 2 true 2101 true");
    // Taking the lock off is enough to return to 2001; the index need not be set back.
    EXPECT_EQ(Lua(R"lua(LD.SetTeamDatam_otherLineupLock(false)
return Show(LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID(), #LD.GetSeatLst(), LD.GetSelectSeatInfo(),
  #LD.GetTeamGuards(), LD.GetRoleWeaponEffectID("5"), LD.IsCanLearnSeat(2001)))lua"),
              "false 2001 0 nil 0 0 false");
}

TEST_F(TeamFacesScriptTest, WithoutTeamBattleOrRankListTheFacesGiveTheManagersEmptyValues)
{
    // The brackets around the own guid make an empty text visible in the comparison. The tick
    // count differs from run to run, so it is only checked to be other than 0.
    ExpectValues("", {{"LD.GetTeamLeaderGUID()", "0"},
                      {"'[' .. LD.GetSelfGUID() .. ']'", "[]"},
                      {"LD.GetTeamRoleCount()", "0"},
                      {"#LD.GetTeamMember()", "0"},
                      {"LD.GetMemberOrder('5')", "0"},
                      {"LD.GetMemberInfoByGUID('5')", "nil"},
                      {"LD.IsRoleHasTeam('5')", "false"},
                      {"#LD.GetSelfInfo()", "0"},
                      {"LD.GetMatchState()", "false"},
                      {"#LD.GetTeamRequests()", "0"},
                      {"LD.GetTeamConfigData(1)", "nil"},
                      {"tostring(LD.GetTickCountM()) ~= '0'", "true"},
                      {"LD.GetMarryStep()", "0"},
                      {"LD.GetTimeDownStateAndEndtime()", "0"},
                      {"#LD.GetPvpFightInfo(true)", "0"},
                      {"#LD.GetPvpFightInfo(false)", "0"},
                      {"LD.GetPvpSelfFightInfo()", "nil"},
                      {"LD.GetPVPBattleBriefReport().red_total", "0"},
                      {"LD.GetPVPBattleBriefReport().self_camp", "0"},
                      {"LD.GetSelfRank()", "0"},
                      {"LD.GetSelfRankInfo()", "nil"},
                      {"#LD.GetCurrentRankListInfo()", "0"}});
}

// A window keeps the team requests, the battlefield's camps and the rank list it read: each notice,
// report and page shows in them, and after a clear or a new list is asked for they read empty.
TEST_F(TeamFacesScriptTest, KeptRequestCampAndRankListsFollowTheirManagersAndReadEmptyAfterAClear)
{
    CorvaGame::TeamDataManager& team = CorvaGame::TeamDataManager::Instance();
    // Each call stands for one complete list from the server, with the count kept equal to the
    // number of members.
    const auto applicants = [&](std::vector<std::string> names)
    {
        auto notice = TeamApplyListNtf::Create();
        for (const std::string& name : names)
        {
            auto member = TEAM_MEMBER_BRIFE::Create();
            member->name = name;
            notice->member_info.push_back(std::move(member));
        }
        notice->apply_num = static_cast<uint8_t>(names.size());
        team.OnRecv_TeamApplyListNtf(*notice);
    };
    applicants({"甲"});
    // keptRequests is a global on purpose: a local would end with this chunk, and the later chunks
    // must read the very same table.
    ASSERT_EQ(Lua("keptRequests = LD.GetTeamRequests() return Show(#keptRequests, keptRequests[1].name)"),
              "1 甲");
    applicants({"乙", "丙"});
    // The second notice replaces the first, so the count is 2 and not 3, and rawequal shows that
    // the kept table was refilled in place.
    EXPECT_EQ(
        Lua("return Show(#keptRequests, keptRequests[2].name, rawequal(keptRequests, LD.GetTeamRequests()))"),
        "2 丙 true");
    applicants({});
    // A full collection runs before the read, so the emptied table is checked after its dropped
    // entries could have been freed.
    EXPECT_EQ(Lua("collectgarbage() return Show(#keptRequests, keptRequests[1])"), "0 nil");

    CorvaGame::PVPDataManager& pvp = CorvaGame::PVPDataManager::Instance();
    const auto report = [&](std::vector<uint64_t> red, std::vector<uint64_t> blue)
    {
        auto notice = PVPBattleFiledReportNtf::Create();
        // One loop fills both camps by pairing the address of each guid list with the address of
        // its target in the notice.
        for (auto [ids, list] :
             {std::pair{&red, &notice->red_list_info}, std::pair{&blue, &notice->blue_list_info}})
        {
            for (uint64_t id : *ids)
            {
                auto fighter = PVP_FIGHTER_INFO::Create();
                fighter->player_guid = id;
                list->push_back(std::move(fighter));
            }
        }
        notice->red_list_num = static_cast<uint32_t>(red.size());
        notice->blue_list_num = static_cast<uint32_t>(blue.size());
        pvp.OnRecv_PVPBattleFiledReportNtf(*notice);
    };
    report({101, 102}, {});
    // The argument picks the camp: false gives red, true gives blue.
    ASSERT_EQ(Lua("keptRed = LD.GetPvpFightInfo(false) keptBlue = LD.GetPvpFightInfo(true) return "
                  "Show(#keptRed, #keptBlue)"),
              "2 0");
    // Red shrinks from two fighters to one, so keptRed[2] must turn nil and not keep 102. The two
    // camps stay separate tables.
    report({103}, {201, 202});
    EXPECT_EQ(
        Lua(R"lua(return Show(#keptRed, keptRed[1].player_guid, keptRed[2], #keptBlue, keptBlue[2].player_guid,
  rawequal(keptBlue, LD.GetPvpFightInfo(true)), rawequal(keptRed, keptBlue)))lua"),
        "1 103 nil 2 202 true false");
    pvp.Clear();
    EXPECT_EQ(Lua("collectgarbage() return Show(#keptRed, keptRed[1], #keptBlue, keptBlue[1])"),
              "0 nil 0 nil");
    // The brief is fetched before its notice arrives, so the later 7 and 2 show that the same
    // object is filled in.
    ASSERT_EQ(Lua("keptBrief = LD.GetPVPBattleBriefReport() return Show(keptBrief.red_total)"), "0");
    auto brief = PVPBattleFiledBriefReportNtf::Create();
    brief->red_total = 7;
    brief->self_camp = 2;
    pvp.OnRecv_PVPBattleFiledBriefReportNtf(*brief);
    EXPECT_EQ(Lua("return Show(keptBrief.red_total, keptBrief.self_camp)"), "7 2");

    CorvaGame::RankDataManager& rank = CorvaGame::RankDataManager::Instance();
    // The request comes first and names the list; the acknowledgements below carry the same type 2
    // and parameter 7.
    rank.SendRankListReq(2, 7);
    auto ack = RankListAck::Create();
    ack->rank_type = 2;
    ack->param = 7;
    ack->list_num = 12;
    for (uint64_t id = 1; id <= 12; ++id)
    {
        ack->rank_list.push_back(id);
    }
    rank.OnRecv_RankListAck(*ack);
    // Lines arrive in pages, each line named by its prefix and a number from 0, so the tenth line
    // of page "a" is a9.
    const auto page = [&](const std::string& first, size_t lines)
    {
        auto detail = RankListDetailAck::Create();
        detail->rank_type = 2;
        detail->param = 7;
        detail->rank_num = static_cast<uint8_t>(lines);
        for (size_t i = 0; i < lines; ++i)
        {
            auto line = RANK_LIST_INFO::Create();
            line->str_param_1 = first + std::to_string(i);
            detail->rank_list.push_back(std::move(line));
        }
        rank.OnRecv_RankListDetailAck(*detail);
    };
    page("a", 10);
    ASSERT_EQ(Lua("keptRank = LD.GetCurrentRankListInfo() return Show(#keptRank, keptRank[10].str_param_1)"),
              "10 a9");
    page("b", 2);
    EXPECT_EQ(Lua("return Show(#keptRank, keptRank[12].str_param_1, rawequal(keptRank, "
                  "LD.GetCurrentRankListInfo()))"),
              "12 b1 true");
    // Asking for another list empties the kept one at once, before any answer to it is handled.
    rank.SendRankListReq(1, 0);
    EXPECT_EQ(Lua("collectgarbage() return Show(#keptRank, keptRank[1])"), "0 nil");
}

TEST_F(TeamFacesScriptTest, TheMarriageStepAndTheRankListAreAskedOfTheServer)
{
    // Sending changes nothing locally: the step, the own rank and the list still read 0 in the
    // same chunk.
    EXPECT_EQ(Lua(R"lua(LD.OnRequestNextMarryStep()
LD.SendRankListReq(Logic_define.rank_list_type.rank_list_ladder, 7)
return Show(LD.GetMarryStep(), LD.GetSelfRank(), #LD.GetCurrentRankListInfo()))lua"),
              "0 0 0");
    const std::optional<ClientFrame> step = NextFrameOf(3, seen);
    ASSERT_TRUE(step.has_value());
    ASSERT_EQ(step->protocolId, MarryStepSet::protocolid);
    CorvaFramework::WireReader stepReader(step->body);
    // The current step is 0 and the request carries 1, the step after it.
    EXPECT_EQ(MarryStepSet::FromStream(stepReader)->step, 1);
    const std::optional<ClientFrame> rank = NextFrameOf(2, seen);
    ASSERT_TRUE(rank.has_value());
    ASSERT_EQ(rank->protocolId, RankListReq::protocolid);
    CorvaFramework::WireReader rankReader(rank->body);
    const auto request = RankListReq::FromStream(rankReader);
    // The script's enum name reaches the server as the number 8, with the parameter 7 unchanged.
    EXPECT_EQ(request->rank_type, 8);
    EXPECT_EQ(request->param, 7u);
}

} // namespace
} // namespace CorvaTest
