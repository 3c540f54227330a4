// The item manager's requests as the loopback game server receives them, its answers' rows, the
// capacities of the own appearance, the warehouse rows and the windows' small state.

#include "tests/game/item/ItemServerTestSupport.h"

#include "framework/log/CDebug.h"
#include "framework/net/WireWriter.h"
#include "game/role/RoleAttribute.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace ItemServerTest;
using CorvaGame::Logic_define::role_attr_ext;
using Boxed = Platform::Runtime::Boxed;

const std::string Self = std::to_string(SelfId);

constexpr uint64_t BagHelmet = 21;
constexpr uint64_t BagPotion = 22;
constexpr uint64_t StoredPotion = 23;

class ItemOperationTest : public ItemServerTest::ItemServerFixture
{
protected:
    void SetUp() override
    {
        ItemServerFixture::SetUp();
        Arrive(BagHelmet, Helmet, container_type::container_type_bag, 0);
        Arrive(BagPotion, Potion, container_type::container_type_bag, 1);
        Arrive(StoredPotion, Potion, container_type::container_type_warehouse, 0);
        ASSERT_EQ(Sent(), Strings{});
    }

    static std::string Move(uint64_t guid, int container, int site)
    {
        return "move " + std::to_string(guid) + " to " + std::to_string(container) + " site " +
               std::to_string(site) + " from " + Self + " for " + Self;
    }
};

TEST_F(ItemOperationTest, TwoArrangeRequestsInOneFrameSendOneWithTheFirstContainer)
{
    Bus().SendImmediate(NOTIFY::OnReqArrange, 3);
    Bus().SendImmediate(NOTIFY::OnReqArrange, 6);
    EXPECT_EQ(Sent(), (Strings{"arrange 3"}));
    Bus().SendImmediate(NOTIFY::OnReqArrange, 6);
    EXPECT_EQ(Sent(), (Strings{"arrange 6"}));
}

TEST_F(ItemOperationTest, MovesBetweenBagAndWarehouseAlwaysLetTheServerChooseTheSite)
{
    struct Case
    {
        uint64_t guid;
        container_type target;
        int16_t site;
        Strings sent;
    };
    const Case cases[] = {
        {BagPotion, container_type::container_type_warehouse, 7, {Move(BagPotion, 6, -1)}},
        {StoredPotion, container_type::container_type_bag, 5, {Move(StoredPotion, 3, -1)}},
        {BagHelmet, container_type::container_type_equip, 4, {Move(BagHelmet, 1, 4)}},
        {BagPotion, container_type::container_type_quest_bag, 2, {Move(BagPotion, 4, 2)}},
        {BagPotion, container_type::container_type_bag, 9, {Move(BagPotion, 3, 9)}},
        {777, container_type::container_type_bag, 1, {}}, // held nowhere
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.guid);
        Items().SendItemMove(c.guid, c.target, c.site);
        EXPECT_EQ(Sent(0), c.sent);
    }
    Items().SendItemMove(BagPotion, container_type::container_type_warehouse, std::string("unused"));
    Items().SendItemMove(BagPotion, container_type::container_type_equip, int16_t{2}, 42);
    EXPECT_EQ(Sent(0), (Strings{Move(BagPotion, 6, -1), "move 22 to 1 site 2 from " + Self + " for 42"}));
}

TEST_F(ItemOperationTest, TheQueueMovesWarehouseAndBagItemsAcross)
{
    Bus().SendImmediate(NOTIFY::ItemMove, StoredPotion);
    EXPECT_EQ(Sent(), (Strings{Move(StoredPotion, 3, -1)}));
    Bus().SendImmediate(NOTIFY::ItemMove, BagPotion);
    EXPECT_EQ(Sent(), (Strings{Move(BagPotion, 6, -1)}));
}

TEST_F(ItemOperationTest, TheEquipFlagWearsABagPieceInTheSameFrame)
{
    Bus().SendImmediate(NOTIFY::OnReqUse, BagHelmet, true);
    EXPECT_EQ(Sent(0), (Strings{Move(BagHelmet, 1, 3)}));
    Bus().SendImmediate(NOTIFY::OnReqUse, BagPotion, true);
    EXPECT_EQ(Sent(), Strings{});
    Bus().SendImmediate(NOTIFY::OnReqUse, BagPotion);
    EXPECT_EQ(Sent(), (Strings{"apply 22"}));
}

TEST_F(ItemOperationTest, RecyclingAndConsumingGoOutAtOnceOrNotAtAllForBadTexts)
{
    struct Case
    {
        NOTIFY request;
        std::vector<std::string> params;
        Strings sent;
        size_t errors;
    };
    const Case cases[] = {
        {NOTIFY::RecycleBindCoin, {"21"}, {"recycle cost 5 count 1 21x1"}, 0},
        {NOTIFY::RecycleBindCoin, {"21", "4"}, {"recycle cost 5 count 1 21x4"}, 0},
        {NOTIFY::ConsumeAll, {"21"}, {"consume 21x0"}, 0},
        {NOTIFY::ConsumeAll, {"21", "4"}, {"consume 21x4"}, 0},
        {NOTIFY::RecycleBindCoin, {"2x1"}, {}, 1},
        {NOTIFY::RecycleBindCoin, {"21", "-1"}, {}, 1},
        {NOTIFY::ConsumeAll, {"21", "70000"}, {}, 1},
        {NOTIFY::ConsumeAll, {""}, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.params.front() + " " + std::to_string(static_cast<int32_t>(c.request)));
        log.Clear();
        std::vector<Boxed> params(c.params.begin(), c.params.end());
        Bus().SendImmediate(static_cast<int32_t>(c.request), std::move(params));
        EXPECT_EQ(Sent(0), c.sent);
        EXPECT_EQ(log.Count("not sent: item"), c.errors) << log.Text();
    }
}

TEST_F(ItemOperationTest, ExpansionsFollowTheirTableAndCoinOperationsAreLogged)
{
    struct Case
    {
        int32_t kind;
        Strings sent;
        size_t warnings;
    };
    const Case cases[] = {
        {0, {"expand site 0"}, 0},
        {1, {"expand container 1"}, 0},
        {2, {"expand container 2"}, 0},
        {3, {}, 0},
        {7, {}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        log.Clear();
        Bus().SendImmediate(NOTIFY::ExpandSite, c.kind);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(log.Count("is not  expand_site_type"), c.warnings);
        EXPECT_EQ(log.Count(std::to_string(c.kind) + " is not  expand_site_type"), c.warnings);
    }
    log.Clear();
    Bus().SendImmediate(NOTIFY::OperateWareHouseCoin, 1, uint64_t{5000000000});
    EXPECT_EQ(Sent(), (Strings{"money 1 5000000000"}));
    EXPECT_TRUE(log.Contains("SendWareHouseCoinOperate"));
}

// ---- the own appearance's capacities ---------------------------------------------------------------------

std::vector<uint8_t> CustomInts(const std::vector<std::pair<std::string, int32_t>>& entries)
{
    CorvaFramework::WireWriter writer;
    writer.Write<uint16_t>(static_cast<uint16_t>(entries.size()));
    for (const auto& [key, value] : entries)
    {
        writer.Write<int32_t>(static_cast<int32_t>(key.size()));
        writer.WriteBytes(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size()));
        writer.Write<int32_t>(value);
    }
    writer.Write<uint16_t>(0);
    return std::vector<uint8_t>(writer.Bytes().begin(), writer.Bytes().end());
}

TEST_F(ItemOperationTest, TheOwnAppearanceSetsTheCapacitiesItNamesClampedToSixteenBitSlots)
{
    struct Case
    {
        std::vector<std::pair<std::string, int32_t>> entries;
        int32_t bag, warehouse, pets;
        size_t warnings;
    };
    const Case cases[] = {
        {{{"__mb", 120}, {"other", 5}}, 120, 288, 40, 0},
        {{{"__mw", 70000}, {"__mwp", -5}}, 120, 65536, 0, 2},
        {{{"__mwp", 12}, {"__mb", 200}}, 200, 65536, 12, 0},
    };
    int appearance = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(appearance);
        log.Clear();
        auto notice = PlayerAppearNtf::Create();
        notice->player_guid = SelfId;
        notice->name = "self";
        notice->dye = DYE_INFO::Create();
        notice->title_info = TITLE_INFO::Create();
        notice->custom = CUSTOM_INFO::Create();
        notice->custom->buf = CustomInts(c.entries);
        notice->custom->num = c.entries.empty() ? 0 : static_cast<uint16_t>(notice->custom->buf.size());
        Deliver(*notice);
        const int target = ++appearance;
        ASSERT_TRUE(PumpNetwork(
            [&]
            {
                return Items().MAX_BAG_SLOT == c.bag && Items().MAX_WAREHOUSE_SIZE == c.warehouse &&
                       Items().MAX_WAREHOUSE_PET_SIZE == c.pets;
            }))
            << target;
        EXPECT_EQ(log.Count("PlayerAppearNtf: capacity"), c.warnings);
        EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->limitMax, c.bag);
    }
}

// ---- the answers' rows -----------------------------------------------------------------------------------

TEST_F(ItemOperationTest, TheWarehouseOpensOnlyOnASuccessfulAnswer)
{
    for (const uint8_t ret : {uint8_t{1}, uint8_t{0}})
    {
        auto answer = OpenWareHouseAck::Create();
        answer->ret = ret;
        Deliver(*answer);
    }
    ASSERT_TRUE(PumpNetwork([&] { return RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd)) > 0; }));
    StepThroughSecond();
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd)), 1u);
    EXPECT_EQ(RaisedCount(NetManagerSupport::Id(NOTIFY::OpenWnd), {"BagUI", "UIindex:1"}), 1u);
}

TEST_F(ItemOperationTest, TheWarehouseCoinKeepsAllSixtyFourBits)
{
    const uint64_t gold = std::numeric_limits<uint64_t>::max() - 6;
    auto notice = WareHouseInfo::Create();
    notice->gold_num = gold;
    Deliver(*notice);
    EXPECT_TRUE(PumpNetwork([&] { return self->Attribute()->GetDepositGold() == gold; }));
}

// The arrange answer's dump of the bags is written in the test state only.
TEST_F(ItemOperationTest, TheAnswerRowsReachTheManager)
{
    for (const bool testState : {true, false})
    {
        CorvaFramework::CDebug::IsTestState = testState;
        log.Clear();
        Deliver(*ItemArrange::Create());
        Deliver(*ItemApply::Create());
        EXPECT_TRUE(PumpNetwork([&] { return log.Contains("CorvaGame.ItemDataManager：ItemApplyRecv"); }));
        EXPECT_EQ(log.Contains("CorvaGame.ItemDataManager：container_type_bag:"), testState);
    }
}

// ---- the windows' small state ----------------------------------------------------------------------------

TEST_F(ItemOperationTest, QuickUseGivesTheNewestHeldEntryAndForgetsTheGoneOnes)
{
    struct Case
    {
        std::vector<uint64_t> list;
        uint64_t popped;
        std::vector<uint64_t> left;
    };
    const Case cases[] = {
        {{BagPotion, 555}, BagPotion, {BagPotion}},
        {{555, BagPotion, BagHelmet}, BagHelmet, {555, BagPotion, BagHelmet}},
        {{555, 556}, 0, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases)
    {
        Items().m_quickUseItemGuids = c.list;
        EXPECT_EQ(Items().PopQuickUseItem(), c.popped);
        EXPECT_EQ(Items().m_quickUseItemGuids, c.left);
    }
    Items().m_quickUseItemGuids = {BagPotion, BagHelmet};
    Items().DeleteQuickUseItem(BagPotion);
    Items().DeleteQuickUseItem(555);
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{BagHelmet}));
}

TEST_F(ItemOperationTest, MarksAreOnlyForItemsThatArrivedInTheBag)
{
    EXPECT_TRUE(Items().IsUnSelectItem(BagPotion));
    EXPECT_FALSE(Items().IsUnSelectItem(StoredPotion));
    EXPECT_FALSE(Items().IsUnSelectItem(555));
    Items().SelectItemInBag(BagPotion);
    Items().SelectItemInBag(555);
    EXPECT_FALSE(Items().IsUnSelectItem(BagPotion));
    EXPECT_EQ(Items().m_selectedState.count(555), 0u);
}

class ItemOperationWithoutSelfTest : public ItemServerTest::ItemServerFixture
{
protected:
    bool WithSelf() const override { return false; }
};

TEST_F(ItemOperationWithoutSelfTest, MovesAndTheWarehouseCoinNeedTheOwnRole)
{
    Arrive(BagPotion, Potion, container_type::container_type_bag, 1);
    Items().SendItemMove(BagPotion, container_type::container_type_warehouse, int16_t{3});
    EXPECT_EQ(Sent(0), Strings{});
    auto notice = WareHouseInfo::Create();
    notice->gold_num = 5;
    Deliver(*notice);
    EXPECT_TRUE(PumpNetwork([&] { return log.Contains("WareHouseInfo without the own role; dropped"); }));
}

} // namespace
