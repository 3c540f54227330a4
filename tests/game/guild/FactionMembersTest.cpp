// The guild manager's own guild, members, applicants, operations, invitations and queries against a
// loopback game server, and the frame of the member views.

#include "tests/game/guild/GuildTestSupport.h"

#include "game/gui/MessageBoxManger.h"

#include <gtest/gtest.h>

namespace GuildTest
{
namespace
{

using CorvaGame::Logic_define::role_attr;

// Adds nothing to the base; it gives these tests a suite name of their own.
class FactionMembersTest : public GuildFixture
{
};

TEST_F(FactionMembersTest, AnAnnouncementKeepsARepeatedIdOnceAndAsksForEveryMember)
{
    ReceiveMemberIds({5, 6, 5, 7, 6});

    // The first occurrence of an id sets its place, so 5, 6, 5, 7, 6 becomes 5, 6, 7.
    EXPECT_EQ(Guild().GetGuildGuidList(), (std::vector<uint64_t>{5, 6, 7}));
    EXPECT_EQ(Guild().GetGuidByIndex(2), 7u);
    // An index outside the list, past the end or negative, gives 0 and not an error.
    EXPECT_EQ(Guild().GetGuidByIndex(3), 0u);
    EXPECT_EQ(Guild().GetGuidByIndex(-1), 0u);
    // One request goes out for the whole announcement. A count of 0 with no ids stands for all
    // members.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"members 0 "}));
}

TEST_F(FactionMembersTest, AnswersOf30And25To55IdsRaiseFactionInfoRecvedOnceAfterTheSecond)
{
    std::vector<uint64_t> ids;
    for (uint64_t id = 1; id <= 55; ++id)
    {
        ids.push_back(id);
    }
    // The 55 announced ids set the number of records to wait for; the answers are then added up
    // against it.
    ReceiveMemberIds(ids);
    ReceiveMembers(Numbered(1, 30));
    EXPECT_TRUE(RaisedOf(GM::FactionInfoRecved).empty());

    // 30 records were too few; 30 + 25 reaches the announced 55 and raises the event.
    ReceiveMembers(Numbered(31, 25));
    EXPECT_EQ(RaisedOf(GM::FactionInfoRecved).size(), 1u);
    EXPECT_EQ(Guild().m_MemberListInfo.Count(), 55);

    // Beyond the announced count it is raised again.
    ReceiveMembers(Numbered(56, 1));
    // The earlier event was consumed by the previous RaisedOf, so this one is new: the condition
    // is met at 55 and above, not just on reaching 55.
    EXPECT_EQ(RaisedOf(GM::FactionInfoRecved).size(), 1u);

    // A new announcement starts from an empty member map.
    ReceiveMemberIds({1, 2});
    EXPECT_EQ(Guild().m_MemberListInfo.Count(), 0);
    // The running count has to restart along with the map. If it stayed at 56, the first answer to
    // the new announcement would already pass its total of 2.
    EXPECT_EQ(Guild().m_reqMemberInfoCount, 0);
}

TEST_F(FactionMembersTest, OnlineMembersAreOrderedByLatestLoginAndTheOwnRecordAndLeaderAreKept)
{
    ReceiveMemberIds({1, 2, 3, 4, 5, SelfId});
    // The numbers after the name are login and logout time, and the last one, where given, is the
    // guild position. 7 is the leader's, so member 5 supplies the leader id below. The own record
    // has login 0 and logout 10 and is offline.
    ReceiveMembers({{1, "a", 5, 0},
                    {2, "b", 9, 0},
                    {3, "c", 7, 0},
                    {4, "equal", 100, 100},
                    {5, "later", 101, 100, 7},
                    {SelfId, "Me", 0, 10}});

    // 101/100 is online, 100/100 offline; logins 9, 7, 5 follow 101.
    EXPECT_EQ(Guild().m_Member_OnLine, (std::vector<uint64_t>{5, 2, 3, 1}));
    EXPECT_EQ(Guild().GetGuildOnlineCount(), 4);
    EXPECT_EQ(Guild().GetOnlineGuidByIndex(1), 2u);
    // Four are online, so index 4 is just past the end and gives 0.
    EXPECT_EQ(Guild().GetOnlineGuidByIndex(4), 0u);
    EXPECT_EQ(Guild().GetSelfGuildLeaderGuid(), "5");
    // The own record is kept apart from the map as well, even though it is not among the online
    // ids.
    ASSERT_NE(Guild().m_selfMemberInfo, nullptr);
    EXPECT_EQ(Guild().m_selfMemberInfo->player_name, "Me");

    // A record sent again is replaced in its place; the online id is not repeated.
    ReceiveMembers({{2, "b2", 9, 0}});
    EXPECT_EQ(Guild().GetMemberInfoByGuid(uint64_t{2})->player_name, "b2");
    EXPECT_EQ(MapNames(), (std::vector<std::string>{"a", "b2", "c", "equal", "later", "Me"}));
    EXPECT_EQ(Guild().m_Member_OnLine, (std::vector<uint64_t>{5, 2, 3, 1}));
}

TEST_F(FactionMembersTest, AnExplicitQuerySendsItsIdsAndACountBeyondThemIsRefused)
{
    // Count and ids arrive as text. Two ids with the count 2 are sent; the count 3 is refused and
    // logged; a count that is no number sends nothing and does not add to that log line.
    Notify(NOTIFY::GetGuildMemberList, {Boxed(std::string("2")), Boxed(std::string("5,6"))});
    Notify(NOTIFY::GetGuildMemberList, {Boxed(std::string("3")), Boxed(std::string("5,6"))});
    Notify(NOTIFY::GetGuildMemberList, {Boxed(std::string("x")), Boxed(std::string("5"))});
    // The own record is asked for by the same kind of request, with the count 1 and the own id.
    Guild().QuerySelfMemberInfo();

    EXPECT_EQ(Sent(), (std::vector<std::string>{"members 2 5,6", "members 1 " + std::to_string(SelfId)}));
    EXPECT_EQ(log.Count("does not match the ids given"), 1u);
}

TEST_F(FactionMembersTest, RegisterMsgTwiceLeavesOneHandlerThatDropsTheOwnRecord)
{
    ReceiveMembers({{SelfId, "Me"}});
    ASSERT_NE(Guild().m_selfMemberInfo, nullptr);
    int calls = 0;
    // The channel SDK manager's share of the hook runs too.
    CorvaGame::GameServerHooks::Current().RegisterMsg = [&calls] { ++calls; };
    // The counter is set before the guild services register. A registration that replaced the
    // hook, and did not add to it, would leave the counter at 0.
    CorvaGame::RegisterGuildServices();
    CorvaGame::GameServerHooks::Current().RegisterMsg();
    CorvaGame::GameServerHooks::Current().RegisterMsg();
    EXPECT_EQ(calls, 2);

    // A change to a guild id other than 0 keeps the own record.
    SetAttr(self, role_attr::role_has_guild_id, 3);
    EXPECT_NE(Guild().m_selfMemberInfo, nullptr);
    // Unregistering once more leaves no handler: it was there only once.
    self->Attribute()->UnRegisterNotify(role_attr::role_has_guild_id, &Guild(),
                                        &FactionDataManager::OnRoleAttChanged);
    // With the handler gone, even the change to 0 leaves the record alone. Had the second
    // registration added another handler, one would remain and drop it here.
    SetAttr(self, role_attr::role_has_guild_id, 0);
    EXPECT_NE(Guild().m_selfMemberInfo, nullptr);

    Guild().RegisterMsg();
    // The attribute already stands at 0, so it is moved to 4 first to make the following 0 a real
    // change.
    SetAttr(self, role_attr::role_has_guild_id, 4);
    SetAttr(self, role_attr::role_has_guild_id, 0);
    EXPECT_EQ(Guild().m_selfMemberInfo, nullptr);
}

TEST_F(FactionMembersTest, TheGuildAnswerReplacesTheRecordWithItsEventLinesAndImpeachmentPoint)
{
    struct Case
    {
        std::string events;
        uint32_t impeach;
        std::vector<std::string> lines;
    };
    // Lines are split at line breaks, empty ones are skipped, and the last comes first:
    // "a\nb\n\nc" gives c, b, a. The second case follows one with lines and an impeachment time,
    // so it also shows that nothing of the earlier answer stays.
    for (const Case& c :
         std::vector<Case>{{"a\nb\n\nc", 5, {"c", "b", "a"}}, {"", 0, {}}, {"\n\nx\n", 0, {"x"}}})
    {
        auto ack = GuildAck::Create();
        ack->guild_info = GUILD_INFO::Create();
        ack->guild_info->name = "龙门";
        ack->guild_info->event_msg = c.events;
        ack->guild_info->impeach_time = c.impeach;
        Receive({Frame(*ack)});

        ASSERT_NE(Guild().GetSelfGuildInfo(), nullptr);
        EXPECT_EQ(Guild().GetSelfGuildInfo()->name, "龙门");
        EXPECT_EQ(Guild().showImpeachRedPoint(), c.impeach != 0);
        std::vector<std::string> lines;
        for (int32_t i = 0; i < Guild().GetFactionEventCOunt(); ++i)
        {
            lines.push_back(*Guild().GetFactionEventByIndex(i));
        }
        EXPECT_EQ(lines, c.lines) << c.events;
        // The index equal to the count is the first one outside and gives no value.
        EXPECT_FALSE(Guild().GetFactionEventByIndex(Guild().GetFactionEventCOunt()).has_value());
    }

    // Without a guild attribute the request drops the own record and still asks.
    ReceiveMembers({{SelfId, "Me"}});
    Notify(NOTIFY::QueryGuildInfo);
    EXPECT_EQ(Guild().m_selfMemberInfo, nullptr);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"guild"}));
}

TEST_F(FactionMembersTest, ApplicantsAreAskedForAndAnAnsweredAuditRemovesOnlyOnSuccess)
{
    auto notice = GuildApplicantListntf::Create();
    notice->guid_num = 2;
    notice->guid_list = {11, 12};
    Receive({Frame(*notice)});
    // The notice carries ids only, so the manager asks at once for the records behind them.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"applicants 2 11,12"}));
    EXPECT_EQ(log.Count("OnRecv_ApplicationListNtf-------------------------------------"), 1u);

    auto applicants = [this]
    {
        auto ack = GuildApplicantListAck::Create();
        ack->applicant_num = 3;
        // Applicant 11 is listed twice so that the removal can be seen to take every entry with
        // that id: 3 entries become 1.
        for (uint64_t id : {11, 12, 11})
        {
            auto applicant = APPLICANT_INFO::Create();
            applicant->applicant_guid = id;
            applicant->applicant_name = "A" + std::to_string(id);
            ack->applicant_list.push_back(std::move(applicant));
        }
        Receive({Frame(*ack)});
    };
    struct Case
    {
        uint8_t type;
        uint32_t result;
        int32_t left;
    };
    // Only types 21 and 22 with result 0 remove the applicant. Result 3 is a failure and type 5 is
    // another operation, so both leave 3.
    for (const Case& c : std::vector<Case>{{22, 0, 1}, {21, 0, 1}, {22, 3, 3}, {5, 0, 3}})
    {
        // Each round loads the list afresh. The new answer replaces the old list; if it were
        // appended, the entry left from the round before would make the counts too high.
        applicants();
        EXPECT_EQ(RaisedOf(GM::ApplicationListBack).size(), 1u);
        ReceiveOperateAck(c.type, 11, c.result, "why", 42);
        EXPECT_EQ(Guild().GetApplicationCount(), c.left) << int(c.type) << " " << c.result;
        EXPECT_EQ(Guild().GetApplicationInfoByIndex(c.left), nullptr);
        const std::vector<Raised> back = RaisedOf(GM::FactionOperateBack);
        ASSERT_EQ(back.size(), 1u);
        // The windows get one text with the fields joined, the result last:
        // 22#cutline#11#cutline#why#cutline#42#cutline#0. Whoever splits it depends on this order.
        EXPECT_EQ(back[0].args, (std::vector<std::string>{std::to_string(c.type) +
                                                          "#cutline#11#cutline#why#cutline#42#cutline#" +
                                                          std::to_string(c.result)}));
    }
}

TEST_F(FactionMembersTest, GoBackAnswersAreToldWhateverTheirResult)
{
    // The own role here has no model to stand with; the answers still reach the windows.
    for (const uint32_t result : {1u, 0u})
    {
        ReceiveOperateAck(8, 0, result, "", 0);
        const std::vector<Raised> back = RaisedOf(GM::FactionOperateBack);
        ASSERT_EQ(back.size(), 1u);
        // The empty text still takes its place between two separators, so the later fields keep
        // their positions.
        EXPECT_EQ(back[0].args, (std::vector<std::string>{"8#cutline#0#cutline##cutline#0#cutline#" +
                                                          std::to_string(result)}));
    }
}

TEST_F(FactionMembersTest, WindowRequestsSendTheirParametersAndAMalformedNumberSendsNothing)
{
    const auto text = [](const char* s) { return Boxed(std::string(s)); };
    Notify(NOTIFY::FactionOperate, {text("13"), text("77"), text("p"), text("5"), text("-6")});
    // The fourth parameter is unsigned and the fifth signed: -5 stops the request here, while -6
    // was sent in the call above.
    Notify(NOTIFY::FactionOperate, {text("13"), text("77"), text("p"), text("-5"), text("-6")});
    Notify(NOTIFY::CreateFaction, {text("龙门"), text("hi"), text("1"), text("0")});
    // 256 does not fit in 8 bits and is refused, not cut to 0.
    Notify(NOTIFY::CreateFaction, {text("龙门"), text("hi"), text("256"), text("0")});
    // The largest 64-bit id has to pass unchanged. The next call lacks its third parameter and
    // sends nothing.
    Notify(NOTIFY::JoinFaction, {text("18446744073709551615"), text("12"), text("3")});
    Notify(NOTIFY::JoinFaction, {text("1"), text("12")});
    Notify(NOTIFY::OneJoinFaction);

    EXPECT_EQ(Sent(), (std::vector<std::string>{"operate 13 77 p 5 -6", "create 龙门 hi 1 0",
                                                "join 18446744073709551615 12 3", "onekey"}));

    auto notice = GuildOneKeyJoinNtf::Create();
    // 4000000000 is above INT32_MAX, so the time must be written out as an unsigned number; as a
    // signed one it would turn negative.
    notice->next_valid_time = 4000000000u;
    Receive({Frame(*notice)});
    const std::vector<Raised> back = RaisedOf(GM::OneKeyJoinFactionBack);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].args, (std::vector<std::string>{"4000000000"}));
}

TEST_F(FactionMembersTest, AnInvitationShowsItsBoxAndTheAnswerGoesToTheLastInviterOnce)
{
    auto invite = [this](uint64_t guid, const std::string& name)
    {
        auto request = GuildInviteReq::Create();
        request->inviter_guid = guid;
        request->inviter_name = name;
        request->guild_name = "龙<b>门";
        Receive({Frame(*request)});
    };
    invite(40, "Al");
    // The second invitation arrives while the first is unanswered, and its inviter takes the place
    // of 40. Both names carry angle brackets to try the mark-up.
    invite(41, "B<color=red>o");
    const CorvaGame::MessageBoxManger* boxes = CorvaGame::Managers::MessageBox();
    ASSERT_NE(boxes, nullptr);
    // The second box may be showing or still waiting behind the first, so the current text and the
    // queued records are searched together.
    std::string text = boxes->CurrentMessage();
    for (const std::string& record : boxes->Messages())
    {
        text += "|" + record;
    }
    // The spliced names open no mark-up.
    EXPECT_NE(
        text.find(
            "<color=#37A0F8>B＜color=red＞o</color>邀请您加入<color=#37A0F8>龙＜b＞门</color>,您是否同意？"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("InviteGuild"), std::string::npos) << text;

    // The first answer goes to 41 and clears the stored inviter, which is why the second is sent
    // with the id 0.
    Notify(NOTIFY::InviteJoinFaction, {Boxed(std::string("1"))});
    Notify(NOTIFY::InviteJoinFaction, {Boxed(std::string("0"))});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"invite 41 1", "invite 0 0"}));

    auto answer = GuildInviteNtf::Create();
    answer->invitee_name = "Zo";
    answer->result = 1;
    // The result is left unset here, and anything shown as accepted needs the 1 set above; this
    // one is told as a refusal.
    auto refusal = GuildInviteNtf::Create();
    refusal->invitee_name = "Yu";
    Receive({Frame(*answer), Frame(*refusal)});
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{BubbleOf("<color=#37A0F8>Zo</color>同意了你的邀请"),
                                                 BubbleOf("<color=#37A0F8>Yu</color>拒绝了你的邀请")}));
}

TEST_F(FactionMembersTest, AMemberIsFoundByItsIdTextAndTheOwnTextGivesTheOwnRecord)
{
    ReceiveMembers({{SelfId, "Me"}, {9, "Nine"}});
    // A new announcement empties the map; the own record stays.
    ReceiveMemberIds({SelfId, 9});
    ASSERT_EQ(Guild().m_MemberListInfo.Count(), 0);

    // A missing member becomes the text none, so found and missing ids can share one comparison.
    const auto named = [](const FactionDataManager::MemberPtr& member)
    { return member != nullptr ? member->player_name : std::string("none"); };
    // The map is empty at this point, so the answer can only come from the separately kept own
    // record.
    EXPECT_EQ(named(Guild().GetMemberInfoByGuid(std::optional<std::string>(std::to_string(SelfId)))), "Me");
    ReceiveMembers({{9, "Nine"}});
    // Spaces around the number are accepted. Malformed, empty, missing, negative and too large
    // texts all give no member, unlike the directory's GetGuildInfoByGuid, which throws on such
    // text.
    for (const auto& [text, name] :
         std::vector<std::pair<std::optional<std::string>, std::string>>{{"9", "Nine"},
                                                                         {" 9 ", "Nine"},
                                                                         {"nine", "none"},
                                                                         {"", "none"},
                                                                         {std::nullopt, "none"},
                                                                         {"10", "none"},
                                                                         {"-9", "none"},
                                                                         {"18446744073709551616", "none"}})
    {
        EXPECT_EQ(named(Guild().GetMemberInfoByGuid(text)), name) << text.value_or("(none)");
    }
}

TEST(FactionQueriesTest, PositionsAndFlagBitNumbers)
{
    // Positions without a title of their own, such as 8 and 255, share one fallback.
    for (const auto& [position, title] : std::vector<std::pair<uint8_t, std::string>>{
             {7, "帮主"}, {0, "普通帮众"}, {6, "副帮主"}, {8, "无"}, {255, "无"}})
    {
        EXPECT_EQ(FactionDataManager::GetMemberPosition(position), title) << int(position);
    }
    // The overload for 32-bit values returns its argument as it is, even above the range of the
    // 8-bit one.
    EXPECT_EQ(FactionDataManager::GetMemberPosition(int32_t{300}), 300);
    // The result is the number of the highest set bit: 1024 is 2^10 and gives 10, 3 is binary 11
    // and gives 1, INT32_MAX gives 30. Zero and negative values give 0.
    for (const auto& [flag, bit] : std::vector<std::pair<int32_t, int32_t>>{
             {1024, 10}, {3, 1}, {0, 0}, {1, 0}, {16, 4}, {32768, 15}, {-8, 0}, {INT32_MAX, 30}})
    {
        EXPECT_EQ(FactionDataManager::PermissionEnumToInt(flag), bit) << flag;
        EXPECT_EQ(FactionDataManager::StatusEnumToInt(flag), bit) << flag;
    }
}

TEST_F(FactionMembersTest, ClearLeavesTheAppliedGuildsTheViewAndTheOffset)
{
    Guild().m_timeInternal = 17;
    ReceiveApplied({4});
    ReceiveMembers({{1, "a"}, {2, "b"}});
    Guild().SortMemberList_ByDefault();
    // This answer comes before the invitation. Sent afterwards, it would reset the inviter, and
    // the 40 expected at the end would be gone.
    Notify(NOTIFY::InviteJoinFaction, {Boxed(std::string("1"))});
    auto request = GuildInviteReq::Create();
    request->inviter_guid = 40;
    Receive({Frame(*request)});

    Guild().Clear();

    EXPECT_EQ(Guild().m_MemberListInfo.Count(), 0);
    EXPECT_TRUE(Guild().IsApplyFactionByGuid(4u));
    EXPECT_TRUE(Guild().showApplyRedPoint());
    // The view owns shares of the two records, so it stays usable after the map has been emptied.
    EXPECT_EQ(Guild().GetSortMemberListCount(), 2);
    // The offset set at the start and the pending inviter also outlive Clear.
    EXPECT_EQ(Guild().m_timeInternal, 17);
    EXPECT_EQ(Guild().inviteGuid, 40u);
}

TEST_F(FactionMembersTest, TheViewsKeepTheirFrame)
{
    // With no members, the sorts leave the view; the default order and the filter empty it.
    ReceiveMembers({{1, "Bob"}, {2, "ann"}, {3, "Bo"}});
    Guild().SortMemberList_ByDefault();
    // The default order is the one in which the records arrived, without regard to the names.
    EXPECT_EQ(Names(Guild().memberList_Sorted), (std::vector<std::string>{"Bob", "ann", "Bo"}));
    // The announcement empties the map but not the view, which still holds 3 members when the
    // sorts run.
    ReceiveMemberIds({1});
    Guild().SortMemberList_ByLevel();
    Guild().SortMemberList_ByNameOpposite();
    Guild().SortMemberList_ByOutLineTime();
    EXPECT_EQ(Guild().GetSortMemberListCount(), 3);
    Guild().SortMemberList_ByStr("");
    EXPECT_EQ(Guild().GetSortMemberListCount(), 0);
    // The filter has just emptied the view, so it is filled again first; otherwise the 0 below
    // would not show that the default order empties it too.
    ReceiveMembers({{1, "Bob"}});
    Guild().SortMemberList_ByDefault();
    ReceiveMemberIds({1});
    Guild().SortMemberList_ByDefault();
    EXPECT_EQ(Guild().GetSortMemberListCount(), 0);

    ReceiveMembers({{1, "Bob"}, {2, "ann"}});
    Guild().SortMemberList_ByDefault();
    EXPECT_EQ(Guild().GetSortedMemberInfoByIndex(1)->player_name, "ann");
    EXPECT_EQ(Guild().GetSortedMemberInfoByIndex(2), nullptr);
    EXPECT_EQ(Guild().GetSortedMemberInfoByIndex(-1), nullptr);
    // The view shares the map's records.
    EXPECT_EQ(Guild().GetSortedMemberInfoByIndex(0), Guild().GetMemberInfoByGuid(uint64_t{1}));
}

} // namespace
} // namespace GuildTest
