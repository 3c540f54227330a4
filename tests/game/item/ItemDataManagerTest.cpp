// The item manager's containers and lifecycle on the real bus with the own role: containers made on
// demand, the removal warning, Clear and its pool, its one exit handler, the text dump, and entering the
// game with its containers and attribute listeners.

#include "tests/game/item/ItemTestSupport.h"

#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace ItemTest;
using CorvaGame::GM;
using CorvaGame::ItemData;
using CorvaGame::Logic_define::role_attr;
using container_type = CorvaGame::Logic_define::container_type;

class ItemDataManagerTest : public ItemManagerFixture
{
protected:
    // Every record comes with the extension block its kind reads: no case here writes an error line.
    void TearDown() override
    {
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        ItemManagerFixture::TearDown();
    }
    void SetAttr(role_attr attr, int32_t value) { self->Attribute()->Set(attr, value); }
    static std::vector<container_type> Order()
    {
        std::vector<container_type> types;
        for (const auto& [type, bag] : Items().allBag)
        {
            types.push_back(type);
        }
        return types;
    }
    static size_t Lines(const std::string& text, const std::string& line)
    {
        size_t count = 0;
        for (size_t at = text.find(line + "\n"); at != std::string::npos; at = text.find(line + "\n", at + 1))
        {
            ++count;
        }
        return count;
    }
    // Whether a change of each size attribute still reaches the manager.
    std::vector<bool> Listening()
    {
        Items().waitForSendList.clear();
        std::vector<bool> heard;
        SetAttr(role_attr::role_bag_size, 61);
        heard.push_back(Items().GetBag(container_type::container_type_bag) != nullptr &&
                        Items().GetBag(container_type::container_type_bag)->limitIndex == 61);
        SetAttr(role_attr::role_warehouse_item_size, 62);
        heard.push_back(Items().GetBag(container_type::container_type_warehouse) != nullptr &&
                        Items().GetBag(container_type::container_type_warehouse)->limitIndex == 62);
        Items().waitForSendList.clear();
        SetAttr(role_attr::role_warehouse_pet_size, 63);
        heard.push_back(!Items().waitForSendList.empty());
        Items().waitForSendList.clear();
        // Back to values the next call changes again.
        for (role_attr attr : {role_attr::role_bag_size, role_attr::role_warehouse_item_size,
                               role_attr::role_warehouse_pet_size})
        {
            SetAttr(attr, 1);
        }
        if (auto bag = Items().GetBag(container_type::container_type_bag))
        {
            bag->limitIndex = 1;
        }
        if (auto warehouse = Items().GetBag(container_type::container_type_warehouse))
        {
            warehouse->limitIndex = 1;
        }
        Items().waitForSendList.clear();
        return heard;
    }
};

class ItemDataManagerWithoutSelfTest : public ItemDataManagerTest
{
protected:
    bool WithSelf() const override { return false; }
};

TEST_F(ItemDataManagerTest, ContainersComeIntoBeingOnTheirFirstItemAndAreNeverReplaced)
{
    ASSERT_EQ(Items().GetBag(container_type::container_type_temp_bag), nullptr);
    auto item = ItemData::Create(container_type::container_type_temp_bag,
                                 Info(7, ConsumableId, 0, ConsumableBlock()));
    EXPECT_TRUE(Items().AddItemInfoInBag(0, item, container_type::container_type_temp_bag));
    auto temp = Items().GetBag(container_type::container_type_temp_bag);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->limitIndex, 6);
    EXPECT_EQ(temp->limitMax, 6);
    EXPECT_EQ(temp->getItemInfoByIndex(0), item);

    // AddBag of an existing type gives that container with its item.
    EXPECT_EQ(Items().AddBag(container_type::container_type_temp_bag), temp);
    EXPECT_EQ(Items().GetBag(container_type::container_type_temp_bag)->getItemInfoByGuid(7), item);

    // Found across the containers together with its container.
    CorvaGame::ItemDataManager::BagPtr holder;
    EXPECT_EQ(Items().GetItemInfoInBag(7, holder), item);
    EXPECT_EQ(holder, temp);
    EXPECT_EQ(Items().GetItemInfoInBag(8, holder), nullptr);
    EXPECT_EQ(holder, nullptr);
}

TEST_F(ItemDataManagerTest, RemovingAGuidNoContainerHoldsWarnsAndFails)
{
    AddItem(container_type::container_type_bag, 7, ConsumableId, 0, ConsumableBlock());
    EXPECT_FALSE(Items().RemoveItemInfoInBag(42));
    EXPECT_TRUE(log.Contains("bag dont have 42 guid"));

    log.Clear();
    EXPECT_TRUE(Items().RemoveItemInfoInBag(7));
    EXPECT_FALSE(log.Contains("bag dont have"));
    EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->getItemInfoByGuid(7), nullptr);
}

TEST_F(ItemDataManagerTest, ClearDropsEveryContainerAndPoolsTheRecordsButNotAHeldOne)
{
    auto held =
        AddItem(container_type::container_type_bag, 1, MaterialId, 0, MaterialBlock()); // what a script keeps
    AddItem(container_type::container_type_warehouse, 2, ConsumableId, 0, ConsumableBlock());
    AddItem(container_type::container_type_equip, 3, ConsumableId, 0, ConsumableBlock());

    Items().Clear();
    for (int32_t type = 0; type <= static_cast<int32_t>(container_type::container_type_max); ++type)
    {
        EXPECT_EQ(Items().GetBag(static_cast<container_type>(type)), nullptr) << type;
    }
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 3);
    // The held record is alive and reset, and the pool does not hand it out again.
    EXPECT_EQ(held->guid, 0u);
    EXPECT_EQ(held->Info(), nullptr);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NE(ItemData::Create(container_type::container_type_bag, nullptr), held);
    }
}

TEST_F(ItemDataManagerTest, ClearKeepsAtMostFiveHundredRecordsInThePool)
{
    for (uint64_t guid = 1; guid <= 600; ++guid)
    {
        AddItem(container_type::container_type_token, guid, ConsumableId, static_cast<uint16_t>(guid % 180),
                ConsumableBlock());
    }
    ASSERT_EQ(Items().GetBag(container_type::container_type_token)->getItemCount(), 600);
    Items().Clear();
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 500);
}

TEST_F(ItemDataManagerTest, ThreeClearsLeaveOneExitHandler)
{
    Raise(GM::EnterGame);
    ASSERT_EQ(Listening(), (std::vector<bool>{true, true, true}));
    for (int i = 0; i < 3; ++i)
    {
        Items().Clear();
    }
    // At least one: leaving the game removes the listeners.
    Raise(GM::ExitGame);
    EXPECT_EQ(Listening(), (std::vector<bool>{false, false, false}));

    // At most one: with one registration taken away, leaving no longer reaches the manager.
    Raise(GM::EnterGame);
    Bus().UnRegister(GM::ExitGame,
                     CorvaFramework::OnMessage(&Items(), &CorvaGame::ItemDataManager::OnExitGameMessage));
    Raise(GM::ExitGame);
    EXPECT_EQ(Listening(), (std::vector<bool>{true, true, true}));
}

TEST_F(ItemDataManagerTest, ToStringWritesEverySlotOfEveryContainer)
{
    SetAttr(role_attr::role_bag_size, 20);
    auto bag = Items().AddBag(container_type::container_type_bag);
    ASSERT_EQ(bag->limitIndex, 20);
    ASSERT_EQ(bag->limitMax, 180);
    const std::string empty = Items().ToString();
    EXPECT_EQ(empty.rfind("container_type_bag:\n", 0), 0u);
    EXPECT_EQ(Lines(empty, "empty item"), 20u);
    EXPECT_EQ(Lines(empty, "lock item"), 160u);
    EXPECT_EQ(std::count(empty.begin(), empty.end(), '\n'), 181);

    // A slotted item shows its own text in its slot; one without a slot does not appear.
    auto item = AddItem(container_type::container_type_bag, 9, ConsumableId, 2, ConsumableBlock());
    AddItem(container_type::container_type_bag, 10, ConsumableId, 2,
            ConsumableBlock()); // slot taken: a substitute
    const std::string text = Items().ToString();
    EXPECT_EQ(Lines(text, "empty item"), 19u);
    EXPECT_EQ(Lines(text, "lock item"), 160u);
    EXPECT_NE(text.find("empty item\nempty item\n" + item->ToString() + "\nempty item\n"), std::string::npos);
    EXPECT_EQ(text.find("guid :10"), std::string::npos);
}

TEST_F(ItemDataManagerTest, EnteringTheGameMakesTheStandingContainersAndOneListenerPerAttribute)
{
    const std::vector<container_type> standing{
        container_type::container_type_bag, container_type::container_type_warehouse,
        container_type::container_type_quest_bag, container_type::container_type_pet_equip,
        container_type::container_type_token};
    Raise(GM::EnterGameSucessed);
    EXPECT_EQ(Order(), standing);
    Raise(GM::EnterGame);
    EXPECT_EQ(Order(), standing);
    ASSERT_EQ(Listening(), (std::vector<bool>{true, true, true}));

    // A single leave takes every listener: the second entry did not add copies.
    Items().OnExitGameMessage(*CorvaFramework::BaseMessage::CreateByValues(0));
    EXPECT_EQ(Listening(), (std::vector<bool>{false, false, false}));
}

TEST_F(ItemDataManagerWithoutSelfTest, EnteringTheGameWithoutTheOwnRoleStillMakesTheContainers)
{
    AddItem(container_type::container_type_warehouse, 5, ConsumableId, 0, ConsumableBlock());
    Raise(GM::EnterGame);
    EXPECT_EQ(Order(), (std::vector<container_type>{
                           container_type::container_type_warehouse, container_type::container_type_bag,
                           container_type::container_type_quest_bag, container_type::container_type_pet_equip,
                           container_type::container_type_token}));
    EXPECT_NE(Items().GetBag(container_type::container_type_warehouse)->getItemInfoByGuid(5), nullptr);
    Items().OnExitGameMessage(*CorvaFramework::BaseMessage::CreateByValues(0));
}

// The miscellaneous table takes keys of any kind, as its values are; a key set again keeps the newer value.
TEST_F(ItemDataManagerTest, MiscellaneousDataKeepsTheLatestValueUnderAnyKindOfKey)
{
    using Platform::Runtime::Boxed;
    Items().SetMiscData(Boxed(std::string("seed")), Boxed(int32_t{1}));
    Items().SetMiscData(Boxed(int32_t{7}), Boxed(std::string("seven")));
    Items().SetMiscData(Boxed(std::string("seed")), Boxed(int32_t{2}));
    ASSERT_EQ(Items().m_MiscellaneousData.size(), 2u);
    EXPECT_EQ(Items().m_MiscellaneousData.at(Boxed(std::string("seed"))), Boxed(int32_t{2}));
    EXPECT_EQ(Items().m_MiscellaneousData.at(Boxed(int32_t{7})), Boxed(std::string("seven")));
}

} // namespace
