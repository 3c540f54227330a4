// Lineups and the current seat: the made-up lineup of index 10, seat 0 taken as 2001, the windows'
// redirection, the leader's formation for a follower, the guards on the free sites and a member's
// weapon effect.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/GameServices.h"
#include "game/growth/GuardDataManager.h"
#include "tests/game/team/TeamSeatTestSupport.h"
#include "tests/game/team/TeamTestSupport.h"

namespace
{

using CorvaGame::TeamSeatData;
using CorvaGame::TeamSeatHooks;
using TeamTest::MemberSpec;
using TeamTest::OtherId;
using TeamTest::SelfId;
using TeamTest::ThirdId;

// The seat data the team's registration joins to the windows, with the own role and its team as the
// server tells them.
class TeamSeatLineupsTest : public TeamTest::TeamFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TeamFixture::SetUp());
        SeatTest::ClearTables();
        SeatTest::LoadRows<seatDataPool>(folder, "seat.xml",
                                         {R"(Id="2001" Name="Crane" Type="0" LineupId="20" Level="1")",
                                          R"(Id="2002" Name="Crane" Type="0" LineupId="20" Level="2")",
                                          R"(Id="2101" Name="Snake" Type="0" LineupId="21" Level="1")"});
        seats = TeamSeatHooks::Current().Seats();
        ASSERT_NE(seats, nullptr);
    }
    void TearDown() override
    {
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        TeamFixture::TearDown();
        CorvaGame::GuardDataManager::ResetInstanceForTests();
    }
    // The own role's place: "alone", "leader", "member", "away leader" or "away member", in a team of
    // `members` (at least the leader and the own role), through its team flag and the team notice; the
    // leader's record carries seat 2101 at level 4.
    void Place(const std::string& place, int32_t members = 0, uint64_t teamGuid = 77,
               const std::function<void(NetworkProtocol::TeamNtf&)>& adjust = {})
    {
        const bool inTeam = place != "alone";
        SetAttr(self, CorvaGame::Logic_define::role_attr::role_has_team, inTeam ? 1 : 0);
        std::vector<MemberSpec> specs;
        if (inTeam)
        {
            const uint8_t away = place.rfind("away", 0) == 0 ? 1 : 0;
            const MemberSpec own{SelfId, "Me", 1, 1, away};
            if (place.find("leader") != std::string::npos)
            {
                specs.push_back(own);
            }
            else
            {
                specs.push_back({OtherId, "Lead"});
                specs.push_back(own);
            }
            while (static_cast<int32_t>(specs.size()) < members)
            {
                specs.push_back({ThirdId + specs.size(), "Mate"});
            }
        }
        auto notice = TeamTest::TeamNotice(specs, inTeam ? teamGuid : 0);
        if (!notice->info->members.empty())
        {
            notice->info->members[0]->seat_info->id = 2101;
            notice->info->members[0]->seat_info->level = 4;
        }
        if (adjust)
        {
            adjust(*notice);
        }
        Receive({{NetworkProtocol::TeamNtf::protocolid, NetManagerSupport::Body(*notice)}});
    }

    CorvaTest::TempFolder folder{"corva-lineup"};
    TeamSeatData* seats = nullptr;
};

TEST_F(TeamSeatLineupsTest, LineupTenAndSeatZeroGive2001)
{
    EXPECT_EQ(seats->GetCurSeatID(), 0);
    EXPECT_EQ(seats->GetCurSeatInfo()->IDs, std::nullopt);

    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(10, {}));
    EXPECT_TRUE(log.Contains("收到阵法信息：10"));
    EXPECT_EQ(seats->GetCurSeatID(), 2001);
    const auto made = seats->GetLineupInfo(10);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->lineup_name, "普通阵");
    EXPECT_FALSE(made->guid_array.has_value());
    // The catalogue's own record, with its learned level.
    seats->OnRecv_SeatInfoNtf(*SeatTest::SeatNtf({{2002, 2}}));
    EXPECT_EQ(seats->GetCurSeatInfo(), seats->SeatInfos()[0]);
    EXPECT_EQ(seats->GetCurSeatInfo()->Level, 2);

    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 0}, {2, 2101}}));
    EXPECT_EQ(seats->GetLineupInfo(1)->seat_id, 2001);
    EXPECT_EQ(seats->GetCurSeatID(), 2001);
    EXPECT_NE(seats->GetLineupInfo(10), nullptr);

    // A count above the entries reads only the entries.
    auto many = SeatTest::LineupNtf(2, {{2, 2101}});
    many->num = 200;
    seats->OnRecv_LineupInfoNtf(*many);
    EXPECT_EQ(seats->GetCurSeatID(), 2101);
}

TEST_F(TeamSeatLineupsTest, TheLockRedirectsWhileTheCurrentIndexHasALineup)
{
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 2001}, {3, 2101}}));
    seats->SetOtherLineupLock(true);
    seats->SetOtherLineupIndex(3);
    EXPECT_EQ(seats->GetCurSeatID(), 2101);
    seats->SetOtherLineupIndex(4);
    EXPECT_EQ(seats->GetCurSeatID(), 0);
    seats->SetOtherLineupIndex(3);
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(5, {}));
    EXPECT_EQ(seats->GetCurSeatID(), 0);
}

TEST_F(TeamSeatLineupsTest, AFollowerGetsACopyOfTheLeadersFormation)
{
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {{1, 2001}}));
    Place("member", 3);
    const auto info = seats->GetCurSeatInfo();
    EXPECT_EQ(info->Name, "Snake");
    EXPECT_EQ(info->Level, 4);
    EXPECT_NE(info, seats->SeatInfos()[1]);
    EXPECT_EQ(seats->SeatInfos()[1]->Level, 0);

    Place("away member", 3);
    EXPECT_EQ(seats->GetCurSeatInfo(), seats->SeatInfos()[0]);

    const auto leaders = seats->GetCurTeamSeatInfo();
    EXPECT_EQ(leaders->Name, "Snake");
    EXPECT_EQ(leaders->Level, 4);
    Place("alone");
    EXPECT_EQ(seats->GetCurTeamSeatInfo()->Name, "");
}

TEST_F(TeamSeatLineupsTest, GuardsStandOnTheSitesTheMembersLeaveFree)
{
    // The guards' lineups as the guard manager keeps them from the lineup notice the team hands on; the
    // whole game's registration joins the two.
    CorvaGame::RegisterGameServices();
    const auto lineups = [&](uint8_t current, const std::vector<uint64_t>& guards)
    {
        Receive({{NetworkProtocol::LineupInfoNtf::protocolid,
                  NetManagerSupport::Body(*SeatTest::LineupNtf(current, {{1, 2001}}, guards))}},
                3);
        ASSERT_EQ(seats->CurLineupIndex(), current);
    };
    lineups(1, {11, 0, 13, 14});
    struct Case
    {
        std::string place;
        int32_t members;
        std::vector<std::string> guards;
    };
    const Case cases[] = {
        {"leader", 3, {"11"}},            // two free sites; the second guard is 0
        {"leader", 2, {"11", "13"}},      // three free sites
        {"leader", 9, {}},                // a count beyond the side
        {"alone", 0, {"11", "13", "14"}}, // five free sites, as many as the record holds
        {"member", 3, {}},
        {"away leader", 3, {}},
        {"away member", 3, {}},
    };
    for (const Case& c : cases)
    {
        Place(c.place, c.members);
        EXPECT_EQ(seats->GetTeamGuards(), c.guards) << c.place << " " << c.members;
    }
    // A team record whose guid is 0 counts no members.
    Place("leader", 3, 0);
    EXPECT_EQ(seats->GetTeamGuards(), (std::vector<std::string>{"11", "13", "14"}));
    // A current lineup the guards have no record of: no guards.
    lineups(2, {});
    EXPECT_TRUE(seats->GetTeamGuards().empty());
    // Without the own role, no guards.
    lineups(1, {11});
    Roles().DeleteAllRole(false);
    ASSERT_EQ(Roles().Self(), nullptr);
    EXPECT_TRUE(seats->GetTeamGuards().empty());
}

TEST_F(TeamSeatLineupsTest, WeaponEffectsOfMembersByGuidText)
{
    // The team notice names the far member's weapon effect.
    Place("member", 0, 77,
          [](NetworkProtocol::TeamNtf& notice)
          {
              auto far = TeamTest::Member(18446744073709551615u, "Far");
              far->weapon_effect_id = -5;
              notice.info->members.push_back(std::move(far));
              notice.info->member_num = static_cast<int32_t>(notice.info->members.size());
          });
    EXPECT_EQ(seats->GetRoleWeaponEffectID("18446744073709551615"), "-5");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("42"), "0");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("x"), "0");
    Place("alone");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("18446744073709551615"), "0");
}

} // namespace
