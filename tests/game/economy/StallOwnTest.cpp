// The own stall: the goods lists and their limit, the texts the manager makes, the requests the loopback
// game server takes, and the answers that prepare, open and close the stall and bring the records.

#include "game/item/ItemData.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/role/core/RoleAttribute.h"
#include "platform/engine/Time.h"
#include "tests/game/economy/StallTestSupport.h"

namespace
{

using namespace StallTest;
using role_attr = CorvaGame::Logic_define::role_attr;

// Covers the player's own stall from filling the goods lists to opening, closing and reading the
// sales records. Goods, name and offline setting are written straight into the stall manager;
// window notices then make it send requests, which are compared as short texts, and server answers
// are received and waited for by an effect they have. Cases the wire cannot carry call the handler
// directly. The record tests pin the clock's zone before the fixture connects and then compare
// times in several zones.
class StallOwnTest : public StallFixture
{
protected:
    // Walks the indexes until the manager gives null, so the result has the listed order and its
    // size is the number of goods.
    static std::vector<uint64_t> ItemGuids()
    {
        std::vector<uint64_t> guids;
        for (int32_t i = 0; Stall().GetPutAwayItemInfoByIndex(i) != nullptr; ++i)
        {
            guids.push_back(Stall().GetPutAwayItemInfoByIndex(i)->guid);
        }
        return guids;
    }
};

TEST_F(StallOwnTest, FifteenGoodsAreTheLimitEvenForChangingAListedOne)
{
    for (uint64_t guid = 1; guid <= 15; ++guid)
    {
        Stall().ModifyPutAwayItemInfo(guid, 100, 1);
    }
    Stall().ModifyPutAwayItemInfo(16, 100, 1);
    // The limit is tested before the manager looks for a listed guid, so with fifteen goods even
    // guid 3 cannot be repriced and keeps 100.
    Stall().ModifyPutAwayItemInfo(3, 999, 9);
    EXPECT_EQ(ItemGuids().size(), 15u);
    EXPECT_FALSE(Stall().CheckItemIsPutAway(16));
    EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(2)->price, 100);

    for (int32_t outside : {-1, 15})
    {
        Stall().RemovePutAwayItemInfoByIndex(outside);
        EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(outside), nullptr);
    }
    EXPECT_EQ(ItemGuids().size(), 15u);
    // Removing guid 1 leaves fourteen goods and moves guid 3 from index 2 to 1. With room again,
    // the same change is taken and made in place.
    Stall().RemovePutAwayItemInfoByIndex(0);
    Stall().ModifyPutAwayItemInfo(3, 999, 9);
    EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(1)->price, 999);
    EXPECT_EQ(Stall().GetPutAwayItemInfoByIndex(1)->amount, 9);
    EXPECT_TRUE(Stall().CheckItemIsPutAway(3));
    EXPECT_FALSE(Stall().CheckItemIsPutAway(1));

    // The pets have their own fifteen.
    for (uint64_t guid = 100; guid < 116; ++guid)
    {
        Stall().ModifyPutAwayPetInfo(guid, 1, 1);
    }
    EXPECT_TRUE(Stall().CheckPetIsPutAway(114));
    EXPECT_FALSE(Stall().CheckPetIsPutAway(115));
}

TEST_F(StallOwnTest, GoodsThatLeftTheBagAreDroppedAndTheRestKeepTheirOrder)
{
    CorvaGame::ItemDataManager::Instance()
        .AddBag(CorvaGame::Logic_define::container_type::container_type_bag)
        ->limitIndex = 50;
    AddBagItem(11, 0);
    AddBagItem(14, 1);
    for (uint64_t guid : {11, 12, 13, 14})
    {
        Stall().ModifyPutAwayItemInfo(guid, 5, 1);
    }
    // The whole list is asked for first, so the reads by index after it see the goods that remain;
    // 12 and 13 were never put in the bag.
    ASSERT_EQ(Stall().GetPutAwayItemInfos()->size(), 2u);
    EXPECT_EQ(ItemGuids(), (std::vector<uint64_t>{11, 14}));
    EXPECT_FALSE(Stall().CheckItemIsPutAway(12)) << "the guid list follows the info list";
}

TEST_F(StallOwnTest, TheTextsAndValuesOfTheOwnStall)
{
    // Minutes go in and a time within one day comes out: 1500 minutes are 25 hours, a day of 1440
    // is dropped and 60 remain, so 01:00:00 is shown; 1439 is the last value before that wrap.
    const struct
    {
        uint32_t minutes;
        const char* shown;
    } times[] = {{0, "00:00:00"}, {90, "01:30:00"}, {1500, "01:00:00"}, {59, "00:59:00"}, {1439, "23:59:00"}};
    for (const auto& c : times)
    {
        Stall().SetOfflineStallTime(c.minutes);
        EXPECT_EQ(Stall().GetOfflineStallTime(), c.shown) << c.minutes;
    }

    EXPECT_EQ(Stall().GetStallName(), "杂货铺");
    Stall().SetStallName("Fine goods");
    EXPECT_EQ(Stall().GetStallName(), "Fine goods");
    // An empty name set here falls back to the default one. A server's copy with an empty name
    // does not, and the next stall request is then refused.
    Stall().SetStallName("");
    EXPECT_EQ(Stall().GetStallName(), "杂货铺");

    Stall().SetOfflineStallState(1);
    Stall().SetOfflineStallState(2);
    EXPECT_EQ(Stall().GetOfflineStallState(), 1) << "only 0 and 1 are stored";

    Stall().SetDefaultPutAwayItemGuid(77);
    EXPECT_EQ(Stall().GetDefaultPutAwayItemGuid(), 77u);
    EXPECT_EQ(Stall().GetDefaultPutAwayItemGuid(), 0u) << "read once";

    // Prices past the range wrap in 64 bits.
    const int64_t top = std::numeric_limits<int64_t>::max();
    // The top value is 2 to the 63rd minus 1; twice that is 2 to the 64th minus 2, and the pets' 3
    // times 4 adds 12, so the total wraps to 10. The expected value is worked out unsigned because
    // signed overflow is undefined in C++.
    Stall().ModifyPutAwayItemInfo(1, top, 2);
    Stall().ModifyPutAwayPetInfo(2, 3, 4);
    EXPECT_EQ(Stall().GetPredictTotalSellPrice(),
              static_cast<int64_t>(static_cast<uint64_t>(top) * 2u + 12u));
}

TEST_F(StallOwnTest, TheRequestsReachTheServerAndAStallWithoutGoodsOrNameIsRefused)
{
    ASSERT_NE(OpenMapWithSelf(SelfGuid), nullptr);
    Notify(NOTIFY::StallReq, {});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ChatLines(), (std::vector<std::string>{"您没有出售任何物品或宠物，不能摆摊"}));
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{"ShowMessageBubble 您没有出售任何物品或宠物，不能摆摊"}))
        << "the line is also a bubble";

    Stall().ModifyPutAwayItemInfo(11, 500, 2);
    Stall().ModifyPutAwayItemInfo(12, -1, 65535);
    Stall().ModifyPutAwayPetInfo(21, 9000, 1);
    Notify(NOTIFY::StallReq, {});
    Notify(NOTIFY::StallReadyReq, {});
    Notify(NOTIFY::StallCloseReq, {Boxed(std::string("3"))});
    Notify(NOTIFY::StallCloseReq, {});
    Notify(NOTIFY::StallQueryRecordReq, {});
    // This guid is 2 to the 64th minus 2, past the signed 64-bit range, so it arrives whole only
    // if the text is read as unsigned.
    Notify(NOTIFY::StallQueryReq, {Boxed(std::string("18446744073709551614"))});
    Notify(NOTIFY::StallBuyReq, {Boxed(2), Boxed(std::string("33")), Boxed(4)});
    Notify(NOTIFY::StallQueryPetInfoReq, {Boxed(std::string("44"))});
    Notify(NOTIFY::StallOfflineReq, {});
    // A stall request reads as name, item count, then guids, prices and amounts in brackets, and
    // the same for pets; entries at the same position belong together. The name is the default
    // one, since none was set.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"stall 杂货铺 2[11,12][500,-1][2,65535] 1[21][9000][1]",
                                                "ready", "close 3", "close 0", "records",
                                                "query 18446744073709551614", "buy 0 2 33 4", "pet 0 44"}))
        << "the offline request waits for an open stall; a purchase without a stall names owner 0";

    // The server's copy of the own stall with an empty name.
    auto copy = TradeStallQueryNtf::Create();
    // The copy brings no goods either, yet the refusal expected is the one about the name.
    copy->player_guid = SelfGuid;
    Receive(*copy, [&] { return RaisedCount(Id(GM::ShowWnd)) > 0; });
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"ShowWnd StallUI"}));
    Notify(NOTIFY::StallReq, {});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ChatLines().front(), "摊位名为空，不能摆摊");
}

TEST_F(StallOwnTest, TheReadyAnswerMovesShowsOrPrepares)
{
    CorvaGame::Role* self = OpenMapWithSelf(SelfGuid);
    ASSERT_NE(self, nullptr);
    // Code 1625 has two roads, picked by the map's region: with 0 the player gets a chat line and
    // a bubble, with a place such as 10-20 only StallMoveNtf is raised. Code 7 shows the server's
    // own text, and code 0 opens the window.
    const struct
    {
        std::string what;
        std::string region;
        int32_t errcode;
        std::string errmsg;
        std::vector<std::string> raised;
        std::vector<std::string> chat;
    } cases[] = {
        {"no stall place on a map without stall area",
         "0",
         1625,
         "",
         {"ShowMessageBubble 此处非摆摊区，请前往长安城摆摊"},
         {"此处非摆摊区，请前往长安城摆摊"}},
        {"no stall place here", "10-20", 1625, "", {"StallMoveNtf"}, {}},
        {"a refusal", "10-20", 7, "too poor", {"ShowMessageBubble too poor"}, {"too poor"}},
        {"ready", "10-20", 0, "", {"OpenWnd StallUI", "StallReadyNtf"}, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        mapDataPool::Instance().Clear();
        AddMapRow(0, c.region);
        // Chat lines would otherwise add up from case to case and could end the next wait at once.
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        auto answer = TradeStallReadyNtf::Create();
        answer->player_guid = SelfGuid;
        answer->errcode = c.errcode;
        answer->errmsg = c.errmsg;
        // The ready answer's last effect on each road.
        Receive(*answer, [&] { return !raisedMessages.empty() || !ChatLines().empty(); });
        EXPECT_EQ(TakeRaised(), c.raised);
        EXPECT_EQ(ChatLines(), c.chat);
    }
    EXPECT_EQ(self->Attribute()->Get(role_attr::role_stall), 1);
}

TEST_F(StallOwnTest, OpeningKeepsTheOfflineSettingAndClosingResetsOnlyOnStateZero)
{
    CorvaGame::Role* self = OpenMapWithSelf(SelfGuid);
    ASSERT_NE(self, nullptr);
    Stall().ModifyPutAwayItemInfo(11, 5, 1);
    // The offline setting is made while the stall is closed, when the manager does not send it; it
    // has to be kept until the open notice.
    Stall().SetOfflineStallState(1);
    Stall().SetOfflineStallTime(90);
    auto opened = TradeStallNtf::Create();
    opened->player_guid = SelfGuid;
    opened->stall_name = "Fine goods";
    Receive(*opened, [&] { return RaisedCount(Id(GM::StallNtf)) > 0; });
    EXPECT_EQ(self->Attribute()->Get(role_attr::role_stall), 2);
    Notify(NOTIFY::StallOfflineReq, {});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"offline 1 90", "offline 1 90"}))
        << "the open notice sends the setting the server lacks; the request sends it while open";
    TakeRaised();

    // State 1 comes first because state 0 empties the stall; the other way round, guid 11 would be
    // gone before the case that expects it to stay.
    for (const auto& [state, kept] : {std::pair<uint8_t, bool>{1, true}, {0, false}})
    {
        auto closed = TradeStallCloseNtf::Create();
        closed->player_guid = SelfGuid;
        closed->stall_state = state;
        Receive(*closed, [&] { return RaisedCount(Id(GM::StallCloseNtf)) > 0; });
        EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"StallCloseNtf " + std::to_string(state)}));
        EXPECT_EQ(Stall().CheckItemIsPutAway(11), kept) << int(state);
        EXPECT_EQ(self->Attribute()->Get(role_attr::role_stall), state);
    }
    EXPECT_EQ(Stall().GetOfflineStallState(), 0);
    Notify(NOTIFY::StallOfflineReq, {});
    EXPECT_TRUE(Sent().empty()) << "no offline request for a closed stall";
}

// The zone is pinned before the client connects: moving the clock's zone under a live connection moves
// its UTC deadlines.
class StallRecordTest : public StallOwnTest
{
protected:
    void SetUp() override
    {
        harness.Clock().SetUtcOffset(480);
        StallOwnTest::SetUp();
    }
};

TEST_F(StallRecordTest, RecordTimesAreTheRecordsOwnInstantInThePinnedZone)
{
    // This is 18061 seconds after the epoch; with the zone pinned 480 minutes ahead of UTC it
    // reads 13:01:01, whatever the current time is.
    const uint32_t instant = 5 * 3600 + 61; // 05:01:01 UTC
    auto records = TradeStallQueryRecordAck::Create();
    records->record_num = 2;
    for (const auto& [name, price] : {std::pair<const char*, int64_t>{"Ann", -5}, {"Bo", 1234567890123}})
    {
        auto record = STALL_RECORD::Create();
        record->type = 2;
        record->time = instant;
        record->buyer_name = name;
        record->price = price;
        record->info = "a sword";
        records->record_info.push_back(std::move(record));
    }
    Receive(*records, [&] { return RaisedCount(Id(NOTIFY::OpenWnd)) > 0; });
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"OpenWnd StallRecordUI"}));
    const auto shown = Stall().GetTradingRecordInfos();
    ASSERT_EQ(shown->size(), 2u);
    EXPECT_EQ((*shown)[0]->time, "13时01分01秒");
    EXPECT_EQ((*shown)[0]->price, "-5");
    EXPECT_EQ((*shown)[1]->buyer_name, "Bo");
    EXPECT_EQ((*shown)[1]->price, "1234567890123");
    EXPECT_EQ((*shown)[1]->info, "a sword");

    // A count past the records, built by hand: the wire reader never yields one.
    records->record_num = 3;
    // The second answer replaces the first: the list holds 2 records again, not 4, though the
    // count claims 3.
    Stall().OnRev_StallQueryRecordAck(*records);
    EXPECT_EQ(Stall().GetTradingRecordInfos()->size(), 2u);
    EXPECT_EQ(log.Count("TradeStallQueryRecordAck: counts 3 records but carries 2"), 1u) << log.Text();

    // Other zones, off the wire.
    const struct
    {
        int offsetMinutes;
        const char* shown;
    } zones[] = {{0, "05时01分01秒"}, {480, "13时01分01秒"}, {-300, "00时01分01秒"}, {-360, "23时01分01秒"}};
    for (const auto& zone : zones)
    {
        // The zone is moved only after the last Receive. Six hours back from 05:01:01 is the
        // evening before, 23:01:01; the text has no date to show it.
        harness.Clock().SetUtcOffset(zone.offsetMinutes);
        EXPECT_EQ(StallDataManager::RecordTime(instant), zone.shown) << zone.offsetMinutes;
    }
}

// A zone with summer time, now in winter: a record of the summer shows the summer's hour, and the
// hours next to each change show the offset of their own side.
TEST_F(StallRecordTest, RecordTimesTakeTheOffsetOfTheirOwnSideOfADaylightSavingChange)
{
    using Platform::Engine::LocalDateTime;
    using Platform::Engine::TicksPerSecond;
    constexpr uint32_t springForward = 1711846800; // 2024-03-31 01:00:00 UTC
    constexpr uint32_t fallBack = 1729990800;      // 2024-10-27 01:00:00 UTC
    // Unix seconds are moved to the engine's tick scale, which starts before 1970, and are widened
    // to 64 bits before the multiplication.
    const auto utcTicks = [](uint32_t unix)
    { return LocalDateTime{1970, 1, 1}.ToTicks() + int64_t{unix} * TicksPerSecond; };
    harness.Clock().SetUtcOffsetChanges(60, {{utcTicks(springForward), 120}, {utcTicks(fallBack), 60}});
    // With the clock in winter, a time made with the current offset would show 13 for the record
    // of 1 April instead of 14; this check keeps the summer row meaningful.
    ASSERT_EQ(Platform::Engine::Time::UtcOffsetMinutes(), 60) << "the clock stands in January";

    // At the spring change the shown time jumps from 01:59:59 to 03:00:00. At the autumn change
    // 02:59:59 is followed by 02:00:00, so the hour 02 comes twice that night and the text does
    // not tell which.
    const struct
    {
        uint32_t time;
        const char* shown;
    } records[] = {
        {1711800000, "13时00分00秒"},        // 2024-03-30 12:00 UTC, winter
        {1711972800, "14时00分00秒"},        // 2024-04-01 12:00 UTC, summer
        {springForward - 1, "01时59分59秒"}, // the last winter second
        {springForward, "03时00分00秒"},     // the first summer second
        {fallBack - 1, "02时59分59秒"},      // the last summer second
        {fallBack, "02时00分00秒"},          // the first winter second
    };
    for (const auto& record : records)
    {
        EXPECT_EQ(StallDataManager::RecordTime(record.time), record.shown) << record.time;
    }

    harness.Clock().SetUtcOffset(60);
    EXPECT_EQ(StallDataManager::RecordTime(1711972800), "13时00分00秒") << "a fixed zone again";
}

} // namespace

namespace
{

TEST_F(StallOwnTest, TheRegistrationInstallsEveryStallRowOfTheGameServer)
{
    // Counted so that the test cannot pass by matching nothing: if the slot prefix changed, the
    // loop would check no row and only this number would show it. Adding or removing a stall row
    // means changing the 7 below.
    size_t rows = 0;
    for (const CorvaGame::GameServerRoute& route : CorvaGame::GameServerRouting::Routes())
    {
        for (const std::string_view slot : route.Slots())
        {
            if (slot.starts_with("StallDataManager."))
            {
                ++rows;
                EXPECT_TRUE(CorvaGame::GameServerRouting::IsInstalled(route.id, slot))
                    << route.id << " " << slot;
                EXPECT_FALSE(route.IsPending()) << route.id;
            }
        }
    }
    EXPECT_EQ(rows, 7u);
}

} // namespace
