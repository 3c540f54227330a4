// The windows' team operations through a loopback game server: the dispatcher's codes, their checks and
// bubbles, the recruiting post and its pacing.

#include "game/gui/GameGeneralScriptUtility.h"
#include "game/world/SceneTool.h"
#include "tests/game/script/ScriptFaceTestSupport.h"
#include "tests/game/team/TeamTestSupport.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendServices.h"
#include "tests/game/friend/FriendTestSupport.h"
#include "tests/game/team/TeamSeatTestSupport.h"

namespace
{

using namespace TeamTest;
using CorvaGame::eRoleType;
using CorvaGame::GameGeneralScriptUtility;
using Platform::Runtime::Boxed;
using role_attr = CorvaGame::Logic_define::role_attr;

// Raises the windows' notifications, steps the client and the loopback server, and compares the
// request the server received, as text, with the bubbles and chat lines raised on the client.
// Operate is the way in, NextTeamRequest shows the network side, and Bubbles shows what the player
// is told. A second fixture further down sends the same notifications from Lua, where number texts
// must also be parsed. The team, the own level and the table rows have to be in place before an
// operation, because its checks read them.
class TeamRequestsTest : public TeamFixture
{
protected:
    void TearDown() override
    {
        teamDataPool::Instance().Clear();
        TeamFixture::TearDown();
        // The friend manager is a singleton, so contacts delivered in one test would otherwise
        // answer an invitation in another.
        CorvaGame::FriendDataManager::ResetInstanceForTests();
    }
    // Sending and stepping belong together: the step delivers the notification, so a request or a
    // bubble can be read once this returns.
    void Operate(const std::vector<Boxed>& parameters)
    {
        GameGeneralScriptUtility::SendNotify(NOTIFY::TeamOpeUpdate, parameters);
        Step();
    }
    // Keeps bubbles and chat lines in the order they were raised. A chat line reads "chat", its
    // channel and its text, so a test can check that the broadcast comes before the confirmation.
    // Reading drains the entries.
    std::vector<std::string> Bubbles()
    {
        std::vector<std::string> texts;
        for (const Raised& entry : TakeRaised())
        {
            if (entry.id == Id(NOTIFY::ShowMessageBubble))
            {
                texts.push_back(entry.args.at(0));
            }
            else if (entry.id == Id(NOTIFY::SendChatMsgWithoutSave))
            {
                texts.push_back("chat " + entry.args.at(0) + " " + entry.args.at(1));
            }
        }
        return texts;
    }
    // The own role leads a team of the members named (the own role first).
    void LeadTeam(size_t others, uint16_t target)
    {
        SetAttr(self, role_attr::role_has_team, 1);
        // The own role has to be first in the list to be taken as the leader, so the others are
        // added after it.
        std::vector<MemberSpec> members{{SelfId, "Me"}};
        for (size_t i = 0; i < others; ++i)
        {
            // The GUIDs run on from OtherId, so the team has others + 1 different members.
            members.push_back({OtherId + i, "M" + std::to_string(i)});
        }
        ReceiveTeam(members, 77, target);
        // Discards what forming the team raised, so that Bubbles afterwards reports the operation
        // under test alone.
        TakeRaised();
    }
    // Time type 1 needs no dates, so the row does not depend on the clock of the test.
    static void AddTeamRow(uint16_t id, const std::string& name, int32_t prestige9)
    {
        auto row = std::make_shared<team>();
        row->Id = id;
        row->Name = name;
        row->Prestige9 = prestige9;
        row->TimeType = 1;
        row->LevelMax = 200;
        teamDataPool::Instance().Add(id, row);
    }
};

TEST_F(TeamRequestsTest, EachCodeSendsItsRequestOrNothing)
{
    // The current lineup as the server's lineup notice sets it.
    Receive({{NetworkProtocol::LineupInfoNtf::protocolid,
              NetManagerSupport::Body(*SeatTest::LineupNtf(2, {{2, 2001}}))}},
            3);
    // Stops here if the lineup notice did not arrive, because the lineup request of code 15 below
    // is expected with this index in place.
    ASSERT_EQ(CorvaGame::TeamHooks::Current().CurrentLineupIndex(), 2);
    struct Case
    {
        std::vector<Boxed> parameters;
        std::string request;
    };
    // Numbers are narrowed to a byte, so a target of 261 goes out as 5 and 300 as 44. An answer
    // counts as yes for 1, and the 2 given with code 10 is sent as 0. GUID texts must be whole
    // unsigned numbers: "x1" and "-2" send nothing.
    const std::vector<Case> cases = {
        {{Boxed(-1)}, "nothing"},
        {{Boxed(0), Boxed(1), Boxed(std::string("Bo"))}, "invite-rsp Bo 1"},
        {{}, "invite-rsp  0"}, // a missing code reads 0, an answer with nothing given
        {{Boxed(1), Boxed(std::string("x1")), Boxed(std::string("Bo"))}, "nothing"},
        {{Boxed(2)}, "op 6 Me 0 0 0 0"},
        {{Boxed(3)}, "op 7 Me 0 0 0 0"},
        {{Boxed(4)}, "op 9 Me 0 0 0 0"},
        {{Boxed(5), Boxed(std::string("Bo"))}, "op 3 Bo 0 0 0 0"},
        {{Boxed(6), Boxed(std::string("Bo"))}, "op 10 Bo 0 0 0 0"},
        {{Boxed(7), Boxed(std::string("Bo"))}, "op 2 Bo 0 0 0 0"},
        {{Boxed(8)}, "call-rsp 0"},
        {{Boxed(9), Boxed(1), Boxed(std::string("Bo"))}, "leader-rsp Bo 1"},
        {{Boxed(10), Boxed(2), Boxed(std::string("Bo"))}, "join-rsp Bo 0"},
        {{Boxed(11), Boxed(3), Boxed(1), Boxed(9), Boxed(1)}, "nothing"}, // not a leader
        {{Boxed(12)}, "op 11 Me 0 0 0 0"},
        {{Boxed(13), Boxed(261), Boxed(1)}, "op 12 Me 5 0 0 1"},
        {{Boxed(14), Boxed(std::string("1")), Boxed(std::string("2"))}, "change 1 2"},
        {{Boxed(14), Boxed(std::string("1")), Boxed(std::string("-2"))}, "nothing"},
        {{Boxed(15), Boxed(std::string("1")), Boxed(std::string("2"))}, "lineup 6 2 2 1"},
        {{Boxed(16), Boxed(std::string("Bo")), Boxed(300)}, "op 5 Bo 44 0 0 0"},
        {{Boxed(17)}, "nothing"},
        {{Boxed(18), Boxed(std::string("Bo"))}, "op 5 Bo 0 0 0 0"},
        {{Boxed(19)}, "nothing"},
    };
    for (const Case& c : cases)
    {
        Operate(c.parameters);
        EXPECT_EQ(NextTeamRequest(), c.request)
            << "code " << (c.parameters.empty() ? "none" : c.parameters[0].ToString());
    }
    // The cases that send nothing are silent too: none of them raises a bubble or a chat line.
    EXPECT_TRUE(Bubbles().empty());
    EXPECT_TRUE(log.Contains("执行测试内容>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>>"));
}

TEST_F(TeamRequestsTest, InvitingByGuidChecksLevelsTheSceneTheQueriedPlayerAndFriends)
{
    CorvaGame::Role* other = Roles().GetOrCreateRole(eRoleType::Player, OtherId);
    ASSERT_NE(other, nullptr);
    other->Data()->SetNickName("Bo");
    SetAttr(other, role_attr::role_level, 11);
    // Passes the name "Given" each time, so the name in the request tells its source: "Bo" comes
    // from the role in the scene, "Given" from the window.
    const auto invite = [&](uint64_t guid)
    {
        Operate({Boxed(1), Boxed(std::to_string(guid)), Boxed(std::string("Given"))});
        return NextTeamRequest();
    };
    // Level 11 is one below the limit of 12. The refusal happens on the client and no request
    // leaves.
    EXPECT_EQ(invite(OtherId), "nothing");
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"对方等级低于12级，无法组队"}));
    SetAttr(other, role_attr::role_level, 40);
    EXPECT_EQ(invite(OtherId), "op 4 Bo 0 0 0 0");
    // The target's own team decides the request: operation 4 invites a player without a team, and
    // operation 5 goes to one who has a team.
    SetAttr(other, role_attr::role_has_team, 1);
    EXPECT_EQ(invite(OtherId), "op 5 Bo 0 0 0 0");

    // A friend's state is the friend manager's, from the contact details the server sends.
    CorvaGame::RegisterFriendServices();
    EXPECT_EQ(invite(ThirdId), "nothing") << "no contact";
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"目标不存在或不在线"}));
    // Delivers the contact through the network and then checks the stored logout time, so that a
    // lost notice is not mistaken for a wrong answer to the invitation. A logout time of 0 stands
    // for a friend on line.
    const auto details = [&](uint32_t loggedOut)
    {
        auto ack = NetworkProtocol::ContactDetailAck::Create();
        ack->contact_num = 1;
        ack->contact_list.push_back(FriendTest::Detail(FriendTest::BriefSpec(ThirdId, "Given", loggedOut)));
        Receive({{NetworkProtocol::ContactDetailAck::protocolid, NetManagerSupport::Body(*ack)}}, 3);
        const auto detail = CorvaGame::FriendDataManager::Instance().GetContactDeatilInfoByGuid(ThirdId);
        ASSERT_TRUE(detail != nullptr && detail->brief != nullptr);
        ASSERT_EQ(detail->brief->last_logout_time, loggedOut);
    };
    details(0);
    EXPECT_EQ(invite(ThirdId), "op 4 Given 0 0 0 0") << "a friend on line";
    details(1700000000);
    EXPECT_EQ(invite(ThirdId), "nothing") << "a friend logged out";
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"目标不存在或不在线"}));

    // The target is at level 40 and meets the new limit. The own role at level 30 does not, so the
    // bubble is now about the own level.
    SetGlobal("FuncOpenLevel_CreatTeam", "31");
    EXPECT_EQ(invite(OtherId), "nothing");
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"等级低于31级，无法组队"}));
}

TEST_F(TeamRequestsTest, ALeaderAloneCannotLeaveForAWhileAndALinkToTheOwnPostIsRefused)
{
    LeadTeam(0, 0);
    Operate({Boxed(2)});
    EXPECT_EQ(NextTeamRequest(), "nothing");
    // The three refusals are read together below, so the bubbles also prove their order: leaving
    // alone, the link to the own post, then another leader's link while already in a team.
    Operate({Boxed(18), Boxed(std::string("Me"))});
    Operate({Boxed(18), Boxed(std::string("Bo"))});
    EXPECT_EQ(NextTeamRequest(), "nothing");
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"您现在是队长，无法暂离", "无法申请自己发布的招募信息",
                                                   "已经在队伍中"}));
    // With a second member in the team the same leader may leave for a while, and the request goes
    // out.
    LeadTeam(1, 0);
    Operate({Boxed(2)});
    EXPECT_EQ(NextTeamRequest(), "op 6 Me 0 0 0 0");
}

TEST_F(TeamRequestsTest, PostingTheRecruitingTakesTheTeamsTargetAndBroadcastsOnItsChannel)
{
    AddTeamRow(7, "Seven", 2);
    LeadTeam(1, 0);
    // The team's target is still 0, so posting stops at the bubble before anything is sent.
    Operate({Boxed(11), Boxed(0), Boxed(0), Boxed(0), Boxed(0)});
    EXPECT_EQ(NextTeamRequest(), "nothing");
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"请先设置组队招募信息"}));

    LeadTeam(1, 7);
    // The window asks for target 3 with 1 and 9, but the request carries the team's own target 7
    // with levels 0 and 0. The "2/5" in the line counts the leader and one other out of five
    // places.
    Operate({Boxed(11), Boxed(3), Boxed(1), Boxed(9), Boxed(0)});
    EXPECT_EQ(NextTeamRequest(), "op 13 Me 7 0 0 1");
    // The manager holds the posted values at once, with the last one now 1.
    EXPECT_EQ(Team().GetTeamTarget(), (std::vector<int32_t>{7, 0, 0, 1}));
    EXPECT_EQ(Bubbles(),
              (std::vector<std::string>{
                  "chat 3 Seven（0级-0级）入队啦 #UILINK<WND:申请入队,PARAM:Me;7;0;0,STR:申请入队(2/5)>#",
                  "消息已发布"}));
}

TEST_F(TeamRequestsTest, RepeatingTheBroadcastIsPacedOnTheSceneClockAndRefusedForAFullTeam)
{
    AddTeamRow(7, "Seven", 1);
    LeadTeam(1, 7);
    // The row has Prestige9 1 and the line goes to chat 9, where the test above has 2 and gets
    // chat 3.
    const std::string line =
        "chat 9 Seven（0级-0级）入队啦 #UILINK<WND:申请入队,PARAM:Me;7;0;0,STR:申请入队(2/5)>#";
    Operate({Boxed(17)});
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{line, "消息已发布"}));
    // From here frames take no time: the scene clock moves only by what the case adds, to the millisecond
    // after the post (the frames that delivered it have already moved it on).
    using CorvaGame::SceneTool;
    // Taken from the manager rather than from the clock, because the frames run since the post
    // have moved the clock past that moment.
    const int64_t postedAt = Team().LastYellTime();
    const double frameDelta = harness.Clock().FrameDelta();
    harness.Clock().SetFrameDelta(0);
    // Sets the time since the post absolutely: it adds what is still missing. If 16 ms have
    // already passed, a request for 4999 adds 4.983 seconds.
    const auto sincePost = [&](int64_t milliseconds)
    {
        harness.Clock().AdvanceRealTime(
            static_cast<double>(milliseconds - (SceneTool::GetTickCountM() - postedAt)) / 1000);
    };
    sincePost(4999);
    Operate({Boxed(17)});
    ASSERT_EQ(SceneTool::GetTickCountM() - postedAt, 4999);
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"发送过于频繁 请稍后再试"}))
        << "4999 ms is not more than 4999";
    // Moves on by a single millisecond. The broadcast passes, so the refused attempt before it did
    // not restart the wait.
    sincePost(5000);
    Operate({Boxed(17)});
    ASSERT_EQ(SceneTool::GetTickCountM() - postedAt, 5000);
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{line, "消息已发布"}));
    harness.Clock().SetFrameDelta(frameDelta);
    // A last broadcast later than the clock now (a clock that went back) is too recent as well.
    Team().LastYellTime(SceneTool::GetTickCountM() + 60000);
    Operate({Boxed(17)});
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"发送过于频繁 请稍后再试"}));

    // Four others and the leader fill the five places. The last broadcast was just set a minute
    // ahead and the test does not take it back, yet the bubbles name the full team and then the
    // missing target, not the pacing.
    LeadTeam(4, 7);
    Operate({Boxed(17)});
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"队伍已满，无法继续发布招募信息"}));
    LeadTeam(1, 0);
    Operate({Boxed(17)});
    EXPECT_EQ(Bubbles(), (std::vector<std::string>{"请先设置组队目标"}));
}

class TeamScriptRequestsTest : public CorvaTest::ScriptFaceFixture<TeamFixture>
{
protected:
    // Runs the chunk, then delivers what it raised: the team requests the server took for it, as texts,
    // and the lines other than plain log lines.
    std::pair<std::vector<std::string>, std::vector<std::string>> Run(const std::string& chunk)
    {
        // The chunk ends by returning an empty text, so a script error shows up as a different
        // result.
        EXPECT_EQ(Lua("local Send = GameGeneralScriptUtility.SendNotify\n" + chunk + "\nreturn ''"), "");
        // After the chunk: Lua() keeps a capture of its own while it runs.
        CorvaTest::CDebugCapture lines;
        Step();
        // Marks the end: this request is sent after those of the chunk, so reading stops when its
        // text comes back and nothing sent earlier is missed. An empty text ends the loop as well.
        Team().OnReqChangeMemberSite(0, UINT64_MAX);
        std::vector<std::string> requests;
        for (std::string text = NextRequestText(); !text.empty() && text != "change 0 18446744073709551615";
             text = NextRequestText())
        {
            requests.push_back(text);
        }
        std::vector<std::string> warnings;
        for (const auto& line : lines.Lines())
        {
            // Plain log lines are left out, so an empty list means that the chunk caused no
            // warning or error.
            if (line.kind != CorvaFramework::LogKind::Log)
            {
                warnings.push_back(line.text);
            }
        }
        return {requests, warnings};
    }
};

// A number text that is none reads as 0 with one line and the operation goes on with it; GUID texts that
// do not parse stop their operation without a word.
TEST_F(TeamScriptRequestsTest, ANumberTextThatIsNoneGoesOnAsZeroAndAnUnreadableGuidStopsSilently)
{
    const std::string operate = std::to_string(Id(NOTIFY::TeamOpeUpdate));
    const std::string apply = std::to_string(Id(NOTIFY::ApplyForTeam));
    // The index counts from 0 after the notification id, so the operation code itself is parameter
    // 0.
    const auto unreadable = [](const std::string& handler, int index, const std::string& text)
    {
        return handler + ": parameter " + std::to_string(index) + " \"" + text +
               "\" is not a number of its field; read as 0";
    };
    struct Case
    {
        std::string chunk;
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    // 'accept' reads as code 0 and so becomes the invitation answer, and 'yes' reads as 0, which
    // refuses the request to join. The text '70000' also ends as 0, unlike the number 300 above,
    // which wraps to 44, and it adds no second line after 't7'. The last case repeats code 14 with
    // readable GUIDs to show that the silence before it comes from the texts.
    const std::vector<Case> cases = {
        // An operation code that is none is the invitation answer.
        {"Send(" + operate + ", 'accept', 1, 'Bo')",
         {"invite-rsp Bo 1"},
         {unreadable("OnTeamOpeUpdate", 0, "accept")}},
        {"Send(" + operate + ", 10, 'yes', 'Jo')",
         {"join-rsp Jo 0"},
         {unreadable("OnTeamOpeUpdate", 1, "yes")}},
        {"Send(" + operate + ", 16, 'Bo', 't7') Send(" + operate + ", 16, 'Al', '70000')",
         {"op 5 Bo 0 0 0 0", "op 5 Al 0 0 0 0"},
         {unreadable("OnTeamOpeUpdate", 2, "t7")}},
        {"Send(" + apply + ", 'x', 10, 20, 1)",
         {"op 0 Me 0 10 20 1"},
         {unreadable("OnApplyForTeam", 0, "x")}},
        {"Send(" + operate + ", 14, '5', 'x6') Send(" + operate + ", 15, 'g', '6')", {}, {}},
        {"Send(" + operate + ", 14, '5', '6')", {"change 5 6"}, {}},
    };
    for (const Case& c : cases)
    {
        // Names the chunk in a failure, since the comparisons below do not show which case they
        // belong to.
        SCOPED_TRACE(c.chunk);
        const auto [requests, lines] = Run(c.chunk);
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(lines, c.lines);
    }
}

} // namespace
