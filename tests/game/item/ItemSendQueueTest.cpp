// The item send queue and the item state machine on the real bus with the own role at tile (500, 375):
// one entry per kind and frame, the handling of each kind, a failing entry dropped alone, and the dig's
// state blocking item use until its loading bar ends.

#include "tests/game/item/ItemTestSupport.h"

#include "game/item/ItemFSM.h"
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace ItemTest;
using CorvaGame::enumItemState;
using CorvaGame::enumItemStateAction;
using CorvaGame::GM;
using CorvaGame::ItemUseState;
using CorvaGame::NOTIFY;
using Msg = CorvaGame::ItemDataManager::ItemDataMgrMsg;
using Boxed = Platform::Runtime::Boxed;
using container_type = CorvaGame::Logic_define::container_type;
using Strings = std::vector<std::string>;

constexpr uint64_t A = 11;
constexpr uint64_t B = 12;
constexpr uint64_t TreasureMap = 13;

class ItemSendQueueTest : public ItemManagerFixture
{
protected:
    // The manager's pass, then what it would have sent.
    Strings Pass()
    {
        Items().RunSendQueue();
        return TakeSent();
    }
    static enumItemStateAction State() { return Items().m_FSM.CurrentStateID(); }
    static ItemUseState* UseState() { return Items().m_FSM.GetState<ItemUseState>(enumItemStateAction::Use); }
    Raised Refresh(const std::string& first) const { return {static_cast<int32_t>(GM::RefreshBag), first}; }
    // The window's dig of a treasure map the bag holds.
    static void Dig()
    {
        if (!Items().GetItemInfoInBag(TreasureMap))
        {
            AddItem(container_type::container_type_bag, TreasureMap, TreasureMapId, 5, MapBlock(1, 2, 3));
        }
        Raise(NOTIFY::OnDragTreasure, TreasureMap);
    }
};

TEST_F(ItemSendQueueTest, OneBagRefreshAFrameCarriesTheFirstRequestsParameter)
{
    Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(true)});
    Items().SendItemDataMsg(Msg::RefreshBag);
    Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(false)});
    Items().RunSendQueue();
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Refresh("True")}));

    Items().SendItemDataMsg(Msg::RefreshBag);
    Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(true)});
    Items().RunSendQueue();
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Refresh("none")}));
    EXPECT_TRUE(Items().waitForSendList.empty());
}

TEST_F(ItemSendQueueTest, ALaterRequestOfAWaitingKindIsLostNotDelayed)
{
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    AddItem(container_type::container_type_bag, B, ConsumableId, 1);
    Raise(NOTIFY::OnReqUse, A);
    Raise(NOTIFY::OnReqUse, B);
    EXPECT_EQ(Pass(), (Strings{"apply 11"}));
    EXPECT_EQ(Pass(), Strings{});

    Raise(NOTIFY::OnReqArrange, static_cast<int32_t>(container_type::container_type_bag));
    Raise(NOTIFY::OnReqArrange, static_cast<int32_t>(container_type::container_type_warehouse));
    EXPECT_EQ(Pass(), (Strings{"arrange bag"}));
}

TEST_F(ItemSendQueueTest, TheSendRoutineMakesOnePassAFrame)
{
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    AddItem(container_type::container_type_bag, B, ConsumableId, 1);
    for (uint64_t guid : {A, B, A})
    {
        Raise(NOTIFY::OnReqUse, guid);
        ASSERT_EQ(Items().waitForSendList.size(), 1u);
        EXPECT_EQ(Items().waitForSendList[0].frameIndex, Platform::Engine::Time::FrameCount());
        harness.Step();
        EXPECT_TRUE(Items().waitForSendList.empty());
    }
    EXPECT_EQ(TakeSent(), (Strings{"apply 11", "apply 12", "apply 11"}));
}

TEST_F(ItemSendQueueTest, UseRequestsGoByWhereTheItemIsAndWhatItIs)
{
    AddItem(container_type::container_type_quest_bag, 1, TaskId, 0);
    AddItem(container_type::container_type_bag, 2, EquipId, 0, EquipBlock());
    AddItem(container_type::container_type_equip, 3, EquipId, 3, EquipBlock());
    AddItem(container_type::container_type_warehouse, 4, EquipId, 0, EquipBlock());
    AddItem(container_type::container_type_bag, 5, TreasureMapId, 1, MapBlock(9, 0, 20));
    AddItem(container_type::container_type_bag, 6, TreasureMapId, 2, MapBlock(9, 500, 375)); // under the role
    AddItem(container_type::container_type_bag, 7, ConsumableId, 3);
    CorvaGame::ItemDataManager::BagPtr holder;
    ASSERT_NE(Items().GetItemInfoInBag(2, holder)->equip, nullptr);
    ASSERT_NE(Items().GetItemInfoInBag(5, holder)->surprise, nullptr);
    CorvaFramework::CDebug::IsTestState = true;

    const struct
    {
        uint64_t guid;
        Strings sent;
    } cases[] = {
        {1, {}},                 // the quest bag: a bubble instead
        {2, {"move 2 equip 3"}}, // worn at its site
        {3, {"move 3 bag any"}}, // taken off
        {4, {}},                 // equipment elsewhere stays
        {5, {"apply 5"}},        // a map without a spot
        {6, {"apply 6"}},        // a map whose spot is under the role
        {7, {"apply 7"}},        // anything else
        {99, {}},                // no such item
    };
    for (const auto& c : cases)
    {
        Raise(NOTIFY::OnReqUse, c.guid);
        EXPECT_EQ(Pass(), c.sent) << c.guid;
    }
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{
                                {static_cast<int32_t>(NOTIFY::ShowMessageBubble), "任务道具无法直接使用"}}));
    EXPECT_FALSE(log.Contains("mapid"));

    // Away from the spot the map's place is traced, and the server still decides.
    AddItem(container_type::container_type_bag, 8, TreasureMapId, 4, MapBlock(9, 10, 20));
    Raise(NOTIFY::OnReqUse, uint64_t{8});
    EXPECT_EQ(Pass(), (Strings{"apply 8"}));
    EXPECT_TRUE(log.Contains("mapid 9"));
    EXPECT_TRUE(log.Contains("x 10"));
    EXPECT_TRUE(log.Contains("y 20"));
}

TEST_F(ItemSendQueueTest, TheEquipFlagWearsABagPieceAtOnce)
{
    AddItem(container_type::container_type_bag, 2, EquipId, 0, EquipBlock());
    AddItem(container_type::container_type_bag, 7, ConsumableId, 1);
    Raise(NOTIFY::OnReqUse, uint64_t{2}, true);
    EXPECT_EQ(TakeSent(), (Strings{"move 2 equip 3"}));
    Raise(NOTIFY::OnReqUse, uint64_t{7}, true);
    EXPECT_EQ(Pass(), Strings{});
    // A false flag queues as usual.
    Raise(NOTIFY::OnReqUse, uint64_t{7}, false);
    EXPECT_EQ(Pass(), (Strings{"apply 7"}));
}

TEST_F(ItemSendQueueTest, RecyclingAndConsumingAreSentAtOnceWithTheirAmounts)
{
    const struct
    {
        NOTIFY id;
        std::vector<Boxed> args;
        Strings sent;
    } cases[] = {
        {NOTIFY::RecycleBindCoin, {Boxed(std::string("11"))}, {"recycle 5 11x1"}},
        {NOTIFY::RecycleBindCoin, {Boxed(std::string("11")), Boxed(std::string("7"))}, {"recycle 5 11x7"}},
        {NOTIFY::ConsumeAll, {Boxed(std::string("11"))}, {"consume 11x0"}},
        {NOTIFY::ConsumeAll, {Boxed(std::string("11")), Boxed(std::string("7"))}, {"consume 11x7"}},
        {NOTIFY::ConsumeAll,
         {Boxed(std::string("18446744073709551615")), Boxed(std::string("65535"))},
         {"consume 18446744073709551615x65535"}},
        // Malformed texts send nothing.
        {NOTIFY::RecycleBindCoin, {}, {}},
        {NOTIFY::RecycleBindCoin, {Boxed(std::string("-11"))}, {}},
        {NOTIFY::RecycleBindCoin, {Boxed(std::string("11")), Boxed(std::string("65536"))}, {}},
        {NOTIFY::ConsumeAll, {Boxed(std::string("11 ")), Boxed(std::string("1"))}, {}},
        {NOTIFY::ConsumeAll, {Boxed(std::string("11")), Boxed(std::string("all"))}, {}},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        Bus().SendImmediate(static_cast<int32_t>(c.id), c.args);
        EXPECT_EQ(TakeSent(), c.sent) << ::testing::PrintToString(c.args.size());
        EXPECT_EQ(log.Errors().size(), c.sent.empty() ? 1u : 0u) << ::testing::PrintToString(log.Errors());
    }
    EXPECT_TRUE(Items().waitForSendList.empty());
}

TEST_F(ItemSendQueueTest, MovesGoBetweenBagAndWarehouseOnly)
{
    AddItem(container_type::container_type_bag, 1, ConsumableId, 0);
    AddItem(container_type::container_type_warehouse, 2, ConsumableId, 0);
    AddItem(container_type::container_type_quest_bag, 3, TaskId, 0);
    const struct
    {
        uint64_t guid;
        Strings sent;
    } cases[] = {{1, {"move 1 warehouse any"}}, {2, {"move 2 bag any"}}, {3, {}}, {99, {}}};
    for (const auto& c : cases)
    {
        Raise(NOTIFY::ItemMove, c.guid);
        EXPECT_EQ(Pass(), c.sent) << c.guid;
    }
}

TEST_F(ItemSendQueueTest, ExpansionAndCoinValuesOutsideTheirEnumerationsAreWarnedAndDropped)
{
    const struct
    {
        NOTIFY id;
        std::vector<Boxed> args;
        Strings sent;
        std::string warning;
    } cases[] = {
        {NOTIFY::ExpandSite, {Boxed(1)}, {"expand 1"}, ""},
        {NOTIFY::ExpandSite, {Boxed(7)}, {}, "7 is not  expand_site_type"},
        {NOTIFY::ExpandSite, {Boxed(-1)}, {}, "-1 is not  expand_site_type"},
        {NOTIFY::OperateWareHouseCoin, {Boxed(1), Boxed(uint64_t{500})}, {"coin 1 500"}, ""},
        {NOTIFY::OperateWareHouseCoin,
         {Boxed(5), Boxed(uint64_t{500})},
         {},
         "5 is not  warehousecoin_operation_type"},
    };
    for (const auto& c : cases)
    {
        log.Clear();
        Bus().SendImmediate(static_cast<int32_t>(c.id), c.args);
        EXPECT_EQ(Pass(), c.sent) << c.warning;
        if (!c.warning.empty())
        {
            EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
        }
        EXPECT_FALSE(log.Contains(" is not  ") && c.warning.empty());
    }
}

TEST_F(ItemSendQueueTest, AnEntryThatFailsIsDroppedAloneAndOneQueuedDuringThePassRunsInIt)
{
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    log.Clear();
    Items().SendItemDataMsg(Msg::Arrange, {Boxed(std::string("not a container"))});
    Raise(NOTIFY::OnReqUse, A);
    // The use queues a refresh, which this same pass raises.
    requests->onApply = [] { Items().SendItemDataMsg(Msg::RefreshBag, {Boxed(std::string("queued"))}); };
    EXPECT_EQ(Pass(), (Strings{"apply 11"}));
    EXPECT_EQ(log.Errors(),
              (Strings{"item request of kind 0 dropped: Input string was not in a correct format."}));
    EXPECT_TRUE(Items().waitForSendList.empty());
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{Refresh("queued")}));
}

TEST_F(ItemSendQueueTest, AWindowsMissingOrUnconvertibleParameterReadsAsZero)
{
    Raise(NOTIFY::OnReqArrange);
    EXPECT_EQ(Pass(), (Strings{"arrange unknow"}));
    Raise(NOTIFY::ExpandSite, std::string("many"));
    EXPECT_EQ(Pass(), (Strings{"expand 0"}));
    Raise(NOTIFY::OperateWareHouseCoin, 1);
    EXPECT_EQ(Pass(), (Strings{"coin 1 0"}));
    // A GUID comes as decimal text too.
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    Raise(NOTIFY::OnReqUse, std::string("11"));
    EXPECT_EQ(Pass(), (Strings{"apply 11"}));
}

TEST_F(ItemSendQueueTest, ADigBlocksItemUseUntilItsLoadingBarEnds)
{
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    ASSERT_EQ(State(), enumItemStateAction::None);
    for (NOTIFY end : {NOTIFY::OnLoadingBarFinsh, NOTIFY::OnBreakLoadingBar})
    {
        log.Clear();
        Dig();
        EXPECT_EQ(State(), enumItemStateAction::Use);
        EXPECT_TRUE(log.Errors().empty());
        Dig();
        EXPECT_EQ(State(), enumItemStateAction::Use);
        EXPECT_EQ(log.Errors(), (Strings{"Impossible conversion Transition:  ItemUseState    Use "}));

        Raise(NOTIFY::OnReqUse, A);
        EXPECT_EQ(Pass(), Strings{}) << static_cast<int32_t>(end);
        Raise(end);
        EXPECT_EQ(State(), enumItemStateAction::None);
        Raise(NOTIFY::OnReqUse, A);
        EXPECT_EQ(Pass(), (Strings{"apply 11"})) << static_cast<int32_t>(end);
    }
}

TEST_F(ItemSendQueueTest, DiggingStillBlocksUseAfterClearAndASecondEntry)
{
    Raise(GM::EnterGame);
    Dig();
    ASSERT_EQ(State(), enumItemStateAction::Use);
    Items().Clear();
    EXPECT_EQ(State(), enumItemStateAction::None);

    Raise(GM::EnterGame);
    AddItem(container_type::container_type_bag, A, ConsumableId, 0);
    Raise(NOTIFY::OnReqUse, A);
    EXPECT_EQ(Pass(), (Strings{"apply 11"}));
    Dig();
    EXPECT_EQ(State(), enumItemStateAction::Use);
    Raise(NOTIFY::OnReqUse, A);
    EXPECT_EQ(Pass(), Strings{});
    Raise(NOTIFY::OnLoadingBarFinsh);
    Raise(NOTIFY::OnReqUse, A);
    EXPECT_EQ(Pass(), (Strings{"apply 11"}));
}

TEST_F(ItemSendQueueTest, AnEnteredStateWithATimeoutEndsItselfOnTheRoutinesFrames)
{
    Dig();
    ASSERT_EQ(State(), enumItemStateAction::Use);
    harness.Step(5);
    EXPECT_EQ(State(), enumItemStateAction::Use); // entered without a timeout
    UseState()->time = 0.25f;
    EXPECT_TRUE(harness.RunUntil([] { return State() == enumItemStateAction::None; }, 60));
    EXPECT_EQ(UseState()->curTime, 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ItemSendQueueTest, TheMoveEndIsKeptOnlyWhileUsing)
{
    ASSERT_NE(UseState(), nullptr);
    Raise(GM::OnRoleMoveEnd);
    EXPECT_EQ(UseState()->x, 0);
    EXPECT_EQ(UseState()->z, 0);

    Dig();
    Raise(GM::OnRoleMoveEnd);
    EXPECT_EQ(UseState()->x, 500);
    EXPECT_EQ(UseState()->z, 375);
}

TEST(ItemSendQueueStateMachineTest, CallsOnAMachineWithoutStatesDoNothing)
{
    CorvaTest::CDebugCapture log;
    CorvaGame::ItemFSM machine;
    machine.Transition(enumItemState::Use);
    machine.Update();
    EXPECT_EQ(machine.CurrentStateID(), enumItemStateAction::Invalid);
    EXPECT_EQ(machine.CurrentState(), nullptr);
    EXPECT_TRUE(log.Errors().empty());
}

} // namespace
