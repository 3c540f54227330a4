// The team notices through a loopback game server: the whole team and its event orders, members,
// departures, lists, and the questions put to the player in boxes.

#include "tests/game/team/TeamTestSupport.h"

namespace
{

using namespace TeamTest;
using NetManagerSupport::Body;

class TeamNoticesTest : public TeamFixture
{
};

TEST_F(TeamNoticesTest, AFirstTeamJoinsAndARepeatedOneOnlyUpdatesAndEmptyPlacesAreDropped)
{
    EXPECT_FALSE(Team().IsHasTeam());
    EXPECT_EQ(Team().GetTeamRoleCount(), 0);
    EXPECT_EQ(Team().GetTeamLeaderGUID(), "0");
    EXPECT_TRUE(Team().GetTeamMember().empty());
    // Orders count from 1, so 0 means that the role is not in the team.
    EXPECT_EQ(Team().GetMemberOrder(std::to_string(SelfId)), 0);

    // The middle entry, with 0 as its third value, is an empty place. It is dropped, so Bo is sent
    // third but ends up second of two.
    ReceiveTeam({{SelfId, "Me"}, {99, "", 0}, {OtherId, "Bo"}});
    const Raised seat{Id(GM::TeamSeatInfoUpdate), {}};
    // The order of the messages is part of the check. Update(7) comes last and marks the first
    // team; the repeated notice below raises the other three without it.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Update(0), Update(8), seat, Update(7)}));
    EXPECT_TRUE(Team().IsHasTeam());
    EXPECT_EQ(Team().GetTeamRoleCount(), 2);
    const auto members = Team().GetTeamMember();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->name, "Me");
    EXPECT_EQ(members[1]->name, "Bo");
    EXPECT_EQ(Team().GetMemberOrder(std::to_string(OtherId)), 2);
    // Every list handed out is a new copy.
    members[1]->name = "changed";
    EXPECT_EQ(Team().GetMemberInfoByGUID(std::to_string(OtherId))->name, "Bo");
    // The walk store receives the filtered members too, not the three places of the notice.
    EXPECT_EQ(CorvaGame::TeamWalkStore::Current().Members.size(), 2u);

    ReceiveTeam({{SelfId, "Me"}, {99, "", 0}, {OtherId, "Bo"}});
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Update(0), Update(8), seat}));
    EXPECT_TRUE(log.Contains("队伍数据更新，人数：2"));
}

TEST_F(TeamNoticesTest, NoticesWithoutTheirRecordAreDroppedWithOneLineASecond)
{
    // Freshly created messages have no record set. They go straight to the handlers, without
    // passing through the server.
    auto team = TeamNtf::Create();
    auto member = TeamMemberNtf::Create();
    for (int i = 0; i < 5; ++i)
    {
        Team().OnRecv_TeamNtf(*team);
        Team().OnRecv_TeamMemberNtf(*member);
    }
    // The two texts are limited separately: of five notices each, the first is logged and four are
    // held back, although the kinds alternate.
    EXPECT_EQ(log.Count("TeamNtf without team record"), 1u) << log.Text();
    EXPECT_EQ(log.Count("TeamMemberNtf without member record"), 1u);
    // Just over a second, so the next notice may be logged again.
    Advance(1001);
    Team().OnRecv_TeamNtf(*team);
    // The sixth notice reports the held ones: five sent minus one logged gives 4.
    EXPECT_TRUE(log.Contains("TeamNtf without team record [4 more like this left out]"));
    EXPECT_FALSE(Team().IsHasTeam());
}

TEST_F(TeamNoticesTest, AMemberUpdateRaisesOnlyWhenPresenceOrHealthChanged)
{
    ReceiveTeam({{SelfId, "Me"}, {OtherId, "Bo"}});
    // Empties the messages raised by joining, so the checks below see what the member updates
    // raise.
    TakeRaised();
    auto levelOnly = TeamMemberNtf::Create();
    levelOnly->member_info = Member(OtherId, "Bo", 1, 1, 0, 31);
    auto hp = TeamMemberNtf::Create();
    hp->member_info = Member(OtherId, "Bo", 1, 1, 0, 31);
    // The level stays at 31, which the first update has already stored, so health is the one value
    // that differs when this notice arrives.
    hp->member_info->hp = 5;
    Receive({{TeamMemberNtf::protocolid, Body(*levelOnly)}});
    // The new level is stored even though nothing is raised for it. Code that shows levels cannot
    // rely on a message here.
    EXPECT_EQ(Team().GetMemberInfoByGUID(std::to_string(OtherId))->level, 31u);
    EXPECT_TRUE(TakeRaised().empty());
    Receive({{TeamMemberNtf::protocolid, Body(*hp)}});
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Update(0)}));
}

TEST_F(TeamNoticesTest, LeavingClearsTheStateButKeepsTheOldLeaderAndALeaderChangeNamingSelfOnlyRaises)
{
    // The first member of the list is the leader in these tests, so Bo leads and the own role is a
    // plain member.
    ReceiveTeam({{OtherId, "Bo"}, {SelfId, "Me"}});
    auto leave = TeamLeaveNtf::Create();
    // A GUID of 0 stands for the own role here: the notice ends the own membership.
    leave->player_guid = 0;
    leave->type = 2;
    Receive({{TeamLeaveNtf::protocolid, Body(*leave)}});
    EXPECT_FALSE(Team().IsHasTeam());
    // The record survives leaving, with its team GUID set to 0. Whether there is a team must be
    // asked through IsHasTeam, not by looking for a record or a leader.
    ASSERT_TRUE(Team().SelfTeam().has_value());
    EXPECT_EQ(Team().SelfTeam()->guid, 0u);
    EXPECT_EQ(Team().GetTeamLeaderGUID(), std::to_string(OtherId));
    EXPECT_TRUE(log.Contains("您离开了队伍。"));

    // A leader change naming self leaves the leader but still raises.
    ReceiveTeam({{OtherId, "Bo"}, {SelfId, "Me"}});
    // Drops the messages of the second join, so the single Update(0) below belongs to the leader
    // change.
    TakeRaised();
    auto leader = TeamLeaderNtf::Create();
    leader->leader_guid = SelfId;
    Receive({{TeamLeaderNtf::protocolid, Body(*leader)}});
    EXPECT_EQ(Team().GetTeamLeaderGUID(), std::to_string(OtherId));
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Update(0)}));
}

TEST_F(TeamNoticesTest, ListsAreReadForTheSmallerOfCountAndLengthAndMatchingZeroClearsTheTarget)
{
    auto platform = TeamPlatformNtf::Create();
    // Claims three teams while two are attached; the handler must stop at the smaller number,
    // min(3, 2) = 2, and not read past the array.
    platform->team_num = 3;
    for (uint64_t guid : {5u, 6u})
    {
        auto entry = TEAM_BRIFE_INFO::Create();
        entry->guid = guid;
        entry->team_leader_info = TEAM_MEMBER_BRIFE::Create();
        platform->team_info.push_back(std::move(entry));
    }
    // The wire writes the count it claims; the decoder refuses a short array, so hand it over directly.
    Team().OnRecv_TeamPlatformNtf(*platform);
    EXPECT_EQ(Team().TeamPlatformList().size(), 2u);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Update(4)}));

    // Sets the target that the matching notices then keep or clear. Send queues the request, so a
    // Step is needed before it takes effect.
    Bus().Send(NOTIFY::ApplyForTeam, 7, 10, 20, 1);
    Step();
    auto matching = TeamMatchingNtf::Create();
    // State 1 leaves the target as it was; state 0 further down sets all four values to zero and
    // ends the matching.
    matching->state = 1;
    Receive({{TeamMatchingNtf::protocolid, Body(*matching)}});
    EXPECT_EQ(Team().GetTeamTarget(), (std::vector<int32_t>{7, 10, 20, 1}));
    matching->state = 0;
    Receive({{TeamMatchingNtf::protocolid, Body(*matching)}});
    EXPECT_EQ(Team().GetTeamTarget(), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_FALSE(Team().GetMatchState());
}

TEST_F(TeamNoticesTest, AnInvitationIsRefusedAtOnceWhileInvitationsAreOffAndOtherwiseAsked)
{
    auto invite = TeamInviteNtf::Create();
    invite->inviter_name = "Bo";
    SetReceiveTeam(0);
    Receive({{TeamInviteNtf::protocolid, Body(*invite)}}, 3);
    // The refusal names the inviter and ends in 0, and it goes out without a box being opened.
    EXPECT_EQ(NextTeamRequest(), "join-rsp Bo 0");
    EXPECT_TRUE(Boxes().empty());

    SetReceiveTeam(1);
    Receive({{TeamInviteNtf::protocolid, Body(*invite)}}, 3);
    // With invitations on, no answer is sent until the player has used the box.
    EXPECT_EQ(NextTeamRequest(), "nothing");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("玩家Bo请求与你组队，是否同意？"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("OnConfirmBeTeamInvite"), std::string::npos) << boxes[0];
}

TEST_F(TeamNoticesTest, TheJoinLeaderAndCallBoxesNameTheirAnswersAndCountdowns)
{
    // Not a number on purpose, to show which countdown the leader box then gets.
    SetGlobal("TeamApplyLeaderTime", "x");
    auto join = TeamJoinNtf::Create();
    join->joiner = "Cy";
    auto apply = TeamApplyLeaderNtf::Create();
    apply->proposer = "Di<color=red>#";
    auto call = TeamCallMemberNtf::Create();
    Receive({{TeamJoinNtf::protocolid, Body(*join)},
             {TeamApplyLeaderNtf::protocolid, Body(*apply)},
             {TeamCallMemberNtf::protocolid, Body(*call)}},
            3);
    // Without team data the call is not asked.
    auto boxes = Boxes();
    // Three notices give two boxes: without a team there is no leader to name, so the call opens
    // none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].find("玩家Cy请求加入队伍，是否同意？"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("OnTeamJoinCallBackYES"), std::string::npos);
    // A name's mark-up is shown, not obeyed.
    EXPECT_NE(boxes[1].find("玩家Di＜color=red＞＃请求成为队长，是否同意？"), std::string::npos) << boxes[1];
    EXPECT_NE(boxes[1].find("OnTeamApplyLeaderCallBackTimeOut"), std::string::npos);
    EXPECT_NE(boxes[1].find("|0|"), std::string::npos)
        << "a setting that does not parse counts 0: " << boxes[1];

    ReceiveTeam({{OtherId, "Bo<b>"}, {SelfId, "Me"}});
    Receive({{TeamCallMemberNtf::protocolid, Body(*call)}}, 3);
    boxes = Boxes();
    // Boxes returns all boxes opened so far, so the new one is the third, at index 2.
    ASSERT_EQ(boxes.size(), 3u);
    // The call notice carries no name. The text takes the leader's name from the team data and
    // turns its angle brackets into full-width ones, as for the proposer above.
    EXPECT_NE(boxes[2].find("队长Bo＜b＞在召唤，您是否归队？"), std::string::npos) << boxes[2];
}

TEST_F(TeamNoticesTest, DeparturesAreLoggedByWhoLeftAndHowAndAwayFlagsFollowPresence)
{
    // The role must exist before the teams arrive, because the last checks read the leader and
    // away flags that a team notice sets on it.
    CorvaGame::Role* other = Roles().GetOrCreateRole(CorvaGame::eRoleType::Player, OtherId);
    ASSERT_NE(other, nullptr);
    struct Case
    {
        uint64_t guid;
        uint8_t type;
        std::string line;
        // Name of the third member, changed by the one case that needs control characters in it.
        std::string third = "Cy";
    };
    // Type 2 is leaving by choice and type 1 is removal by the leader; the leader and the own role
    // have their own wordings. The name with control characters is built with an explicit length
    // of 22, since a plain C string would end at its zero byte, and the log must show each such
    // character as visible escape text.
    const std::vector<Case> cases = {
        {OtherId, 2, "队长Bo离开了队伍！"},
        {ThirdId, 2, "玩家Cy离开了队伍！"},
        {ThirdId, 1, "队长请离了队伍成员Cy"},
        // A name cannot start a log line of its own.
        {ThirdId, 2, "玩家Cy\\n[Error --- 0] : x\\x1B\\x00离开了队伍！",
         std::string("Cy\n[Error --- 0] : x\x1B\0", 22)},
        {SelfId, 1, "您被队长请离了队伍。"},
    };
    for (const Case& c : cases)
    {
        // Each case starts from a full team again, since the departure before it has changed the
        // members.
        ReceiveTeam({{OtherId, "Bo"}, {SelfId, "Me"}, {ThirdId, c.third}});
        auto leave = TeamLeaveNtf::Create();
        leave->player_guid = c.guid;
        leave->type = c.type;
        Team().OnRecv_TeamLeaveNtf(*leave);
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // The last case removed the own role, which ends the team; reordering the cases would break
    // this check.
    EXPECT_FALSE(Team().IsHasTeam());

    // Away but offline: the role is not away; away and online: it is.
    ReceiveTeam({{OtherId, "Bo", 1, 0, 1}, {SelfId, "Me"}});
    EXPECT_FALSE(other->Data()->IsTempLeaveTeam());
    EXPECT_TRUE(other->Data()->IsTeamLeader());
    ReceiveTeam({{OtherId, "Bo", 1, 1, 1}, {SelfId, "Me"}});
    EXPECT_TRUE(other->Data()->IsTempLeaveTeam());
    EXPECT_FALSE(self->Data()->IsTeamLeader());
}

} // namespace
