// The shop and mall faces of "LD" in real LuaJIT over the shop and mall managers on a client connected to
// the loopback game server: goods read by field name, the sell list's picks, and the requests the faces
// send as the server reads them.

#include "tests/game/script/ScriptFaceTestSupport.h"
#include "tests/game/shop/ShopTestSupport.h"

#include "game/economy/MallDataManager.h"

#include <gtest/gtest.h>

namespace ShopTest
{
namespace
{

using Strings = std::vector<std::string>;

constexpr uint16_t Potion = 3001;

// Goods `index` of item `id`, item type and currency as given.
auto MallGoods(uint32_t index, uint16_t id, uint8_t itemType, uint8_t valueType)
{
    auto info = MALL_ITEM_INFO::Create();
    info->item_index = index;
    info->item_id = id;
    info->item_type = itemType;
    info->value_type = valueType;
    info->price = 100;
    return info;
}

class ShopScriptTest : public CorvaTest::ScriptFaceFixture<ShopFixture>
{
protected:
    void SetUp() override
    {
        ScriptFaceFixture::SetUp();
        CorvaGame::MallDataManager::ResetInstanceForTests();
        CorvaGame::MallDataManager::Instance().Initialization();
    }
    void TearDown() override
    {
        CorvaGame::MallDataManager::ResetInstanceForTests();
        ScriptFaceFixture::TearDown();
    }
};

TEST_F(ShopScriptTest, TheOpenShopsGoodsAndTheGuildShopAreReadByFieldNameAndNeutralWithoutAShop)
{
    EXPECT_EQ(Lua(R"lua(return Show(LD.GetItemCount(), LD.GetItemShopCostType(), LD.GetItemInfoByIndex(0),
  LD.GetBuyBackItemCount(), LD.GetFactionShopItemInfoByIndex(0), #LD.GetPetCarryLevelList(), LD.GetDefaultSelectItemIndex()))lua"),
              "0 0 nil 0 nil 0 1");
    Shop().SetShopInfo(*ShopNotice(12, 0, {1001, 2001}, {77, 78}));
    EXPECT_EQ(Lua(R"lua(LD.SetDefaultSelectItem(2001)
local good = LD.GetItemInfoByIndex(1)
local back = LD.GetBuyBackItemInfoByIndex(1)
local ok = pcall(function() good.price = 1 end)
return Show(LD.GetItemCount(), LD.GetItemShopCostType(), good.id, good.num, LD.GetItemInfoById(1001).id,
  LD.GetItemInfoById(5), LD.GetItemInfoByIndex(2), LD.GetBuyBackItemCount(), back.guid, LD.GetBuyBackItemInfoByIndex(2), ok))lua"),
              "2 2 2001 10 1001 nil nil 2 78 nil false");
    TakeRaised();

    Shop().SetFactionShopInfo(*FactionNotice(8, {106, 207}, 3));
    EXPECT_EQ(Lua(R"lua(local good = LD.GetFactionShopItemInfoByIndex(1)
return Show(good.id, good.num, good.gold_bind, good.contribution, LD.GetFactionShopResetCount(),
  LD.GetFactionShopItemInfoByIndex(2)))lua"),
              "207 7 50 5 3 nil");
}

// The shop's own answers reach the script unchanged: no reset count is 0 without a shop, a pet shop's
// index outside its lists is the calling script's error, and a carry level not offered reads nil.
TEST_F(ShopScriptTest, APetShopsIndexOutsideItsListsIsTheScriptsErrorAndNoShopHasNoResets)
{
    EXPECT_EQ(Lua("return Show(LD.GetFactionShopResetCount())"), "0");
    AddPetRow(11, 45);
    AddPetRow(12, 5);
    Shop().SetShopInfo(*ShopNotice(4, 1, {11, 12}));
    TakeRaised();
    EXPECT_EQ(Lua(R"lua(local level = LD.GetPetCarryLevelByIndex(1)
local good = LD.GetPetInfoByIndex(level, 0)
local okLevel, levelError = pcall(LD.GetPetCarryLevelByIndex, 2)
local okPet, petError = pcall(LD.GetPetInfoByIndex, 45, 1)
return Show(level, good.id, LD.GetPetInfoByIndex(30, 0), okLevel, okPet,
  tostring(levelError):find("outside the 2 carry levels", 1, true) ~= nil,
  tostring(petError):find("outside the 1 pets of carry level 45", 1, true) ~= nil))lua"),
              "45 11 nil false false true true");
}

// A window keeping the carry levels holds the shop's own list: the next pet shop's levels show in it,
// and a shop without pets leaves it empty to read.
TEST_F(ShopScriptTest, KeptCarryLevelsFollowTheOpenPetShop)
{
    AddPetRow(11, 45);
    AddPetRow(12, 5);
    AddPetRow(13, 20);
    Shop().SetShopInfo(*ShopNotice(4, 1, {11}));
    TakeRaised();
    ASSERT_EQ(Lua("keptLevels = LD.GetPetCarryLevelList() return Show(#keptLevels, keptLevels[1])"), "1 45");
    Shop().SetShopInfo(*ShopNotice(5, 1, {11, 12, 13}));
    TakeRaised();
    EXPECT_EQ(Lua(R"lua(return Show(#keptLevels, keptLevels[1], keptLevels[2], keptLevels[3], keptLevels[4],
  rawequal(keptLevels, LD.GetPetCarryLevelList()), (pcall(function() keptLevels[1] = 1 end))))lua"),
              "3 5 20 45 nil true false");
    Shop().SetShopInfo(*ShopNotice(12, 0, {1001}));
    TakeRaised();
    EXPECT_EQ(Lua("collectgarbage() return Show(#keptLevels, keptLevels[1])"), "0 nil");
}

TEST_F(ShopScriptTest, PicksOfTheSellListStopAtTheStackAndTheOneKeyPurchaseReachesTheServer)
{
    AddItemRow(Potion, 1, 5);
    AddBagItem(container_type::container_type_bag, 100, Potion, 0, 3);
    AddBagItem(container_type::container_type_bag, 101, Potion, 1, 2);
    EXPECT_EQ(Lua(R"lua(LD.RefreshSellInfo()
for i = 1, 4 do LD.SetItemSelectedStatus(100) end
local picked = LD.GetItemSelectedTimes(100)
LD.SetItemUnSelectedStatus(100)
return Show(picked, LD.GetItemSelectedTimes(100), LD.GetItemSelectedTimes(777), LD.GetItemGUIDByIndex(1),
  LD.GetItemModelIDByIndex(1), LD.GetItemNumByIndex(1), LD.GetItemGUIDByIndex(2), LD.GetCurSelectedSellItemIndex()))lua"),
              "3 2 0 101 3001 2 0 0");
    EXPECT_EQ(Lua(R"lua(LD.SelectAllBuyBackItem()
local all = Show(LD.GetItemSelectedTimes(100), LD.GetItemSelectedTimes(101))
LD.UnSelectAllBuyBackItem()
local none = Show(LD.GetItemSelectedTimes(100), LD.GetCurSelectedAllSellItemPrice())
LD.RestItemInfo()
return Show(all, none, LD.GetItemGUIDByIndex(0), LD.GetCurSelectedSellItemIndex()))lua"),
              "3 2 0 0 0 0");

    EXPECT_EQ(Lua(R"lua(LD.OneKeyPurchase({11, 12}, {3, 4}) return "")lua"), "");
    EXPECT_EQ(Sent(), Strings{"onekey 2 [11,12] [3,4]"});
}

TEST_F(ShopScriptTest, TheMallsShowListAsksForTheGoodsWhileNoneAreHeldThenReadsThem)
{
    auto& mall = CorvaGame::MallDataManager::Instance();
    const size_t before = server.Frames().size();
    EXPECT_EQ(Lua(R"lua(return Show(#LD.GetShowList(1, 2), LD.GetMallItemInfo(5), LD.IsItemOnSale(1)))lua"),
              "0 nil 0");
    size_t at = before;
    std::vector<uint16_t> asked;
    for (int i = 0; i < 2; ++i)
    {
        const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, at);
        ASSERT_TRUE(frame.has_value());
        asked.push_back(frame->protocolId);
    }
    EXPECT_EQ(asked, (std::vector<uint16_t>{TradeMallListReq::protocolid, TradeMallChartsReq::protocolid}));

    auto list = TradeMallListAck::Create();
    for (const uint32_t index : {5u, 6u})
    {
        auto info = MALL_ITEM_INFO::Create();
        info->item_index = index;
        info->item_id = static_cast<uint16_t>(index + 1000);
        info->item_type = 1;
        info->value_type = 2;
        info->price = 300;
        info->discount = 80;
        list->item_list.push_back(std::move(info));
    }
    list->item_count = 2;
    mall.OnRecv_TradeMallListAck(*list);
    EXPECT_EQ(Lua(R"lua(local goods = LD.GetMallItemInfo(6)
local shown = LD.GetShowList(1, 2)
return Show(goods.item_index, goods.item_id, goods.price, goods.discount, goods.template_type,
  LD.GetMallItemInfoById(1005, 0).item_index, LD.GetMallItemInfoById(1005, 1), #shown, LD.IsItemOnSale(1006)))lua"),
              "6 1006 300 80 0 5 nil 2 6");
}

// The mall faces take their goods index, item type and currency as plain int: a number that no goods
// has finds none (nil, an empty list) instead of ending the script or wrapping onto the goods of another
// type, and the list requests still go out.
TEST_F(ShopScriptTest, AnItemTypeOrCurrencyOutsideAByteStillAsksForTheGoodsAndFindsNone)
{
    const size_t before = server.Frames().size();
    EXPECT_EQ(Lua("return Show(#LD.GetShowList(300, -1), LD.GetMallItemInfo(-1))"), "0 nil");
    size_t at = before;
    std::vector<uint16_t> asked;
    for (int i = 0; i < 2; ++i)
    {
        const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, at);
        ASSERT_TRUE(frame.has_value());
        asked.push_back(frame->protocolId);
    }
    EXPECT_EQ(asked, (std::vector<uint16_t>{TradeMallListReq::protocolid, TradeMallChartsReq::protocolid}));
}

TEST_F(ShopScriptTest, GoodsAreFoundOnlyByTheirOwnIndexTypeAndCurrency)
{
    auto list = TradeMallListAck::Create();
    list->item_list.push_back(MallGoods(5, 1005, 1, 2));
    list->item_list.push_back(MallGoods(6, 1006, 1, 2));
    list->item_list.push_back(MallGoods(7, 1007, 0, 0));
    list->item_count = 3;
    CorvaGame::MallDataManager::Instance().OnRecv_TradeMallListAck(*list);

    // A byte would read 257 as 1 and 256 as 0, and refuse -1 and 2^31 - 1 as a script error.
    struct Case
    {
        const char* call;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"#LD.GetShowList(1, 2)", "2"},
        {"#LD.GetShowList(0, 0)", "1"},
        {"#LD.GetShowList(257, 2)", "0"},
        {"#LD.GetShowList(1, 258)", "0"},
        {"#LD.GetShowList(256, 256)", "0"},
        {"#LD.GetShowList(-255, 2)", "0"},
        {"LD.GetMallItemInfo(6).item_id", "1006"},
        {"LD.GetMallItemInfo(7).item_id", "1007"},
        {"LD.GetMallItemInfo(-1)", "nil"},
        {"LD.GetMallItemInfo(2147483647)", "nil"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Lua(std::string("return Show(") + c.call + ")"), c.expected) << c.call;
    }
}

} // namespace
} // namespace ShopTest
