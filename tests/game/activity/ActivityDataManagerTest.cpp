// The campaign lists from the loopback game server: pages, red points, the not-open and guild
// placeholders, the seven-day campaigns and prizes, the finished entries' order and the requests.

#include <gtest/gtest.h>

#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tests/game/activity/ActivityTestSupport.h"

namespace ActivityTest
{
namespace
{

// Feeds campaign lists and prize answers to the activity manager and checks the lists, red points,
// messages and requests that come out. Most lists travel as frames from the loopback server
// through ReceivePage; the seven-day list is handed straight to the manager's handler. A record is
// placed by its table row, the role's level and the guild's level, so rows, role and guild are set
// up before the page is sent. TakeRaised and Sent then read the messages and requests gathered
// since their last call.
class ActivityDataManagerTest : public ActivityFixture
{
protected:
    // A regular list page from the server, handled once the manager's server time shows it.
    void ReceivePage(std::vector<RecordSpec> records, uint32_t svrTime = 1718000000)
    {
        const auto ack = List(0, std::move(records), svrTime);
        // The server time in the page doubles as the signal that it was handled. Successive pages
        // in one test need different times, as with 1718000000 and 1718000001 below; with an equal
        // time the wait would end at once, before the second page is read.
        ASSERT_TRUE(server.SendFrame(3, CampaignListAck::protocolid, NetManagerSupport::Body(*ack)));
        ASSERT_TRUE(PumpNetwork([&] { return Activity().GetServerTime() == svrTime; }));
    }

    static std::vector<uint32_t> Ids(const std::optional<CorvaGame::CampaignList>& list)
    {
        // An absent list and an empty one both give no ids, so tests that care about the
        // difference check has_value themselves.
        std::vector<uint32_t> ids;
        if (list)
        {
            for (const auto& info : *list)
            {
                ids.push_back(info->id);
            }
        }
        return ids;
    }
};

// A page of exactly 100 records completes nothing; a page of 0 then completes the list.
TEST_F(ActivityDataManagerTest, FullPagesWaitForAShortOne)
{
    SelfAt(30);
    std::vector<RecordSpec> page;
    for (uint16_t id = 1; id <= 100; ++id)
    {
        // The row is needed for the record to count: a record without one adds no liveness.
        AddRow(id);
        page.push_back(Record(id, 0, 1));
    }
    ReceivePage(std::move(page), 1718000000);
    EXPECT_TRUE(TakeRaised().empty());
    // The records can already be read while the list is incomplete; just the messages are held
    // back.
    EXPECT_EQ(Activity().GetActivityCountByType(0), 100);
    ReceivePage({}, 1718000001);
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowActivityCalendar", "RefreshFactionActivity",
                                                      "RefreshActivityInfo 0"}));
    EXPECT_EQ(Activity().GetLiveness(), 100) << "the pages add to the same liveness";
}

TEST_F(ActivityDataManagerTest, RedPointsFollowStatusAndOptions)
{
    SelfAt(30);
    AddRow(1, 0);
    AddRow(2, 1);
    AddRow(3, 2);
    AddRow(4, 0);
    struct Case
    {
        std::vector<std::pair<uint16_t, uint8_t>> records;
        bool daily, limited, festival;
    };
    // Rows 1, 2 and 3 are of type 0, 1 and 2, one for each red point. Status 2 lights the point of
    // its type, status 3 just the limited-time one, and 0, 1 and 4 light none.
    const std::vector<Case> cases = {
        {{{1, 3}, {2, 3}, {3, 3}}, false, true, false}, // status 3 only counts for the limited-time list
        {{{1, 2}, {2, 2}, {3, 2}}, true, true, true},
        {{{4, 2}}, false, false, false}, // the option stored false for (0, 4)
        {{{1, 1}, {2, 0}, {3, 4}}, false, false, false},
    };
    // The arguments are type, id and value. Storing false for row 4 keeps its status 2 from
    // lighting the daily point in the third case.
    Activity().SetRedPointOption(0, 4, false);
    Activity().SetRedPointOption(0, 1, true);
    for (const Case& c : cases)
    {
        // Asks for the list before its page, as the four "list 0" requests at the end confirm. The
        // second case lights all three points and the third expects none, so nothing may carry
        // over between lists.
        Bus().SendImmediate(Id(NOTIFY::GetActivityList), {Boxed(std::string("0"))});
        std::vector<RecordSpec> page;
        for (const auto& [id, status] : c.records)
        {
            page.push_back(Record(id, status));
        }
        // Because c refers into the vector, the pointer difference is the case's index. It gives
        // each page its own server time, which ReceivePage waits for.
        ReceivePage(std::move(page), 1718000000 + static_cast<uint32_t>(&c - cases.data()));
        EXPECT_EQ(Activity().isShowPoint(0), c.daily) << &c - cases.data();
        EXPECT_EQ(Activity().isShowPoint(1), c.limited) << &c - cases.data();
        EXPECT_EQ(Activity().isShowPoint(2), c.festival) << &c - cases.data();
    }
    // A stored false reads as 2 and a stored true as 1, which leaves 0 for no stored option.
    EXPECT_EQ(Activity().GetRedPointOption(0, 4), 2);
    EXPECT_EQ(Activity().GetRedPointOption(0, 1), 1);
    EXPECT_EQ(Activity().GetRedPointOption(1, 1), 0);
    // The values come in the order they were stored, id 4 before id 1, and not by id.
    EXPECT_EQ(Activity().GetRedPointOptionByTyoe(0), (std::vector<bool>{false, true}));
    EXPECT_TRUE(Activity().GetRedPointOptionByTyoe(5).empty());
    // The limited-time point was left off by the last case, so it is this call that lights it.
    // Type 7 has no point, and setting it has no effect.
    Activity().SetIsShow(1, true);
    Activity().SetIsShow(7, true);
    EXPECT_TRUE(Activity().isShowPoint(1));
    EXPECT_FALSE(Activity().isShowPoint(7));
    Activity().Clear();
    EXPECT_FALSE(Activity().isShowPoint(1));
    EXPECT_EQ(Activity().GetRedPointOption(0, 4), 0) << "options live until the reset";
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list 0", "list 0", "list 0", "list 0"}));
}

TEST_F(ActivityDataManagerTest, LevelsPlaceRecordsAndPlaceholders)
{
    SelfAt(30);
    SetNow({2024, 6, 5, 12, 0, 0, 0});
    AddRow(1, 0, 40, 60)->Time = "7"; // not today, still not open
    AddRow(2, 0, 1, 20);              // above its LevelMax
    auto waiting = AddRow(3, 1, 50, 60);
    waiting->AwardNumMax = 5;
    waiting->AwardPointMax = 50;
    AddRow(4, 1, 45, 60);
    waiting->Time = "-1";
    ReceivePage({Record(1, 0, 3), Record(2, 0, 4), Record(999, 0, 100)});
    // 3 from record 1 and 4 from record 2 make 7. Record 2 counts although its row's LevelMax of
    // 20 keeps it out of the lists.
    EXPECT_EQ(Activity().GetLiveness(), 7) << "a record without a row adds nothing";
    EXPECT_EQ(log.Count("Active configuration content could not be found : 999"), 1u);
    EXPECT_EQ(Activity().GetActivity(0, 2), nullptr);
    EXPECT_EQ(Activity().GetActivity(2), nullptr) << "in no map";
    // Key 100 is the list of activities not open yet; record 1 lands there because its LevelMin is
    // 40. A count of 1 shows it is the server's record, since placeholders have 0.
    ASSERT_NE(Activity().GetActivity(100, 1), nullptr);
    EXPECT_EQ(Activity().GetActivity(100, 1)->count, 1u);
    const auto placeholder = Activity().GetActivity(100, 3);
    ASSERT_NE(placeholder, nullptr) << "made at the list's end from the not-open day list";
    EXPECT_EQ(placeholder->status, 4);
    EXPECT_EQ(placeholder->max_count, 5u);
    EXPECT_EQ(placeholder->max_point, 50);
    EXPECT_EQ(placeholder->count, 0u);
    EXPECT_EQ(Ids(Activity().GetActivityListByType(100)), (std::vector<uint32_t>{1, 4, 3})) << "by LevelMin";
    // Row 1 is of type 0 but was filed under 100, and row 2 was filed nowhere, so type 0 has no
    // list at all and not an empty one.
    EXPECT_FALSE(Activity().GetActivityListByType(0).has_value());
    EXPECT_FALSE(Activity().GetActivityListByType(5).has_value());
    EXPECT_EQ(Activity().GetActivityCountByType(5), 0);
}

// With a guild, the regular list files each record its guild is high enough for, shown or not, and the
// guild and category maps share the one copy.
TEST_F(ActivityDataManagerTest, GuildRecordsFollowTheGuildLevel)
{
    SelfAt(30);
    AddRow(1)->FactionLevel = 2;
    AddRow(2)->FactionLevel = 3;
    AddRow(3);
    auto hidden = AddRow(4);
    hidden->FactionLevel = 1;
    hidden->Show = 0;
    ReceivePage({Record(1, 2), Record(2), Record(3), Record(4)}, 1718000000);
    // Row 1 shows status 99 although the server sent 2, as its record is not used without a guild.
    // Row 3 has no guild level and row 4 is hidden, so neither gets a placeholder.
    const auto alone = Activity().GetFactionActivityList();
    ASSERT_EQ(Ids(alone), (std::vector<uint32_t>{1, 2})) << "without a guild only placeholders";
    EXPECT_EQ(alone[0]->status, 99);
    Activity().Clear();

    auto ack = GuildAck::Create();
    ack->guild_info = GUILD_INFO::Create();
    ack->guild_info->name = "龙门";
    ack->guild_info->level = 2;
    ASSERT_TRUE(server.SendFrame(2, GuildAck::protocolid, NetManagerSupport::Body(*ack)));
    // The guild has to be known before the next page is handled, because records are checked
    // against its level at that moment.
    ASSERT_TRUE(PumpNetwork(
        [] { return CorvaGame::FactionDataManager::Instance().GetSelfGuildInfo() != nullptr; }));
    ReceivePage({Record(1, 2), Record(2), Record(3), Record(4)}, 1718000001);
    const auto guild = Activity().GetFactionActivityList();
    // At guild level 2, records 1 and 4 qualify with levels 2 and 1. Row 2 asks for level 3, so
    // its record is passed over and a placeholder stands in.
    EXPECT_EQ(Ids(guild), (std::vector<uint32_t>{1, 4, 2})) << "the records first, then the placeholders";
    ASSERT_EQ(guild.size(), 3u);
    EXPECT_EQ(guild[0], Activity().GetActivity(0, 1)) << "one copy per record";
    EXPECT_EQ(guild[0]->status, 2);
    EXPECT_EQ(guild[1]->status, 0) << "a hidden row's record still counts for the guild";
    EXPECT_EQ(guild[2]->status, 99);
}

// Finished entries go to the back in the order met; the rest keep theirs.
TEST_F(ActivityDataManagerTest, SortActivityMovesFinishedEntriesBack)
{
    SelfAt(30);
    SetNow({2024, 6, 5, 21, 0, 0, 0});
    AddRow(1);
    AddRow(2)->TimeEnd = "20:00"; // status 0 past its end
    AddRow(3);
    AddRow(4)->TimeEnd = "22:00"; // not yet ended
    AddRow(5);
    AddRow(6);
    ReceivePage({Record(1, 1), Record(2, 0), Record(3, 2), Record(4, 0), Record(5, 4), Record(6, 3)});
    // At 21:00, entries 1 and 5 are finished by status 1 and 4, and entry 2 because it has status
    // 0 and ended at 20:00. Entry 4 has status 0 too, but runs until 22:00 and stays in front.
    EXPECT_EQ(Ids(Activity().GetActivityListByType(0)), (std::vector<uint32_t>{3, 4, 6, 1, 2, 5}));
}

// Guild rows without server data get one placeholder each, however often the list is asked for.
TEST_F(ActivityDataManagerTest, GuildPlaceholdersAreAddedOnce)
{
    AddRow(1)->FactionLevel = 2;
    AddRow(2);
    AddRow(3)->FactionLevel = 1;
    // A hidden row gets no placeholder, unlike a server record for a hidden row, which is listed
    // once the guild's level allows it.
    auto hidden = AddRow(4);
    hidden->FactionLevel = 1;
    hidden->Show = 0;
    EXPECT_EQ(Ids(Activity().GetFactionActivityList()), (std::vector<uint32_t>{1, 3}));
    const auto again = Activity().GetFactionActivityList();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->status, 99);
    EXPECT_EQ(again[1]->status, 99);
}

TEST_F(ActivityDataManagerTest, SevenDayCampaignsAndPrizes)
{
    const auto sevenDay = [](uint16_t id, uint8_t day, uint32_t link)
    {
        auto row = AddRow(id);
        row->Athletics7Show = 1;
        row->Athletics7Time = day;
        row->Link = link;
    };
    // A Link of 0 makes a campaign entry of that day; the rows with a Link fill the prize slots.
    sevenDay(1, 2, 0);
    sevenDay(2, 2, 0);
    sevenDay(3, 2, 0);
    sevenDay(4, 3, 9); // the prize of day 3
    sevenDay(5, 8, 9); // a prize of no day
    AddRow(6);         // no seven-day row
    // Seven records are fewer than a full page, so this list completes at once. Record 2 comes
    // twice, first with status 0 and last with 2.
    Activity().OnRecv_CampaignListAck(*List(1, {Record(1, 5), Record(2, 0), Record(3, 1), Record(4, 0),
                                                Record(5, 0), Record(6, 0), Record(2, 2)}));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"RefreshFactionActivity", "RefreshActivityInfo 1"}));
    const auto day2 = Activity().GetDay7ActivityList(2);
    EXPECT_EQ(Ids(day2), (std::vector<uint32_t>{3, 2, 1})) << "status 1 first, status 5 last";
    EXPECT_EQ((*day2)[1]->status, 2) << "the same id replaced in place";
    // Day 3 has just its prize row, and a prize is not an entry in the day's list.
    EXPECT_FALSE(Activity().GetDay7ActivityList(3).has_value());
    // Slots count from 0, so day 3 is slot 2. Day 8 would be slot 7, which is out of range and
    // answers null.
    ASSERT_NE(Activity().GetDay7PrizeAct(2), nullptr);
    EXPECT_EQ(Activity().GetDay7PrizeAct(2)->id, 4u);
    EXPECT_EQ(Activity().GetDay7PrizeAct(0), nullptr) << "an empty slot";
    EXPECT_EQ(Activity().GetDay7PrizeAct(7), nullptr);
    EXPECT_EQ(Activity().GetDay7PrizeAct(-1), nullptr);

    const auto prize = [&](uint16_t id, uint8_t state)
    {
        auto ack = std::make_unique<NoobActGetPrizeAck>();
        ack->id = id;
        ack->state = state;
        ASSERT_TRUE(server.SendFrame(3, NoobActGetPrizeAck::protocolid, NetManagerSupport::Body(*ack)));
        // A prize answer carries no server time to watch, so the wait ends at the first raised
        // message. Callers empty the messages with TakeRaised before the next call, or the wait
        // would end too early.
        ASSERT_TRUE(PumpNetwork([&] { return !raisedMessages.empty(); }));
    };
    prize(4, 1);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"RefreshActivityInfo 1"});
    EXPECT_EQ(Activity().GetDay7PrizeAct(2)->status, 1);
    prize(1, 1);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"RefreshActivityInfo 1"});
    // Entry 1 went from status 5 to 1, and the day is sorted again: 1 and 3 now share status 1,
    // and 2 follows with status 2.
    EXPECT_EQ(Ids(Activity().GetDay7ActivityList(2)), (std::vector<uint32_t>{1, 3, 2}));
    // An answer for no entry changes nothing and raises nothing: the next answer's message is the only one.
    auto unknown = std::make_unique<NoobActGetPrizeAck>();
    unknown->id = 77;
    ASSERT_TRUE(server.SendFrame(3, NoobActGetPrizeAck::protocolid, NetManagerSupport::Body(*unknown)));
    prize(4, 3);
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"RefreshActivityInfo 1"});
    EXPECT_EQ(Activity().GetDay7PrizeAct(2)->status, 3);
}

TEST_F(ActivityDataManagerTest, RequestsGoOutOnlyWhenTheyMay)
{
    Bus().SendImmediate(Id(NOTIFY::GetActivityList), {Boxed(std::string("1"))});
    Bus().SendImmediate(Id(NOTIFY::GetActivityList), {Boxed(std::string("x"))});
    Bus().SendImmediate(Id(NOTIFY::GetActivityList), {});
    // This has to come before SelfAt, which opens the map; without a scene the join is dropped.
    Bus().SendImmediate(Id(NOTIFY::JoinActivity), {Boxed(std::string("12"))}); // no running scene
    CorvaGame::Role* self = SelfAt(30);
    ASSERT_NE(self, nullptr);
    // The id is read as an unsigned 32-bit number: its largest value goes out unchanged, and "-1"
    // sends nothing.
    Bus().SendImmediate(Id(NOTIFY::JoinActivity), {Boxed(std::string("4294967295"))});
    Bus().SendImmediate(Id(NOTIFY::JoinActivity), {Boxed(std::string("-1"))});
    // With this attribute at 2 the join is answered by a message bubble and no request goes out.
    // The prize request after it is still sent.
    self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_off_active_move, 2);
    Bus().SendImmediate(Id(NOTIFY::JoinActivity), {Boxed(std::string("13"))});
    Activity().OnReqNoobActGetPrize(2, 65535);
    // Sent adds a marker request and returns what came before it, so a refused request shows as a
    // missing text without waiting for a timeout.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list 1", "join 4294967295", "prize 2 65535"}));
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{"ShowMessageBubble 正在辅助中，无法自由移动"});
}

} // namespace
} // namespace ActivityTest
