// Lineups and the current seat: the made-up lineup of index 10, seat 0 taken as 2001, the windows'
// redirection, the leader's formation for a follower, the guards on the free sites and a member's
// weapon effect.

#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/team/TeamSeatTestSupport.h"

namespace
{

using CorvaGame::SEAT_INFO_OfClient;
using CorvaGame::SeatTeamBrief;
using CorvaGame::TeamSeatData;
using CorvaGame::TeamSeatHooks;

class TeamSeatLineupsTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        SeatTest::LoadRows<seatDataPool>(folder, "seat.xml",
                                         {R"(Id="2001" Name="Crane" Type="0" LineupId="20" Level="1")",
                                          R"(Id="2002" Name="Crane" Type="0" LineupId="20" Level="2")",
                                          R"(Id="2101" Name="Snake" Type="0" LineupId="21" Level="1")"});
    }
    void TearDown() override
    {
        seats.reset();
        SeatTest::ClearTables();
        TeamSeatHooks::Current() = {};
        kernel.reset();
        CorvaTest::EngineTest::TearDown();
    }
    // The own role's place: "alone", "leader", "member", "away leader" or "away member".
    static void Place(const std::string& place, int32_t members = 0)
    {
        TeamSeatHooks& hooks = TeamSeatHooks::Current();
        hooks.HasSelfRole = [] { return true; };
        hooks.IsHasTeam = [place] { return place != "alone"; };
        hooks.IsValidTeamLeader = [place] { return place == "leader"; };
        hooks.IsValidTeamMember = [place] { return place == "member"; };
        hooks.SelfTeam = [place, members]() -> std::optional<SeatTeamBrief>
        {
            if (place == "alone")
            {
                return std::nullopt;
            }
            return SeatTeamBrief{77, members};
        };
        hooks.LeaderSeat = [place]() -> std::optional<SEAT_INFO_OfClient>
        {
            if (place == "alone")
            {
                return std::nullopt;
            }
            SEAT_INFO_OfClient seat;
            seat.id = 2101;
            seat.level = 4;
            return seat;
        };
    }

    CorvaTest::CDebugCapture log;
    CorvaTest::TempFolder folder{"corva-lineup"};
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    std::unique_ptr<TeamSeatData> seats = std::make_unique<TeamSeatData>();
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
    seats->OnRecv_LineupInfoNtf(*SeatTest::LineupNtf(1, {}));
    std::optional<std::vector<uint64_t>> guardLineup = std::vector<uint64_t>{11, 0, 13, 14};
    TeamSeatHooks::Current().GuardLineup = [&](uint8_t index) -> std::optional<std::vector<uint64_t>>
    {
        EXPECT_EQ(index, 1);
        return guardLineup;
    };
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
    Place("leader", 3);
    TeamSeatHooks::Current().SelfTeam = [] { return std::optional<SeatTeamBrief>(SeatTeamBrief{0, 3}); };
    EXPECT_EQ(seats->GetTeamGuards(), (std::vector<std::string>{"11", "13", "14"}));
    guardLineup.reset();
    EXPECT_TRUE(seats->GetTeamGuards().empty());
    TeamSeatHooks::Current().HasSelfRole = {};
    guardLineup = std::vector<uint64_t>{11};
    EXPECT_TRUE(seats->GetTeamGuards().empty());
}

TEST_F(TeamSeatLineupsTest, WeaponEffectsOfMembersByGuidText)
{
    TeamSeatHooks::Current().MemberWeaponEffect = [](uint64_t guid) -> std::optional<int64_t>
    { return guid == 18446744073709551615u ? std::optional<int64_t>(-5) : std::nullopt; };
    Place("member");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("18446744073709551615"), "-5");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("42"), "0");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("x"), "0");
    Place("alone");
    EXPECT_EQ(seats->GetRoleWeaponEffectID("18446744073709551615"), "0");
}

} // namespace
