// The commerce exchange against the loopback game server: the catalogue and its names, the goods shown
// with their price requests, the windows' trade requests with the double-sell guard on the local clock,
// and the server's answers passed on to the window.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/shop/CommerceDataManager.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::CommerceDataManager;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using NetManagerSupport::Raised;
using Platform::Runtime::Boxed;
using container_type = CorvaGame::Logic_define::container_type;

constexpr uint16_t Good7 = 7;   // ore, main type 1, subtype 5
constexpr uint16_t Good12 = 12; // ore, main type 1, subtype 2
constexpr uint16_t Good30 = 30; // wood, main type 1, subtype 5
constexpr uint16_t Good40 = 40; // silk, main type 3 (no names configured), subtype 1
// Has no row in the exchange table. A bag item carries it to show that goods outside the exchange
// are not offered for sale.
constexpr uint16_t NotAGood = 500;
// The largest 16-bit id, far from the goods used here. Sent asks for this id itself, while Receive
// counts down from it, starting at 65534, so the two kinds of marker do not collide.
constexpr uint16_t MarkerGood = 65535;

// Plays the window on one side and the server on the other. Notify passes in what a window would
// ask, Sent returns what reached the server, Receive brings an answer back, and TakeRaised returns
// what the window would be told. Sent and Receive both use a marker message to know that
// everything before it has been handled, so no test has to wait for a fixed time.
class CommerceExchangeTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        // The managers are single instances shared by all tests in the process, so they are reset
        // before the services are registered and again in TearDown.
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CommerceDataManager::ResetInstanceForTests();
        for (int32_t id : {Id(GM::ExchangeItemListUpdate), Id(GM::ExchangeItemOperateNotify)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &CommerceExchangeTest::OnRaised));
        }
        CorvaGame::RegisterCommerceServices();
        Commerce().Initialization();
        // The rows go in after Initialization, which does not read them yet: the first test finds
        // the catalogue empty until it is loaded. Their order matters too, since good 7 puts
        // subtype 5 ahead of subtype 2.
        AddGood(Good7, "铁矿石", 1, 5);
        AddGood(Good12, "铜矿石", 1, 2);
        AddGood(Good30, "木材", 1, 5);
        AddGood(Good40, "丝绸", 3, 1);
        // The keys are built from the numbers: main type 1 is "CommerceType1" and its subtype 5 is
        // "CommerceSubtype1_5". Main type 3 is left without rows so that the unknown name can be
        // tested.
        AddConfig("CommerceType1", "矿产");
        AddConfig("CommerceSubtype1_5", "铁");
        AddConfig("CommerceSubtype1_2", "铜");
        auto& items = CorvaGame::ItemDataManager::Instance();
        // Both containers have to exist before items are put into them. The sites used below, 0 to
        // 2, lie within the limit.
        items.AddBag(container_type::container_type_bag)->limitIndex = 50;
        items.AddBag(container_type::container_type_token)->limitIndex = 50;
        // The item's own id and its good are different numbers: item 11 is good 7, item 13 is good
        // 12, item 21 is good 30. Sales name the item, purchases name the good.
        AddItem(container_type::container_type_bag, 11, Good7, 0);
        AddItem(container_type::container_type_bag, 13, Good12, 2);
        AddItem(container_type::container_type_bag, 14, NotAGood, 1);
        AddItem(container_type::container_type_token, 21, Good30, 0);
        // Delivers what the set-up itself caused. Only then are the frame position and the raised
        // messages reset, so that a test starts from nothing.
        Step();
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        CommerceDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        // The tables are static pools; rows left in them would show up in the catalogue of a later
        // test.
        exchangeDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static CommerceDataManager& Commerce() { return CommerceDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    static void AddGood(uint16_t id, const std::string& name, uint8_t type, uint8_t subtype)
    {
        auto row = std::make_shared<exchange>();
        row->Id = id;
        row->Name = name;
        row->Type = type;
        row->SubType = subtype;
        exchangeDataPool::Instance().Add(id, row);
    }
    static void AddConfig(const std::string& key, const std::string& value)
    {
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = key;
        row->Value = value;
        GameGlobalConfigDataPool::Instance().Add(key, row);
    }
    static void AddItem(container_type type, uint64_t guid, uint16_t id, uint16_t site)
    {
        auto info = ItemTest::Info(guid, id, site);
        info->amount = 1;
        info->container = static_cast<uint16_t>(type);
        CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(site, CorvaGame::ItemData::Create(type, info),
                                                                type);
    }
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }
    // Operation 2 is a sale. One call for item 11 reaches the server as "op 2 11 1 50" unless the
    // double-sell guard drops it.
    static void Sell(uint64_t guid)
    {
        Notify(NOTIFY::ExchangeItemOperate,
               {Boxed(2), Boxed(std::to_string(guid)), Boxed(1), Boxed(std::string("50"))});
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised entry{message.ID(), {}};
        // Reads up to the first null parameter. An empty text is not null, so an update with no
        // ids is kept as one empty argument.
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            entry.args.push_back(message.Get(i).ToString());
        }
        // The markers' own updates are not the test's.
        if (entry.args.size() != 1 || !markerTexts.contains(entry.args[0]))
        {
            // Only a message whose single argument is a marker's id is left out. "7,12,30" does
            // not match a marker, and a trade notice has five arguments.
            raised.push_back(entry);
        }
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        Step();
        std::vector<Raised> taken;
        taken.swap(raised);
        return taken;
    }

    // Sends a frame from the server, then a price answer for a marker good it waits for: everything
    // before it was handled.
    template <class Message> void Receive(const Message& message)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        // Each call takes a fresh id: 65534, then 65533 and so on. With a reused id the price
        // would already be known, and the wait below would end before the new frame was handled.
        markerId = static_cast<uint16_t>(MarkerGood - ++markers);
        // Noted before the marker is sent, because OnRaised needs the text as soon as the marker's
        // update is delivered.
        markerTexts.insert(std::to_string(markerId));
        auto marker = ExchangeItemListAck::Create();
        marker->item_num = 1;
        marker->item_list.push_back(Info(markerId));
        ASSERT_TRUE(server.SendFrame(3, ExchangeItemListAck::protocolid, NetManagerSupport::Body(*marker)));
        ASSERT_TRUE(PumpNetwork([&] { return Commerce().GetExchangeItemRealtimeInfo(markerId) != nullptr; }));
    }
    // The prices follow from the id, so good 12 costs 112 and sells for 102, and mixed-up goods
    // are noticed. The negative change and the limit above 2^31 show whether signs and full 32-bit
    // values survive the wire.
    static EXCHANGE_ITEM_INFO::Ptr Info(uint16_t id)
    {
        auto info = EXCHANGE_ITEM_INFO::Create();
        info->item_id = id;
        info->buy_price = 100u + id;
        info->sell_price = 90u + id;
        info->sell_rise_fall = -3;
        info->count_limit = 4000000000u;
        info->buy_sell_limit = 1;
        return info;
    }

    // The exchange requests the server took since the last call, as texts; empty when none.
    std::vector<std::string> Sent()
    {
        // The marker request takes the same way as the window's own requests, so whatever the
        // client sent earlier reaches the server before it. What comes after the last position and
        // before the marker is the answer.
        Notify(NOTIFY::ExchangeItemListReq, {Boxed(std::to_string(MarkerGood))});
        return RequestsBeforeMarker("list " + std::to_string(MarkerGood), seen, &RequestText);
    }
    static std::string Join(const std::vector<uint16_t>& values)
    {
        std::string text;
        for (const auto value : values)
        {
            text += (text.empty() ? "" : ",") + std::to_string(value);
        }
        return text;
    }
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        switch (frame.protocolId)
        {
        case ExchangeItemListReq::protocolid:
        {
            const auto r = ExchangeItemListReq::FromStream(reader);
            // The count on the wire is a field of its own and must agree with the ids that follow
            // it. This is checked for each list request that gets turned into text.
            EXPECT_EQ(r->item_num, r->item_id_list.size());
            return "list " + Join(r->item_id_list);
        }
        case ExchangeItemOperateReq::protocolid:
        {
            const auto r = ExchangeItemOperateReq::FromStream(reader);
            return "op " + std::to_string(r->operate_type) + " " + std::to_string(r->item_id) + " " +
                   std::to_string(r->item_num) + " " + std::to_string(r->price);
        }
        default:
            return "";
        }
    }

    size_t seen = 0;
    uint16_t markers = 0;
    uint16_t markerId = MarkerGood;
    // Kept for the whole test, because a marker's update may be delivered some frames after
    // Receive has returned.
    std::set<std::string> markerTexts;
    std::vector<Raised> raised;
};

TEST_F(CommerceExchangeTest, TheCatalogueExistsOnlyAfterLoadingAndNamesItsLevels)
{
    // These calls read the catalogue without building it and give empty results. GetMainType below
    // does build it: the test makes no load call in between, yet the plain list is filled
    // afterwards.
    EXPECT_TRUE(Commerce().GetMainTypeWithoutXml().empty());
    EXPECT_TRUE(Commerce().GetShowExchangeItems(1, 5, std::nullopt)->empty());
    EXPECT_TRUE(Commerce().GetCanSellItems().empty());
    EXPECT_EQ(Commerce().GetSubtype(1), std::nullopt);

    // A missing name row reads as the unknown name.
    EXPECT_EQ(Commerce().GetMainType(), (std::vector<std::string>{"1:矿产", "3:未知名称"}));
    EXPECT_EQ(Commerce().GetMainTypeWithoutXml(), (std::vector<int32_t>{1, 3}));

    struct Case
    {
        int32_t mainType;
        std::vector<int32_t> firstRowOrder;
        std::optional<std::vector<std::string>> named;
    };
    // The plain list keeps the order in which subtypes first appear in the rows, {5, 2}, while the
    // named list is sorted by number. An unknown type gives an empty list in one and no value in
    // the other. 65537 has 1 in its low 16 bits, so cutting it down would wrongly find main type
    // 1.
    const Case cases[] = {
        {1, {5, 2}, std::vector<std::string>{"2:铜", "5:铁"}},
        {3, {1}, std::vector<std::string>{"1:未知名称"}},
        {9, {}, std::nullopt},
        {-1, {}, std::nullopt},
        {65537, {}, std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Commerce().GetSubtypeWithoutXml(c.mainType), c.firstRowOrder) << c.mainType;
        EXPECT_EQ(Commerce().GetSubtype(c.mainType), c.named) << c.mainType;
    }

    // The catalogue is built once; names follow the configuration at every load.
    AddGood(50, "新货", 4, 1);
    AddConfig("CommerceType3", "丝织");
    // The row of type 4 was added after the first load and does not appear, but the new name for
    // type 3 does.
    Commerce().LoadCommerceData();
    EXPECT_EQ(Commerce().GetMainType(), (std::vector<std::string>{"1:矿产", "3:丝织"}));
}

TEST_F(CommerceExchangeTest, ShownGoodsAskTheServerForTheirPrices)
{
    Commerce().LoadCommerceData();
    // The no-search answer is the catalogue's own list, handed out read-only.
    const CommerceDataManager::GoodListPtr own = Commerce().GetShowExchangeItems(1, 5, std::nullopt);
    // Compares the pointers, not the contents: an empty search text counts as no search and gives
    // the same shared list. Showing it twice still asks for the prices twice.
    EXPECT_EQ(Commerce().GetShowExchangeItems(1, 5, std::string()), own);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list 7,30", "list 7,30"}));

    struct Case
    {
        uint16_t mainType;
        uint16_t subtype;
        std::optional<std::string> search;
        std::vector<uint16_t> shown;
    };
    // Types that do not exist give an empty list, not a null pointer, and ask for no prices. The
    // search for "矿石" finds goods 7 and 12 although type 9 has no rows, because both names contain
    // it.
    const Case cases[] = {
        {1, 2, std::nullopt, {Good12}},
        {1, 9, std::nullopt, {}},
        {8, 5, std::nullopt, {}},
        // A search ignores the types and keeps the rows' order; it is case-sensitive and exact.
        {9, 9, std::string("矿石"), {Good7, Good12}},
        {1, 5, std::string("丝"), {Good40}},
        {1, 5, std::string("金"), {}},
    };
    for (const Case& c : cases)
    {
        const auto shown = Commerce().GetShowExchangeItems(c.mainType, c.subtype, c.search);
        EXPECT_EQ(*shown, c.shown) << c.search.value_or("-");
        const std::vector<std::string> expected =
            c.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{"list " + Join(c.shown)};
        EXPECT_EQ(Sent(), expected) << c.search.value_or("-");
    }
}

TEST_F(CommerceExchangeTest, AnOverlongPriceRequestGoesOutInChunksOf255InOrder)
{
    // The ids run from 1 to 600. Cut at 255 they make three requests, of 255, 255 and 90 ids.
    std::vector<uint16_t> goods(600);
    for (size_t i = 0; i < goods.size(); ++i)
    {
        goods[i] = static_cast<uint16_t>(i + 1);
    }
    Commerce().SendExchangeItemListReq(goods);
    const auto slice = [&](size_t first, size_t count) {
        // The braces build a vector from two iterators, that is, the ids from first up to but not
        // including first + count.
        return "list " + Join({goods.begin() + first, goods.begin() + first + count});
    };
    EXPECT_EQ(Sent(), (std::vector<std::string>{slice(0, 255), slice(255, 255), slice(510, 90)}));
    // An empty list makes no chunk at all, so not even a request with a count of 0 goes out.
    Commerce().SendExchangeItemListReq({});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CommerceExchangeTest, TheWindowsPriceRequestTextKeepsTheIdsThatParse)
{
    struct Case
    {
        std::optional<std::string> text;
        std::vector<std::string> sent;
        size_t lines;
    };
    // 70000 does not fit the 16 bits of a good's id and is dropped just as "x" is. There is one
    // log line per text, however many ids were bad: "x,70000" gives one. An empty text also logs,
    // but a missing parameter does not.
    const Case cases[] = {
        {"7,12,30", {"list 7,12,30"}, 0},
        {"7,x,30", {"list 7,30"}, 1},
        {"x,70000", {}, 1},
        {"", {}, 1},
        {std::nullopt, {}, 0},
    };
    for (const Case& c : cases)
    {
        const size_t before = log.Count("are not good ids");
        if (c.text)
        {
            Notify(NOTIFY::ExchangeItemListReq, {Boxed(*c.text)});
        }
        else
        {
            Notify(NOTIFY::ExchangeItemListReq, {});
        }
        // Sent goes through the same handler with an id that parses, so it adds no line to the
        // count taken afterwards.
        EXPECT_EQ(Sent(), c.sent) << c.text.value_or("none");
        EXPECT_EQ(log.Count("are not good ids") - before, c.lines) << c.text.value_or("none");
    }
}

TEST_F(CommerceExchangeTest, TradeRequestsReachTheServerAndUnreadableParametersReadAsZero)
{
    struct Case
    {
        std::vector<Boxed> parameters;
        std::vector<std::string> sent;
        size_t lines;
    };
    // Numbers and texts are both accepted. "65536" is too large for the 16-bit count and reads as
    // 0, so nothing is sent; "256" is too large for the kind and goes out as "op 0". Only an id
    // that does not parse is logged. Item 11 is sold just once in the table, so the double-sell
    // guard plays no part.
    const Case cases[] = {
        {{Boxed(1), Boxed(std::string("12")), Boxed(3), Boxed(uint32_t{4000000000u})},
         {"op 1 12 3 4000000000"},
         0},
        {{Boxed(std::string("2")), Boxed(std::string("11")), Boxed(std::string("65535")), Boxed(50)},
         {"op 2 11 65535 50"},
         0},
        // A sale of something not in the bags, and a count of 0, are no requests.
        {{Boxed(2), Boxed(std::string("99")), Boxed(1), Boxed(50)}, {}, 0},
        {{Boxed(1), Boxed(std::string("12")), Boxed(0), Boxed(50)}, {}, 0},
        {{Boxed(1), Boxed(std::string("1x2")), Boxed(1), Boxed(50)}, {}, 1},
        {{Boxed(1), Boxed(std::string("-12")), Boxed(1), Boxed(50)}, {}, 1},
        // The kind, the count and the price read as 0 when they do not convert: a count that reads 0
        // is no request, while a kind or a price that reads 0 goes to the server, which decides.
        {{Boxed(1), Boxed(std::string("12")), Boxed(std::string("65536")), Boxed(50)}, {}, 0},
        {{Boxed(1), Boxed(std::string("12")), Boxed(1), Boxed(std::string("-1"))}, {"op 1 12 1 0"}, 0},
        {{Boxed(std::string("256")), Boxed(std::string("12")), Boxed(1), Boxed(50)}, {"op 0 12 1 50"}, 0},
        // Fewer than four parameters are no request.
        {{Boxed(1), Boxed(std::string("12")), Boxed(1)}, {}, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const size_t before = log.Count("nothing is sent");
        Notify(NOTIFY::ExchangeItemOperate, cases[i].parameters);
        EXPECT_EQ(Sent(), cases[i].sent) << "case " << i;
        EXPECT_EQ(log.Count("nothing is sent") - before, cases[i].lines) << "case " << i;
    }
}

TEST_F(CommerceExchangeTest, ASecondSaleOfTheSameItemWithin500TicksIsDropped)
{
    // The local clock moves only where the test moves it, in ticks of 100 ns.
    Platform::Engine::ManualClock& clock = harness.Clock();
    // One second has 1e7 ticks, so 500 ticks are 50 microseconds.
    const auto advanceTicks = [&](int64_t ticks) { clock.AdvanceRealTime(static_cast<double>(ticks) / 1e7); };
    // Sent runs frames while it waits for the server. With a normal frame time each of them would
    // move the clock far beyond 500 ticks and the guard could not be observed. The usual delta is
    // put back at the end.
    clock.SetFrameDelta(0);
    Sell(11);
    Sell(11);
    Sell(13);
    // The second sale of item 11 is dropped, but item 13 passes at the very same tick, because the
    // guard compares the item as well as the time.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"op 2 11 1 50", "op 2 13 1 50"}));

    const int64_t sold = Platform::Engine::Time::LocalNowTicks();
    advanceTicks(CommerceDataManager::DuplicateSellTicks);
    // The step goes through a double in seconds, so this makes sure that no tick was lost to
    // rounding before the limit is tested.
    ASSERT_EQ(Platform::Engine::Time::LocalNowTicks() - sold, 500);
    // The limit itself still counts as a repeat. The dropped attempt does not restart the time:
    // one tick later the sale passes, although only that one tick lies between the two attempts.
    Sell(13);
    EXPECT_TRUE(Sent().empty()) << "500 ticks: still the same request";
    advanceTicks(1);
    Sell(13);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"op 2 13 1 50"})) << "501 ticks: a sale of its own";
    // A sale 0.4 s later is the player's own, not a double tap.
    Step();
    clock.AdvanceRealTime(0.4);
    Sell(13);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"op 2 13 1 50"}));

    // The sale's answer forgets it: the same item sells again at once, and its good's price is asked.
    Sell(13);
    EXPECT_TRUE(Sent().empty());
    auto answer = ExchangeItemOperateAck::Create();
    answer->operate_type = 2;
    answer->item_id = 13;
    answer->item_num = 1;
    answer->price = 50;
    Receive(*answer);
    // Zero means that no sale is remembered. The clock has not moved since the dropped sale, so
    // only the answer can make the next one pass.
    EXPECT_EQ(Commerce().LastSellOutId(), 0u);
    Sell(13);
    // The price request comes from the answer and so precedes the new sale. It asks for 12, the
    // good of item 13, not for 13.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list 12", "op 2 13 1 50"}));
    clock.SetFrameDelta(Platform::Engine::ManualClock::DefaultFrameDelta);
}

TEST_F(CommerceExchangeTest, PriceAnswersAreKeptAndTheWindowToldTheIds)
{
    auto answer = ExchangeItemListAck::Create();
    answer->item_num = 3;
    for (const uint16_t id : {Good7, Good12, Good30})
    {
        answer->item_list.push_back(Info(id));
    }
    Receive(*answer);
    // An answer without goods is still passed on, as an update with an empty text; the second
    // expected entry below is this one.
    auto empty = ExchangeItemListAck::Create();
    Receive(*empty);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ExchangeItemListUpdate), {"7,12,30"}},
                                                 {Id(GM::ExchangeItemListUpdate), {""}}}));
    const auto info = Commerce().GetExchangeItemRealtimeInfo(Good12);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->item_id, Good12);
    EXPECT_EQ(info->buy_price, 112u);
    EXPECT_EQ(info->sell_price, 102u);
    EXPECT_EQ(info->sell_rise_fall, -3);
    EXPECT_EQ(info->count_limit, 4000000000u);
    EXPECT_EQ(info->buy_sell_limit, 1);
    EXPECT_EQ(Commerce().GetExchangeItemRealtimeInfo(Good40), nullptr);

    // Clear forgets the market data only.
    Commerce().LoadCommerceData();
    Commerce().Clear();
    EXPECT_EQ(Commerce().GetExchangeItemRealtimeInfo(Good12), nullptr);
    EXPECT_EQ(Commerce().GetMainTypeWithoutXml(), (std::vector<int32_t>{1, 3}));
}

TEST_F(CommerceExchangeTest, TradeAnswersAskTheGoodsPriceAndTellTheWindow)
{
    struct Case
    {
        uint8_t operation;
        uint64_t itemId;
        std::string priced;
    };
    // The purchase id is 2^32 + 12, and its low 16 bits give good 12. For a sale the good is
    // looked up in the bags: item 21 is good 30, while item 99 is not held and leads to a request
    // for good 0.
    const Case cases[] = {
        // A purchase names the good in the low 16 bits.
        {1, (uint64_t{1} << 32) | Good12, "list 12"},
        // A sale names a bag item; one no longer held asks for good 0.
        {2, 21, "list 30"},
        {2, 99, "list 0"},
    };
    for (const Case& c : cases)
    {
        auto answer = ExchangeItemOperateAck::Create();
        answer->operate_type = c.operation;
        answer->item_id = c.itemId;
        // Read as signed 32-bit numbers, 4294967295 becomes -1, and 3000000000 becomes 3000000000
        // - 4294967296 = -1294967296. The item id is passed on as text in its full 64 bits.
        answer->item_num = 4294967295u;
        answer->price = 3000000000u;
        answer->result = 7;
        Receive(*answer);
        EXPECT_EQ(Sent(), (std::vector<std::string>{c.priced})) << c.itemId;
        // The window's 32-bit numbers take the wire's bits.
        EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::ExchangeItemOperateNotify),
                                                      {"7", std::to_string(c.operation),
                                                       std::to_string(c.itemId), "-1", "-1294967296"}}}))
            << c.itemId;
    }
}

TEST_F(CommerceExchangeTest, SellableItemsAreTheBagsThenTheTokensExchangeGoods)
{
    // Needed first, because what can be sold is judged by the catalogue; before loading the list
    // is empty, as the first test shows.
    Commerce().LoadCommerceData();
    // Item 14 is missing because good 500 is not on the exchange. Item 21 comes last because it
    // lies in the token container.
    EXPECT_EQ(Commerce().GetCanSellItems(), (std::vector<uint64_t>{11, 13, 21}));
}

} // namespace
