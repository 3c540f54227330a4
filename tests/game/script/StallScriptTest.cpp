// The stall faces of "LD" in real LuaJIT over the stall manager on a client connected to the loopback game
// server: the own stall's entries and values, and the stall last looked at, read by field name.

#include "tests/game/economy/StallTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

#include "game/item/ItemData.h"
#include "game/item/m_ITEM_INFO.h"

#include <gtest/gtest.h>

namespace StallTest
{
namespace
{

// Each test sends one Lua chunk through the fixture and compares the text it returns. The own
// stall is filled by the chunk's own setters and read back in that chunk, while the looked-at
// stall is filled in C++ by handing a query notice straight to the manager's handler. The seller's
// guid is above 4294967295, so a reading cut to 32 bits would give 104 instead of 4294967400.
constexpr uint64_t Seller = 4294967400ull;

using StallScriptTest = CorvaTest::ScriptFaceFixture<StallFixture>;

TEST_F(StallScriptTest, TheOwnStallsEntriesAndValuesAsTheStallWindowReadsThem)
{
    // The bag container must exist before the items go in. Only guids 11 and 14 are added, so the
    // loop over 11 to 14 also tries two guids the bag does not hold.
    CorvaGame::ItemDataManager::Instance()
        .AddBag(CorvaGame::Logic_define::container_type::container_type_bag)
        ->limitIndex = 50;
    AddBagItem(11, 0);
    AddBagItem(14, 1);
    // Guids 12 and 13 are not listed, which leaves 14 at index 1, since these indexes count from
    // zero while the Lua list counts from one. `second` was fetched before the price change yet
    // reads 70, so it is the live entry and not a snapshot. The predicted total is 5 * 1 + 70 * 3
    // = 215.
    EXPECT_EQ(Lua(R"lua(for guid = 11, 14 do LD.ModifyPutAwayItemInfo(guid, 5, 1) end
local listed = LD.GetPutAwayItemInfos()
local second = LD.GetPutAwayItemInfoByIndex(1)
LD.ModifyPutAwayItemInfo(14, 70, 3)
return Show(#listed, listed[1].guid, listed[2].guid, second.guid, second.price, LD.GetPutAwayItemInfoByIndex(1).price,
  LD.GetPutAwayItemInfoByIndex(1).amount, LD.GetPutAwayItemInfoByIndex(2), LD.CheckItemIsPutAway(12),
  LD.CheckItemIsPutAway(14), LD.GetPredictTotalSellPrice()))lua"),
              "2 11 14 14 70 70 3 nil false true 215");

    // Fifteen entries are the limit, even for changing a listed one.
    EXPECT_EQ(Lua(R"lua(for guid = 100, 115 do LD.ModifyPutAwayPetInfo(guid, 2, 1) end
LD.ModifyPutAwayPetInfo(100, 999, 9)
LD.RemovePutAwayPetInfoByIndex(20)
return Show(LD.CheckPetIsPutAway(114), LD.CheckPetIsPutAway(115), LD.GetPutAwayPetInfoByIndex(0).price,
  LD.GetPutAwayPetInfoByIndex(14).guid))lua"),
              "true false 2 114");

    // State 2 leaves the earlier 1 in place. The time is set in minutes and read as a clock: 90
    // gives 01:30:00, and 1500, which is 25 hours, drops the full day and gives 01:00:00. The
    // default guid is handed out once: the first read gives 77 and clears it, so the second gives
    // 0.
    EXPECT_EQ(Lua(R"lua(LD.SetStallName("")
local unnamed = LD.GetStallName()
LD.SetStallName("Fine goods")
LD.SetOfflineStallState(1)
LD.SetOfflineStallState(2)
LD.SetOfflineStallTime(90)
local ninety = LD.GetOfflineStallTime()
LD.SetOfflineStallTime(1500)
LD.SetDefaultPutAwayItemGuid(77)
return Show(unnamed, LD.GetStallName(), LD.GetOfflineStallState(), ninety, LD.GetOfflineStallTime(),
  LD.GetDefaultPutAwayItemGuid(), LD.GetDefaultPutAwayItemGuid(), #LD.GetTradingRecordInfos()))lua"),
              "杂货铺 Fine goods 1 01:30:00 01:00:00 77 0 0");
}

TEST_F(StallScriptTest, TheStallLookedAtIsReadByIndexAndItsOwnerCanBeMarked)
{
    // Infos, prices and amounts are parallel lists: entry 0 of each describes the same item or
    // pet, so every push needs its partners.
    auto notice = TradeStallQueryNtf::Create();
    notice->player_guid = Seller;
    notice->stall_name = "Fine goods";
    notice->item_num = 1;
    auto item = ITEM_INFO::Create();
    item->guid = 11;
    item->id = 1001;
    notice->item_infos.push_back(std::move(item));
    notice->item_prices.push_back(110);
    notice->item_amounts.push_back(4);
    notice->pet_num = 1;
    auto pet = PET_BRIEF_INFO::Create();
    pet->guid = 21;
    pet->name = "pet";
    pet->level = 8;
    pet->dye = DYE_INFO::Create();
    notice->pet_infos.push_back(std::move(pet));
    notice->pet_prices.push_back(2100);
    notice->pet_amounts.push_back(1);
    Stall().OnRev_StallQueryNtf(*notice);

    // Past either end of a list, a record reads as nil and a price or amount as 0, so a script
    // must test the record to tell a missing entry from a free one.
    ExpectValues(R"lua(local item = LD.GetQueryItemInfoByIndex(0)
local pet = LD.GetQueryPetInfoByIndex(0))lua",
                 {{"LD.GetQueryPlayerGuid()", "4294967400"},
                  {"LD.GetQueryStallName()", "Fine goods"},
                  {"LD.GetQueryItemInfosCount()", "1"},
                  {"LD.GetQueryPetInfosCount()", "1"},
                  {"item.guid", "11"},
                  {"item.id", "1001"},
                  {"pet.guid", "21"},
                  {"pet.name", "pet"},
                  {"pet.level", "8"},
                  {"pet.dye ~= nil", "true"},
                  {"LD.GetQueryItemPriceByIndex(0)", "110"},
                  {"LD.GetQueryItemAmountByIndex(0)", "4"},
                  {"LD.GetQueryPetPriceByIndex(0)", "2100"},
                  {"LD.GetQueryPetAmountByIndex(0)", "1"},
                  {"LD.GetQueryItemInfoByIndex(1)", "nil"},
                  {"LD.GetQueryPetInfoByIndex(-1)", "nil"},
                  {"LD.GetQueryItemPriceByIndex(1)", "0"},
                  {"LD.GetQueryPetAmountByIndex(3)", "0"},
                  {"LD.GetQueryPetDetailInfo()", "nil"}});
    // The mark is kept by guid: the state goes from 1 to 2 when the owner is added and leaves 2
    // once it is removed.
    EXPECT_EQ(Lua(R"lua(local before = LD.GetStallSubState(4294967400)
LD.AddSpecialFocusPlayerGuid(4294967400)
local marked = LD.GetStallSubState(4294967400)
LD.RemoveSpecialFocusPlayerGuid(4294967400)
return Show(before, marked, LD.GetStallSubState(4294967400) ~= 2))lua"),
              "1 2 true");
}

} // namespace
} // namespace StallTest
