// The trade mall against the loopback game server: the offer list and the chart as they arrive, the
// sorted show list, the lookups by template, the purchase, list, chart and pet requests as the server
// reads them, and the pet detail cache.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/economy/MallDataManager.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemPools.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetRecords.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::MallDataManager;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// Drives the mall from both ends: answers go out from the loopback server and are checked through
// the manager's getters and the messages it raises, while notifications go in on the bus and are
// checked as the requests the server took. Both directions are asynchronous, so this number, which
// no test uses for an offer, marks the end of each batch. Receive sends it in a purchase answer,
// and Sent sends it in a pet query. A test that used it for a real offer would end its own batch
// early.
constexpr uint32_t MarkerIndex = 2000000000u;

// An offer in short form. The defaults for category and price kind are the ones GetShowList(1, 2)
// asks for, so an offer is shown unless a test changes them, and two offers that differ only in
// number tie on every other sort key.
struct Offer
{
    uint32_t index;
    uint16_t id = 1;
    uint8_t isNew = 0;
    uint32_t time = 0;
    uint8_t commend = 0;
    uint8_t category = 1;
    uint8_t valueType = 2;
    uint8_t templateType = 0;
};

// The amounts and prices are the same for every offer, so a test can check that they come through
// without setting them.
MALL_ITEM_INFO::Ptr Wire(const Offer& offer)
{
    auto info = MALL_ITEM_INFO::Create();
    info->item_index = offer.index;
    info->item_id = offer.id;
    info->item_type = offer.category;
    info->template_type = offer.templateType;
    info->value_type = offer.valueType;
    info->is_new = offer.isNew;
    info->time = offer.time;
    info->is_commend = offer.commend;
    info->num = 5;
    info->max_num = 9;
    info->price = 300;
    info->discount = 80;
    info->integral = 7;
    return info;
}

// Serves both the list and the chart answer, which share the same two fields. The count is cut to
// one byte, so at most 255 offers fit: 256 would announce 0.
template <class Ack> typename Ack::Ptr List(const std::vector<Offer>& offers)
{
    auto ack = Ack::Create();
    ack->item_count = static_cast<uint8_t>(offers.size());
    for (const Offer& offer : offers)
    {
        ack->item_list.push_back(Wire(offer));
    }
    return ack;
}

class MallDataManagerTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        MallDataManager::ResetInstanceForTests();
        for (const GM id : {GM::MallListUpdate, GM::MallChartsUpdate, GM::MallBuyAck, GM::MallQueryPetUpdate})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &MallDataManagerTest::OnRaised));
        }
        CorvaGame::RegisterTradeServices();
        Mall().Initialization();
        Step();
        // Frames and messages from the set-up are skipped here, so Sent and TakeRaised report only
        // what the test itself causes.
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        MallDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static MallDataManager& Mall() { return MallDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters = {})
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    // Sends the answer, then a purchase answer of a marker number it waits for: everything before it
    // was handled. The marker's own message is not recorded.
    template <class Message> void Receive(const Message& message)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        TradeMallBuyAck marker;
        marker.item_index = MarkerIndex;
        // Each call waits for its own number: the third Receive waits until lastMarker is 3, so a
        // marker left from the second cannot end the wait.
        marker.item_amount = ++markers;
        ASSERT_TRUE(server.SendFrame(3, TradeMallBuyAck::protocolid, NetManagerSupport::Body(marker)));
        ASSERT_TRUE(PumpNetwork([&] { return lastMarker == markers; }));
    }
    void ReceiveList(const std::vector<Offer>& offers) { Receive(*List<TradeMallListAck>(offers)); }
    void ReceiveChart(const std::vector<Offer>& offers) { Receive(*List<TradeMallChartsAck>(offers)); }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        // The id is tested first, so the first parameter is read as a number only for purchase
        // answers; other messages may carry another type there.
        if (message.ID() == Id(GM::MallBuyAck) && message.Get<int64_t>(0) == MarkerIndex)
        {
            lastMarker = message.Get<uint16_t>(1);
            return;
        }
        // Ids are written relative to MallListUpdate, which keeps the expected texts short: 0 is
        // the list, 1 the chart, 2 a purchase answer and 3 a pet.
        std::string text = std::to_string(message.ID() - Id(GM::MallListUpdate));
        // The loop ends at the first null parameter, so it relies on Get answering null past the
        // last one. A null in the middle would cut the text short.
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            text += " " + message.Get(i).ToString();
        }
        raised.push_back(text);
    }
    // The messages delivered since the last call ("0 2": GM.MallListUpdate with 2), after one more frame.
    std::vector<std::string> TakeRaised()
    {
        Step();
        std::vector<std::string> taken;
        taken.swap(raised);
        return taken;
    }

    // The mall requests the server took since the last call. A pet query of the marker number ends them.
    std::vector<std::string> Sent()
    {
        // Sent through the same manager after everything under test, so requests made earlier
        // reach the server ahead of it.
        Notify(NOTIFY::MallQueryPet, {Boxed(static_cast<int64_t>(MarkerIndex))});
        std::vector<std::string> texts;
        for (;;)
        {
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, seen);
            if (!frame)
            {
                ADD_FAILURE() << "the marker request never came";
                return texts;
            }
            CorvaFramework::WireReader reader(frame->body);
            switch (frame->protocolId)
            {
            case TradeMallBuy::protocolid:
            {
                const auto r = TradeMallBuy::FromStream(reader);
                texts.push_back("buy " + std::to_string(r->item_index) + " " +
                                std::to_string(r->item_amount));
                break;
            }
            case TradeMallListReq::protocolid:
                texts.push_back("list");
                break;
            case TradeMallChartsReq::protocolid:
                texts.push_back("charts");
                break;
            case TradeMallQueryReq::protocolid:
            {
                const uint32_t index = TradeMallQueryReq::FromStream(reader)->item_index;
                // The marker itself is left out of the result, so a test that caused no request
                // gets an empty list.
                if (index == MarkerIndex)
                {
                    return texts;
                }
                texts.push_back("query " + std::to_string(index));
                break;
            }
            // Other protocols on the same connection are passed over and do not end the loop.
            default:
                break;
            }
        }
    }

    uint16_t markers = 0;
    uint16_t lastMarker = 0;
    std::vector<std::string> raised;
    size_t seen = 0;
};

TEST_F(MallDataManagerTest, TheShowListSortsByFlagsTimeChartAndTemplate)
{
    struct Case
    {
        const char* name;
        Offer x;
        Offer y;
        std::vector<uint32_t> chart; // offer numbers, in the chart's order
        std::vector<uint32_t> shown;
    };
    // Where it can, a case sets a lower key against the one it tests. With the chart 7, 8, 9, 2,
    // offer 2 has a place and offer 1 has none, so 2 leads although offer 1 has the larger
    // template, 9 against 1. With the chart 1, 2, 1, the last place of offer 1 is behind offer 2,
    // so 2 leads; by its first place, 1 would.
    const std::vector<Case> cases = {
        {"later time first", {.index = 1, .time = 10}, {.index = 2, .time = 20}, {}, {2, 1}},
        {"new before a later time",
         {.index = 1, .isNew = 1, .time = 10},
         {.index = 2, .time = 20},
         {},
         {1, 2}},
        {"time before recommended",
         {.index = 1, .time = 20},
         {.index = 2, .time = 10, .commend = 1},
         {},
         {1, 2}},
        {"recommended first", {.index = 1}, {.index = 2, .commend = 1}, {}, {2, 1}},
        {"on the chart at 3 before none", {.index = 1, .id = 9}, {.index = 2, .id = 1}, {7, 8, 9, 2}, {2, 1}},
        {"earlier on the chart first", {.index = 1}, {.index = 2}, {2, 5, 1}, {2, 1}},
        {"the last chart place counts", {.index = 1}, {.index = 2}, {1, 2, 1}, {2, 1}},
        {"off the chart the larger template", {.index = 1, .id = 3}, {.index = 2, .id = 8}, {}, {2, 1}},
        {"equal in all five: the number", {.index = 9, .id = 3}, {.index = 4, .id = 3}, {}, {4, 9}},
    };
    for (const Case& c : cases)
    {
        std::vector<Offer> chart;
        for (const uint32_t index : c.chart)
        {
            chart.push_back({.index = index});
        }
        // Sent even when empty, because an answer replaces the whole chart and the previous case's
        // places must not carry over.
        ReceiveChart(chart);
        // Other categories and price kinds are left out.
        ReceiveList({c.x, {.index = 50, .category = 2}, c.y, {.index = 51, .valueType = 3}});
        EXPECT_EQ(Mall().GetShowList(1, 2), c.shown) << c.name;
        // The same two offers in reverse order must give the same result, which rules out a tie
        // settled by arrival.
        ReceiveList({c.y, c.x});
        EXPECT_EQ(Mall().GetShowList(1, 2), c.shown) << c.name << ", arrived the other way";
    }
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "a known list asks for nothing";
}

TEST_F(MallDataManagerTest, AnswersReplaceTheListAndTheChartWhole)
{
    ReceiveList({{.index = 1, .id = 10}, {.index = 2, .id = 20}});
    ReceiveChart({{.index = 2}, {.index = 1}, {.index = 2}});
    ReceiveList({{.index = 3, .id = 30}, {.index = 3, .id = 31}});
    // The last text says 2 although both entries have number 3: the message gives the entries
    // received, not the distinct offers kept.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"0 2", "1 3", "0 2"}));
    EXPECT_EQ(Mall().GetMallItemInfo(1), nullptr);
    ASSERT_NE(Mall().GetMallItemInfo(3), nullptr);
    EXPECT_EQ(Mall().GetMallItemInfo(3)->item_id, 31) << "the later entry of a number stays";
    const auto offer = Mall().GetMallItemInfo(3);
    EXPECT_EQ(
        std::vector<uint32_t>({offer->num, offer->max_num, offer->price, offer->discount, offer->integral}),
        (std::vector<uint32_t>{5, 9, 300, 80, 7}));
    // Unlike the offers, the chart keeps repeats: 2, 1, 2 stays three entries long.
    EXPECT_EQ(Mall().RankList().size(), 3u);
    Mall().Clear();
    EXPECT_EQ(Mall().GetMallItemInfo(3), nullptr);
    EXPECT_TRUE(Mall().RankList().empty());
}

TEST_F(MallDataManagerTest, LookupsByTemplateFindTheFirstOfferThatArrived)
{
    ReceiveList({{.index = 9, .id = 70, .templateType = 1},
                 {.index = 5, .id = 70, .templateType = 0},
                 {.index = 3, .id = 70, .templateType = 0},
                 {.index = 4, .id = 80, .templateType = 1}});
    // Offer 9 arrived first but is of kind 1, and offer 3 has a smaller number but came later, so
    // 5 is the answer. Zero stands for not on sale.
    EXPECT_EQ(Mall().IsItemOnSale(70), 5u);
    EXPECT_EQ(Mall().IsItemOnSale(80), 0u) << "kind 1 is not an item";
    EXPECT_EQ(Mall().IsItemOnSale(81), 0u);
    ASSERT_NE(Mall().GetMallItemInfoById(70, 1), nullptr);
    EXPECT_EQ(Mall().GetMallItemInfoById(70, 1)->item_index, 9u);
    // 70 + 65536 is 65606, whose low 16 bits are 70, and the low 8 bits of 256 are 0, so this
    // finds the same offer as template 70 of kind 0.
    ASSERT_NE(Mall().GetMallItemInfoById(70 + 65536, 256), nullptr)
        << "the low bits name the template and kind";
    EXPECT_EQ(Mall().GetMallItemInfoById(70 + 65536, 256)->item_index, 5u);
    EXPECT_EQ(Mall().GetMallItemInfoById(80, 0), nullptr);
}

TEST_F(MallDataManagerTest, TheWindowsRequestsReachTheServer)
{
    struct Case
    {
        NOTIFY id;
        std::vector<Boxed> parameters;
        std::vector<std::string> sent;
    };
    // 4000000001 is above the largest signed 32-bit value, 2147483647, so it must pass through as
    // a wider number. An amount of 0, a missing amount and a missing pet number each send nothing.
    const std::vector<Case> cases = {
        {NOTIFY::MallBuyReq, {Boxed(int64_t{4000000001}), Boxed(3)}, {"buy 4000000001 3"}},
        {NOTIFY::MallBuyReq, {Boxed(7), Boxed(0)}, {}},
        {NOTIFY::MallBuyReq, {Boxed(7)}, {}},
        {NOTIFY::MallMallListReq, {}, {"list"}},
        {NOTIFY::MallChartsReq, {}, {"charts"}},
        {NOTIFY::MallQueryPet, {Boxed(12)}, {"query 12"}},
        {NOTIFY::MallQueryPet, {}, {}},
    };
    for (const Case& c : cases)
    {
        Notify(c.id, c.parameters);
        EXPECT_EQ(Sent(), c.sent) << static_cast<int32_t>(c.id);
    }
    // Before any list: both asked for once per call, and nothing shown.
    EXPECT_TRUE(Mall().GetShowList(1, 2).empty());
    // Asking once does not silence the next call: until a list arrives, each call sends both
    // requests again.
    EXPECT_TRUE(Mall().GetShowList(1, 2).empty());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"list", "charts", "list", "charts"}));
    // An answer with every field at its default is still announced, as the text "2 0 0" below.
    Receive(TradeMallBuyAck{});
    TradeMallBuyAck bought;
    bought.item_index = 12;
    bought.item_amount = 2;
    Receive(bought);
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"2 0 0", "2 12 2"}));
}

TEST_F(MallDataManagerTest, APetLookedAtTwiceIsCachedOnce)
{
    std::shared_ptr<const CorvaGame::Pet_Detail_Info> held;
    for (const char* name : {"first", "second"})
    {
        TradeMallQueryAck ack;
        ack.pet_info = PET_DETAIL_INFO::Create();
        // The largest unsigned 64-bit value: it would turn negative if it passed through a signed
        // number, and the texts below would show it.
        ack.pet_info->guid = 18446744073709551615u;
        ack.pet_info->name = name;
        ack.pet_info->dye = DYE_INFO::Create();
        Receive(ack);
        // Taken on the first pass only, so it still points to the first pet when the second answer
        // replaces it.
        if (held == nullptr)
        {
            held = Mall().GetMallPetInfo(18446744073709551615u);
        }
    }
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"3 18446744073709551615", "3 18446744073709551615"}));
    const auto pet = Mall().GetMallPetInfo(18446744073709551615u);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->name, "second");
    // The first is dropped, not pooled: a window that still holds it keeps reading its own pet.
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->name, "first");
    EXPECT_EQ(CorvaGame::Pet_Detail_Info::m_PetDetailInfoPools().GetCurCount(), 0) << "the first was dropped";
    EXPECT_EQ(CorvaGame::PetDataManager::Instance().GetPetDetailInfo(std::string("18446744073709551615")),
              pet)
        << "the pet detail lookup asks the mall last";
    // The mall was the only source of this pet, so clearing it empties the lookup through
    // PetDataManager as well.
    Mall().Clear();
    EXPECT_EQ(Mall().GetMallPetInfo(18446744073709551615u), nullptr);
    EXPECT_EQ(CorvaGame::PetDataManager::Instance().GetPetDetailInfo(std::string("18446744073709551615")),
              nullptr);
}

} // namespace
