// The server's item notices applied by the item manager: lists, single items, attribute changes,
// destruction and the bag sizes, with the messages they raise for the windows.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::ItemDataManager;
using CorvaGame::NOTIFY;
using CorvaGame::Logic_define::container_type;
using CorvaGame::Logic_define::role_attr;
using ItemTest::Bytes;

// Both role ids lie above 32 bits (this one is 2^32 + 5), so a GUID cut to 32 bits on its way
// through a notice would arrive as 5 and no longer match the own role.
constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t OtherId = 4294967302;

// The enum is unscoped with a 16-bit base so that its names convert straight to the id parameter
// of Wire and to the table keys. In AddRows the 1xxx ids get item type 1, the 2xxx ids type 2, and
// the 3xxx and 4xxx ids type 3.
enum Template : uint16_t
{
    Sword = 1001,
    OtherSword = 1002,
    Potion = 2001,
    Bread = 2002,
    HighPotion = 2003,
    Stone = 3001,
    SeatBook = 4001,
    ConfigWatched = 4002,
    ConfigWatchedToo = 4003,
};

using NetManagerSupport::Id;
using NetManagerSupport::Raised;

// Builds an equipment block of exactly Equip::ByteSize, zero except for the durability written at
// offsets 0 and 2. The length matters: the first list test sends 100 bytes for a sword instead and
// gets a record whose equip is null.
Bytes EquipBlock(uint16_t durable = 100)
{
    Bytes block(CorvaGame::Equip::ByteSize, 0);
    ItemTest::Put<uint16_t>(block, 0, durable);
    ItemTest::Put<uint16_t>(block, 2, durable);
    return block;
}

// The first four bytes come back as the consumable's Att1, so ConsumableBlock(7) reads as 7 once
// the item is stored; the remaining bytes stay zero.
Bytes ConsumableBlock(int32_t att1 = 50)
{
    Bytes block(CorvaGame::Consumable::ByteSize, 0);
    ItemTest::Put<int32_t>(block, 0, att1);
    return block;
}

// Builds one item record as the server would send it. With the default empty ext the item is still
// added to its bag, but without an extension record, so tests that read equip, consumable or
// itemMaterial have to pass a block of the right size.
ITEM_INFO::Ptr Wire(uint64_t guid, uint16_t id, container_type container, uint16_t site, Bytes ext = {},
                    uint16_t amount = 1)
{
    auto info = ITEM_INFO::Create();
    info->guid = guid;
    info->id = id;
    info->name = "item" + std::to_string(guid);
    info->site = site;
    info->amount = amount;
    info->container = static_cast<uint16_t>(container);
    // The length is taken before ext is moved away on the next line; in the other order it would
    // be read from a moved-from vector.
    info->ext_len = static_cast<uint16_t>(ext.size());
    info->ext_data = std::move(ext);
    return info;
}

// The tests share one manager singleton and static tables, so the fixture resets both around each
// test. Messages reach the tests through the raised list, while item state is read directly from
// the manager.
class ItemSyncTest : public CorvaTest::RoleServerFixture
{
protected:
    // The order matters: leftovers in the pools, the singleton and the watched map are dropped
    // first, then the services are registered and the manager is initialised, and the own role is
    // opened last, once the tables have their rows.
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        ItemDataManager::ResetInstanceForTests();
        // The watched map is filled once and then kept, so it is emptied here to make the test
        // fill it from its own rows.
        ItemDataManager::NeedNotifyChangeItems().clear();
        CorvaGame::RegisterItemServices();
        Items().Initialization();
        AddRows();
        // These four ids are the ones recorded. An exact comparison with TakeRaised therefore
        // speaks of these messages alone and says nothing about others on the bus.
        for (int32_t id :
             {Id(GM::RefreshBag), Id(GM::WarehouseMove), Id(GM::ItemChange_BattleSeat), Id(NOTIFY::OpenWnd)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ItemSyncTest::OnRaised));
        }
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        // Template 1 equals Role1 in the equipment rows, and level 10 lies between the plain
        // potion's level 1 and HighPotion's 50. Swords and potions can thus be offered for quick
        // use, while HighPotion cannot.
        self->SetTemplateID(1);
        self->Attribute()->Set(role_attr::role_level, 10);
        self->Attribute()->Set(role_attr::role_bag_size, 40);
        self->Attribute()->Set(role_attr::role_warehouse_item_size, 36);
        // Runs a frame so that messages caused by the setup arrive now and are thrown away by the
        // clear below, instead of showing up in the test's first TakeRaised.
        Step();
        raised.clear();
    }
    // The table pools are process-wide, so rows left behind would be seen by the next test. The
    // manager goes first, the item pools follow, and the base fixture is torn down last because
    // this setup was built on top of it.
    void TearDown() override
    {
        ItemDataManager::ResetInstanceForTests();
        ItemDataManager::NeedNotifyChangeItems().clear();
        CorvaGame::RoleCustomHooks::Current() = {};
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        item_consumableDataPool::Instance().Clear();
        seatDataPool::Instance().Clear();
        GameGlobalConfigDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    // Fills the smallest set of tables the item code needs here: a row per template, the equipment
    // and consumable rows, one seat and one configuration entry.
    static void AddRows()
    {
        struct ItemRow
        {
            uint16_t id;
            uint8_t type;
            uint8_t justUseIt;
            uint16_t level;
        };
        // Columns are id, type, JustUseIt and level. Bread differs from Potion by JustUseIt 0 and
        // HighPotion by level 50, which gives the quick-use tests one item for each of the two
        // reasons not to be offered.
        for (const ItemRow& r :
             {ItemRow{Sword, 1, 1, 1}, ItemRow{OtherSword, 1, 1, 1}, ItemRow{Potion, 2, 1, 1},
              ItemRow{Bread, 2, 0, 1}, ItemRow{HighPotion, 2, 1, 50}, ItemRow{Stone, 3, 0, 1},
              ItemRow{SeatBook, 3, 0, 1}, ItemRow{ConfigWatched, 3, 0, 1},
              ItemRow{ConfigWatchedToo, 3, 0, 1}})
        {
            auto row = std::make_shared<item>();
            row->Id = r.id;
            row->Type = r.type;
            row->JustUseIt = r.justUseIt;
            row->Level = r.level;
            itemDataPool::Instance().Add(row->Id, row);
        }
        for (uint16_t id : {Sword, OtherSword})
        {
            auto row = std::make_shared<item_equip>();
            row->Id = id;
            row->Type = 1;
            row->Role1 = 1;
            item_equipDataPool::Instance().Add(row->Id, row);
        }
        for (uint16_t id : {Potion, Bread, HighPotion})
        {
            auto row = std::make_shared<item_consumable>();
            row->Id = id;
            row->Type = 1;
            item_consumableDataPool::Instance().Add(row->Id, row);
        }
        // Naming SeatBook as a seat's UpItem is what makes that template watched, apart from the
        // configuration entry below.
        auto seat = std::make_shared<::seat>();
        seat->Id = 1;
        seat->UpItem = SeatBook;
        seatDataPool::Instance().Add(seat->Id, seat);
        auto config = std::make_shared<GameGlobalConfig>();
        // The text becomes "4002,x,,4003,70000". The entry x is no number, the next one is empty
        // and 70000 does not fit 16 bits, so two ids remain; with the seat's book the watched map
        // ends up with three.
        config->Value = std::to_string(ConfigWatched) + ",x,," + std::to_string(ConfigWatchedToo) + ",70000";
        GameGlobalConfigDataPool::Instance().Add("CanUpdateItems", config);
    }

    static ItemDataManager& Items() { return ItemDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    // Records the id and up to two arguments as text, so a page number is compared as "1" and a
    // flag as "True". A null argument is skipped rather than stored, so a message without
    // arguments equals one with an empty list.
    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        Raised entry{message.ID(), {}};
        for (int32_t i = 0; i < 2; ++i)
        {
            if (!message.Get(i).IsNull())
            {
                entry.args.push_back(message.Get<std::string>(i));
            }
        }
        raised.push_back(entry);
    }
    // What the frame's pass and the bus delivered, then forgotten.
    std::vector<Raised> TakeRaised()
    {
        // Two frames are run so that a message queued during the first and delivered in the second
        // is still caught by this call.
        Step();
        Step();
        std::vector<Raised> taken;
        // The swap leaves raised empty, so the next call returns just what has arrived since this
        // one.
        taken.swap(raised);
        return taken;
    }
    // Compares the id alone. Tests that care about the arguments also search the list for a
    // complete Raised entry.
    size_t CountOf(const std::vector<Raised>& list, int32_t id) const
    {
        return static_cast<size_t>(
            std::count_if(list.begin(), list.end(), [id](const Raised& r) { return r.id == id; }));
    }

    // Hands a list notice straight to the manager, without the network, and returns the manager's
    // answer. For update, 0 adds as new, 1 replaces and 2 adds quietly; other values are refused.
    // The count is taken from the number of items, so it matches the entries.
    template <class... Infos> static bool List(uint8_t update, Infos... items)
    {
        auto notice = ItemAddListNtf::Create();
        notice->update = update;
        notice->num = static_cast<uint8_t>(sizeof...(items));
        (notice->info.push_back(std::move(items)), ...);
        return Items().ItemAddListNtfRecv(*notice);
    }
    // The single-item counterpart of List, with the same meaning of update.
    static bool One(uint8_t update, ITEM_INFO::Ptr item)
    {
        auto notice = ItemAddNtf::Create();
        notice->update = update;
        notice->info = std::move(item);
        return Items().ItemAddNtfRecv(*notice);
    }
    // Sends one attribute change. The name is a numeric code, listed with its field in the table
    // of the attribute code test, and index matters just for codes that write an array. The answer
    // is false for codes from 27 up and for a GUID that no bag holds.
    static bool Attr(uint64_t guid, uint32_t name, int32_t value, uint32_t index = 0)
    {
        // Each notice's warnings are checked on their own, so no line is held back as a repeat.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        auto notice = ItemAttrNtf::Create();
        notice->item_guid = guid;
        notice->attr_name = name;
        notice->attr_value = value;
        notice->attr_index = index;
        return Items().ItemAttrNtfRecv(*notice);
    }
    // Looks a GUID up across the bags and drops the bag it was found in. It gives null when nobody
    // holds the item, and otherwise the manager's own record, so tests can compare pointers to
    // tell a moved record from a replaced one.
    static std::shared_ptr<CorvaGame::ItemData> Find(uint64_t guid)
    {
        ItemDataManager::BagPtr bag;
        return Items().GetItemInfoInBag(guid, bag);
    }

    CorvaGame::Role* self = nullptr;
    std::vector<Raised> raised;
};

// ---- lists over the wire -------------------------------------------------------------------------------

TEST_F(ItemSyncTest, AListWithAShortBlockInTheMiddleKeepsEveryItemAndRefreshesOnce)
{
    CorvaTest::CDebugCapture log;
    auto notice = ItemAddListNtf::Create();
    notice->update = 2;
    notice->info.push_back(Wire(11, Sword, container_type::container_type_equip, 0, EquipBlock(80)));
    // A sword with 100 bytes does not have the length of an equipment block. The item is still
    // added, its equip stays null and one error names it, while the potion after it is read
    // normally.
    notice->info.push_back(Wire(12, OtherSword, container_type::container_type_bag, 0, Bytes(100, 1)));
    notice->info.push_back(Wire(13, Potion, container_type::container_type_bag, 1, ConsumableBlock(7), 5));
    notice->num = 3;
    ASSERT_TRUE(server.SendFrame(3, ItemAddListNtf::protocolid, NetManagerSupport::Body(*notice)));
    // The item waited for is the last of the list, so once it is found the two before it have been
    // handled as well.
    ASSERT_TRUE(PumpNetwork([] { return Find(13) != nullptr; }));

    ASSERT_NE(Find(11), nullptr);
    ASSERT_NE(Find(11)->equip, nullptr);
    EXPECT_EQ(Find(11)->equip->Durable, 80);
    ASSERT_NE(Find(12), nullptr);
    EXPECT_EQ(Find(12)->equip, nullptr);
    ASSERT_NE(Find(13)->consumable, nullptr);
    EXPECT_EQ(Find(13)->consumable->Att1, 7);
    EXPECT_EQ(Find(13)->Info()->amount, 5);
    EXPECT_EQ(Items().GetBag(container_type::container_type_equip)->getItemInfoByIndex(0), Find(11));
    const auto errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(log.Texts());
    EXPECT_NE(errors[0].find("item 12"), std::string::npos) << errors[0];

    // Three items in two containers still raise a single refresh, without arguments.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::RefreshBag), {}}}));
}

TEST_F(ItemSyncTest, AListUsesTheSmallerOfItsCountAndItsEntriesAndSkipsUnknownContainers)
{
    CorvaTest::CDebugCapture log;
    auto notice = ItemAddListNtf::Create();
    notice->update = 2;
    // The loop over the items has to stop at the two entries present; trusting the count of 9
    // would read past the end of the vector.
    notice->num = 9; // more than it carries
    // Container 9 is no known container, so this item is dropped with a logged line while the next
    // one is added. The notice as a whole still answers true.
    notice->info.push_back(Wire(21, Potion, static_cast<container_type>(9), 0));
    notice->info.push_back(Wire(22, Potion, container_type::container_type_bag, 0));
    EXPECT_TRUE(Items().ItemAddListNtfRecv(*notice));
    EXPECT_EQ(Find(21), nullptr);
    EXPECT_NE(Find(22), nullptr);
    EXPECT_TRUE(log.Contains("9 is not  container_type"));

    // Now the count is the smaller side: three entries are present, but with a count of 0 none is
    // handled and item 23 stays unknown.
    notice->num = 0;
    notice->info.push_back(Wire(23, Potion, container_type::container_type_bag, 1));
    EXPECT_TRUE(Items().ItemAddListNtfRecv(*notice));
    EXPECT_EQ(Find(23), nullptr);
}

// A full bag with as many records again waiting for taken slots goes back to the pools whole when the
// game is left; the next entry's full bag and a full replace of it then take only those spares.
TEST_F(ItemSyncTest, AFullBagAndItsWaitingRecordsComeBackAsSparesForARefillAndAFullReplace)
{
    // The bag's largest size, used instead of its current limit, so the test stays right when that
    // constant changes, as long as it fits the notice's 8-bit count.
    const int32_t slots = CorvaGame::BagCapacity{}.MAX_BAG_SLOT;
    const auto send = [&](uint8_t update, int32_t first, int32_t count)
    {
        auto notice = ItemAddListNtf::Create();
        notice->update = update;
        for (int32_t i = first; i < first + count; ++i)
        {
            // Slots repeat after one bag's worth, so record i and record i + slots ask for the
            // same place. That is how the second batch is made to wait.
            const auto site = static_cast<uint16_t>(i % slots);
            // The kinds alternate between equipment, consumable and material, so that the spares
            // of all three extension records are drawn on, not just those of the item record.
            switch (i % 3)
            {
            case 0:
                notice->info.push_back(
                    Wire(9000 + i, Sword, container_type::container_type_bag, site, EquipBlock()));
                break;
            case 1:
                notice->info.push_back(
                    Wire(9000 + i, Potion, container_type::container_type_bag, site, ConsumableBlock()));
                break;
            default:
                notice->info.push_back(
                    Wire(9000 + i, Stone, container_type::container_type_bag, site, Bytes(8, 0)));
                break;
            }
        }
        // The count is an 8-bit field. A value above 255 would wrap and the manager would take
        // fewer items than were sent.
        notice->num = static_cast<uint8_t>(count);
        // A failed ASSERT inside the lambda leaves just the lambda, not the test, which also means
        // the lambda has to return void.
        ASSERT_TRUE(Items().ItemAddListNtfRecv(*notice));
    };
    // Every record of the bag, its server-record copy and its extension record.
    const auto objectsOf = [&]
    {
        std::vector<const void*> objects;
        for (const auto& [guid, record] : Items().GetBag(container_type::container_type_bag)->BagData)
        {
            objects.push_back(record.get());
            objects.push_back(record->Info().get());
            // One of the three extension pointers is expected to be set for every record; the
            // addresses are kept untyped because they serve purely as identities.
            const void* extension = record->equip ? static_cast<const void*>(record->equip.get())
                                    : record->consumable
                                        ? static_cast<const void*>(record->consumable.get())
                                        : static_cast<const void*>(record->itemMaterial.get());
            EXPECT_NE(extension, nullptr) << guid;
            objects.push_back(extension);
        }
        // Sorted because the checks further down use binary_search, which needs ordered input.
        std::sort(objects.begin(), objects.end());
        return objects;
    };

    send(2, 0, slots);
    send(2, slots, slots); // every slot taken: all wait in the substitute map
    ASSERT_EQ(Items().GetBag(container_type::container_type_bag)->substituteBag.Count(), slots);
    // BagData holds the waiting records too, so this covers 2 * slots records with three addresses
    // each. The refill and the replace are later checked against this set.
    const std::vector<const void*> handedBack = objectsOf();
    // Clearing hands the records back to the pools, the ones in slots and the waiting ones alike,
    // which is why 2 * slots spares are counted next.
    Items().Clear();
    EXPECT_EQ(CorvaGame::ItemData::GetItemDataPoolsCount(), 2 * slots);

    send(2, 0, slots);
    // Held here, the replaced records stay apart from what the replace is given.
    std::vector<std::shared_ptr<CorvaGame::ItemData>> refilled;
    for (const auto& [guid, record] : Items().GetBag(container_type::container_type_bag)->BagData)
    {
        refilled.push_back(record);
    }
    const std::vector<const void*> refill = objectsOf();
    // The same GUIDs come again as a replace, which needs one more bagful of records. With the
    // refill still held by refilled, these have to come from the other half of the spares.
    send(1, 0, slots);
    ASSERT_EQ(Items().GetBag(container_type::container_type_bag)->getItemCount(), slots);
    EXPECT_NE(Find(9000), refilled.front());
    for (const void* object : refill)
    {
        EXPECT_TRUE(std::binary_search(handedBack.begin(), handedBack.end(), object)) << "a new object";
    }
    for (const void* object : objectsOf())
    {
        EXPECT_TRUE(std::binary_search(handedBack.begin(), handedBack.end(), object)) << "a new object";
        EXPECT_FALSE(std::binary_search(refill.begin(), refill.end(), object)) << "a replaced object";
    }
    // The sum closes here: of the 2 * slots spares, one half is in the bag and the other half is
    // held by refilled, so nothing is left in the pool.
    EXPECT_EQ(CorvaGame::ItemData::GetItemDataPoolsCount(), 0);
}

// ---- the update kinds ---------------------------------------------------------------------------------

TEST_F(ItemSyncTest, TheUpdateKindSelectsAddingReplacingMarksAndQuickUse)
{
    // Quiet: added, no mark, no quick use.
    EXPECT_TRUE(One(2, Wire(31, Potion, container_type::container_type_bag, 0)));
    // In m_selectedState a missing entry means no mark, false means marked as new, and true means
    // already seen. The quiet kind leaves no entry at all.
    EXPECT_EQ(Items().m_selectedState.count(31), 0u);
    EXPECT_TRUE(Items().m_quickUseItemGuids.empty());

    // Replace: a new record in the old one's place, marked new, then seen when it comes again.
    const auto before = Find(31);
    // The old record is still held by before, so its address cannot be handed out again and the
    // inequality below proves that a new record was made.
    EXPECT_TRUE(One(1, Wire(31, Potion, container_type::container_type_bag, 0, {}, 9)));
    EXPECT_NE(Find(31), before);
    EXPECT_EQ(Find(31)->Info()->amount, 9);
    EXPECT_EQ(Items().m_selectedState.at(31), false);
    EXPECT_TRUE(One(1, Wire(31, Potion, container_type::container_type_bag, 0)));
    EXPECT_EQ(Items().m_selectedState.at(31), true);

    // New: marked and offered.
    EXPECT_TRUE(One(0, Wire(32, Potion, container_type::container_type_bag, 1)));
    EXPECT_EQ(Items().m_selectedState.at(32), false);
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{32}));

    // Any other kind changes nothing and answers false, yet the bag still refreshes.
    TakeRaised();
    EXPECT_FALSE(One(3, Wire(33, Potion, container_type::container_type_bag, 2)));
    EXPECT_EQ(Find(33), nullptr);
    EXPECT_FALSE(List(7, Wire(34, Potion, container_type::container_type_bag, 3)));
    EXPECT_EQ(Find(34), nullptr);
    // Two refused notices, one single and one list, fall into the same frame and therefore share
    // one refresh.
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::RefreshBag), {}}}));
}

TEST_F(ItemSyncTest, MarksCountOnlyForTheBag)
{
    // Both items arrive in one notice as new; the warehouse one is left without a mark while the
    // bag one gets false.
    EXPECT_TRUE(List(0, Wire(41, Stone, container_type::container_type_warehouse, 0),
                     Wire(42, Stone, container_type::container_type_bag, 0)));
    EXPECT_EQ(Items().m_selectedState.count(41), 0u);
    EXPECT_EQ(Items().m_selectedState.at(42), false);
}

TEST_F(ItemSyncTest, AReplaceOfAnUnknownItemWarnsAndAddsItAsNew)
{
    CorvaTest::CDebugCapture log;
    // The missing item is no failure: the notice still answers true and the item is in the bag
    // afterwards.
    EXPECT_TRUE(One(1, Wire(51, Stone, container_type::container_type_bag, 0)));
    EXPECT_TRUE(log.Contains("bag dont have 51 guid"));
    EXPECT_NE(Find(51), nullptr);
}

// ---- quick use ------------------------------------------------------------------------------------------

TEST_F(ItemSyncTest, ANewerPotionOfTheSameTemplateReplacesTheOlderWhileEquipmentPiecesStack)
{
    EXPECT_TRUE(One(0, Wire(61, Potion, container_type::container_type_bag, 0)));
    EXPECT_TRUE(One(0, Wire(62, Potion, container_type::container_type_bag, 1)));
    // Both potions share template 2001, so the offer for 61 gives way to 62. Both items remain
    // separate records in the bag; just the quick-use list is affected.
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{62}));

    EXPECT_TRUE(One(0, Wire(63, Sword, container_type::container_type_bag, 2, EquipBlock())));
    EXPECT_TRUE(One(0, Wire(64, Sword, container_type::container_type_bag, 3, EquipBlock())));
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{62, 63, 64}));
    // The same piece again is not listed twice.
    EXPECT_TRUE(One(1, Wire(64, Sword, container_type::container_type_bag, 3, EquipBlock())));
    // The GUID is already in the bag and in the quick-use list. Sending it again as new adds no
    // second entry but still opens the window, which gives the fifth opening counted below.
    EXPECT_TRUE(List(0, Wire(64, Sword, container_type::container_type_bag, 3, EquipBlock())));
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{62, 63, 64}));
    // Each new-item notice with a non-empty list opens the window again.
    EXPECT_EQ(CountOf(TakeRaised(), Id(NOTIFY::OpenWnd)), 5u);
}

TEST_F(ItemSyncTest, QuickUseStopsAtTheFirstItemNotOfferedAndThenOpensNoWindow)
{
    // A potion above the player's level and a piece another role wears are examined but not listed.
    EXPECT_TRUE(List(0, Wire(71, HighPotion, container_type::container_type_bag, 0)));
    EXPECT_TRUE(Items().m_quickUseItemGuids.empty());
    EXPECT_EQ(CountOf(TakeRaised(), Id(NOTIFY::OpenWnd)), 0u);

    // The first is offered; the second is no quick-use item, so the pass ends before the window opens.
    EXPECT_TRUE(List(0, Wire(72, Potion, container_type::container_type_bag, 1),
                     Wire(73, Bread, container_type::container_type_bag, 2),
                     Wire(74, Potion, container_type::container_type_bag, 3)));
    // Item 74 is a potion of the same template and would have taken the place of 72, so finding 72
    // here shows that the pass ended at the bread and never reached it.
    EXPECT_EQ(Items().m_quickUseItemGuids, (std::vector<uint64_t>{72}));
    EXPECT_EQ(CountOf(TakeRaised(), Id(NOTIFY::OpenWnd)), 0u);

    // The earlier stop leaves no lasting effect: the next new potion is offered and opens the
    // window once, with the window's name as its argument.
    EXPECT_TRUE(One(0, Wire(75, Potion, container_type::container_type_bag, 4)));
    const auto seen = TakeRaised();
    ASSERT_EQ(CountOf(seen, Id(NOTIFY::OpenWnd)), 1u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), Raised{Id(NOTIFY::OpenWnd), {"QuickUseUI"}}), seen.end());
}

// ---- watched templates ---------------------------------------------------------------------------------

TEST_F(ItemSyncTest, WatchedTemplatesRaiseTheSeatChangeOncePerNotice)
{
    // The seat change carries the text "0" as its argument. The counts below look at the id alone,
    // so the full entry is searched for once.
    const Raised seatChange{Id(GM::ItemChange_BattleSeat), {"0"}};
    // Two of the three items are watched, SeatBook and ConfigWatched, yet the notice raises the
    // change once.
    EXPECT_TRUE(List(0, Wire(81, Stone, container_type::container_type_bag, 0),
                     Wire(82, SeatBook, container_type::container_type_bag, 1),
                     Wire(83, ConfigWatched, container_type::container_type_bag, 2)));
    EXPECT_EQ(CountOf(TakeRaised(), seatChange.id), 1u);

    // Two notices with one watched item each raise two changes, even though no frame runs between
    // them; the merging is per notice, not per frame. Quiet adding does not suppress the message
    // either.
    EXPECT_TRUE(One(2, Wire(84, ConfigWatchedToo, container_type::container_type_bag, 3)));
    EXPECT_TRUE(One(2, Wire(85, SeatBook, container_type::container_type_bag, 4)));
    auto seen = TakeRaised();
    EXPECT_EQ(CountOf(seen, seatChange.id), 2u);
    EXPECT_NE(std::find(seen.begin(), seen.end(), seatChange), seen.end());

    // The map: the seat's item and the configuration's numbers that fit 16 bits; filled once.
    const auto& watched = ItemDataManager::NeedNotifyChangeItems();
    // The exact size matters: had 70000 been cut to 16 bits instead of refused, it would sit here
    // as 4464 and the size would be 4.
    EXPECT_EQ(watched.size(), 3u);
    EXPECT_EQ(watched.count(SeatBook) + watched.count(ConfigWatched) + watched.count(ConfigWatchedToo), 3u);

    EXPECT_TRUE(One(2, Wire(86, Stone, container_type::container_type_bag, 5)));
    EXPECT_EQ(CountOf(TakeRaised(), seatChange.id), 0u);
    auto destroy = ItemDestroyNtf::Create();
    // Item 85 is a SeatBook, so losing it counts as a change for the seats just as gaining it
    // does.
    destroy->item_guid = 85;
    EXPECT_TRUE(Items().ItemDestroyNtfRecv(*destroy));
    EXPECT_EQ(Find(85), nullptr);
    seen = TakeRaised();
    EXPECT_EQ(CountOf(seen, seatChange.id), 1u);
    EXPECT_EQ(CountOf(seen, Id(GM::RefreshBag)), 1u);
}

TEST_F(ItemSyncTest, DestroyingAnUnknownItemWarnsAndRaisesNothing)
{
    CorvaTest::CDebugCapture log;
    auto destroy = ItemDestroyNtf::Create();
    destroy->item_guid = 999;
    // An unknown GUID is the failing case: the answer is false and not even a refresh is raised.
    EXPECT_FALSE(Items().ItemDestroyNtfRecv(*destroy));
    EXPECT_TRUE(log.Contains("bag dont have 999 guid"));
    EXPECT_TRUE(TakeRaised().empty());
}

// ---- attribute changes ---------------------------------------------------------------------------------

TEST_F(ItemSyncTest, TheWarehouseMoveTellsThePageOfThirtySixSlots)
{
    ASSERT_TRUE(One(2, Wire(91, Stone, container_type::container_type_warehouse, 0)));
    struct Case
    {
        int32_t value;
        std::string page;
    };
    // The page is the zero-based slot divided by 36, plus 1: slots 0 and 35 give page 1, 36 gives
    // 2, and 107 / 36 = 2 gives page 3. A value of -1 is passed on as "-1" instead of being turned
    // into a page.
    for (const Case& c : {Case{0, "1"}, Case{35, "1"}, Case{36, "2"}, Case{-1, "-1"}, Case{107, "3"}})
    {
        raised.clear();
        // Code 26 writes no field of the item; what it does is raise the move message and ask for
        // the usual refresh.
        EXPECT_TRUE(Attr(91, 26, c.value));
        const auto seen = TakeRaised();
        EXPECT_NE(std::find(seen.begin(), seen.end(), Raised{Id(GM::WarehouseMove), {c.page}}), seen.end())
            << c.value;
        EXPECT_EQ(CountOf(seen, Id(GM::RefreshBag)), 1u);
    }
}

TEST_F(ItemSyncTest, AttributeChangesWriteTheirFieldOrWarnWithoutTheRecordTheyNeed)
{
    CorvaTest::CDebugCapture log;
    ASSERT_TRUE(One(2, Wire(101, Sword, container_type::container_type_bag, 0, EquipBlock())));
    ASSERT_TRUE(One(2, Wire(102, Potion, container_type::container_type_bag, 1, ConsumableBlock())));
    ASSERT_TRUE(One(2, Wire(103, Stone, container_type::container_type_bag, 2)));
    const auto sword = Find(101);
    const auto potion = Find(102);
    log.Clear(); // the stone's missing block

    EXPECT_TRUE(Attr(101, 3, 70000)); // cut to 16 bits
    // 70000 - 65536 = 4464 is what remains of the amount.
    EXPECT_EQ(sword->Info()->amount, static_cast<uint16_t>(70000));
    EXPECT_TRUE(Attr(101, 2, -2));
    EXPECT_EQ(sword->Info()->battle_site, -2);
    EXPECT_TRUE(Attr(101, 20, -123456)); // the full value
    EXPECT_EQ(sword->equip->EnchantValue, -123456);
    EXPECT_TRUE(Attr(101, 13, 0x10005, 5)); // an id array keeps 16 bits
    EXPECT_EQ(sword->equip->AddAttId[5], 5);
    EXPECT_TRUE(Attr(101, 14, -7, 2));
    EXPECT_EQ(sword->equip->AddAtt[2], -7);
    EXPECT_TRUE(Attr(101, 18, 9, 4));
    EXPECT_EQ(sword->equip->GemAtt2[4], 9);
    EXPECT_TRUE(Attr(102, 23, 44));
    EXPECT_EQ(potion->consumable->Att2, 44);
    // None of the writes so far may log anything, so an accepted change stays silent even when its
    // value was cut.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());

    // Out of the array's bounds on a piece: a warning and no write; on a potion: nothing at all.
    const std::vector<int32_t> before = sword->equip->AddAtt;
    // AddAtt has six elements, so 6 is the first index outside it. The warning has the same text
    // as the one for an item without an equipment block.
    EXPECT_TRUE(Attr(101, 14, 1, 6));
    EXPECT_EQ(sword->equip->AddAtt, before);
    EXPECT_TRUE(log.Contains("101 is not a equip"));
    log.Clear();
    // Array codes stay silent on an item without equipment, whereas the scalar codes below warn.
    EXPECT_TRUE(Attr(102, 14, 1, 6));
    EXPECT_TRUE(log.Lines().empty());

    // Scalars on the wrong kind of item warn and still count as handled.
    EXPECT_TRUE(Attr(102, 6, 1));
    EXPECT_TRUE(log.Contains("102 is not a equip"));
    EXPECT_TRUE(Attr(101, 22, 1));
    EXPECT_TRUE(log.Contains("101 is not a consumable"));
    EXPECT_TRUE(Attr(103, 24, 1));
    EXPECT_TRUE(log.Contains("103 is not a material"));

    // 27 and above: nothing changes, no refresh.
    TakeRaised();
    log.Clear();
    EXPECT_FALSE(Attr(101, 27, 1));
    // This code does not fit a signed 32-bit integer, where it would read as -294967296 and slip
    // under a check for 27 and above. It has to be refused as the large unsigned number it is.
    EXPECT_FALSE(Attr(101, 4000000000u, 1));
    EXPECT_TRUE(log.Contains("todo now"));
    EXPECT_EQ(CountOf(TakeRaised(), Id(GM::RefreshBag)), 0u);

    // A GUID nobody holds.
    EXPECT_FALSE(Attr(555, 3, 1));
    EXPECT_TRUE(TakeRaised().empty());
}

// Every field an attribute notice can write, by name, with the value it holds now.
std::map<std::string, int64_t> Fields(const CorvaGame::ItemData& item)
{
    // A 64-bit value holds both the unsigned life of 4294967295 and negative attributes such as
    // -123456 without changing them.
    std::map<std::string, int64_t> fields;
    const CorvaGame::m_ITEM_INFO& info = *item.Info();
    fields["site"] = info.site;
    fields["container"] = info.container;
    fields["battle_site"] = info.battle_site;
    fields["amount"] = info.amount;
    fields["life"] = info.life;
    fields["is_bound"] = info.is_bound;
    const auto array = [&fields](const std::string& name, const auto& values)
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            // Every element gets its own key, such as "equip.AddAtt[2]", so a write to the wrong
            // index shows up as a difference of its own.
            fields[name + "[" + std::to_string(i) + "]"] = values[i];
        }
    };
    // A block the item does not have adds no keys, so potions and stones carry no equipment fields
    // in their map.
    if (const CorvaGame::Equip* e = item.equip.get())
    {
        fields["equip.Durable"] = e->Durable;
        fields["equip.MaxDurable"] = e->MaxDurable;
        fields["equip.Att1"] = e->Att1;
        fields["equip.Att2"] = e->Att2;
        fields["equip.EnhanceLevel"] = e->EnhanceLevel;
        fields["equip.RefineLevel"] = e->RefineLevel;
        fields["equip.SlotNum"] = e->SlotNum;
        fields["equip.DrillNum"] = e->DrillNum;
        fields["equip.EnchantAttId"] = e->EnchantAttId;
        fields["equip.EnchantValue"] = e->EnchantValue;
        fields["equip.luckey"] = e->luckey;
        // SkillRandom, Skill1 and Skill2 have no row in the code table below. They are listed so
        // that a stray write into them is noticed.
        fields["equip.SkillRandom"] = e->SkillRandom;
        array("equip.AddAttId", e->AddAttId);
        array("equip.AddAtt", e->AddAtt);
        array("equip.GemId", e->GemId);
        array("equip.GemAtt1", e->GemAtt1);
        array("equip.GemAtt2", e->GemAtt2);
        array("equip.Skill1", e->Skill1);
        array("equip.Skill2", e->Skill2);
    }
    if (const CorvaGame::Consumable* c = item.consumable.get())
    {
        fields["consumable.Att1"] = c->Att1;
        fields["consumable.Att2"] = c->Att2;
    }
    if (const CorvaGame::ItemMaterial* m = item.itemMaterial.get())
    {
        fields["material.Att1"] = m->Att1;
        fields["material.Att2"] = m->Att2;
    }
    return fields;
}

// The fields whose value differs, with their new value.
std::map<std::string, int64_t> Changed(const std::map<std::string, int64_t>& before,
                                       const std::map<std::string, int64_t>& after)
{
    // Walks the later state, so a field that has appeared counts as changed, while one that has
    // vanished is not reported.
    std::map<std::string, int64_t> changed;
    for (const auto& [name, value] : after)
    {
        const auto old = before.find(name);
        if (old == before.end() || old->second != value)
        {
            changed[name] = value;
        }
    }
    return changed;
}

TEST_F(ItemSyncTest, EachAttributeCodeWritesItsOwnFieldWithItsWidthAndNothingElse)
{
    constexpr uint64_t SwordGuid = 141, PotionGuid = 142, StoneGuid = 143;
    ASSERT_TRUE(One(2, Wire(SwordGuid, Sword, container_type::container_type_bag, 0, EquipBlock())));
    ASSERT_TRUE(One(2, Wire(PotionGuid, Potion, container_type::container_type_bag, 1, ConsumableBlock())));
    // The stone needs a block of the full material size here; without one it has no itemMaterial
    // and the material codes would merely warn.
    ASSERT_TRUE(One(2, Wire(StoneGuid, Stone, container_type::container_type_bag, 2,
                            Bytes(CorvaGame::ItemMaterial::ByteSize))));
    ASSERT_NE(Find(StoneGuid)->itemMaterial, nullptr);

    // The kind of block a code writes; codes of a kind sent to an item of another kind change nothing.
    enum class Needs
    {
        Any,
        Equip,
        Consumable,
        Material
    };
    struct Code
    {
        uint32_t code;
        Needs needs;
        const char* field;            // "" for none; an array's element is field[attr_index]
        int32_t value;                // sent; an array's element i gets value + i
        int64_t stored;               // what the field then holds: the value cut to the field's width
        uint32_t slots;               // the array's length; 0 for a scalar, which ignores attr_index
        const char* otherKindWarning; // the warning on an item of another kind; "" for none
    };
    // Most values for narrow fields carry bits above the field's width, so a field read or stored
    // too wide fails. For 16 bits, 0x10007 leaves 7 and 70000 leaves 4464; for 8 bits, 0x105
    // leaves 5. The signed battle_site turns 0x18000 into 0x8000, which is -32768, and the
    // unsigned life turns -1 into 4294967295.
    const std::vector<Code> codes = {
        {0, Needs::Any, "site", 0x10007, 7, 0, ""},
        {1, Needs::Any, "container", 5, 5, 0, ""},
        {2, Needs::Any, "battle_site", 0x18000, -32768, 0, ""},
        {3, Needs::Any, "amount", 70000, 4464, 0, ""},
        {4, Needs::Any, "life", -1, 4294967295, 0, ""},
        {5, Needs::Any, "is_bound", 0x101, 1, 0, ""},
        {6, Needs::Equip, "equip.Durable", 0x10000 + 77, 77, 0, "is not a equip"},
        {7, Needs::Equip, "equip.MaxDurable", 0x10000 + 88, 88, 0, "is not a equip"},
        {8, Needs::Equip, "equip.Att1", -100000, -100000, 0, "is not a equip"},
        {9, Needs::Equip, "equip.Att2", 200000, 200000, 0, "is not a equip"},
        {10, Needs::Equip, "equip.EnhanceLevel", 0x105, 5, 0, "is not a equip"},
        {11, Needs::Equip, "equip.RefineLevel", 0x206, 6, 0, "is not a equip"},
        {12, Needs::Equip, "equip.SlotNum", 0x307, 7, 0, "is not a equip"},
        {13, Needs::Equip, "equip.AddAttId", 0x10010, 0x10, 6, ""},
        {14, Needs::Equip, "equip.AddAtt", -70000, -70000, 6, ""},
        {15, Needs::Equip, "equip.DrillNum", 0x103, 3, 0, "is not a equip"},
        {16, Needs::Equip, "equip.GemId", 0x20020, 0x20, 5, ""},
        {17, Needs::Equip, "equip.GemAtt1", 90000, 90000, 5, ""},
        {18, Needs::Equip, "equip.GemAtt2", -90000, -90000, 5, ""},
        {19, Needs::Equip, "equip.EnchantAttId", 0x10000 + 300, 300, 0, "is not a equip"},
        {20, Needs::Equip, "equip.EnchantValue", -123456, -123456, 0, "is not a equip"},
        {21, Needs::Equip, "equip.luckey", 0x10000 + 400, 400, 0, "is not a equip"},
        {22, Needs::Consumable, "consumable.Att1", -300000, -300000, 0, "is not a consumable"},
        {23, Needs::Consumable, "consumable.Att2", 300000, 300000, 0, "is not a consumable"},
        {24, Needs::Material, "material.Att1", -400000, -400000, 0, "is not a material"},
        {25, Needs::Material, "material.Att2", 400000, 400000, 0, "is not a material"},
        {26, Needs::Any, "", 40, 0, 0, ""},
        {27, Needs::Any, "", 1, 0, 0, ""},
    };
    // The table has 28 rows for codes 0 to 27. A code added to the enumeration fails here until it
    // gets a row.
    ASSERT_EQ(codes.size(), static_cast<size_t>(CorvaGame::Logic_define::item_attr::item_att_max) + 1);
    // Picks the item that owns the block a code writes. Codes that work on any item use the sword.
    const auto holder = [&](Needs needs)
    {
        switch (needs)
        {
        case Needs::Consumable:
            return PotionGuid;
        case Needs::Material:
            return StoneGuid;
        default:
            return SwordGuid;
        }
    };
    // Picks an item that lacks the block: the potion for equipment codes, the sword for consumable
    // and material codes. It is not asked about codes that fit any item.
    const auto otherKind = [&](Needs needs) { return needs == Needs::Equip ? PotionGuid : SwordGuid; };

    CorvaTest::CDebugCapture log;
    // Returns the warnings so far and clears the log, so a call before a notice discards old lines
    // and a call after it yields just that notice's own.
    const auto warnings = [&log]
    {
        std::vector<std::string> texts;
        for (const CorvaTest::CDebugCapture::Line& line : log.Lines())
        {
            if (line.kind == CorvaFramework::LogKind::Warning)
            {
                texts.push_back(line.text);
            }
        }
        log.Clear();
        return texts;
    };
    using Texts = std::vector<std::string>;
    // Drops the refresh left over from adding the three items, which would otherwise be counted
    // for the first code.
    TakeRaised();
    for (size_t row = 0; row < codes.size(); ++row)
    {
        const Code& c = codes[row];
        // The row number stands for the code, so a missing, doubled or misplaced row stops the
        // test here.
        ASSERT_EQ(c.code, row) << "one row per code, in order";
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << " (" << (*c.field ? c.field : "no field") << ")");
        const bool handled = c.code < 27;
        // One notice: what it answers, the fields it changed, the warnings it wrote and the refresh.
        const auto send = [&](uint64_t target, int32_t value, uint32_t index,
                              const std::map<std::string, int64_t>& changed, const Texts& warned)
        {
            SCOPED_TRACE(testing::Message() << "item " << target << ", index " << index);
            const auto before = Fields(*Find(target));
            warnings();
            EXPECT_EQ(Attr(target, c.code, value, index), handled);
            // The whole field map is compared, so the right field with a wrong value and an extra
            // field both fail. Items keep their changes from row to row, so a row's value has to
            // differ from what its field already holds, or no change would be seen.
            EXPECT_EQ(Changed(before, Fields(*Find(target))), changed);
            EXPECT_EQ(warnings(), warned);
            // The frame is run after each notice; otherwise the refreshes of several notices would
            // merge and the count would say nothing about this one.
            EXPECT_EQ(CountOf(TakeRaised(), Id(GM::RefreshBag)), handled ? 1u : 0u);
        };

        // Every element of an array; a scalar whatever the index.
        const uint64_t guid = holder(c.needs);
        // A scalar has 0 slots, and the maximum with 1 makes it run once. It is sent with index 9,
        // beyond every array in the table, to show that the index is ignored.
        for (uint32_t i = 0; i < std::max(c.slots, 1u); ++i)
        {
            std::map<std::string, int64_t> changed;
            if (*c.field != '\0')
            {
                // For code 13 and element 3 the notice sends 0x10013 with index 3 and expects
                // "equip.AddAttId[3]" to become 0x13. The differing values reveal an element
                // written in another's place.
                changed[c.slots == 0 ? std::string(c.field) : c.field + ("[" + std::to_string(i) + "]")] =
                    c.stored + i;
            }
            send(guid, c.value + static_cast<int32_t>(i), c.slots == 0 ? 9 : i, changed,
                 handled ? Texts{} : Texts{"todo now"});
        }
        if (c.slots > 0)
        {
            // One past the array: a warning and no write.
            send(guid, c.value, c.slots, {}, {std::to_string(guid) + " is not a equip"});
        }
        if (c.needs != Needs::Any)
        {
            const uint64_t other = otherKind(c.needs);
            // Index 0 is valid for every array, so the missing warning of array codes comes from
            // the item's kind and not from the bounds.
            send(other, c.value, 0, {},
                 *c.otherKindWarning ? Texts{std::to_string(other) + " " + c.otherKindWarning} : Texts{});
        }
    }
}

TEST_F(ItemSyncTest, APositionChangeMovesTheRecordAndLetsAWaitingOneIntoTheFreedSlot)
{
    ASSERT_TRUE(One(2, Wire(111, Stone, container_type::container_type_bag, 0)));
    ASSERT_TRUE(One(2, Wire(112, Stone, container_type::container_type_bag, 0))); // waits for slot 0
    const auto first = Find(111);
    const auto bag = Items().GetBag(container_type::container_type_bag);
    // Both stones are found by GUID, but slot 0 belongs to the first; the second is counted as
    // waiting.
    EXPECT_EQ(bag->substituteBag.Count(), 1);

    // Code 0 changes the slot. The same record has to appear at 5 with both its own index and the
    // server's site updated, or later lookups by slot and by record would disagree.
    EXPECT_TRUE(Attr(111, 0, 5));
    EXPECT_EQ(bag->getItemInfoByIndex(5), first);
    EXPECT_EQ(first->index, 5);
    EXPECT_EQ(first->Info()->site, 5);
    // The waiting stone takes slot 0 as part of the move, without a notice of its own.
    EXPECT_EQ(bag->getItemInfoByIndex(0), Find(112));
    EXPECT_EQ(bag->substituteBag.Count(), 0);
}

TEST_F(ItemSyncTest, AContainerChangeMovesTheSameRecordAndRefusesUnknownContainers)
{
    CorvaTest::CDebugCapture log;
    // A SeatBook is used so that the move also shows a watched template raising the seat change.
    ASSERT_TRUE(One(2, Wire(121, SeatBook, container_type::container_type_bag, 3)));
    const auto record = Find(121);
    TakeRaised();
    EXPECT_TRUE(Attr(121, 1, static_cast<int32_t>(container_type::container_type_temp_bag)));
    const auto temp = Items().GetBag(container_type::container_type_temp_bag);
    ASSERT_NE(temp, nullptr);
    // The record keeps slot 3 in the new container, and it is the same object, so pointers held
    // elsewhere stay valid. Its bagType and the container in its server record change together.
    EXPECT_EQ(temp->getItemInfoByIndex(3), record);
    EXPECT_EQ(record->bagType, container_type::container_type_temp_bag);
    EXPECT_EQ(record->Info()->container, static_cast<uint16_t>(container_type::container_type_temp_bag));
    EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->getItemInfoByGuid(121), nullptr);
    const auto seen = TakeRaised();
    EXPECT_EQ(CountOf(seen, Id(GM::ItemChange_BattleSeat)), 1u);
    EXPECT_EQ(CountOf(seen, Id(GM::RefreshBag)), 1u);

    // 65539 is 65536 + 3, so cutting it to 16 bits before the check would turn it into 3. The
    // range has to be checked on the full value, which is also what the log line shows. A refused
    // value still answers true and leaves the record where it was.
    for (int32_t value : {9, -1, 65539})
    {
        EXPECT_TRUE(Attr(121, 1, value));
        EXPECT_EQ(Find(121), record);
        EXPECT_EQ(record->bagType, container_type::container_type_temp_bag) << value;
        EXPECT_TRUE(log.Contains(std::to_string(value) + " is not  container_type"));
    }
}

// ---- refreshes -----------------------------------------------------------------------------------------

TEST_F(ItemSyncTest, SeveralNoticesInOneFrameRefreshTheBagOnce)
{
    ASSERT_TRUE(One(2, Wire(131, Stone, container_type::container_type_bag, 0)));
    ASSERT_TRUE(List(2, Wire(132, Stone, container_type::container_type_bag, 1)));
    ASSERT_TRUE(Attr(131, 3, 4));
    EXPECT_EQ(CountOf(TakeRaised(), Id(GM::RefreshBag)), 1u);
    // A notice after the merged refresh raises one again, so the pending request is reset once it
    // has been delivered.
    ASSERT_TRUE(Attr(131, 3, 5));
    EXPECT_EQ(CountOf(TakeRaised(), Id(GM::RefreshBag)), 1u);
}

// ---- bag sizes ------------------------------------------------------------------------------------------

TEST_F(ItemSyncTest, TheOwnAttributeNoticeSetsTheUsableSlotsAndAnotherRolesDoesNot)
{
    // The two bags are added by hand because this test does not go through entering the game, and
    // the waits below read limitIndex straight from them.
    Items().AddBag(container_type::container_type_bag);
    Items().AddBag(container_type::container_type_warehouse);
    const auto send = [&](uint64_t guid, int32_t bag, int32_t warehouse)
    {
        auto notice = RoleAttrNtf::Create();
        notice->role_guid = guid;
        notice->num = 2;
        // Names and values are parallel lists: the first value belongs to the bag size, the second
        // to the warehouse size, and num has to match both lengths.
        notice->attr_name = {static_cast<uint16_t>(role_attr::role_bag_size),
                             static_cast<uint16_t>(role_attr::role_warehouse_item_size)};
        notice->attr_value = {bag, warehouse};
        ASSERT_TRUE(server.SendFrame(3, RoleAttrNtf::protocolid, NetManagerSupport::Body(*notice)));
    };
    CorvaTest::CDebugCapture log;
    // Both sizes differ from the 40 and 36 given in SetUp, so finding 60 and 72 shows that they
    // came from this notice.
    send(SelfId, 60, 72);
    ASSERT_TRUE(
        PumpNetwork([] { return Items().GetBag(container_type::container_type_bag)->limitIndex == 60; }));
    EXPECT_EQ(Items().GetBag(container_type::container_type_warehouse)->limitIndex, 72);
    EXPECT_NE(Items().GetBag(container_type::container_type_pet_equip), nullptr);
    EXPECT_TRUE(log.Contains("ItemDataManager.OnRecv_RoleAttrNtf"));

    send(OtherId, 10, 10);
    send(SelfId, 0, 72); // a marker: the other role's notice was handled before it
    ASSERT_TRUE(
        PumpNetwork([] { return Items().GetBag(container_type::container_type_bag)->limitIndex == 0; }));
    // A bag size of 0 is applied as it stands and also leaves its own log line.
    EXPECT_TRUE(log.Contains("ItemDataManager.OnRecv_RoleAttrNtf->role_attr.role_bag_size==0"));
}

TEST_F(ItemSyncTest, AfterEnteringTheGameTheOwnSizeChangesResizeAndRefresh)
{
    // Sent immediately, so the bags this message sets up are expected on the very next line,
    // before any frame has run.
    Bus().SendImmediate(GM::EnterGame);
    ASSERT_NE(Items().GetBag(container_type::container_type_bag), nullptr);
    raised.clear();

    self->Attribute()->Set(role_attr::role_bag_size, 48);
    // The limit changes within the attribute's Set call itself; the refresh message is picked up
    // afterwards by TakeRaised.
    EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->limitIndex, 48);
    auto seen = TakeRaised();
    // The refresh for a changed bag size carries "True", while the one for the warehouse size
    // below comes without arguments. A listener can tell the two apart by that.
    EXPECT_EQ(seen, (std::vector<Raised>{{Id(GM::RefreshBag), {"True"}}}))
        << testing::PrintToString(seen.size());

    self->Attribute()->Set(role_attr::role_warehouse_item_size, 72);
    EXPECT_EQ(Items().GetBag(container_type::container_type_warehouse)->limitIndex, 72);
    EXPECT_EQ(TakeRaised(), (std::vector<Raised>{{Id(GM::RefreshBag), {}}}));

    // Another role's attribute goes to the manager's listener and is ignored there.
    Items().OnRoleAttributeChange(role_attr::role_bag_size, OtherId, 48, 12);
    // The limit stays at the 48 set above rather than becoming 12, and no refresh is raised
    // either.
    EXPECT_EQ(Items().GetBag(container_type::container_type_bag)->limitIndex, 48);
    EXPECT_TRUE(TakeRaised().empty());
}

} // namespace
