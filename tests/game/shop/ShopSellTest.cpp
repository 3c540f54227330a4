// The sell list: which bag items it takes and in what order, picking and taking back pieces, picking
// everything, the total price, and an item that leaves the bag before the next rebuild.

#include "tests/game/shop/ShopTestSupport.h"

namespace
{

using namespace ShopTest;

constexpr uint16_t Potion = 2001;   // sells for 5 gold
constexpr uint16_t Herb = 2002;     // sells for 7 bound gold
constexpr uint16_t Ore = 2003;      // sells for both: gold wins
constexpr uint16_t Keepsake = 2004; // not sold to shops
// SetUp adds no item row for this id, so an item of it has no sale data and stays off the sell
// list.
constexpr uint16_t Rowless = 2005;

class ShopSellTest : public ShopFixture
{
protected:
    // The rows are added after the base SetUp, because that call resets the item pools and both
    // managers.
    void SetUp() override
    {
        ShopFixture::SetUp();
        AddItemRow(Potion, 1, 5);
        AddItemRow(Herb, 1, 0, 7);
        AddItemRow(Ore, 1, 2, 9);
        // It has a gold price of 100 but a sale flag of 0, so the tests show that the flag
        // decides, not the price.
        AddItemRow(Keepsake, 0, 100);
    }
    static std::vector<uint64_t> Guids()
    {
        std::vector<uint64_t> guids;
        for (const CorvaGame::SellItemInfo& entry : Shop().GetSellItemInfo())
        {
            guids.push_back(entry.guid);
        }
        return guids;
    }
    static std::vector<int32_t> Times()
    {
        std::vector<int32_t> times;
        for (const CorvaGame::SellItemInfo& entry : Shop().GetSellItemInfo())
        {
            times.push_back(entry.SelectedTimes);
        }
        return times;
    }
    // Five sellable entries: 0 and 1 potions (amounts 1 and 2), 2 a herb (3), 3 ore (4), 4 a potion (9).
    static void FiveEntries()
    {
        // The slot is the GUID minus 100 and the slots run from 0 to 4, so GUID 102 sits in slot 2
        // and gets list index 2. The tests pick by GUID and expect indexes, and rely on this
        // match.
        for (const auto& [guid, id, amount] :
             {std::tuple{100, Potion, 1}, std::tuple{101, Potion, 2}, std::tuple{102, Herb, 3},
              std::tuple{103, Ore, 4}, std::tuple{104, Potion, 9}})
        {
            AddBagItem(container_type::container_type_bag, static_cast<uint64_t>(guid), id,
                       static_cast<uint16_t>(guid - 100), static_cast<uint16_t>(amount));
        }
        // The list is a snapshot of the bag, so it is rebuilt once all the items are in.
        Shop().RefreshSellInfo();
    }
};

TEST_F(ShopSellTest, TheListTakesTheSellableItemsOfTheBagThenOfTheTokenBagInSlotOrder)
{
    // The items go in out of slot order and the token bag first, so the expected order cannot come
    // from the order of insertion.
    AddBagItem(container_type::container_type_token, 900, Potion, 0, 1);
    AddBagItem(container_type::container_type_bag, 12, Herb, 5, 1);
    AddBagItem(container_type::container_type_bag, 11, Keepsake, 1, 1);
    AddBagItem(container_type::container_type_bag, 10, Potion, 2, 1);
    AddBagItem(container_type::container_type_bag, 13, Rowless, 3, 1);
    AddBagItem(container_type::container_type_warehouse, 500, Potion, 0, 1);
    AddBagItem(container_type::container_type_token, 901, Ore, 4, 1);
    Shop().RefreshSellInfo();
    // Bag slots 2 and 5 give 10 and 12, then token slots 0 and 4 give 900 and 901. Left out are 11
    // (sale flag 0), 13 (no item row) and 500 (in the warehouse).
    EXPECT_EQ(Guids(), (std::vector<uint64_t>{10, 12, 900, 901}));
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), -1);
    // With four entries the valid indexes are 0 to 3. Index 4, one past the end, and -1 must both
    // answer zeros.
    for (const auto& [index, guid, model, num] :
         {std::tuple{0, 10ull, Potion, 1}, std::tuple{3, 901ull, Ore, 1}, std::tuple{4, 0ull, uint16_t{0}, 0},
          std::tuple{-1, 0ull, uint16_t{0}, 0}})
    {
        EXPECT_EQ(Shop().GetItemGUIDByIndex(index), guid) << index;
        EXPECT_EQ(Shop().GetItemModelIDByIndex(index), model) << index;
        EXPECT_EQ(Shop().GetItemNumByIndex(index), num) << index;
    }
    // A shop message rebuilds it.
    Items().RemoveItemInfoInBag(12);
    // The notice carries no goods at all, and the sell list is still rebuilt from the bag without
    // item 12.
    Shop().SetShopInfo(*ShopNotice(1, 0, {}));
    EXPECT_EQ(Guids(), (std::vector<uint64_t>{10, 900, 901}));
    Shop().RestItemInfo();
    EXPECT_TRUE(Guids().empty());
}

TEST_F(ShopSellTest, ABagOfUnsellableItemsGivesAnEmptyListThatSelectingDoesNotChange)
{
    AddBagItem(container_type::container_type_bag, 11, Keepsake, 0, 4);
    // On an empty list even selecting everything leaves the current index at -1. On a filled list
    // the same call sets it to 0.
    for (const auto& action : {&ShopDataManager::RefreshSellInfo, &ShopDataManager::SelectAllBuyBackItem,
                               &ShopDataManager::UnSelectAllBuyBackItem})
    {
        (Shop().*action)();
        EXPECT_TRUE(Guids().empty());
        EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), -1);
        EXPECT_TRUE(Shop().GetSelectedSellItemIndexList().empty());
    }
    // Item 11 is in the bag but not on the list, so picking it must count nothing.
    Shop().SetItemSelectedStatus(11);
    EXPECT_EQ(Shop().GetItemSelectedTimes(11), 0);
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), -1);
}

TEST_F(ShopSellTest, PicksStopAtTheAmountAndTakeBacksAtZero)
{
    FiveEntries();
    struct Step
    {
        bool pick;
        uint64_t guid;
        int32_t times; // of that entry after the step
        // Entry indexes in the order of their first pick. An entry leaves when its count falls to
        // zero and joins at the end if picked again: 102 goes from the front of {2, 0} to the back
        // of {0, 2}.
        std::vector<int32_t> picked;
        // A pick makes its entry current. A take-back moves this only when it empties the current
        // entry, and then to the first picked entry, or to -1 when none is left.
        int32_t current;
    };
    const std::vector<Step> steps = {
        {true, 102, 1, {2}, 2},    {true, 102, 2, {2}, 2},     {true, 102, 3, {2}, 2},
        {true, 102, 3, {2}, 2}, // the fourth pick of three pieces
        {true, 100, 1, {2, 0}, 0}, {false, 102, 2, {2, 0}, 0}, {false, 102, 1, {2, 0}, 0},
        {false, 102, 0, {0}, 0}, // the first entry left in the list becomes current
        {false, 102, 0, {0}, 0}, // a fourth take-back changes nothing
        {true, 102, 1, {0, 2}, 2}, {false, 100, 0, {2}, 2},    {false, 102, 0, {}, -1},
        {true, 777, 0, {}, -1}, // an item not in the list
    };
    // The steps share one list and build on each other, so adding or moving a step changes what
    // the later ones must expect.
    for (size_t i = 0; i < steps.size(); ++i)
    {
        const Step& s = steps[i];
        SCOPED_TRACE(i);
        if (s.pick)
        {
            Shop().SetItemSelectedStatus(s.guid);
        }
        else
        {
            Shop().SetItemUnSelectedStatus(s.guid);
        }
        EXPECT_EQ(Shop().GetItemSelectedTimes(s.guid), s.times);
        EXPECT_EQ(Shop().GetSelectedSellItemIndexList(), s.picked);
        EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), s.current);
    }
}

TEST_F(ShopSellTest, PicksOfEntriesFourOneAndFourKeepTheFirstPickOrder)
{
    FiveEntries();
    for (const uint64_t guid : {104, 101, 104})
    {
        Shop().SetItemSelectedStatus(guid);
    }
    // The second pick of 104 raises its count to 2 but adds no second index and does not move the
    // first.
    EXPECT_EQ(Shop().GetSelectedSellItemIndexList(), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 4);
    Shop().SetItemUnSelectedStatus(104);
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 4) << "still one piece picked";
    Shop().SetItemUnSelectedStatus(104);
    EXPECT_EQ(Shop().GetSelectedSellItemIndexList(), (std::vector<int32_t>{1}));
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 1);
}

TEST_F(ShopSellTest, TheTotalPricesEachPickedPieceByGoldElseBoundGold)
{
    FiveEntries();
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 0);
    for (int i = 0; i < 3; ++i)
    {
        Shop().SetItemSelectedStatus(102); // a herb: bound gold 7
    }
    for (int i = 0; i < 2; ++i)
    {
        Shop().SetItemSelectedStatus(104); // a potion: gold 5
    }
    // Three herbs at 7 and two potions at 5: 21 + 10 = 31.
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 31);
    Shop().SetItemSelectedStatus(103); // ore: gold 2 over bound gold 9
    // One ore adds its gold price of 2, not 9 and not 11, so 31 becomes 33.
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 33);

    Shop().SelectAllBuyBackItem();
    EXPECT_EQ(Times(), (std::vector<int32_t>{1, 2, 3, 4, 9}));
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 0);
    // Entries picked before (2, 4, 3) keep their places, and the remaining ones follow in list
    // order (0, 1).
    EXPECT_EQ(Shop().GetSelectedSellItemIndexList(), (std::vector<int32_t>{2, 4, 3, 0, 1}));
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 5 * 1 + 5 * 2 + 7 * 3 + 2 * 4 + 5 * 9);
    Shop().UnSelectAllBuyBackItem();
    EXPECT_EQ(Times(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    EXPECT_TRUE(Shop().GetSelectedSellItemIndexList().empty());
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 0) << "0, not -1";
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 0);
}

TEST_F(ShopSellTest, TheTotalIsSixtyFourBit)
{
    // A new id keeps the Potion row from SetUp as it is. The price fits uint32_t but exceeds the
    // largest int32_t, so a single piece would already overflow a signed 32-bit total.
    AddItemRow(Potion + 100, 1, 4'000'000'000u);
    AddBagItem(container_type::container_type_bag, 1, Potion + 100, 0, 60000);
    AddBagItem(container_type::container_type_bag, 2, Potion + 100, 1, 60000);
    Shop().RefreshSellInfo();
    Shop().SelectAllBuyBackItem();
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), int64_t{4'000'000'000} * 120000);
}

TEST_F(ShopSellTest, AnItemThatLeftTheBagCountsAsNoPiecesUntilTheNextRebuild)
{
    FiveEntries();
    Shop().SetItemSelectedStatus(102);
    Shop().SetItemSelectedStatus(104);
    // There is no rebuild after this, so entry 2 stays on the list while its item is gone from the
    // bag.
    Items().RemoveItemInfoInBag(102);
    Shop().SetItemSelectedStatus(102);
    EXPECT_EQ(Shop().GetItemSelectedTimes(102), 1) << "no more pieces to pick";
    // A pick that adds no piece still makes its entry current; before it, entry 4 was current.
    EXPECT_EQ(Shop().GetCurSelectedSellItemIndex(), 2);
    // Amount and model id are looked up through the bag and fall to 0, while the GUID is kept in
    // the entry itself.
    EXPECT_EQ(Shop().GetItemNumByIndex(2), 0);
    EXPECT_EQ(Shop().GetItemModelIDByIndex(2), 0);
    EXPECT_EQ(Shop().GetItemGUIDByIndex(2), 102u);
    // Entry 2 still counts one picked herb, but its 7 is not added because the item cannot be
    // found.
    EXPECT_EQ(Shop().GetCurSelectedAllSellItemPrice(), 5) << "only the potion";
    Shop().SelectAllBuyBackItem();
    // Selecting everything sets each count to the amount now in the bag, so the count of the
    // missing herb drops from 1 to 0.
    EXPECT_EQ(Times(), (std::vector<int32_t>{1, 2, 0, 4, 9}));
    Shop().RefreshSellInfo();
    // The rebuild closes the gap: 103 moves from index 3 to 2 and 104 from 4 to 3, so an index
    // kept from before a rebuild may name another item.
    EXPECT_EQ(Guids(), (std::vector<uint64_t>{100, 101, 103, 104}));
}

} // namespace
