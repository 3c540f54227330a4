// Contact operations through a loopback game server: the windows' requests, the operation answers with
// their group changes and stamps, the notices of other players' operations and the login notices.

#include "tests/game/friend/FriendTestSupport.h"
#include "tests/game/gui/MessageBoxRecords.h"

#include <gmock/gmock.h>

namespace
{

using namespace FriendTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Covers requests going out through Notify and answers or notices coming in through Receive. The
// expected texts use operation 1 for an addition and 2 for a removal, and the groups 0 recent
// contacts, 1 strangers, 2 friends and 3 black list.
class FriendOperationsTest : public FriendFixture
{
protected:
    void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().Send(Id(id), parameters);
        Step();
    }
    static std::vector<std::string> Boxes() { return CorvaTest::MessageBoxRecords(); }
    // A notice that another player, always named "Bo" unless the test changes it, has performed an
    // operation concerning the own role.
    static ContactOperateNtf::Ptr OperateNtf(uint64_t sponsor, uint8_t opr, uint8_t group)
    {
        auto notice = ContactOperateNtf::Create();
        notice->sponsor_guid = sponsor;
        notice->sponsor_name = "Bo";
        notice->opr_type = opr;
        notice->contact_type = group;
        return notice;
    }
};

TEST_F(FriendOperationsTest, AStrangerAddedToTheFriendsLeavesTheStrangersAndTheBlackList)
{
    ReceiveGroup(1, {5, 7});
    ReceiveGroup(3, {7});
    ReceiveGroup(0, {7});
    // A chat message stamps 7 as recently chatted with. The addition below has to move that stamp
    // to the new friends.
    Receive({On(2, *MessageNtf(Message(7, SelfId, "hi")))});
    ASSERT_TRUE(Friends().LastestChattingData().ContainsKey(7));
    // Empties all three records of past traffic. Sent comes before the clear because it may itself
    // add queries to baseInfoQueries.
    TakeRaised();
    Sent();
    baseInfoQueries.clear();

    Receive({On(3, *OperateAck(7, 1, 2, 1))});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{7}));
    EXPECT_EQ(Friends().GetGroupGuids(1, ""), (std::vector<uint64_t>{5}));
    // Group 3 stays as an empty list, unlike a group that was never received, which gives no
    // value.
    EXPECT_EQ(Friends().GetGroupGuids(3, ""), std::vector<uint64_t>{});
    EXPECT_EQ(*Friends().GroupGuids().Find(0), (std::vector<uint64_t>{7})) << "recent contacts stay";
    EXPECT_TRUE(Friends().LastestBeFriendData().ContainsKey(7));
    EXPECT_FALSE(Friends().LastestChattingData().ContainsKey(7));
    // Sent must run before the next check, because it is what sorts the base-info queries into
    // baseInfoQueries. The text " 0 7" there is an empty name, sn 0 and guid 7.
    EXPECT_THAT(Sent(), ElementsAre("detail 1 7"));
    EXPECT_THAT(baseInfoQueries, ElementsAre(" 0 7"));
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactOperateAckNotify 7 Bo 1 2 1"));

    // Added again (now known by name): no second entry and no base-info query.
    KnownByName("Bo", 7);
    Receive({On(3, *OperateAck(7, 1, 2, 1))});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{7}));
    // Called only to collect any new query. The list still holds the one from the first addition,
    // so none was made.
    Sent();
    EXPECT_THAT(baseInfoQueries, ElementsAre(" 0 7"));
    // Added to the recent contacts, it leaves no group.
    Receive({On(3, *OperateAck(5, 1, 0, 1))});
    EXPECT_EQ(Friends().GetGroupGuids(1, ""), (std::vector<uint64_t>{5}));
    EXPECT_EQ(*Friends().GroupGuids().Find(0), (std::vector<uint64_t>{7, 5}));
}

TEST_F(FriendOperationsTest, ARemovalRemovesOnlyOnSuccessAndEveryAnswerAsksAndTellsTheWindows)
{
    ReceiveGroup(2, {7, 8});
    Sent();
    TakeRaised();
    // The last argument is the result, and 0 means failure: the group keeps 7, yet the windows are
    // told.
    Receive({On(3, *OperateAck(7, 2, 2, 0))});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{7, 8}));
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactOperateAckNotify 7 Bo 2 2 0"));
    Receive({On(3, *OperateAck(7, 1, 1, 0))});
    EXPECT_EQ(Friends().GetGroupGuids(1, ""), std::nullopt) << "a failed addition makes no group";
    EXPECT_FALSE(Friends().LastestBeFriendData().ContainsKey(7));
    // Both answers arrive before the checks. The first removes 7, while operation 3 on contact 8
    // leaves the group alone even with a successful result.
    Receive({On(3, *OperateAck(7, 2, 2, 1)), On(3, *OperateAck(8, 3, 2, 1))});
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{8})) << "operation 3 changes nothing";
    // Four answers give four detail requests, the two failed ones included, so the request does
    // not depend on the result.
    EXPECT_THAT(Sent(), ElementsAre("detail 1 7", "detail 1 7", "detail 1 7", "detail 1 8"));
    EXPECT_THAT(TakeRaised(),
                ElementsAre("ContactOperateAckNotify 7 Bo 1 1 0", "ContactOperateAckNotify 7 Bo 2 2 1",
                            "ContactOperateAckNotify 8 Bo 3 2 1"));
}

TEST_F(FriendOperationsTest, TheFriendAdditionBoxShowsOnlyOutsideFightsForSomeoneNotYetAFriend)
{
    ReceiveGroup(2, {9});
    TakeRaised();
    // A fight holds back only the box. The notice is still passed on to the windows, as the first
    // of the five notifications at the end shows.
    CorvaGame::FightState::SetFighting(true);
    Receive({On(2, *OperateNtf(8, 1, 2))});
    EXPECT_THAT(Boxes(), IsEmpty());
    CorvaGame::FightState::SetFighting(false);
    // Each of these misses one condition for the box: 9 is already a friend, operation 2 is a
    // removal, and group 1 is not the friends group.
    Receive({On(2, *OperateNtf(9, 1, 2)), On(2, *OperateNtf(8, 2, 2)), On(2, *OperateNtf(8, 1, 1))});
    EXPECT_THAT(Boxes(), IsEmpty()) << "already a friend, a removal, another group";
    Receive({On(2, *OperateNtf(8, 1, 2))});
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box says that Bo has added the player as a friend and asks whether to add him in return.
    EXPECT_THAT(boxes[0],
                ::testing::HasSubstr("玩家<color=#02E8ED>Bo</color>将您加为好友，您是否也加他为好友？"));
    EXPECT_THAT(boxes[0], ::testing::HasSubstr("OnBeAddedFriendConfirm"));
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{9})) << "a notice changes no group";
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactOperateNotify 8 Bo 1 2", "ContactOperateNotify 9 Bo 1 2",
                                          "ContactOperateNotify 8 Bo 2 2", "ContactOperateNotify 8 Bo 1 1",
                                          "ContactOperateNotify 8 Bo 1 2"));
}

TEST_F(FriendOperationsTest, TheWindowsRequestsTakeTheirParametersOrAreIgnored)
{
    ReceiveGroup(1, {4, 5});
    struct Case
    {
        NOTIFY id;
        std::vector<Boxed> parameters;
        std::vector<std::string> sent;
    };
    const std::string big = std::to_string(1'000'000 + 65'536 + 3);
    // The role-info number loses 1,000,000 and is then cut to 16 bits: 1,000,005 gives 5, 999,999
    // gives 0, and 1,065,539 gives 65,539 and so 3. Unparsable or negative ids become 0, and the
    // group 258 is cut to a byte, giving 2. A brief request with an unparsable id asks for the
    // whole group, here 4 and 5. Rows with a missing parameter expect nothing to be sent.
    const std::vector<Case> cases = {
        {NOTIFY::RequestContactRoleInfo,
         {Boxed(std::string("12")), Boxed(std::string("Bo")), Boxed(1000005)},
         {"roleinfo 12 Bo 5"}},
        {NOTIFY::RequestContactRoleInfo,
         {Boxed(std::string("12")), Boxed(std::string("Bo")), Boxed(999999)},
         {"roleinfo 12 Bo 0"}},
        {NOTIFY::RequestContactRoleInfo,
         {Boxed(std::string("x")), Boxed(std::string("Bo")), Boxed(1'000'000 + 65'536 + 3)},
         {"roleinfo 0 Bo 3"}},
        {NOTIFY::RequestContactRoleInfo, {Boxed(std::string("12")), Boxed(std::string("Bo"))}, {}},
        {NOTIFY::RequestRoleBriefInfo, {Boxed(1), Boxed(std::string("12"))}, {"detail 1 12"}},
        {NOTIFY::RequestRoleBriefInfo, {Boxed(1), Boxed(std::string("no"))}, {"detail 2 4,5"}},
        {NOTIFY::RequestRoleBriefInfo, {Boxed(1)}, {}},
        {NOTIFY::RequestContactOperate,
         {Boxed(std::string("12")), Boxed(std::string("Bo")), Boxed(1), Boxed(2)},
         {"operate 12 Bo 1 2"}},
        {NOTIFY::RequestContactOperate,
         {Boxed(std::string("-3")), Boxed(std::string("Bo")), Boxed(2), Boxed(258)},
         {"operate 0 Bo 2 2"}},
        {NOTIFY::RequestContactOperate, {Boxed(std::string("12")), Boxed(std::string("Bo")), Boxed(1)}, {}},
    };
    for (const Case& c : cases)
    {
        Notify(c.id, c.parameters);
        Step();
        // The comparison covers everything sent since the previous case, so a late request would
        // show up in the following row.
        EXPECT_EQ(Sent(), c.sent) << static_cast<int32_t>(c.id) << " with " << c.parameters.size();
    }
    // Nothing changes before the answer.
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), std::nullopt);
}

TEST_F(FriendOperationsTest, ALoginNoticeAsksForTheDetailAndRemindsOnlyWithTheRemindSwitch)
{
    // Without the switch the notice still asks for the detail and the base info, but leaves no
    // stamp, bubble or chat line.
    Receive({On(2, *LoginNtf(7, "Bo"))});
    EXPECT_THAT(Sent(), ElementsAre("detail 1 7"));
    EXPECT_THAT(baseInfoQueries, ElementsAre(" 0 7"));
    EXPECT_FALSE(Friends().LastestLoginData().ContainsKey(7));
    EXPECT_THAT(TakeRaised(), IsEmpty());

    SetContactConfig(NetworkProtocol::CONTACT_CONFIG_FRIEND_ONLINE_REMIND);
    // Once the mail manager knows the name, later notices send no base-info query, so the list
    // keeps its single entry.
    KnownByName("Bo", 7);
    // Gives 7 the new-friend stamp, so that the login can be seen to replace it with a login
    // stamp.
    Receive({On(3, *OperateAck(7, 1, 2, 1))});
    TakeRaised();
    Receive({On(2, *LoginNtf(7, "Bo", 0))});
    EXPECT_FALSE(Friends().LastestLoginData().ContainsKey(7)) << "a logout stamps nothing";
    Receive({On(2, *LoginNtf(7, "Bo"))});
    EXPECT_TRUE(Friends().LastestLoginData().ContainsKey(7));
    EXPECT_FALSE(Friends().LastestBeFriendData().ContainsKey(7));
    Sent();
    EXPECT_THAT(baseInfoQueries, ElementsAre(" 0 7")) << "known by name";
    EXPECT_THAT(TakeRaised(), ElementsAre("ShowMessageBubble 您的好友Bo上线了"));
    // Of the three notices only the login with the switch on adds a line of chat type 20.
    EXPECT_EQ(CorvaGame::ChatDataManager::Instance().GetTypeCount(20), 1);
}

TEST_F(FriendOperationsTest, ANameWithMarkupIsShownAsTextInTheAdditionBoxAndTheLoginLine)
{
    const std::string name = "<color=red>#FACE<X:1,Y:2>#</color>";
    // The characters <, > and # are replaced by their full-width forms, so the name is displayed
    // but no longer read as colour or link markup. The rest of the name is unchanged.
    const std::string shown = "＜color=red＞＃FACE＜X:1,Y:2＞＃＜/color＞";
    auto added = OperateNtf(8, 1, 2);
    added->sponsor_name = name;
    Receive({On(2, *added)});
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // Only the name is converted. The colour tags that the box itself puts around it must stay
    // real markup.
    EXPECT_THAT(boxes[0], ::testing::HasSubstr("玩家<color=#02E8ED>" + shown + "</color>将您加为好友"));

    SetContactConfig(NetworkProtocol::CONTACT_CONFIG_FRIEND_ONLINE_REMIND);
    TakeRaised();
    Receive({On(2, *LoginNtf(7, name))});
    EXPECT_THAT(TakeRaised(), ElementsAre("ShowMessageBubble 您的好友" + shown + "上线了"));
    // The same line goes to the bubble and to the chat, so the converted name is checked in both
    // places.
    const auto line = CorvaGame::ChatDataManager::Instance().GetMsgByType_WithIndex(20, 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->message, "您的好友" + shown + "上线了");
}

} // namespace
