// A container's slots, its substitute map and its dictionary order, and the shared, pooled item records.

#include "game/item/Bag.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ItemTest;
using container_type = Logic_define::container_type;

// Googletest builds a new fixture object for each test, so each one starts with its own empty
// quest bag. That type is used because its 36 slots do not depend on the attributes of an own
// role.
class BagTest : public ItemFixture
{
protected:
    // Builds a record that belongs to no container yet; adding it to a bag sets its bagType. The
    // site comes before the kind id here, while Info takes them the other way round.
    static std::shared_ptr<ItemData> Item(uint64_t guid, uint16_t site, uint16_t id = NoKindId,
                                          uint64_t role = 0)
    {
        auto info = Info(guid, id, site);
        info->role = role;
        return ItemData::Create(container_type::container_type_unknow, info);
    }
    // Adds the record at the slot it names as its own site and ignores the result of the add, so
    // tests that care about that result call addItemInfoInBag themselves.
    static std::shared_ptr<ItemData> Put(Bag& bag, uint64_t guid, uint16_t site, uint16_t id = NoKindId,
                                         uint64_t role = 0)
    {
        auto record = Item(guid, site, id, role);
        bag.addItemInfoInBag(site, record);
        return record;
    }
    static std::vector<uint64_t> Order(const Bag::ItemMap& map) { return map.KeysSnapshot(); }

    std::shared_ptr<Bag> bag = Bag::Create(container_type::container_type_quest_bag);
};

TEST_F(BagTest, SlotCollisionWaitsInTheSubstituteMapAndMovesInWhenTheSlotFrees)
{
    auto first = Put(*bag, 11, 2);
    auto second = Item(22, 2);
    // A taken slot is no failure: the add returns true, the first item keeps the slot and the
    // second can be found by guid and is counted.
    EXPECT_TRUE(bag->addItemInfoInBag(2, second));
    EXPECT_EQ(bag->getItemInfoByIndex(2), first);
    EXPECT_EQ(bag->getItemInfoByGuid(22), second);
    EXPECT_EQ(bag->getItemCount(), 2);
    EXPECT_EQ(Order(bag->substituteBag), std::vector<uint64_t>{22});
    EXPECT_EQ(second->bagType, container_type::container_type_quest_bag);
    // Lists by slot, so the waiting item 22 is left out although getItemCount includes it.
    EXPECT_EQ(bag->GetAllItemGuid(), std::vector<uint64_t>{11});

    // Freeing slot 2 makes the bag look for a substitute whose site is 2; 22 moves in and leaves
    // the substitute map, which brings the count from 2 to 1.
    EXPECT_TRUE(bag->removeItemInfoInBag(11));
    EXPECT_EQ(bag->getItemInfoByIndex(2), second);
    EXPECT_EQ(bag->substituteBag.Count(), 0);
    EXPECT_EQ(bag->getItemCount(), 1);
    EXPECT_EQ(first->guid, 11u); // removed, not pooled: still whole for its holders
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 0);

    // Only the first substitute that wants the slot moves in.
    Put(*bag, 33, 4);
    bag->addItemInfoInBag(4, Item(44, 4));
    bag->addItemInfoInBag(4, Item(55, 4));
    bag->removeItemInfoInBag(33);
    // 44 and 55 both wait for slot 4. 44 was added first and gets it, while 55 goes on waiting.
    EXPECT_EQ(bag->BagKeyNameIndexList[4], 44u);
    EXPECT_EQ(Order(bag->substituteBag), std::vector<uint64_t>{55});
}

TEST_F(BagTest, ReaddingTheRecordOfItsOwnSlotReplacesItsEntry)
{
    CorvaTest::CDebugCapture logs;
    auto record = Put(*bag, 11, 1);
    // The guid is already in the bag, so the add returns false and the count stays at 1. The slot
    // counts as taken even by the same record, which therefore also lands in the substitute map
    // under its own guid.
    EXPECT_FALSE(bag->addItemInfoInBag(1, record));
    EXPECT_TRUE(logs.Contains("bag have item at 1 now"));
    EXPECT_EQ(bag->getItemCount(), 1);
    EXPECT_EQ(Order(bag->substituteBag), std::vector<uint64_t>{11});
    EXPECT_EQ(bag->getItemInfoByIndex(1), record);

    // Removing it frees the slot for a real substitute, never for itself.
    auto waiting = Item(22, 1);
    bag->addItemInfoInBag(1, waiting);
    // Item 11 is in its slot and in the substitute map at once. Its removal has to clear both, or
    // it would be picked as its own successor and the slot would name an item that BagData no
    // longer holds.
    EXPECT_TRUE(bag->removeItemInfoInBag(11));
    EXPECT_EQ(bag->BagKeyNameIndexList[1], 22u);
    EXPECT_EQ(bag->getItemInfoByIndex(1), waiting);
    EXPECT_EQ(Order(bag->substituteBag), std::vector<uint64_t>{});
    EXPECT_TRUE(bag->removeItemInfoInBag(22));
    EXPECT_EQ(bag->BagKeyNameIndexList[1], 0u) << "no GUID left in a slot that BagData lost";
    EXPECT_EQ(bag->getItemCount(), 0);
    EXPECT_TRUE(bag->addItemInfoInBag(1, Item(33, 1)));
    EXPECT_EQ(bag->BagKeyNameIndexList[1], 33u);
    EXPECT_FALSE(bag->addItemInfoInBag(1, Item(33, 1))); // the same item again, as a repeated notice
    EXPECT_TRUE(bag->removeItemInfoInBag(33));
    EXPECT_EQ(bag->BagKeyNameIndexList[1], 0u);
    // The repeated add of 33 used a different record with the same guid, so the clean-up has to go
    // by guid and not by object.
    EXPECT_EQ(bag->substituteBag.Count(), 0);
}

TEST_F(BagTest, LookupsFollowTheDictionaryOrderAfterRemovals)
{
    constexpr uint64_t owner = 900;
    Put(*bag, 1, 5, MaterialId, owner);
    Put(*bag, 2, 3, TaskId, owner);
    Put(*bag, 3, 1, MaterialId, owner);
    ASSERT_TRUE(bag->removeItemInfoInBag(2));
    Put(*bag, 4, 7, MaterialId, owner); // takes the place of 2
    Put(*bag, 5, 9, MaterialId, 0);
    // The removal of 2 left a hole that the next add fills: 1, 2, 3 becomes 1, _, 3, then 1, 4, 3,
    // and 5 goes to the end. The order is neither that of insertion nor that of the slots.
    EXPECT_EQ(Order(bag->BagData), (std::vector<uint64_t>{1, 4, 3, 5}));
    // Item 5 has role 0 and is left out; the others keep their dictionary order.
    EXPECT_EQ(bag->GetItemGUIDsByRole(owner), (std::vector<uint64_t>{1, 4, 3}));
    EXPECT_EQ(bag->getItemInfoByID(MaterialId)->guid, 1u);
    ASSERT_TRUE(bag->removeItemInfoInBag(1));
    EXPECT_EQ(bag->getItemInfoByID(MaterialId)->guid, 4u); // "insertion order" would answer 3
    // Goes by the site in the record: 4 was put at 7, and no item has site 2.
    EXPECT_EQ(bag->getItemInfoBySite(7)->guid, 4u);
    EXPECT_EQ(bag->getItemInfoBySite(2), nullptr);

    // Slot-order lookups walk the slots instead.
    EXPECT_EQ(bag->getItemsGuidById(MaterialId), "3,4,5");
    // Item 3 has index 1 and fails the test; 4 and 5 have 7 and 9.
    EXPECT_EQ(bag->GetItemsGuidByMatch([](const ItemData& r) { return r.index > 1; }),
              (std::vector<uint64_t>{4, 5}));
    EXPECT_EQ(bag->GetAllItemGuid(), (std::vector<uint64_t>{3, 4, 5}));
}

TEST_F(BagTest, ItemsWithoutASlotAreFoundAndCountedButNeverListed)
{
    CorvaTest::CDebugCapture logs;
    // Valid slots run from 0 to 35, so 36 is the first one past the end. The item is kept in
    // BagData without a slot.
    Put(*bag, 11, 36, MaterialId); // the quest bag has 36 slots
    auto none = Bag::Create(container_type::container_type_unknow);
    EXPECT_EQ(none->limitMax, 0);
    Put(*none, 12, 0, MaterialId);
    for (const Bag* b : {bag.get(), none.get()})
    {
        EXPECT_EQ(b->getItemCount(), 1);
        EXPECT_NE(b->getItemInfoByGuid(b == bag.get() ? 11 : 12), nullptr);
        // With no slot filled the result is nullopt, not an empty vector, so callers have to check
        // it before use.
        EXPECT_EQ(b->GetAllItemGuid(), std::nullopt);
        EXPECT_EQ(b->getItemsGuidById(MaterialId), "");
        EXPECT_TRUE(b->GetItemsGuidByMatch([](const ItemData&) { return true; }).empty());
        // Both ends are checked: -1 lies below the first slot and 36 just past the last one of the
        // quest bag. The other bag has no slots, so there each index is out of range.
        EXPECT_EQ(b->getItemInfoByIndex(-1), nullptr);
        EXPECT_EQ(b->getItemInfoByIndex(36), nullptr);
    }
    // Removing an unknown guid returns false, writes a log line and leaves the bag as it was.
    EXPECT_FALSE(bag->removeItemInfoInBag(77));
    EXPECT_TRUE(logs.Contains("container_type_quest_bag bag dont dont have item guid 77"));
    EXPECT_EQ(bag->getItemCount(), 1);
}

TEST_F(BagTest, SizesByContainerTypeAndResize)
{
    CorvaTest::CDebugCapture logs;
    struct Case
    {
        container_type type;
        int32_t limitIndex;
        int32_t limitMax;
    };
    // Without an own role the size attributes read 0.
    const Case cases[] = {{container_type::container_type_unknow, 0, 0},
                          {container_type::container_type_equip, 11, 11},
                          {container_type::container_type_pet_equip, 999, 999},
                          {container_type::container_type_bag, 0, 180},
                          {container_type::container_type_quest_bag, 36, 36},
                          {container_type::container_type_temp_bag, 6, 6},
                          {container_type::container_type_warehouse, 0, 288},
                          {container_type::container_type_token, 180, 180},
                          {container_type::container_type_max, 0, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(ContainerTypeName(c.type));
        auto b = Bag::Create(c.type);
        EXPECT_EQ(b->BagType(), c.type);
        EXPECT_EQ(b->limitIndex, c.limitIndex);
        EXPECT_EQ(b->limitMax, c.limitMax);
        // The slot list is sized by limitMax, not limitIndex: a bag created without role
        // attributes has limitIndex 0 and still 180 slots.
        EXPECT_EQ(b->BagKeyNameIndexList.size(), static_cast<size_t>(c.limitMax));
    }
    EXPECT_TRUE(logs.Contains("Bag.Create->role_attr.role_bag_size==0"));

    auto warehouse = Bag::Create(container_type::container_type_warehouse);
    // Set by hand because it is 0 without an own role; a value other than 0 shows below that
    // Resize leaves it alone.
    warehouse->limitIndex = 72;
    Put(*warehouse, 11, 100);
    Put(*warehouse, 12, 20);
    // The warehouse takes the second number, 50, as its new limitMax. Slot 100 is cut off and slot
    // 20 stays, so 12 is still listed while 11 can be found only by guid.
    warehouse->Resize({180, 50});
    EXPECT_EQ(warehouse->limitMax, 50);
    EXPECT_EQ(warehouse->limitIndex, 72);
    EXPECT_EQ(warehouse->GetAllItemGuid(), std::vector<uint64_t>{12});
    EXPECT_NE(warehouse->getItemInfoByGuid(11), nullptr);
    warehouse->Resize({180, 288});
    EXPECT_EQ(warehouse->BagKeyNameIndexList.size(), 288u);
    // Growing again adds empty slots. Item 11 is not put back into slot 100, although BagData
    // still holds it.
    EXPECT_EQ(warehouse->BagKeyNameIndexList[100], 0u);

    auto quest = Bag::Create(container_type::container_type_quest_bag);
    // The quest bag has a fixed size, so neither number has an effect.
    quest->Resize({10, 10});
    EXPECT_EQ(quest->limitMax, 36);
}

TEST_F(BagTest, AHeldRecordSurvivesCleanAndIsNotHandedOutAgain)
{
    auto held = Put(*bag, 11, 1, MaterialId); // what a script keeps
    Put(*bag, 12, 2, MaterialId);
    bag->Clean();
    bag.reset();
    // Both records are counted as given back, including the one the test still holds.
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 2);
    // Readable, and reset as every released record is.
    EXPECT_EQ(held->guid, 0u);
    EXPECT_EQ(held->Info(), nullptr);
    EXPECT_EQ(held->itemMaterial, nullptr);

    // The records nobody holds are reused; the held one is not.
    auto a = Item(21, 0);
    auto b = Item(22, 0);
    EXPECT_NE(a, held);
    EXPECT_NE(b, held);
    EXPECT_EQ(held->guid, 0u);
    // Two records were taken and the count is 0, although neither of them was the held one: the
    // pool has let go of that record instead of keeping it for later.
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 0);
}

TEST_F(BagTest, PoolReusesARecordOnlyWhenNobodyElseHoldsIt)
{
    auto record = Item(1, 0);
    // A raw pointer does not count as a holder, so the address can be remembered without keeping
    // the record from being reused.
    ItemData* const address = record.get();
    record->Clean();
    record.reset();
    EXPECT_EQ(Item(2, 0).get(), address); // given back and unheld: reused

    auto kept = Item(3, 0);
    // Given back while this test still holds it, unlike the record above, so the next Item must be
    // a different object and must not write guid 4 into this one.
    kept->Clean();
    auto next = Item(4, 0);
    EXPECT_NE(next, kept);
    EXPECT_EQ(next->guid, 4u);
    EXPECT_EQ(kept->guid, 0u);
}

TEST_F(BagTest, TextFormNamesTheContainerAndTheItem)
{
    auto record = Put(*bag, 11, 3);
    // Changed after the item was put in the bag; the text below shows 5, so ToString reads the
    // amount from the shared info when it is called.
    record->Info()->amount = 5;
    EXPECT_EQ(record->ToString(),
              "bag type :container_type_quest_bag,index :3,guid :11,name :item11,num :5 site :3");
    // A null array has no valid index, so even 0 gives false. With three elements, 2 is the last
    // valid index and 3 is already outside.
    EXPECT_FALSE(ItemDataHelp::haveIndexInArray<int>(nullptr, 0));
    const std::vector<int> three(3);
    EXPECT_TRUE(ItemDataHelp::haveIndexInArray(&three, 2));
    EXPECT_FALSE(ItemDataHelp::haveIndexInArray(&three, 3));
}

} // namespace
