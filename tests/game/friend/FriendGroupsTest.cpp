// The contact groups through a loopback game server: the group lists, the paced detail requests and the
// merged detail notice on stepped frames, the contact order, searching, online contacts and profiles.

#include "game/item/m_ITEM_INFO.h"
#include "game/world/SceneTool.h"
#include "tests/game/friend/FriendTestSupport.h"

#include <gmock/gmock.h>

namespace
{

using namespace FriendTest;
using CorvaGame::SceneTool;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class FriendGroupsTest : public FriendFixture
{
protected:
    static std::vector<uint64_t> Range(uint64_t first, size_t count)
    {
        std::vector<uint64_t> ids;
        for (size_t i = 0; i < count; ++i)
        {
            ids.push_back(first + i);
        }
        return ids;
    }
    std::vector<std::string> Raised(std::string_view kind)
    {
        std::vector<std::string> texts;
        for (const std::string& text : TakeRaised())
        {
            if (text.rfind(kind, 0) == 0)
            {
                texts.push_back(text);
            }
        }
        return texts;
    }
};

TEST_F(FriendGroupsTest, AListReplacesItsGroupAsksForEveryBaseInfoAndTellsTheWindows)
{
    ReceiveGroup(2, {11, 12, 13});
    ReceiveGroup(2, {21, 22});
    // A count beyond the ids takes the ids there are (no such frame can be written).
    auto beyond = ContactGuidListNtf::Create();
    beyond->contact_type = 1;
    beyond->guid_num = 9;
    beyond->guid_list = {31};
    Friends().OnRecv_ContactGuidListNtf(*beyond);
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), (std::vector<uint64_t>{21, 22}));
    EXPECT_EQ(Friends().GetGroupGuids(1, ""), (std::vector<uint64_t>{31}));
    EXPECT_EQ(Friends().GetGroupGuids(3, ""), std::nullopt);
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactGuidListUpdate 2 3", "ContactGuidListUpdate 2 2",
                                          "ContactGuidListUpdate 1 1"));
    EXPECT_TRUE(log.Contains("收到好友信息，好友类别:2，数量:2"));
    EXPECT_TRUE(Friends().IsMyFriend(21));
    EXPECT_TRUE(Friends().IsMyFriend("22"));
    EXPECT_FALSE(Friends().IsMyFriend(11));
    EXPECT_TRUE(Friends().IsStranger(31));
    EXPECT_FALSE(Friends().IsInBlackList(31));
    // The list alone asks for no details, only for every base record.
    EXPECT_TRUE(Sent().empty());
    EXPECT_THAT(baseInfoQueries, ElementsAre(" 0 11", " 0 12", " 0 13", " 0 21", " 0 22", " 0 31"));
}

TEST_F(FriendGroupsTest, FortyFiveIdsAreAskedForAsTwentyTwentyAndFiveOnThreeFrames)
{
    const std::vector<uint64_t> ids = Range(100, 45);
    ReceiveGroup(2, ids);
    Friends().SendRoleBriefInfoReq(2, 0);
    for (int frame = 0; frame < 3; ++frame)
    {
        MarkFrame();
        Step();
    }
    const std::vector<uint64_t> first(ids.begin(), ids.begin() + 20);
    const std::vector<uint64_t> second(ids.begin() + 20, ids.begin() + 40);
    const std::vector<uint64_t> third(ids.begin() + 40, ids.end());
    EXPECT_THAT(Sent(4), ElementsAre("detail 20 " + Ids(first), "marker", "detail 20 " + Ids(second),
                                     "marker", "detail 5 " + Ids(third), "marker", "marker"));

    // One id asks for it alone; id 0 of a group that is missing, empty or no group asks for nothing.
    ReceiveGroup(0, {});
    Friends().SendRoleBriefInfoReq(3, 77);
    for (int32_t group : {0, 1, 4, -1})
    {
        Friends().SendRoleBriefInfoReq(group, 0);
    }
    Step(2);
    EXPECT_THAT(Sent(), ElementsAre("detail 1 77"));
}

TEST_F(FriendGroupsTest, ClearWhileTheDetailRoutineWalksAGroupLeavesItWalkingItsOwnCopy)
{
    const std::vector<uint64_t> ids = Range(500, 45);
    ReceiveGroup(2, ids);
    Friends().SendRoleBriefInfoReq(2, 0);
    Friends().Clear();
    EXPECT_EQ(Friends().GetGroupGuids(2, ""), std::nullopt);
    // A list made after Clear is another list: the routine walks the one Clear took out.
    ReceiveGroup(2, {1, 2, 3});
    Step(3);
    const std::vector<uint64_t> second(ids.begin() + 20, ids.begin() + 40);
    const std::vector<uint64_t> third(ids.begin() + 40, ids.end());
    EXPECT_THAT(Sent(), ElementsAre("detail 20 " + Ids(std::vector<uint64_t>(ids.begin(), ids.begin() + 20)),
                                    "detail 20 " + Ids(second), "detail 5 " + Ids(third)));
}

TEST_F(FriendGroupsTest, TheDetailRoutineWalksOnOverTheGroupsOwnListWhileItStaysInTheMap)
{
    ReceiveGroup(2, Range(500, 25));
    Friends().SendRoleBriefInfoReq(2, 0);
    // A new list of the group while the walk waits: the walk goes on over it from the same index.
    auto renewed = ContactGuidListNtf::Create();
    renewed->contact_type = 2;
    renewed->guid_num = 30;
    renewed->guid_list = Range(700, 30);
    Friends().OnRecv_ContactGuidListNtf(*renewed);
    // An addition meanwhile is walked too, after the single request of its answer.
    Friends().OnRecv_ContactOperateAck(*OperateAck(900, 1, 2, 1));
    Step(3);
    std::vector<uint64_t> rest = Range(720, 10);
    rest.push_back(900);
    EXPECT_THAT(Sent(),
                ElementsAre("detail 20 " + Ids(Range(500, 20)), "detail 1 900", "detail 11 " + Ids(rest)));

    // A removal that leaves the list shorter than the walk's index ends it.
    ReceiveGroup(2, Range(300, 21));
    Friends().SendRoleBriefInfoReq(2, 0);
    Friends().OnRecv_ContactOperateAck(*OperateAck(320, 2, 2, 1));
    Step(3);
    EXPECT_THAT(Sent(), ElementsAre("detail 20 " + Ids(Range(300, 20)), "detail 1 320"));
}

TEST_F(FriendGroupsTest, DetailAnswersCloseTogetherGiveOneNoticeThreeTenthsOfASecondAfterTheFirst)
{
    harness.Clock().SetFrameDelta(1.0 / 64);
    const auto notices = [&] { return Raised("ContactDetailUpdate"); };
    const int64_t first = SceneTool::GetTickCountM();
    ReceiveDetails({{1}, {2}});
    Advance(100);
    ReceiveDetails({{3}});
    EXPECT_TRUE(log.Contains("收到2条好友详细信息"));
    EXPECT_TRUE(log.Contains("合并更新： 收到1条好友详细信息"));
    // Both answers are stored at once; the windows hear once, of the first answer.
    EXPECT_NE(Friends().GetContactDeatilInfoByGuid(3), nullptr);
    std::vector<std::string> heard;
    ASSERT_TRUE(RunUntil(
        [&]
        {
            for (const std::string& text : notices())
            {
                heard.push_back(text);
            }
            return !heard.empty();
        },
        64));
    EXPECT_THAT(heard, ElementsAre("ContactDetailUpdate 2 1,2"));
    const int64_t delay = SceneTool::GetTickCountM() - first;
    EXPECT_GE(delay, 300);
    EXPECT_LE(delay, 300 + 3 * 16) << "the notice's frame and the frame that delivers it";
    const int64_t noticed = Friends().LASTEST_DETAIL_UPDATE_TICK;
    EXPECT_GE(noticed, first + 300);

    // An answer within 300 ms of that notice (400 ms after the second answer) starts no notice; one
    // 400 ms after it, more than 300 ms after everything before, starts the next.
    Advance(static_cast<double>(first + 100 + 400 - SceneTool::GetTickCountM()));
    ReceiveDetails({{4}});
    Advance(400);
    EXPECT_TRUE(notices().empty());
    ReceiveDetails({{5}, {6}, {7}});
    Advance(250);
    EXPECT_TRUE(notices().empty());
    Advance(100);
    EXPECT_THAT(notices(), ElementsAre("ContactDetailUpdate 3 5,6,7"));
}

TEST_F(FriendGroupsTest, AComingOnlineDetailRestampsTheLoginAndTheFirstDetailStampsIt)
{
    ReceiveGroup(2, {1});
    Receive({On(3, *OperateAck(1, 1, 2, 1))});
    ASSERT_TRUE(Friends().LastestBeFriendData().ContainsKey(1));
    ReceiveDetails({{1, "A", 500, 40}});
    // The first detail stamps the login time and leaves the addition's stamp.
    EXPECT_EQ(*Friends().LastestLoginData().Find(1), 40);
    EXPECT_TRUE(Friends().LastestBeFriendData().ContainsKey(1));
    ReceiveDetails({{1, "A", 600, 41}});
    EXPECT_EQ(*Friends().LastestLoginData().Find(1), 40) << "still offline: the stamps stay";
    ReceiveDetails({{1, "A", 0, 42}});
    EXPECT_EQ(*Friends().LastestLoginData().Find(1), 42);
    EXPECT_FALSE(Friends().LastestBeFriendData().ContainsKey(1));
    EXPECT_TRUE(Friends().IsRoleOnline(1));
    EXPECT_EQ(CorvaGame::TeamHooks::Current().FriendOnline(1), true);
    EXPECT_EQ(CorvaGame::TeamHooks::Current().FriendOnline(2), std::nullopt);
    // An entry without a brief is skipped; a count beyond the entries takes the entries there are.
    auto ack = Details({{8}});
    ack->contact_list.insert(ack->contact_list.begin(), CONTACT_DETAIL::Create());
    ack->contact_num = 200;
    Friends().OnRecv_ContactDetailAck(*ack);
    EXPECT_NE(Friends().GetContactDeatilInfoByGuid(8), nullptr);
    EXPECT_EQ(Friends().GetContactDeatilInfoByGuid(0), nullptr);
}

// Each case lists a group of friends in group order with the details that arrived (the ids are the
// case's own, since the stamps outlive Clear), what happens to them next, and the order shown.
TEST_F(FriendGroupsTest, TheContactOrderAsATable)
{
    SetContactConfig(NetworkProtocol::CONTACT_CONFIG_FRIEND_ONLINE_REMIND);
    enum class Act
    {
        Chat,     // a message from the contact
        Login,    // a login notice of the contact
        Befriend, // the contact added to the friends
        Wait,     // a frame passes
    };
    struct Case
    {
        const char* name;
        std::vector<uint64_t> group;
        std::vector<BriefSpec> details;
        std::vector<std::pair<Act, uint64_t>> acts;
        std::vector<uint64_t> shown;
    };
    const std::vector<Case> cases = {
        {"online first", {1, 2}, {{1, "", 100, 10}, {2, "", 0, 5}}, {}, {2, 1}},
        {"the later logout first", {1, 2}, {{1, "", 100, 10}, {2, "", 200, 10}}, {}, {2, 1}},
        {"the later detail login first", {1, 2}, {{1, "", 0, 2000}, {2, "", 0, 1000}}, {}, {1, 2}},
        {"a login noticed in game before one from a detail",
         {1, 2},
         {{1, "", 0, 2000}, {2, "", 0, 1000}},
         {{Act::Login, 2}},
         {2, 1}},
        {"the later chat first",
         {1, 2, 3},
         {{1, "", 0, 10}, {2, "", 0, 10}, {3, "", 0, 10}},
         {{Act::Chat, 3}, {Act::Wait, 0}, {Act::Chat, 1}},
         {1, 3, 2}},
        {"the later befriend first",
         {1, 2},
         {{1, "", 0, 10}, {2, "", 0, 10}},
         {{Act::Befriend, 1}, {Act::Wait, 0}, {Act::Befriend, 2}},
         {2, 1}},
        {"equal stamps: the earlier login time first",
         {1, 2},
         {{1, "", 0, 50}, {2, "", 0, 40}},
         {{Act::Befriend, 1}, {Act::Befriend, 2}},
         {2, 1}},
        {"without a detail last, by id", {30, 10, 1}, {{1, "", 100, 10}}, {}, {1, 10, 30}},
        {"equal keys keep the group order", {2, 1}, {{1, "", 100, 10}, {2, "", 100, 10}}, {}, {2, 1}},
    };
    uint64_t base = 0;
    for (const Case& c : cases)
    {
        base += 1000;
        const auto id = [&](uint64_t n) { return base + n; };
        std::vector<uint64_t> group;
        for (uint64_t n : c.group)
        {
            group.push_back(id(n));
        }
        std::vector<BriefSpec> details = c.details;
        for (BriefSpec& spec : details)
        {
            spec.guid = id(spec.guid);
        }
        ReceiveGroup(2, group);
        ReceiveDetails(details);
        for (const auto& [act, n] : c.acts)
        {
            switch (act)
            {
            case Act::Chat:
                Receive({On(2, *MessageNtf(Message(id(n), SelfId, "hi")))});
                break;
            case Act::Login:
                Receive({On(2, *LoginNtf(id(n), "R" + std::to_string(id(n))))});
                break;
            case Act::Befriend:
                Receive({On(3, *OperateAck(id(n), 1, 2, 1))});
                break;
            case Act::Wait:
                Step();
                break;
            }
        }
        std::vector<uint64_t> shown;
        for (uint64_t guid : Friends().GetGroupGuids(2, "").value_or(std::vector<uint64_t>{}))
        {
            shown.push_back(guid - base);
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        Friends().Clear();
    }
}

TEST_F(FriendGroupsTest, SearchingTakesTheFriendsWhoseDetailNameHoldsTheTextAndOnlineTakesTheOnline)
{
    ReceiveGroup(2, {1, 2, 3, 4});
    ReceiveDetails({{1, "Bolo", 0, 1}, {2, "abo", 100, 1}, {3, "Ann", 0, 1}});
    EXPECT_EQ(Friends().GetGroupGuids(2, "").value_or(std::vector<uint64_t>{}).size(), 4u);
    EXPECT_EQ(Friends().GetGroupGuids(2, "bo"), (std::vector<uint64_t>{2})) << "exact case, detail needed";
    EXPECT_EQ(Friends().GetGroupGuids(2, "o"), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(Friends().GetGroupGuids(2, "x"), std::vector<uint64_t>{});

    const auto guids = [](const std::vector<FriendDataManager::DetailPtr>& details)
    {
        std::vector<uint64_t> ids;
        for (const auto& detail : details)
        {
            ids.push_back(detail->brief->guid);
        }
        return ids;
    };
    ReceiveDetails({{9, "Out", 0, 1}});
    EXPECT_EQ(guids(Friends().GetOnlineFriends(2)), (std::vector<uint64_t>{1, 3}));
    // Without the group, every stored online detail in the order stored.
    EXPECT_EQ(guids(Friends().GetOnlineFriends(3)), (std::vector<uint64_t>{1, 3, 9}));
    EXPECT_TRUE(Friends().IsRoleOnline("3"));
    EXPECT_FALSE(Friends().IsRoleOnline("2"));
    EXPECT_FALSE(Friends().IsRoleOnline("not a number"));
}

TEST_F(FriendGroupsTest, AProfileReplacesTheOneBeforeAndHandsItsItemsBack)
{
    auto notice = ContactRoleInfoNtf::Create();
    notice->guid = 7;
    notice->name = "Bo";
    notice->sn = 5;
    notice->dye = DYE_INFO::Create();
    notice->dye->color_plan1 = 3;
    for (uint64_t guid : {70, 71})
    {
        auto item = ITEM_INFO::Create();
        item->guid = guid;
        item->id = 1001;
        notice->equip_item.push_back(std::move(item));
    }
    // A count beyond the items takes the items there are (no such frame can be written).
    notice->equip_num = 9;
    Friends().OnRecv_ContactRoleInfoNtf(*notice);
    const auto first = Friends().GetContactRoleInfoByGuid("7");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Bo");
    EXPECT_EQ(first->dye->color_plan1, 3u);
    EXPECT_EQ(first->equip_num, 2u) << "the items there are";
    ASSERT_EQ(first->equip_item.size(), 2u);
    const std::shared_ptr<CorvaGame::m_ITEM_INFO> item = first->equip_item[0];
    EXPECT_EQ(item->guid, 70u);

    notice->name = "Bo2";
    notice->equip_item.pop_back();
    notice->equip_num = 1;
    Receive({On(3, *notice)});
    EXPECT_EQ(Friends().GetContactRoleInfoByGuid(7)->name, "Bo2");
    EXPECT_TRUE(first->equip_item.empty());
    EXPECT_EQ(item->guid, 0u) << "back in its pool, reset";
    EXPECT_THAT(TakeRaised(), ElementsAre("ContactRoleInfoUpdate 7", "ContactRoleInfoUpdate 7"));
}

} // namespace
