// The item send queue and the item state machine on the real bus with the own role at tile (500, 375):
// one pass a frame, where a use goes by its item, a failing entry dropped alone, the windows' parameters
// read leniently, and the dig's state blocking item use until its loading bar ends. What each kind sends
// to the game server is in ItemOperationTest.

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
