// The item manager's queries on fixture rows: containers and slots, finding items, the attribute texts and
// their temporary records, the equipment rules, GUID texts, and the script-named match on real LuaJIT.

#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/item/ItemDataManager.h"
#include "game/script/GameBindings.h"
#include "platform/runtime/FormatException.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ItemTest;
using container_type = Logic_define::container_type;
using item_type = Logic_define::item_type;
using CorvaFramework::LogKind;

constexpr container_type kBag = container_type::container_type_bag;
constexpr container_type kWarehouse = container_type::container_type_warehouse;
constexpr container_type kEquip = container_type::container_type_equip;
constexpr container_type kPetEquip = container_type::container_type_pet_equip;

// The equipment block with the added attribute ids 5, 0, 0, 0, 0, 0 and a value of its own in every
// other field; the skills keep a zero between non-zero entries.
Bytes EquipBlock()
{
    // Offsets are written out by hand, so each field test depends on them: six 16-bit ids from 16,
    // six values from 28, five 16-bit entries from 54, two runs of five 32-bit values from 64 and
    // 84, and the skills from 114. Bytes that are not written stay zero because the block starts
    // zero-filled at full size.
    Bytes b(Equip::ByteSize, 0);
    Put<uint16_t>(b, 0, 81);
    Put<uint16_t>(b, 2, 100);
    Put<int32_t>(b, 4, -7);
    Put<int32_t>(b, 8, 70000);
    Put<uint8_t>(b, 12, 250);
    Put<uint8_t>(b, 13, 3);
    Put<uint8_t>(b, 14, 4);
    Put<uint16_t>(b, 16, 5);
    for (size_t i = 0; i < 6; ++i)
    {
        // The counter is unsigned, so the subtraction wraps, and the cast back to 32 bits gives
        // the intended negative: for i = 2 the stored value is -102.
        Put<int32_t>(b, 28 + 4 * i, static_cast<int32_t>(-100 - i));
    }
    Put<uint8_t>(b, 52, 2);
    for (size_t i = 0; i < 5; ++i)
    {
        Put<uint16_t>(b, 54 + 2 * i, static_cast<uint16_t>(2000 + i));
        Put<int32_t>(b, 64 + 4 * i, static_cast<int32_t>(3000 + i));
        Put<int32_t>(b, 84 + 4 * i, static_cast<int32_t>(-4000 - i));
    }
    Put<uint16_t>(b, 104, 17);
    Put<int32_t>(b, 106, -5);
    Put<uint16_t>(b, 110, 55);
    // Skills 301 and 303 sit at 114 and 118 with a zero left at 116, so a reader that stops at the
    // first zero would lose 303. The 402 at 126 belongs to the second skill list.
    Put<uint16_t>(b, 114, 301);
    Put<uint16_t>(b, 118, 303);
    Put<uint16_t>(b, 126, 402);
    return b;
}

// The same eight bytes serve as a consumable's or a material's extension, depending on the item id
// they are sent with. The buffer starts empty and grows with each write.
Bytes PairBlock(int32_t att1, int32_t att2)
{
    Bytes b;
    Put<int32_t>(b, 0, att1);
    Put<int32_t>(b, 4, att2);
    return b;
}

// Eight bytes holding map, x and y, with a zero in the fourth 16-bit field.
Bytes PlaceBlock(uint16_t map, uint16_t x, uint16_t y)
{
    Bytes b;
    Put<uint16_t>(b, 0, map);
    Put<uint16_t>(b, 2, x);
    Put<uint16_t>(b, 4, y);
    Put<uint16_t>(b, 6, 0);
    return b;
}

// Builds the record as it would arrive from the server. The fixed values are chosen to expose
// wrong conversions: a negative battle_site, an is_bound above the signed 8-bit range and a life
// above the signed 32-bit range.
NetworkProtocol::ITEM_INFO Wire(uint64_t guid, uint16_t id, uint16_t site, Bytes ext)
{
    NetworkProtocol::ITEM_INFO wire;
    wire.guid = guid;
    wire.id = id;
    wire.name = "wire";
    wire.site = site;
    wire.battle_site = -3;
    wire.amount = 2;
    wire.is_bound = 200;
    wire.life = 4000000000u;
    wire.container = static_cast<uint16_t>(kBag);
    // The length has to be taken before the next line moves the buffer away, or it would be read
    // from a moved-from vector.
    wire.ext_len = static_cast<uint16_t>(ext.size());
    wire.ext_data = std::move(ext);
    return wire;
}

// The idle records of every pool the queries take temporaries from.
std::vector<int> PoolCounts()
{
    // The tests address the result by position: 0 item data, 1 item info, 2 equip, 3 consumable, 4
    // material, 5 surprise. A new pool belongs at the end so that these indices stay valid.
    const ItemPools& pools = ItemPools::State();
    return {pools.itemData.GetCurCount(),   pools.itemInfo.GetCurCount(),     pools.equip.GetCurCount(),
            pools.consumable.GetCurCount(), pools.itemMaterial.GetCurCount(), pools.surprise.GetCurCount()};
}

using ItemPtrT = std::shared_ptr<ItemData>;

// The member Put hides the free template of the same name inside the tests, which is why the block
// builders stand outside the class.
class ItemQueryTest : public ItemQueryFixture
{
protected:
    // An item in slot `site` of `type`, created as the sync creates it from its wire record.
    ItemPtrT Put(container_type type, uint64_t guid, uint16_t id, uint16_t site, Bytes ext = {},
                 uint64_t role = 0, uint16_t amount = 1)
    {
        // The wire record carries amount 2 and the bag as its container; the lines below overwrite
        // both, so an item made here has amount 1 unless the caller passes another.
        auto info = m_ITEM_INFO::Create(Wire(guid, id, site, std::move(ext)));
        info->role = role;
        info->amount = amount;
        info->container = static_cast<uint16_t>(type);
        auto item = ItemData::Create(type, info);
        // If the slot is already taken, the item still joins the container but waits without a
        // slot. Several tests put two items in one slot to get this state.
        manager.AddItemInfoInBag(site, item, type);
        return item;
    }
    // Makes the container and sets how many of its slots are usable: a limit of 20 opens slots 0
    // to 19, and items in higher slots count as locked.
    Bag& Open(container_type type, int32_t limitIndex)
    {
        Bag& bag = *manager.AddBag(type);
        bag.limitIndex = limitIndex;
        return bag;
    }

    ItemDataManager manager;
};

// Each kind selects one field. Item fields answer for every item, while equipment, consumable and
// material fields answer with an empty text when the item has no record of that sort.
TEST_F(ItemQueryTest, AttributeTextsWriteScalarsAndWholeArraysAndNothingForAMissingRecord)
{
    Open(kBag, 20);
    Put(kBag, 11, EquipId, 0, EquipBlock());
    Put(kBag, 12, ConsumableId, 1, PairBlock(-9, 8));
    Put(kBag, 13, MaterialId, 2, PairBlock(6, -5));
    struct Case
    {
        uint64_t guid;
        int32_t kind;
        std::string text;
    };
    // The expected texts follow from the blocks above: kind 13 prints all six ids from offset 16,
    // zeros included, and kind 20 the -5 written at 106. Kind 3 is 1 and not the wire's 2, because
    // Put replaced the amount.
    const std::vector<Case> cases = {
        {11, 0, "0"},
        {11, 1, "3"},
        {11, 2, "-3"},
        {11, 3, "1"},
        {11, 4, "4000000000"},
        {11, 5, "200"},
        {11, 6, "81"},
        {11, 8, "-7"},
        {11, 10, "250"},
        {11, 13, "5,0,0,0,0,0"},
        {11, 14, "-100,-101,-102,-103,-104,-105"},
        {11, 15, "2"},
        {11, 16, "2000,2001,2002,2003,2004"},
        {11, 18, "-4000,-4001,-4002,-4003,-4004"},
        {11, 19, "17"},
        {11, 20, "-5"},
        {11, 21, "55"},
        {11, 22, ""}, // no Consumable on an equipment piece
        {11, 26, ""},
        {11, 27, ""},
        {11, -1, ""},
        {12, 6, ""}, // no Equip on a consumable
        {12, 22, "-9"},
        {12, 23, "8"},
        {12, 24, ""},
        {12, 26, ""},
        {13, 24, "6"},
        {13, 25, "-5"},
        {13, 3, "1"},
        {99, 0, ""}, // no such item
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(manager.GetItemAttrByGuid(c.kind, c.guid), c.text) << c.guid << " kind " << c.kind;
    }
    // The arguments are kind, slot, container, so this asks for kind 13 of the item in slot 0. The
    // next line asks for slot 5, which is empty.
    EXPECT_EQ(manager.GetItemAttrByIndex(13, 0, kBag), "5,0,0,0,0,0");
    EXPECT_EQ(manager.GetItemAttrByIndex(3, 5, kBag), "");
    EXPECT_EQ(ItemDataManager::GetItemAttr(13, nullptr, nullptr, nullptr, nullptr), "");
}

// Compares the text of a loose record with that of an equal item in the bag, kind by kind, and
// then checks through the pool counts that the temporaries were given back.
TEST_F(ItemQueryTest, AWireRecordInNoContainerGivesTheBagsTextAndReturnsEveryTemporary)
{
    Open(kBag, 20);
    const auto inBag = Put(kBag, 11, EquipId, 4, EquipBlock());
    inBag->Info()->amount = 2; // as the wire record below says
    // GUID 77 is in no container, so the manager has to build temporaries from the record instead
    // of answering from a held item.
    const NetworkProtocol::ITEM_INFO wire = Wire(77, EquipId, 4, EquipBlock());
    // Created before the counts are taken and held to the end of the test, so this record itself
    // does not disturb the comparison.
    auto bare = m_ITEM_INFO::Create(wire);

    const std::vector<int> before = PoolCounts();
    // The range runs past the known kinds at both ends, so unknown kinds are compared as well.
    for (int32_t kind = -1; kind <= 28; ++kind)
    {
        EXPECT_EQ(manager.GetItemAttrByItemInfo(kind, wire), manager.GetItemAttrByGuid(kind, 11)) << kind;
    }
    // The item record, its copy and its Equip came back once each and were reused by every later kind.
    std::vector<int> expected = before;
    // One idle record more per pool, although the loop ran 30 queries: the first query that needs
    // a temporary creates it and later ones take it from the pool again. A leak would show as a
    // missing increment, a failure to reuse as a larger one.
    expected[0] += 1;
    expected[1] += 1;
    expected[2] += 1;
    EXPECT_EQ(PoolCounts(), expected);

    // The bare-record form parses its own Equip and returns it as well.
    for (int32_t kind : {13, 20, 3})
    {
        EXPECT_EQ(manager.GetItemAttrByItemInfo(kind, bare), manager.GetItemAttrByGuid(kind, 11)) << kind;
    }
    EXPECT_EQ(PoolCounts(), expected);
    // A record whose GUID a container holds answers from that item.
    bare->guid = 11;
    // With its own block gone the record could not supply the ids, so the text expected below can
    // come only from the bag's item 11.
    bare->ext_data.clear();
    EXPECT_EQ(manager.GetItemAttrByItemInfo(13, bare), "5,0,0,0,0,0");
}

// The id's table row decides which layout the extension is read with. When no layout fits, the
// extension kinds give an empty text but the item fields still answer.
TEST_F(ItemQueryTest, ABareRecordsKindPicksTheTemporaryRecordItIsReadWith)
{
    Bytes petBlock = PairBlock(41, 42);
    // Enlarging fills with zeros, so 41 and 42 stay in front, where the plain consumable layout
    // reads its two values.
    petBlock.resize(MailPetData::ByteSize);
    struct Case
    {
        uint16_t id;
        Bytes ext;
        int32_t kind;
        std::string text;
    };
    // The flight flag appears twice to show both halves of the rule: kind 22 finds no consumable
    // record, yet kind 3 still gives the amount 2. An id without an item row behaves alike and
    // answers kind 0 with its slot, 4.
    const std::vector<Case> cases = {
        {ConsumableId, PairBlock(-9, 8), 23, "8"},
        {PetConsumableId, petBlock, 22, "41"}, // read with the plain consumable layout
        {FlightFlagId, PairBlock(1, 2), 22, ""},
        {FlightFlagId, PairBlock(1, 2), 3, "2"},
        {ConsumableWithoutRowId, PairBlock(1, 2), 22, ""},
        {MaterialId, PairBlock(6, -5), 25, "-5"},
        {TreasureMapId, PairBlock(6, -5), 24, ""},
        {MissingId, PairBlock(6, -5), 0, "4"},
        {EquipId, EquipBlock(), 21, "55"},
    };
    for (const Case& c : cases)
    {
        // These records skip the fixture's Put, so they keep the wire's amount of 2 and the slot 4
        // given here.
        const auto info = m_ITEM_INFO::Create(Wire(90, c.id, 4, c.ext));
        EXPECT_EQ(ItemDataManager::GetItemAttr(c.kind, info), c.text) << c.id << " kind " << c.kind;
    }
    EXPECT_EQ(ItemDataManager::GetItemAttr(3, std::shared_ptr<m_ITEM_INFO>()), "");
}

TEST_F(ItemQueryTest, AShortBlockAnswersTheWireFieldsOnlyWithOneLineAndLeaksNothing)
{
    Bytes shortBlock = EquipBlock();
    // A single missing byte is enough: the block must be rejected as a whole, even though the ids
    // asked for below lie well inside it.
    shortBlock.resize(Equip::ByteSize - 1);
    const NetworkProtocol::ITEM_INFO wire = Wire(4242, EquipId, 4, shortBlock);
    auto bare = m_ITEM_INFO::Create(wire);
    const std::vector<int> before = PoolCounts();
    for (const bool fromWire : {true, false})
    {
        // A new capture for each pass, so the wire form and the bare form must each log their own
        // error, although both concern the same GUID.
        CorvaTest::CDebugCapture logs;
        // Lets the same checks run through both entry points: the manager's query on a wire record
        // and the static query on a pooled one.
        const auto attr = [&](int32_t kind) {
            return fromWire ? manager.GetItemAttrByItemInfo(kind, wire)
                            : ItemDataManager::GetItemAttr(kind, bare);
        };
        EXPECT_EQ(attr(13), "");
        EXPECT_EQ(attr(0), "4");
        std::vector<std::string> errors;
        for (const auto& line : logs.Lines())
        {
            if (line.kind == LogKind::Error)
            {
                errors.push_back(line.text);
            }
        }
        // The first query's; the second's comes within its second and is held back.
        ASSERT_EQ(errors.size(), 1u) << fromWire;
        EXPECT_NE(errors[0].find("4242"), std::string::npos) << errors[0];
    }
    // The skills come from the same block, so they are empty too instead of partly read.
    EXPECT_EQ(ItemDataManager::GetEquipSkillByItemInfo(bare, 1), std::vector<uint16_t>{});
    std::vector<int> expected = before;
    expected[0] += 1;
    expected[1] += 1;
    expected[2] += 1; // the Equip that failed went back too
    EXPECT_EQ(PoolCounts(), expected);
}

// The slot depends on type and sub-type together, and 11 is the answer for any pair without a slot
// of its own.
TEST_F(ItemQueryTest, EquipSiteFollowsTheEquipmentRowsTypeAndSubType)
{
    struct Case
    {
        int type;
        int subType;
        int32_t site;
    };
    // Types 1 and 4 ignore the sub-type and give 0 and 9. Type 2 uses its sub-type as the slot, as
    // 5 gives 5, and type 3 adds five, so 2 gives 7. Sub-types outside the range, such as 2/0 and
    // 2/6, fall to 11.
    const std::vector<Case> cases = {{1, 0, 0},  {1, 9, 0}, {2, 1, 1}, {2, 5, 5},  {2, 0, 11},
                                     {2, 6, 11}, {3, 1, 6}, {3, 2, 7}, {3, 3, 8},  {3, 0, 11},
                                     {3, 4, 11}, {4, 0, 9}, {4, 7, 9}, {0, 1, 11}, {5, 1, 11}};
    uint16_t id = 700;
    for (const Case& c : cases)
    {
        // Each case gets a fresh id, starting at 701, so no row replaces that of an earlier case.
        AddEquipRow(++id, c.type, c.subType);
        EXPECT_EQ(ItemDataManager::GetEquipSite(id), c.site) << c.type << "/" << c.subType;
    }
    EXPECT_EQ(ItemDataManager::GetEquipSite(MissingId), 11);
}

// An equipment row with ten thresholds; band n has the effect 5000000000 + n (beyond 32 bits).
void AddEnhanceRow(uint16_t id, const std::vector<uint16_t>& lv)
{
    // The list must hold at least ten thresholds, since the loop below indexes it without a check.
    auto row = std::make_shared<item_equip>();
    row->Id = id;
    // The row has numbered fields instead of arrays; these pointer tables let one loop fill both
    // sets and must keep the fields in number order, or a threshold would be paired with another
    // band's effect.
    uint16_t* thresholds[] = {&row->EnhanceLv,  &row->EnhanceLv2, &row->EnhanceLv3, &row->EnhanceLv4,
                              &row->EnhanceLv5, &row->EnhanceLv6, &row->EnhanceLv7, &row->EnhanceLv8,
                              &row->EnhanceLv9, &row->EnhanceLv10};
    int64_t* effects[] = {&row->EnhanceEffectM1, &row->EnhanceEffectM2, &row->EnhanceEffectM3,
                          &row->EnhanceEffectM4, &row->EnhanceEffectM5, &row->EnhanceEffectM6,
                          &row->EnhanceEffectM7, &row->EnhanceEffectM8, &row->EnhanceEffectM9,
                          &row->EnhanceEffectM10};
    for (size_t i = 0; i < 10; ++i)
    {
        *thresholds[i] = lv[i];
        *effects[i] = 5000000000ll + static_cast<int64_t>(i) + 1;
    }
    item_equipDataPool::Instance().Add(row->Id, row);
}

// A band holds a level from its own threshold up to, but not including, the next one, and the last
// band has no upper end. Below the first threshold, or without a row, the effect is 0.
TEST_F(ItemQueryTest, EnhanceEffectTakesTheFirstBandHoldingTheLevel)
{
    struct Case
    {
        std::vector<uint16_t> thresholds;
        int32_t level;
        int64_t effect;
    };
    const std::vector<uint16_t> fromZero = {0, 4, 7, 10, 12, 14, 16, 18, 20, 22};
    const std::vector<uint16_t> fromOne = {1, 4, 7, 10, 12, 14, 16, 18, 20, 22};
    // Level 5 lies between 4 and 7, hence band 2, and 25 is past the last threshold of 22, hence
    // band 10. With thresholds 0, 0, 7 the first band runs from 0 to 0 and holds nothing, so level
    // 3 goes to band 2.
    const std::vector<Case> cases = {
        {fromZero, 5, 5000000002ll},
        {fromZero, 3, 5000000001ll},
        {fromZero, 25, 5000000010ll},
        {fromZero, 0, 5000000001ll},
        {fromZero, 4, 5000000002ll},
        {fromZero, 21, 5000000009ll},
        {fromZero, 22, 5000000010ll},
        {fromZero, -1, 0}, // signed: a negative level is below threshold 0
        {fromOne, 0, 0},
        {fromOne, 1, 5000000001ll},
        {{0, 0, 7, 10, 12, 14, 16, 18, 20, 22}, 3, 5000000002ll}, // an empty first band
    };
    uint16_t id = 800;
    for (const Case& c : cases)
    {
        AddEnhanceRow(++id, c.thresholds);
        EXPECT_EQ(ItemDataManager::GetEquipEnhanceEffectId(id, c.level), c.effect)
            << c.thresholds[0] << "," << c.thresholds[1] << " level " << c.level;
    }
    EXPECT_EQ(ItemDataManager::GetEquipEnhanceEffectId(MissingId, 5), 0);
}

// Each text entry is a suit id and the number of its slotted pieces. Pieces without a suit,
// without a suit row or without an equipment row add nothing.
TEST_F(ItemQueryTest, SuitCountsListEachSuitOnceInTheOrderItsFirstPieceWasMet)
{
    EXPECT_EQ(manager.GetSuitInfo(), ""); // no equipment container
    Open(kEquip, 11);
    Put(kEquip, 1, WeaponId, 0); // no suit
    EXPECT_EQ(manager.GetSuitInfo(), "");
    Put(kEquip, 2, NecklaceId, 1);     // 15
    Put(kEquip, 3, RingId, 2);         // 12
    Put(kEquip, 4, LooseEquipId, 3);   // suit 99 has no row
    Put(kEquip, 5, RingId, 5);         // 12
    Put(kEquip, 6, RowlessEquipId, 6); // no item_equip row
    Put(kEquip, 7, NecklaceId, 8);     // 15
    Put(kEquip, 8, RingId, 10);        // 12
    Put(kEquip, 9, RingId, 10);        // no slot: not counted
    // Suit 15 leads because the necklace in slot 1 is met before the ring in slot 2. The necklaces
    // in slots 1 and 8 give 2, and the rings in slots 2, 5 and 10 give 3; the ring waiting for
    // slot 10 would make it 4.
    EXPECT_EQ(manager.GetSuitInfo(), "15:2,12:3");
}

// The owner is matched through the record's role field, which Put sets from its sixth argument.
// The text keeps a comma after the last GUID, so a caller that splits it gets an empty last part.
TEST_F(ItemQueryTest, PetEquipmentListsThePetsPiecesEachWithItsSeparator)
{
    EXPECT_EQ(manager.GetPetEquipmentList(std::string("77")), ""); // no container
    Open(kPetEquip, 999);
    Put(kPetEquip, 31, WeaponId, 0, {}, 77);
    Put(kPetEquip, 32, RingId, 1, {}, 88);
    Put(kPetEquip, 33, NecklaceId, 2, {}, 77);
    CorvaTest::CDebugCapture logs;
    EXPECT_EQ(manager.GetPetEquipmentList(std::string("77")), "31,33,");
    EXPECT_EQ(manager.GetPetEquipmentList(std::string("99")), "");
    // A pet id that does not parse gives an empty text and no log line, unlike the GUID queries,
    // which throw on such input.
    EXPECT_EQ(manager.GetPetEquipmentList(std::string("7x")), "");
    EXPECT_EQ(manager.GetPetEquipmentList(std::nullopt), "");
    EXPECT_TRUE(logs.Lines().empty());
}

// Sub-type and third type are filters in which -1 accepts anything. The first match in the order
// the items were added wins.
TEST_F(ItemQueryTest, TypedSearchWalksTheBagInItsOrderAndMatchesTheKindsOwnRow)
{
    EXPECT_EQ(manager.GetItemInfoInBag(item_type::item_type_consumable, -1, -1), nullptr); // no bag
    Open(kBag, 20);
    // This potion would match the pet potion query below, so an answer of GUID 40 there would mean
    // that the search had left the bag.
    Put(kWarehouse, 40, PetPotionId, 0); // not the bag
    const auto material = Put(kBag, 41, MaterialId, 5);
    const auto plain = Put(kBag, 42, ConsumableId, 9, PairBlock(1, 2));
    const auto quest = Put(kBag, 43, TaskId, 7, PairBlock(0, 0));
    const auto otherPotion = Put(kBag, 44, OtherPotionId, 1);
    const auto petPotion = Put(kBag, 45, PetPotionId, 0);
    const auto weapon = Put(kBag, 46, WeaponId, 3, EquipBlock());
    const auto rowless = Put(kBag, 47, RowlessEquipId, 2, EquipBlock());
    struct Case
    {
        item_type type;
        int32_t subType;
        int32_t thirdType;
        ItemPtrT found;
    };
    // With sub-type 4 and any third type, GUID 44 in slot 1 comes before GUID 45 in slot 0 because
    // it was added first. A task item is found only while the sub-type is -1, since it has no row
    // to compare a sub-type with.
    const std::vector<Case> cases = {
        {item_type::item_type_consumable, 4, -1, otherPotion}, // the bag's order, not the slots'
        {item_type::item_type_consumable, 4, 2, petPotion},
        {item_type::item_type_consumable, 4, 9, nullptr},
        {item_type::item_type_consumable, 1, -1, plain},
        {item_type::item_type_consumable, -1, 3, plain}, // any sub-type ignores the third
        {item_type::item_type_material, 7, 0, material},
        {item_type::item_type_material, 6, -1, nullptr},
        {item_type::item_type_task, 0, -1, nullptr}, // no table of its own
        {item_type::item_type_task, -1, -1, quest},
        {item_type::item_type_equip, 1, 0, weapon},
        {item_type::item_type_equip, -1, -1, weapon},
        {item_type::item_type_treasure_map, -1, -1, nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(manager.GetItemInfoInBag(c.type, c.subType, c.thirdType), c.found)
            << static_cast<int>(c.type) << "," << c.subType << "," << c.thirdType;
    }
    // No case expects the piece without an equipment row; this only confirms that it was created.
    EXPECT_NE(rowless, nullptr);
}

// Shows how the count of held items, the usable slots and the fixed size of the slot array differ,
// and what each query gives when the container does not exist.
TEST_F(ItemQueryTest, EmptySlotsAreCountedBelowTheUsableSlotsOfTheSlotArrayOnly)
{
    EXPECT_EQ(manager.GetEmptyIndex(kBag), -1);
    EXPECT_EQ(manager.GetEmptyCount(kBag), 0);
    EXPECT_EQ(manager.GetItemsInfoInBag(kBag), std::nullopt);
    EXPECT_EQ(manager.GetBagLimit(kBag), 0);

    // The reference stays in use further down, where changing the limit through it must affect the
    // manager's answers at once.
    Bag& bag = Open(kBag, 3);
    Put(kBag, 1, NoKindId, 0);
    const auto second = Put(kBag, 2, NoKindId, 1);
    Put(kBag, 3, NoKindId, 2);
    Put(kBag, 4, NoKindId, 40); // a locked slot
    Put(kBag, 5, NoKindId, 2);  // waits for slot 2
    EXPECT_EQ(manager.GetEmptyIndex(kBag), -1);
    EXPECT_EQ(manager.GetEmptyCount(kBag), 0);
    // All five items are held: three in usable slots, one in locked slot 40 and one waiting. The
    // slot queries around this line see just the first three.
    EXPECT_EQ(manager.GetBagCount(kBag), 5);
    EXPECT_EQ(manager.GetBagMaxLimit(kBag), 180);
    // A missing container gives no list at all, while an existing one gives an entry for each
    // usable slot, null where it is empty.
    const auto items = manager.GetItemsInfoInBag(kBag);
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->size(), 3u);
    EXPECT_EQ((*items)[1], second);

    // The argument is a GUID, so this frees slot 1. The waiting item is bound to slot 2 and does
    // not move into the gap.
    manager.RemoveItemInfoInBag(2);
    EXPECT_EQ(manager.GetEmptyIndex(kBag), 1);
    EXPECT_EQ(manager.GetEmptyCount(kBag), 1);
    EXPECT_EQ((*manager.GetItemsInfoInBag(kBag))[1], nullptr);

    // A size attribute beyond the slot array counts only slots that exist.
    bag.limitIndex = 500;
    // The limit is cut to the 180 existing slots. Slots 0, 2 and 40 are filled, and slot 40 now
    // counts because the higher limit unlocks it, which leaves 177.
    EXPECT_EQ(manager.GetEmptyCount(kBag), 180 - 3);
    EXPECT_EQ(manager.GetItemsInfoInBag(kBag)->size(), 180u);
    // A negative limit must act as no usable slots; converted to an unsigned size it would become
    // huge.
    bag.limitIndex = -2;
    EXPECT_EQ(manager.GetEmptyIndex(kBag), -1);
    EXPECT_EQ(manager.GetItemsInfoInBag(kBag)->size(), 0u);
}

// Containers are listed in the order they were made and items by slot within each, so the second
// half repeats the query with the two containers made the other way round.
TEST_F(ItemQueryTest, GuidsOfAnIdJoinTheContainersListsInCreationOrder)
{
    Open(kWarehouse, 50);
    Open(kBag, 20);
    Put(kBag, 11, MaterialId, 5, PairBlock(0, 0), 0, 4);
    Put(kBag, 12, MaterialId, 2, PairBlock(0, 0), 0, 3);
    Put(kBag, 13, MaterialId, 25, PairBlock(0, 0), 0, 100); // locked slot: not counted
    Put(kBag, 14, TaskId, 3, PairBlock(0, 0));
    Put(kWarehouse, 21, MaterialId, 0, PairBlock(0, 0));
    // The id lists walk every slot; the counts stop at the usable ones.
    EXPECT_EQ(manager.GetItemGuidInBagById(MaterialId), "21,12,11,13");
    // Slot order is 2, 5, 25, which puts GUID 12 before 11 although 11 was added first.
    EXPECT_EQ(manager.GetItemGuidByid(MaterialId, kBag), "12,11,13");
    EXPECT_EQ(manager.GetItemGuidInBagById(MaterialId, kEquip), "");
    EXPECT_EQ(manager.GetItemGuidInBagById(WeaponId), "");
    // The stacks of 4 and 3 lie in usable slots. The 100 in slot 25 is beyond the limit of 20 and
    // left out.
    EXPECT_EQ(manager.GetItemAmountByItemId(MaterialId, kBag), 7);
    EXPECT_EQ(manager.GetItemsInBagByItemId(MaterialId, kBag).size(), 2u);
    EXPECT_EQ(manager.GetItemsInBagByItemId(MaterialId, kEquip).size(), 0u);

    // Bag first when the bag was made first.
    manager.allBag.Clear();
    Open(kBag, 20);
    Open(kWarehouse, 50);
    Put(kBag, 11, MaterialId, 5, PairBlock(0, 0));
    Put(kBag, 12, MaterialId, 2, PairBlock(0, 0));
    Put(kWarehouse, 21, MaterialId, 0, PairBlock(0, 0));
    EXPECT_EQ(manager.GetItemGuidInBagById(MaterialId), "12,11,21");
    EXPECT_EQ(manager.GetItemIdByIndex(2, kBag), MaterialId);
    EXPECT_EQ(manager.GetItemGuidByIndex(0, kWarehouse), 21u);
    // An empty slot answers with GUID 0, so 0 cannot stand for a real item.
    EXPECT_EQ(manager.GetItemGuidByIndex(1, kWarehouse), 0u);
}

// Every query that takes a GUID as text must accept the same spellings and fail with the same
// exception type, so callers can handle them alike.
TEST_F(ItemQueryTest, AGuidTextThatDoesNotParseThrowsTheRuntimesParseError)
{
    Open(kBag, 20);
    Put(kBag, 12345, TreasureMapId, 1, PlaceBlock(1201, 33, 44));
    // The runtime's parse allows white space and a plus sign around the digits.
    for (const std::string text : {"12345", " 12345", "12345 ", "+12345"})
    {
        EXPECT_EQ(manager.GetItemInfoInBagByGUIDStr(text)->guid, 12345u) << text;
        EXPECT_EQ(manager.GetItemIdByGuid(text), TreasureMapId) << text;
        EXPECT_EQ(manager.GetSurprisePosXByGuid(text), 33) << text;
        EXPECT_EQ(manager.GetSurprisePosYByGuid(text), 44) << text;
        EXPECT_EQ(manager.GetSurpriseMapIdByGuid(text), 1201) << text;
    }

    struct Case
    {
        const char* text;
        bool overflows;
    };
    // Malformed text and a number out of range are told apart: -1 is well formed but below the
    // unsigned range, and 18446744073709551616 is 2 to the 64th, one above the largest GUID.
    for (const Case& c : {Case{"", false}, Case{"12a", false}, Case{"0x10", false}, Case{"1 2", false},
                          Case{"-1", true}, Case{"18446744073709551616", true}})
    {
        const std::string text = c.text;
        // The lambdas hold the text by reference, which works because they run within the same
        // pass of the loop.
        const std::vector<std::function<void()>> queries = {
            [&] { manager.GetItemInfoInBagByGUIDStr(text); }, [&] { manager.GetItemIdByGuid(text); },
            [&] { manager.GetSurprisePosXByGuid(text); }, [&] { manager.GetSurprisePosYByGuid(text); },
            [&] { manager.GetSurpriseMapIdByGuid(text); }};
        for (const auto& query : queries)
        {
            if (c.overflows)
                EXPECT_THROW(query(), Platform::Runtime::OverflowException) << text;
            else
                EXPECT_THROW(query(), Platform::Runtime::FormatException) << text;
        }
    }
    CorvaTest::CDebugCapture logs;
    EXPECT_EQ(manager.GetItemInfoInBagByGUIDStr(std::nullopt), nullptr); // reads as GUID 0
    EXPECT_TRUE(logs.Lines().empty());
}

// A held item has priority over the record passed in, even when it cannot answer; the record's own
// block is read only if its GUID is in no container.
TEST_F(ItemQueryTest, TreasurePlacesAndEquipmentSkillsReadFromABareRecord)
{
    Open(kBag, 20);
    Put(kBag, 50, TreasureMapId, 0, PlaceBlock(1201, 33, 44));
    Put(kBag, 51, NoKindId, 1);
    // Taken after the bag is filled. The records created below stay referenced until the final
    // comparison, so their own release cannot change the counts.
    const std::vector<int> before = PoolCounts();

    auto held = m_ITEM_INFO::Create(Wire(50, TreasureMapId, 0, PlaceBlock(9, 9, 9)));
    EXPECT_EQ(manager.GetSurprisePosXByItemInfo(held), 33); // the container's item answers
    auto loose = m_ITEM_INFO::Create(Wire(60, TreasureMapId, 0, PlaceBlock(7, 8, 9)));
    EXPECT_EQ(manager.GetSurprisePosXByItemInfo(loose), 8);
    EXPECT_EQ(manager.GetSurprisePosYByItemInfo(loose), 9);
    EXPECT_EQ(manager.GetSurpriseMapIdByItemInfo(loose), 7);
    // GUID 51 is in the bag as an item without a place, so the answer is 0 and not the 8 in this
    // record's block.
    auto plain = m_ITEM_INFO::Create(Wire(51, TreasureMapId, 0, PlaceBlock(7, 8, 9)));
    EXPECT_EQ(manager.GetSurprisePosXByItemInfo(plain), 0); // its item has no Surprise
    auto notAMap = m_ITEM_INFO::Create(Wire(61, MaterialId, 0, PlaceBlock(7, 8, 9)));
    EXPECT_EQ(manager.GetSurpriseMapIdByItemInfo(notAMap), 0);
    EXPECT_EQ(manager.GetSurprisePosXByItemInfo(nullptr), 0);
    // The explicit 64-bit type selects the numeric overload instead of the text one.
    EXPECT_EQ(manager.GetSurprisePosXByGuid(uint64_t{51}), 0);
    EXPECT_EQ(manager.GetSurpriseMapIdByGuid(uint64_t{50}), 1201);

    auto piece = m_ITEM_INFO::Create(Wire(62, EquipId, 0, EquipBlock()));
    // The zero between the two skills is dropped, not returned and not taken as the end of the
    // list.
    EXPECT_EQ(ItemDataManager::GetEquipSkillByItemInfo(piece, 1), (std::vector<uint16_t>{301, 303}));
    EXPECT_EQ(ItemDataManager::GetEquipSkillByItemInfo(piece, 2), std::vector<uint16_t>{402});
    EXPECT_EQ(ItemDataManager::GetEquipSkillByItemInfo(piece, 3), std::vector<uint16_t>{});
    EXPECT_EQ(ItemDataManager::GetEquipSkillByItemInfo(notAMap, 1), std::vector<uint16_t>{});

    std::vector<int> expected = before;
    expected[2] += 1; // one Equip, reused
    expected[5] += 1; // one Surprise, reused
    EXPECT_EQ(PoolCounts(), expected);
}

// A missing container gives no value, which differs from an empty list. Items that wait for a slot
// are not offered to the predicate.
TEST_F(ItemQueryTest, APredicateMatchListsSlottedItemsInSlotOrder)
{
    const auto heavy = [](const ItemData& item) { return item.Info()->amount > 5; };
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, heavy), std::nullopt);
    Open(kBag, 20);
    Put(kBag, 1, NoKindId, 4, {}, 0, 9);
    Put(kBag, 2, NoKindId, 1, {}, 0, 2);
    Put(kBag, 3, NoKindId, 0, {}, 0, 6);
    Put(kBag, 4, NoKindId, 0, {}, 0, 7); // waits for slot 0
    // Slot 0 holds GUID 3 with amount 6 and slot 4 holds GUID 1 with amount 9. GUID 2 has just 2,
    // and GUID 4 would pass with 7 but has no slot.
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, heavy), (std::vector<uint64_t>{3, 1}));
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "IsHeavy"), std::nullopt); // no script module
    EXPECT_EQ(manager.GetAllItemGuidByType(kBag), (std::vector<uint64_t>{3, 2, 1}));
    EXPECT_EQ(manager.GetAllItemGuidByType(kEquip), std::nullopt);
}

// ---- the script-named match on the real script module ----------------------------------------------------

const char* kItemLogic = R"lua(ItemDataLogic = {}
function ItemDataLogic.IsHeavy(item) return item.Info.amount > 5 end
function ItemDataLogic.Fails(item) if item.Info.amount == 2 then error("no") end return true end
function ItemDataLogic.Counts(item) return 1 end
)lua";

// Runs the manager against a started script module, so the name passed to the match is looked up
// and called in a real Lua state.
class ItemQueryScriptTest : public CorvaTest::ScriptPackTest
{
protected:
    void SetUp() override
    {
        CorvaTest::ScriptPackTest::SetUp();
        ItemPools::ResetState();
        // The binder is registered before the kernel starts the module, so the item types are
        // available to the script state when it is built.
        CorvaFramework::LuaModule::AddBinder(&BindGameDescription);
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"}}), 0);
        CorvaFramework::LuaModule::RegisterFactory();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        // A failed fatal check here skips the test body, but TearDown still runs, so it has to
        // cope with a kernel that was not created.
        ASSERT_NE(Script(), nullptr);
        // The module starts over several updates; the logic chunk is loaded once it reports that
        // it is running.
        ASSERT_TRUE(RunUntil([this] { return Script()->IsRuning(); }, 30));
        ASSERT_TRUE(Script()->LoadString(kItemLogic, "ItemDataLogic"));
        manager.SetLogicScript(ItemDataManager::LogicScriptName);
    }
    void TearDown() override
    {
        // The manager outlives TearDown as a member, so its items are released here, before the
        // pools they come from are reset. The kernel goes next, ahead of the module's
        // registration, and the base class is torn down last.
        manager.allBag.Clear();
        kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        ItemPools::ResetState();
        CorvaTest::ScriptPackTest::TearDown();
    }
    static CorvaFramework::LuaModule* Script() { return CorvaFramework::Modules::Script(); }
    // Items without an extension are enough, because the script functions look at the amount
    // alone.
    void Put(uint64_t guid, uint16_t site, uint16_t amount)
    {
        auto info = Info(guid, NoKindId, site);
        info->amount = amount;
        manager.AddItemInfoInBag(site, ItemData::Create(kBag, info), kBag);
    }

    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    ItemDataManager manager;
};

// The script is called for one item at a time, and a single bad call discards the whole answer
// instead of returning the items accepted so far.
TEST_F(ItemQueryScriptTest, TheScriptFunctionJudgesEachItemAndAnyErrorAnswersNone)
{
    manager.AddBag(kBag)->limitIndex = 20;
    Put(1, 4, 9);
    Put(2, 1, 2);
    Put(3, 0, 6);
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "IsHeavy"), (std::vector<uint64_t>{3, 1}));
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kEquip, "IsHeavy"), std::nullopt);
    CorvaTest::CDebugCapture logs;
    // GUID 3 in slot 0 is accepted first, then GUID 2 in slot 1 has amount 2 and raises the error,
    // so the accepted item must not show up in a partial list.
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "Fails"), std::nullopt);
    // A 1 counts as true in a Lua condition, but the match insists on a real boolean.
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "Counts"), std::nullopt); // not a boolean
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "Missing"), std::nullopt);
    // This requires at least one line from the three failing calls together, not one from each.
    EXPECT_FALSE(logs.Lines().empty());
    // Without a logic script there is nothing to call.
    manager.SetLogicScript("");
    EXPECT_EQ(manager.GetItemGuidinBagByMatch(kBag, "IsHeavy"), std::nullopt);
}

} // namespace
