// The open shop as the server's notices build it: the window of each shop type, the default selection,
// a pet shop's carry levels, the stock and buy-back notices, the faction shop and the goods pools.

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/shop/ShopTestSupport.h"

namespace
{

using namespace ShopTest;

// Feeds shop notices to the shop by direct call, through the message routing or over the loopback
// connection, then checks the state it holds and the events it raised. Opening a shop replaces the
// goods and the buy-back list of the one before, while the default selection lives on beside them.
// TakeRaised also empties the record of events, so tests call it after their setup to leave only
// what the step under test raises. Cases in a table mostly run against one shared shop, so an
// expected value may be left over from an earlier row and the rows can't be freely reordered.
class ShopGoodsTest : public ShopFixture
{
protected:
    // Walks by index, so the result shows the order of the goods as well as which are there. It
    // fits an ordinary shop only: with a faction shop open GetItemCount counts the faction goods
    // while GetItemInfoByIndex gives null, and the dereference would fail.
    static std::vector<uint16_t> GoodIds()
    {
        std::vector<uint16_t> ids;
        for (int32_t i = 0; i < Shop().GetItemCount(); ++i)
        {
            ids.push_back(Shop().GetItemInfoByIndex(i)->id);
        }
        return ids;
    }
    // Keeps order and duplicates, which the buy-back test needs to tell an appended entry from a
    // merged one.
    static std::vector<uint64_t> BuyBackGuids()
    {
        std::vector<uint64_t> guids;
        for (int32_t i = 0; i < Shop().GetBuyBackItemCount(); ++i)
        {
            guids.push_back(Shop().GetBuyBackItemInfoByIndex(i)->guid);
        }
        return guids;
    }
};

TEST_F(ShopGoodsTest, EachShopTypeOpensItsWindowAndOnlyShopsAndBagShopsShowTheBuyBackList)
{
    struct Case
    {
        uint8_t type;
        std::vector<std::string> raised;
        size_t buyBack;
    };
    // Type 4 opens no window, yet its goods are still taken in, as the count of 2 below checks.
    const std::vector<Case> cases = {
        {0, {"OpenWnd ShopUI"}, 2},
        {1, {"OpenWnd PetShopUI"}, 0},
        {2, {"OpenWnd ShopUI BagShop"}, 2},
        {3, {"OpenWnd MallExUI Shop:12"}, 0},
        {4, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Every type gets the same two buy-back entries, so a count of 0 comes from the shop type
        // and not from an empty notice.
        Shop().SetShopInfo(*ShopNotice(12, c.type, {1001, 2001}, {77, 78}));
        EXPECT_EQ(TakeRaised(), c.raised);
        EXPECT_EQ(static_cast<size_t>(Shop().GetBuyBackItemCount()), c.buyBack);
        EXPECT_EQ(Shop().GetItemCount(), 2);
        EXPECT_EQ(Shop().GetItemShopCostType(), 2);
    }
}

TEST_F(ShopGoodsTest, TheDefaultGoodMovesToTheFrontAndOutlivesTheShopUntilAPurchase)
{
    struct Case
    {
        std::string what;
        uint16_t defaultId;
        std::vector<uint16_t> goods;
        std::vector<uint16_t> order;
    };
    // The default is moved, not swapped: with 7 as default, 5 6 7 8 becomes 7 5 6 8, where a swap
    // would give 7 6 5 8. With 6 on sale twice only its first entry moves, so 5 6 7 6 becomes 6 5
    // 7 6.
    const std::vector<Case> cases = {
        {"no default", 0, {5, 6, 7}, {5, 6, 7}},
        {"on sale", 7, {5, 6, 7, 8}, {7, 5, 6, 8}},
        {"twice on sale: the first moves", 6, {5, 6, 7, 6}, {6, 5, 7, 6}},
        {"not on sale", 9, {5, 6, 7}, {5, 6, 7}},
        {"an empty shop", 9, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The default has to be set before the shop message, because the goods are put in order
        // while that message is taken in.
        Shop().SetDefaultSelectItem(c.defaultId);
        Shop().SetShopInfo(*ShopNotice(3, 0, c.goods));
        EXPECT_EQ(GoodIds(), c.order);
        // The index counts from 1 and is also 1 when there is no default, when the default is not
        // on sale and when the shop is empty. It can't be used to tell whether the good was found.
        EXPECT_EQ(Shop().GetDefaultSelectItemIndex(), 1);
        EXPECT_TRUE(Shop().GetDefaultPetSelectIndex().empty());
        EXPECT_EQ(Shop().GetDefaultSelectItem(), c.defaultId) << "a shop message keeps the default";
    }
    // An exchange shop moves it too; a pet shop and a bag shop do not.
    Shop().SetDefaultSelectItem(7);
    // The bag shop must come last, since the index check after the loop reads the shop that is
    // still open.
    for (const auto& [type, order] : {std::pair<uint8_t, std::vector<uint16_t>>{3, {7, 5}},
                                      std::pair<uint8_t, std::vector<uint16_t>>{2, {5, 7}}})
    {
        Shop().SetShopInfo(*ShopNotice(3, type, {5, 7}));
        EXPECT_EQ(GoodIds(), order) << static_cast<int>(type);
    }
    EXPECT_EQ(Shop().GetDefaultSelectItemIndex(), 2) << "in the bag shop the good stays second";
}

TEST_F(ShopGoodsTest, APetShopGroupsItsGoodsByCarryLevelAndSkipsAPetWithoutRow)
{
    // Each row gives a pet's id and carry level. Pet 99, which is on sale below, gets no row on
    // purpose.
    AddPetRow(11, 45);
    AddPetRow(12, 5);
    AddPetRow(13, 45);
    AddPetRow(14, 25);
    Shop().SetDefaultSelectItem(13);
    Shop().SetShopInfo(*ShopNotice(4, 1, {11, 12, 99, 13, 14}));
    // The levels arrive as 45, 5, 45, 25 and come out ascending, each one once.
    EXPECT_EQ(*Shop().GetPetCarryLevelList(), (std::vector<uint32_t>{5, 25, 45}));
    EXPECT_EQ(Shop().GetPetCountByLevel(45), 2);
    EXPECT_EQ(Shop().GetPetInfoByIndex(45, 0)->id, 11);
    EXPECT_EQ(Shop().GetPetInfoByIndex(45, 1)->id, 13);
    // The selection is the level, the position of that level and the position of the pet within
    // it, both counted from 1. Pet 13 has level 45, third of 5, 25, 45, and stands second there
    // after pet 11. The lookups by index above count from 0.
    EXPECT_EQ(Shop().GetDefaultPetSelectIndex(), (std::vector<int32_t>{45, 3, 2}));
    // The flat list still holds the skipped pet: 13 is fourth in 11, 12, 99, 13, 14.
    EXPECT_EQ(Shop().GetDefaultSelectItemIndex(), 4) << "a pet shop keeps the server's order";
    EXPECT_EQ(log.Count("pet 99 has no pet row"), 1u) << log.Text();

    struct Lookup
    {
        std::string what;
        uint32_t level;
        int32_t index;
        int32_t found; // the good's id, 0 for none, -1 for an index error
    };
    // A bad index within a level that exists throws, while a level that does not exist gives null
    // whatever the reason it is absent.
    for (const Lookup& l : std::vector<Lookup>{{"first of 5", 5, 0, 12},
                                               {"past the level", 5, 1, -1},
                                               {"before the level", 25, -1, -1},
                                               {"a level not present", 30, 0, 0},
                                               {"the level of the skipped pet's row", 0, 0, 0}})
    {
        if (l.found == -1)
        {
            EXPECT_THROW(Shop().GetPetInfoByIndex(l.level, l.index), std::out_of_range) << l.what;
            continue;
        }
        const auto good = Shop().GetPetInfoByIndex(l.level, l.index);
        EXPECT_EQ(good != nullptr ? good->id : 0, l.found) << l.what;
    }
    EXPECT_EQ(Shop().GetPetCountByLevel(30), 0);
    for (const auto& [index, level] : {std::pair{0, 5u}, std::pair{2, 45u}})
    {
        EXPECT_EQ(Shop().GetPetCarryLevelByIndex(index), level) << index;
    }
    // Three levels are present, so 3 is the first index past the end.
    for (const int32_t outside : {3, -1})
    {
        EXPECT_THROW(Shop().GetPetCarryLevelByIndex(outside), std::out_of_range) << outside;
    }

    // The next shop message empties the levels, also in the list a window still holds.
    const auto held = Shop().GetPetCarryLevelList();
    // The list is shared and cleared in place, so whoever keeps the pointer sees it change under
    // them and must not rely on its old indexes.
    Shop().SetShopInfo(*ShopNotice(5, 0, {11}));
    EXPECT_TRUE(held->empty());
    EXPECT_EQ(Shop().GetPetCountByLevel(45), 0);

    // Without a default nothing is preselected, not even a good of id 0.
    AddPetRow(0, 5);
    // Id 0 stands for no default. Pet 0 has a row and is on sale, so a plain comparison of ids
    // would wrongly select it; the count of 1 below proves it was really listed.
    Shop().SetDefaultSelectItem(0);
    Shop().SetShopInfo(*ShopNotice(6, 1, {0}));
    EXPECT_EQ(Shop().GetPetCountByLevel(5), 1);
    EXPECT_TRUE(Shop().GetDefaultPetSelectIndex().empty());
}

TEST_F(ShopGoodsTest, StockUpdatesChangeTheOpenShopsGoodAndAnnounceAllButTheSilentStock)
{
    struct Case
    {
        std::string what;
        bool faction;
        uint16_t shopId;
        uint16_t itemId;
        uint16_t amount;
        uint16_t stockAfter; // of good 6
        std::vector<std::string> raised;
    };
    // The rows build on each other. The 3 expected for another shop and for a good not on sale is
    // what the first row left, and the 2 for another faction shop comes from the row before it. An
    // amount of 65535 is stored like any other but raises no ShopItemNumChanged; a faction notice
    // still raises QueryGuildInfo then.
    const std::vector<Case> cases = {
        {"the open shop", false, 8, 6, 3, 3, {"ShopItemNumChanged"}},
        {"another shop", false, 9, 6, 4, 3, {"ShopItemNumChanged"}},
        {"a good not on sale", false, 8, 66, 4, 3, {"ShopItemNumChanged"}},
        {"the silent stock", false, 8, 6, 65535, 65535, {}},
        {"the faction shop's", true, 8, 6, 2, 2, {"QueryGuildInfo", "ShopItemNumChanged"}},
        {"another faction shop's", true, 9, 6, 1, 2, {"QueryGuildInfo", "ShopItemNumChanged"}},
        {"the faction shop's silent stock", true, 8, 6, 65535, 65535, {"QueryGuildInfo"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.faction)
        {
            // The shop is opened for the first faction row only. Opening it again for each row
            // would reset the stock and hide whether a notice for another shop was ignored.
            if (Shop().GetItemShopCostType() != ShopDataManager::FactionCostType)
            {
                Shop().SetFactionShopInfo(*FactionNotice(8, {5, 6}));
                // Gives good 6 a known stock of 3, so the first faction row has to change it to 2.
                Shop().OnReceiveFactionShopNumNtf(8, 6, 3);
                TakeRaised();
            }
            auto notice = TradeNpcFactionShopNumNtf::Create();
            notice->shop_id = c.shopId;
            notice->item_id = c.itemId;
            notice->item_amount = c.amount;
            CorvaGame::GameServerRouting::Route<TradeNpcFactionShopNumNtf::protocolid>(*notice);
            EXPECT_EQ(TakeRaised(), c.raised);
            EXPECT_EQ(Shop().GetFactionShopItemInfoByIndex(1)->num, c.stockAfter);
            // Good 5 keeps its opening stock, which shows that a notice touches only the good it
            // names.
            EXPECT_EQ(Shop().GetFactionShopItemInfoByIndex(0)->num, 5);
        }
        else
        {
            if (Shop().GetShopData().shop_id != 8)
            {
                Shop().SetShopInfo(*ShopNotice(8, 2, {5, 6}));
                TakeRaised();
            }
            auto notice = TradeNpcShopNumNtf::Create();
            notice->shop_id = c.shopId;
            // Despite its name the field carries the good's id: 6 is sent to a shop with just two
            // goods.
            notice->item_index = c.itemId;
            notice->item_amount = c.amount;
            CorvaGame::GameServerRouting::Route<TradeNpcShopNumNtf::protocolid>(*notice);
            EXPECT_EQ(TakeRaised(), c.raised);
            EXPECT_EQ(Shop().GetItemInfoById(6)->num, c.stockAfter);
            EXPECT_EQ(Shop().GetItemInfoById(5)->num, 10);
        }
    }
}

TEST_F(ShopGoodsTest, BuyBackNoticesAddAndRemoveByGuidAndAlwaysAnnounce)
{
    Shop().SetShopInfo(*ShopNotice(1, 0, {1001}, {70, 71}));
    TakeRaised();
    struct Case
    {
        std::string what;
        uint8_t kind;
        std::vector<uint64_t> guids;
        bool single; // through the one-item notice
        std::vector<uint64_t> after;
    };
    // Each row starts from the list the last one left. Adding does not look for duplicates, so 72
    // and 71 after 70, 71 give 70, 71, 72, 71, and removing 71 then takes both of its entries.
    // Kind 2 changes nothing, even for a GUID that is in the list.
    const std::vector<Case> cases = {
        {"two added", 0, {72, 71}, false, {70, 71, 72, 71}},
        {"a GUID not in the list removed", 1, {99}, false, {70, 71, 72, 71}},
        {"a removal takes every entry of the GUID", 1, {71}, false, {70, 72}},
        {"kind 2", 2, {70}, false, {70, 72}},
        {"nothing", 0, {}, false, {70, 72}},
        {"one added", 0, {73}, true, {70, 72, 73}},
        {"one removed", 1, {70}, true, {72, 73}},
        {"one of kind 2", 2, {72}, true, {72, 73}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        if (c.single)
        {
            auto notice = TradeNpcBuyBackItemNtf::Create();
            notice->opr_type = c.kind;
            // A one-item row must name exactly one GUID; at() throws if it names none.
            notice->item_info = WireItem(c.guids.at(0));
            CorvaGame::GameServerRouting::Route<TradeNpcBuyBackItemNtf::protocolid>(*notice);
        }
        else
        {
            auto notice = TradeNpcBuyBackNtf::Create();
            notice->opr_type = c.kind;
            notice->item_num = static_cast<uint16_t>(c.guids.size());
            for (const uint64_t guid : c.guids)
            {
                notice->item_info.push_back(WireItem(guid));
            }
            CorvaGame::GameServerRouting::Route<TradeNpcBuyBackNtf::protocolid>(*notice);
        }
        EXPECT_EQ(BuyBackGuids(), c.after);
        // The event is raised even when the list stays as it was, as for an unknown GUID, kind 2
        // or an empty notice.
        EXPECT_EQ(TakeRaised(), std::vector<std::string>{"ShopBuyBackItemNumChanged"});
    }
    // Two entries are left, so 2 is one past the end. A bad index gives null here, unlike the pet
    // lookups, which throw.
    EXPECT_EQ(Shop().GetBuyBackItemInfoByIndex(2), nullptr);
    EXPECT_EQ(Shop().GetBuyBackItemInfoByIndex(-1), nullptr);
    // An exchange shop shows no buy-back list.
    Shop().SetShopInfo(*ShopNotice(1, 3, {1001}, {70}));
    EXPECT_EQ(Shop().GetBuyBackItemCount(), 0);
}

// The notice arrives from the server: the guild's state is asked before the shop is built.
TEST_F(ShopGoodsTest, TheFactionShopAsksForTheGuildThenOpensInTheExchangeWindow)
{
    // An ordinary shop with a buy-back entry is opened first, so the checks below show that the
    // faction shop clears it.
    Shop().SetShopInfo(*ShopNotice(1, 0, {1001}, {70}));
    TakeRaised();
    ASSERT_TRUE(server.SendFrame(3, TradeNpcFactionShopNtf::protocolid,
                                 NetManagerSupport::Body(*FactionNotice(21, {405, 406}, 2))));
    // The frame is handled only while the network is pumped, so the test waits until the new shop
    // id is in place before it reads anything.
    ASSERT_TRUE(PumpNetwork([] { return Shop().GetShopData().shop_id == 21; }));
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{"QueryGuildInfo", "RefreshFactionShop", "OpenWnd MallExUI Shop:21"}));
    EXPECT_EQ(Shop().GetItemShopCostType(), 101);
    EXPECT_EQ(Shop().GetBuyBackItemCount(), 0);
    EXPECT_EQ(Shop().GetFactionShopResetCount(), 2);
    // The count follows the faction goods, although the ordinary shop data is now empty and its
    // index lookup gives null.
    EXPECT_EQ(Shop().GetItemCount(), 2);
    EXPECT_EQ(Shop().GetShopData().shop_type, 0);
    EXPECT_EQ(Shop().GetShopData().item_list.size(), 0u);
    EXPECT_EQ(Shop().GetFactionShopItemInfoByIndex(1)->id, 406);
    EXPECT_EQ(Shop().GetFactionShopItemInfoByIndex(1)->gold_bind, 50u);
    EXPECT_EQ(Shop().GetFactionShopItemInfoByIndex(2), nullptr);
    EXPECT_EQ(Shop().GetItemInfoByIndex(0), nullptr);
    // The first count matches the first good's stock of 5, the second any line with that prefix.
    // Both being 1 means the second good wrote no such line.
    EXPECT_EQ(log.Count("num-----------------------------------:5"), 1u) << log.Text();
    EXPECT_EQ(log.Count("num-----------------------------------:"), 1u) << "only the first good's";
}

TEST_F(ShopGoodsTest, CountsLargerThanTheirArraysCountWhatArrived)
{
    auto shop = ShopNotice(2, 0, {5, 6}, {70});
    // The counts are raised after the notice is built, so they promise 9 goods and 4 buy-back
    // entries where 2 and 1 are carried.
    shop->item_count = 9;
    shop->buy_back_item_count = 4;
    Shop().SetShopInfo(*shop);
    EXPECT_EQ(Shop().GetItemCount(), 2);
    EXPECT_EQ(Shop().GetBuyBackItemCount(), 1);
    // The stored count is corrected too, so code that loops up to it stays within the list.
    EXPECT_EQ(Shop().GetShopData().buy_back_item_count, 1);

    auto fewer = ShopNotice(2, 0, {5, 6, 7});
    fewer->item_count = 1;
    Shop().SetShopInfo(*fewer);
    EXPECT_EQ(GoodIds(), std::vector<uint16_t>{5}) << "a smaller count takes the first goods";

    auto faction = FactionNotice(3, {5});
    faction->item_count = 200;
    Shop().SetFactionShopInfo(*faction);
    EXPECT_EQ(Shop().GetItemCount(), 1);

    auto buyBack = TradeNpcBuyBackNtf::Create();
    buyBack->item_num = 3;
    buyBack->item_info.push_back(WireItem(80));
    Shop().OnRev_TradeNpcBuyBackNtf(*buyBack);
    // The shops opened just before had no buy-back entries, so the one carried item is the whole
    // list.
    EXPECT_EQ(BuyBackGuids(), std::vector<uint64_t>{80});
    // Three messages overstated a count, the first of them two counts, and three lines are
    // expected in all.
    EXPECT_EQ(log.Count("the carried ones"), 3u) << log.Text();
}

TEST_F(ShopGoodsTest, ReplacedGoodsGoBackToTheirPoolUnlessAWindowStillHoldsThem)
{
    Shop().SetShopInfo(*ShopNotice(1, 0, {5, 6, 7}, {70}));
    // A raw pointer is taken for comparing identity only. A GoodPtr would keep this good out of
    // the pool, as the held one below is.
    const auto* second = Shop().GetItemInfoByIndex(1).get();
    // The last good given back would be the first handed out again.
    const ShopDataManager::GoodPtr held = Shop().GetItemInfoByIndex(2);
    // Replacing 5, 6 and 7 frees the first two, while the third is still held. The last one given
    // back is handed out first, so good 8 gets the object that was 6 and one idle object remains.
    Shop().SetShopInfo(*ShopNotice(2, 0, {8}));
    EXPECT_EQ(held->id, 0) << "a released good is reset";
    EXPECT_EQ(Shop().GetItemInfoByIndex(0).get(), second) << "the next idle good is reused, the held one not";
    EXPECT_EQ(Shop().GetItemInfoByIndex(0)->id, 8);
    EXPECT_EQ(CorvaGame::m_SHOP_ITEM_INFO::Pool().GetCurCount(), 1);
    // Good 8 goes back to the ordinary pool, making 2 idle. The faction pool is separate and has
    // none idle while its two goods are on sale.
    Shop().SetFactionShopInfo(*FactionNotice(3, {5, 6}));
    EXPECT_EQ(CorvaGame::m_SHOP_ITEM_INFO::Pool().GetCurCount(), 2);
    EXPECT_EQ(CorvaGame::m_Faction_SHOP_ITEM_INFO::Pool().GetCurCount(), 0);
    // An empty shop is enough to send both faction goods back to their own pool.
    Shop().SetShopInfo(*ShopNotice(4, 0, {}));
    EXPECT_EQ(CorvaGame::m_Faction_SHOP_ITEM_INFO::Pool().GetCurCount(), 2);
}

} // namespace
