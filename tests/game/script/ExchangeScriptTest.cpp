// The exchange face of "LD" in real LuaJIT over the commerce manager on a client of the loopback game
// server: the catalogue texts and numbers, the goods to show with their price requests, the market data
// read by field name and the sellable items.

#include "framework/message/GameMessageIds.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/shop/CommerceDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace NetworkProtocol;
using CorvaGame::CommerceDataManager;
using CorvaGame::NOTIFY;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;
using container_type = CorvaGame::Logic_define::container_type;

// Checks the exchange functions of "LD" against a small fixed stock: SetUp fills the process-wide
// item and commerce managers and the two table pools, Lua chunks call the functions, and their
// results come back as one text with spaces between the values. The catalogue stays empty until a
// chunk calls LD.GetMainType or LD.LoadCommerceData, so the order of calls inside a chunk matters.
// Price requests are checked through Sent, which sends one for this id as an end mark; no row of
// the stock uses the id, so it can't be mistaken for a request under test.
constexpr uint16_t MarkerGood = 65535;

class ExchangeScriptTest : public CorvaTest::ScriptFaceFixture<CorvaTest::RoleServerFixture>
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base fixture ends SetUp here, before anything relies on the
        // server connection.
        ASSERT_NO_FATAL_FAILURE(ScriptFaceFixture::SetUp());
        // Pools and managers outlive a test, so they are reset first; rows and items of an earlier
        // test would otherwise join the counts below.
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CommerceDataManager::ResetInstanceForTests();
        CorvaGame::RegisterCommerceServices();
        CommerceDataManager::Instance().Initialization();
        // Type 1 gets subtypes 5, 2 and 5 in that order, which lets the tests tell load order from
        // number order; type 3 has a single good.
        AddGood(7, "铁矿石", 1, 5);
        AddGood(12, "铜矿石", 1, 2);
        AddGood(30, "木材", 1, 5);
        AddGood(40, "丝绸", 3, 1);
        // The key holds the type, and for a subtype "type_subtype": CommerceSubtype1_5 names
        // subtype 5 of type 1. Type 3 has no text here, so its entry shows the fallback name.
        AddConfig("CommerceType1", "矿产");
        AddConfig("CommerceSubtype1_5", "铁");
        AddConfig("CommerceSubtype1_2", "铜");
        auto& items = CorvaGame::ItemDataManager::Instance();
        items.AddBag(container_type::container_type_bag)->limitIndex = 50;
        items.AddBag(container_type::container_type_token)->limitIndex = 50;
        // Items 11 and 21 carry ids 7 and 30, which are goods, while item 14 carries id 500, which
        // is not. The sellable list is therefore 11 and 21, drawn from both containers.
        AddItem(container_type::container_type_bag, 11, 7, 0);
        AddItem(container_type::container_type_bag, 14, 500, 1);
        AddItem(container_type::container_type_token, 21, 30, 0);
        Step();
        // Frames sent while setting up are counted as seen, so the first call of Sent reports only
        // what the test itself caused.
        seen = server.Frames().size();
    }
    void TearDown() override
    {
        CommerceDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        exchangeDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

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
    // The site goes both into the item's record and into the call that files it, so the two agree.
    static void AddItem(container_type type, uint64_t guid, uint16_t id, uint16_t site)
    {
        auto info = ItemTest::Info(guid, id, site);
        info->amount = 1;
        info->container = static_cast<uint16_t>(type);
        CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(site, CorvaGame::ItemData::Create(type, info),
                                                                type);
    }
    // The price requests the server took since the last call, as "list 7,30".
    std::vector<std::string> Sent()
    {
        // The marker takes the same message route as a real price request and comes after the ones
        // under test, so a test can show that nothing was sent without guessing how long to wait.
        CorvaFramework::Modules::Message()->SendImmediate(static_cast<int32_t>(NOTIFY::ExchangeItemListReq),
                                                          {Boxed(std::to_string(MarkerGood))});
        return RequestsBeforeMarker("list " + std::to_string(MarkerGood), seen,
                                    [](const CorvaTest::ClientFrame& frame) -> std::string
                                    {
                                        if (frame.protocolId != ExchangeItemListReq::protocolid)
                                        {
                                            // An empty text stands for a frame that is no price
                                            // request; a price request without ids would still
                                            // read "list ".
                                            return "";
                                        }
                                        CorvaFramework::WireReader reader(frame.body);
                                        const auto request = ExchangeItemListReq::FromStream(reader);
                                        std::string text;
                                        for (const uint16_t id : request->item_id_list)
                                        {
                                            // The comma goes in only once there is text, so ids 7
                                            // and 30 give "7,30" with none at either end.
                                            text += (text.empty() ? "" : ",") + std::to_string(id);
                                        }
                                        return "list " + text;
                                    });
    }

    // How many of the server's frames earlier checks have already covered.
    size_t seen = 0;
};

TEST_F(ExchangeScriptTest, TheCatalogueIsReadAsTextsAndNumbersAndShownGoodsArePriced)
{
    // The first line reads the catalogue before it is loaded, hence 0 and nil; GetMainType then
    // fills it. The named subtypes come as 2, 5, the plain numbers in load order as 5, 2. For the
    // unknown type 9 the named call gives nil, the plain one an empty list.
    EXPECT_EQ(Lua(R"lua(local before = Show(#LD.GetMainTypeWithoutXml(), LD.GetSubtype(1))
local main = LD.GetMainType()
local named = LD.GetSubtype(1)
local subtypes = LD.GetSubtypeWithoutXml(1)
return Show(before, #main, main[1], main[2], LD.GetMainTypeWithoutXml()[2], #named, named[1], named[2], subtypes[1],
  subtypes[2], LD.GetSubtype(9), #LD.GetSubtypeWithoutXml(9)))lua"),
              "0 nil 2 1:矿产 3:未知名称 3 2 2:铜 5:铁 5 2 nil 0");

    EXPECT_EQ(Lua(R"lua(local shown = LD.GetShowExchangeItems(1, 5, "")
return Show(#shown, shown[1], shown[2], #LD.GetShowExchangeItems(9, 9, "")))lua"),
              "2 7 30 0");
    EXPECT_EQ(Sent(), std::vector<std::string>{"list 7,30"}) << "an unknown type pair asks for nothing";
    // With type and subtype 0 the search crosses subtypes: 7 (subtype 5) and 12 (subtype 2) both
    // contain the text, 30 does not.
    EXPECT_EQ(
        Lua(R"lua(local found = LD.GetShowExchangeItems(0, 0, "矿石") return Show(#found, found[1], found[2]))lua"),
        "2 7 12");
    EXPECT_EQ(Sent(), std::vector<std::string>{"list 7,12"});
}

// Without a search text the goods are the catalogue's own list: a window keeping it gets the same
// read-only object on every call. A search, or a type pair the catalogue lacks, builds a new list.
TEST_F(ExchangeScriptTest, TheShownGoodsAreTheCataloguesOwnListAndASearchANewOne)
{
    ExpectValues(R"lua(LD.LoadCommerceData()
kept = LD.GetShowExchangeItems(1, 5, "")
found = LD.GetShowExchangeItems(0, 0, "矿石"))lua",
                 {{"rawequal(kept, LD.GetShowExchangeItems(1, 5, ''))", "true"},
                  {"rawequal(kept, LD.GetShowExchangeItems(1, 5, nil))", "true"},
                  {"rawequal(found, LD.GetShowExchangeItems(0, 0, '矿石'))", "false"},
                  {"rawequal(LD.GetShowExchangeItems(9, 9, ''), LD.GetShowExchangeItems(9, 9, ''))", "false"},
                  {"Show(#kept, kept[1], kept[2], kept[3], kept[0])", "2 7 30 nil nil"},
                  {"(pcall(function() kept[1] = 12 end))", "false"},
                  {"kept[1]", "7"}});
    // Two requests come from the opening chunk and three from the first three comparisons. The 9,
    // 9 pair adds none, and reading the kept list sends nothing.
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"list 7,30", "list 7,12", "list 7,30", "list 7,30", "list 7,12"}))
        << "every call asks for the prices";
}

TEST_F(ExchangeScriptTest, MarketDataIsReadByFieldNameAndTheSellableItemsListed)
{
    auto answer = ExchangeItemListAck::Create();
    answer->item_num = 1;
    auto info = EXCHANGE_ITEM_INFO::Create();
    info->item_id = 12;
    info->buy_price = 112;
    info->sell_price = 102;
    info->sell_rise_fall = -3;
    // The value lies above 2147483647, so it would turn negative if it passed through a signed
    // 32-bit number on its way to Lua.
    info->count_limit = 4000000000u;
    info->buy_sell_limit = 1;
    answer->item_list.push_back(std::move(info));
    ASSERT_TRUE(server.SendFrame(3, ExchangeItemListAck::protocolid, NetManagerSupport::Body(*answer)));
    // The chunk below must not run before the answer is handled, or the record for 12 would still
    // be nil.
    ASSERT_TRUE(PumpNetwork(
        [] { return CommerceDataManager::Instance().GetExchangeItemRealtimeInfo(12) != nullptr; }));

    // Market data can be read before the catalogue is loaded, but the sellable list is empty until
    // then, although the bags are already filled. Good 40 is in the catalogue and still gives nil,
    // because the answer held only 12.
    EXPECT_EQ(Lua(R"lua(local i = LD.GetExchangeItemRealtimeInfo(12)
local before = #LD.GetCanSellItems()
LD.LoadCommerceData()
local sellable = LD.GetCanSellItems()
return Show(i.item_id, i.buy_price, i.sell_price, i.sell_rise_fall, i.count_limit, i.buy_sell_limit,
  LD.GetExchangeItemRealtimeInfo(40), before, #sellable, sellable[1], sellable[2]))lua"),
              "12 112 102 -3 4000000000 1 nil 0 2 11 21");
}

} // namespace
