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

#include <gtest/gtest.h>

#include <memory>

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;

class TeamFacesFixture : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::TeamDataManager::ResetInstanceForTests();
        CorvaGame::MarryDataManager::ResetInstanceForTests();
        CorvaGame::PVPDataManager::ResetInstanceForTests();
        CorvaGame::RankDataManager::ResetInstanceForTests();
        CorvaGame::TeamSeatHooks::Current() = {};
        CorvaGame::TeamSeatHooks::Current().Seats = [this] { return seats.get(); };
        Step();
        seen = server.Frames().size();
    }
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

TEST_F(TeamFacesScriptTest, TheLineupPropertiesSelectTheLineupTheCurrentSeatIsReadFrom)
{
    EXPECT_EQ(
        Lua(R"lua(return Show(LD.GetTeamDatam_OtherLineupIndex(), LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID()))lua"),
        "0 false 0");
    seats->OnRecvLineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 2001}, {2, 2101}}));
    EXPECT_EQ(Lua(R"lua(local current = LD.GetCurSeatID()
LD.SetTeamDatam_OtherLineupIndex(2)
local unlocked = LD.GetCurSeatID()
LD.SetTeamDatam_otherLineupLock(true)
return Show(current, unlocked, LD.GetTeamDatam_OtherLineupIndex(), LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID(),
  LD.GetCurSeatInfo(true).LineupID == LD.GetCurSeatInfo(false).LineupID))lua"),
              "2001 2001 2 true 2101 true");
    EXPECT_EQ(Lua(R"lua(LD.SetTeamDatam_otherLineupLock(false)
return Show(LD.GetTeamDatam_otherLineupLock(), LD.GetCurSeatID(), #LD.GetSeatLst(), LD.GetSelectSeatInfo(),
  #LD.GetTeamGuards(), LD.GetRoleWeaponEffectID("5"), LD.IsCanLearnSeat(2001)))lua"),
              "false 2001 0 nil 0 0 false");
}

TEST_F(TeamFacesScriptTest, WithoutTeamBattleOrRankListTheFacesGiveTheManagersEmptyValues)
{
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

TEST_F(TeamFacesScriptTest, TheMarriageStepAndTheRankListAreAskedOfTheServer)
{
    EXPECT_EQ(Lua(R"lua(LD.OnRequestNextMarryStep()
LD.SendRankListReq(Logic_define.rank_list_type.rank_list_ladder, 7)
return Show(LD.GetMarryStep(), LD.GetSelfRank(), #LD.GetCurrentRankListInfo()))lua"),
              "0 0 0");
    const std::optional<ClientFrame> step = NextFrameOf(3, seen);
    ASSERT_TRUE(step.has_value());
    ASSERT_EQ(step->protocolId, MarryStepSet::protocolid);
    CorvaFramework::WireReader stepReader(step->body);
    EXPECT_EQ(MarryStepSet::FromStream(stepReader)->step, 1);
    const std::optional<ClientFrame> rank = NextFrameOf(2, seen);
    ASSERT_TRUE(rank.has_value());
    ASSERT_EQ(rank->protocolId, RankListReq::protocolid);
    CorvaFramework::WireReader rankReader(rank->body);
    const auto request = RankListReq::FromStream(rankReader);
    EXPECT_EQ(request->rank_type, 8);
    EXPECT_EQ(request->param, 7u);
}

} // namespace
} // namespace CorvaTest
