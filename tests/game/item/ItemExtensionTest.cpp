// Extension blocks decoded from bytes written at their layout offsets, the kind that selects each layout,
// and what a short block does to its item.

#include "framework/net/WireReader.h"
#include "framework/text/TextEncoding.h"
#include "game/item/ItemExtensionData.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ItemTest;
using CorvaFramework::WireReadError;

// Feeds hand-built byte blocks to the Create functions of the extension layouts, of ItemData and
// of m_ITEM_INFO, then checks the fields, the failures and the pools they leave behind. Offsets
// and expected values are written out as literals, so a shifted or resized field shows up as a
// wrong value. Records come from static pools and go back through Clean, or on their own when
// decoding throws. The last test needs no fixture and compares InlineList with std::vector.
class ItemExtensionTest : public ItemFixture
{
};

// Every field of the equipment block at its offset, each with a value of its own; the two reserved bytes
// carry `reserved`.
Bytes EquipBlock(uint8_t reserved)
{
    // The block starts zeroed at full size, so each Put overwrites in place and the length stays
    // ByteSize whatever is written.
    Bytes b(Equip::ByteSize, 0);
    Put<uint16_t>(b, 0, 81);
    Put<uint16_t>(b, 2, 100);
    // A negative value and one above 65535 show that both fields are read as signed 32-bit
    // integers.
    Put<int32_t>(b, 4, -7);
    Put<int32_t>(b, 8, 70000);
    Put<uint8_t>(b, 12, 9);
    Put<uint8_t>(b, 13, 3);
    Put<uint8_t>(b, 14, 4);
    Put<uint8_t>(b, 15, reserved);
    // Two parallel lists of six: ids in bytes 16 to 27, values in bytes 28 to 51. For i = 5 the id
    // 1005 lies at 26 and the value -105 at 48.
    for (size_t i = 0; i < 6; ++i)
    {
        Put<uint16_t>(b, 16 + 2 * i, static_cast<uint16_t>(1000 + i));
        Put<int32_t>(b, 28 + 4 * i, static_cast<int32_t>(-100 - i));
    }
    Put<uint8_t>(b, 52, 2);
    Put<uint8_t>(b, 53, reserved);
    // Five lists of five, split around the single fields at 104 to 113. The last one ends at 124 +
    // 2 * 5 = 134, the size of the block.
    for (size_t i = 0; i < 5; ++i)
    {
        Put<uint16_t>(b, 54 + 2 * i, static_cast<uint16_t>(2000 + i));
        Put<int32_t>(b, 64 + 4 * i, static_cast<int32_t>(3000 + i));
        Put<int32_t>(b, 84 + 4 * i, static_cast<int32_t>(4000 + i));
        Put<uint16_t>(b, 114 + 2 * i, static_cast<uint16_t>(5000 + i));
        Put<uint16_t>(b, 124 + 2 * i, static_cast<uint16_t>(6000 + i));
    }
    Put<uint16_t>(b, 104, 17);
    // Offset 106 is not a multiple of four, so the layout is packed. Four different bytes make a
    // shifted or reversed read visible.
    Put<int32_t>(b, 106, 0x12345678);
    Put<uint16_t>(b, 110, 55);
    Put<uint16_t>(b, 112, 66);
    return b;
}

// The lists are compared whole, so a wrong length fails as well as a wrong element or order.
TEST_F(ItemExtensionTest, EquipmentBlockFillsEveryFieldFromItsOffset)
{
    const Bytes block = EquipBlock(0);
    // Checked first because the offsets below mean nothing if the layout has another size.
    ASSERT_EQ(block.size(), 134u);
    auto equip = Equip::Create(block);
    EXPECT_EQ(equip->Durable, 81);
    EXPECT_EQ(equip->MaxDurable, 100);
    EXPECT_EQ(equip->Att1, -7);
    EXPECT_EQ(equip->Att2, 70000);
    EXPECT_EQ(equip->EnhanceLevel, 9);
    EXPECT_EQ(equip->RefineLevel, 3);
    EXPECT_EQ(equip->SlotNum, 4);
    EXPECT_EQ(equip->AddAttId, (std::vector<uint16_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(equip->AddAtt, (std::vector<int32_t>{-100, -101, -102, -103, -104, -105}));
    EXPECT_EQ(equip->DrillNum, 2);
    EXPECT_EQ(equip->GemId, (std::vector<uint16_t>{2000, 2001, 2002, 2003, 2004}));
    EXPECT_EQ(equip->GemAtt1, (std::vector<int32_t>{3000, 3001, 3002, 3003, 3004}));
    EXPECT_EQ(equip->GemAtt2, (std::vector<int32_t>{4000, 4001, 4002, 4003, 4004}));
    EXPECT_EQ(equip->EnchantAttId, 17);
    EXPECT_EQ(equip->EnchantValue, 0x12345678); // bytes 106 to 109, right after the uint16
    EXPECT_EQ(equip->luckey, 55);
    EXPECT_EQ(equip->SkillRandom, 66);
    EXPECT_EQ(equip->Skill1, (std::vector<uint16_t>{5000, 5001, 5002, 5003, 5004}));
    EXPECT_EQ(equip->Skill2, (std::vector<uint16_t>{6000, 6001, 6002, 6003, 6004}));

    // Reserved bytes are dropped, and bytes past the block ignored.
    Bytes noisy = EquipBlock(0xEE);
    noisy.push_back(0xFF);
    auto same = Equip::Create(noisy);
    // This byte sits right before a reserved one, and the gem ids start right after it. Reading
    // the reserved byte as data would put 0xEE into one of them.
    EXPECT_EQ(same->DrillNum, 2);
    EXPECT_EQ(same->GemId, equip->GemId);
    EXPECT_EQ(same->AddAtt, equip->AddAtt);
    EXPECT_EQ(same->Skill2, equip->Skill2);
}

// The last skill starts at 124 + 2 * 4 = 132 and needs two bytes, but a 133-byte block has one
// left there. The reader therefore gets through all the other fields before it throws.
TEST_F(ItemExtensionTest, EquipmentBlockOfOneByteLessFailsOnTheLastSkill)
{
    Bytes block = EquipBlock(0);
    block.pop_back();
    try
    {
        Equip::Create(block);
        // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
        FAIL() << "a 133-byte block decoded";
    }
    catch (const WireReadError& e)
    {
        EXPECT_NE(std::string(e.what()).find("2 bytes needed at offset 132"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Equip::m_Pools().GetCurCount(), 1); // the record taken for it went back
}

TEST_F(ItemExtensionTest, SmallLayoutsReadAtTheirOffsetsAndFailOneByteShort)
{
    struct Case
    {
        const char* kind;
        size_t size;
        // Decoders widen their fields to int64_t, so that -5 and 4000000000 fit the same list
        // without changing value.
        std::function<std::vector<int64_t>(const Bytes&)> decode;
    };
    // Builds a decoder for any layout whose record has Att1 and Att2. It takes the Create call as
    // a parameter, since the three record types differ.
    const auto pair = [](auto create)
    {
        return [create](const Bytes& b)
        {
            auto r = create(b);
            return std::vector<int64_t>{r->Att1, r->Att2};
        };
    };
    // The order must match `expected` below, because the two tables are joined by index alone.
    const Case cases[] = {
        {"Consumable", 8, pair([](const Bytes& b) { return Consumable::Create(b); })},
        {"ItemMaterial", 8, pair([](const Bytes& b) { return ItemMaterial::Create(b); })},
        {"TaskData", 8, pair([](const Bytes& b) { return TaskData::Create(b); })},
        {"Surprise", 8,
         [](const Bytes& b)
         {
             auto r = Surprise::Create(b);
             return std::vector<int64_t>{r->map_id, r->x, r->y, r->trigger_index};
         }},
        {"MailPetData", 20,
         [](const Bytes& b)
         {
             auto r = MailPetData::Create(b);
             return std::vector<int64_t>{r->id, r->bound, r->level, r->fight, r->now_star, r->max_star};
         }},
    };
    // Put lengthens an empty block as it writes, so these blocks end with their last field.
    Bytes pairBlock;
    Put<int32_t>(pairBlock, 0, -5);
    Put<int32_t>(pairBlock, 4, 123456);
    Bytes place;
    Put<uint16_t>(place, 0, 1201);
    Put<uint16_t>(place, 2, 33);
    Put<uint16_t>(place, 4, 44);
    Put<uint16_t>(place, 6, 7);
    Bytes pet;
    Put<uint16_t>(pet, 0, 3005);
    Put<uint16_t>(pet, 2, 1);
    Put<uint32_t>(pet, 4, 60);
    // Above the int32_t maximum of 2147483647, so a signed read would come out negative.
    Put<uint32_t>(pet, 8, 4000000000u);
    Put<uint32_t>(pet, 12, 3);
    Put<uint32_t>(pet, 16, 5);
    const std::vector<std::pair<Bytes, std::vector<int64_t>>> expected = {
        {pairBlock, {-5, 123456}},
        {pairBlock, {-5, 123456}},
        {pairBlock, {-5, 123456}},
        {place, {1201, 33, 44, 7}},
        {pet, {3005, 1, 60, 4000000000ll, 3, 5}}};
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].kind);
        const auto& [block, values] = expected[i];
        // Guards the table itself: a block of the wrong size would make the one-byte-short check
        // below prove nothing.
        ASSERT_EQ(block.size(), cases[i].size);
        EXPECT_EQ(cases[i].decode(block), values);
        // Cutting one byte leaves the last field incomplete, which must throw rather than yield a
        // partial number.
        const Bytes shortBlock(block.begin(), block.end() - 1);
        EXPECT_THROW(cases[i].decode(shortBlock), WireReadError);
    }
}

// Nine names of 32 bytes fill bytes 0 to 287, followed by three lists of nine uint16 values at
// 288, 306 and 324. The names are text in GB2312, and their zero bytes stay part of the decoded
// string.
TEST_F(ItemExtensionTest, FlightNamesKeepTheirZeroPadding)
{
    const Bytes china = CorvaFramework::TextEncoding::GB2312().GetBytes("中国人");
    // GB2312 takes two bytes for each of these characters. The padding expected below depends on
    // this length.
    ASSERT_EQ(china.size(), 6u);
    Bytes block(Flight::ByteSize, 0);
    std::copy(china.begin(), china.end(), block.begin());
    for (size_t i = 0; i < 32; ++i)
    {
        // Bytes 256 to 287 get a to z and then a to f, leaving no zero to end the name.
        block[32 * 8 + i] = static_cast<uint8_t>('a' + i % 26); // the last name fills its field
    }
    for (size_t i = 0; i < 9; ++i)
    {
        Put<uint16_t>(block, 288 + 2 * i, static_cast<uint16_t>(100 + i));
        Put<uint16_t>(block, 306 + 2 * i, static_cast<uint16_t>(200 + i));
        Put<uint16_t>(block, 324 + 2 * i, static_cast<uint16_t>(300 + i));
    }
    auto flight = Flight::Create(block);
    ASSERT_EQ(flight->Name.size(), 9u);
    // The padding is counted in block bytes, 32 - 6 = 26, whatever length the decoded characters
    // have in the string.
    EXPECT_EQ(flight->Name[0], "中国人" + std::string(26, '\0'));
    // An unused name is not an empty string: it holds 32 zero characters, so testing it with
    // empty() gives false.
    EXPECT_EQ(flight->Name[1], std::string(32, '\0'));
    EXPECT_EQ(flight->Name[8].size(), 32u);
    EXPECT_EQ(flight->MapId, (std::vector<uint16_t>{100, 101, 102, 103, 104, 105, 106, 107, 108}));
    EXPECT_EQ(flight->X.front(), 200);
    EXPECT_EQ(flight->Y.back(), 308);

    // A block cut inside the names fails at the first integer.
    const Bytes cut(block.begin(), block.begin() + 100);
    // 100 bytes hold three whole names and four bytes of the fourth.
    EXPECT_THROW(Flight::Create(cut), WireReadError);
    const Bytes oneShort(block.begin(), block.end() - 1);
    EXPECT_THROW(Flight::Create(oneShort), WireReadError);
}

// The same bytes go in each time, so the item id alone decides which extension is built.
TEST_F(ItemExtensionTest, ItemKindSelectsTheLayout)
{
    const Bytes block(400, 1); // long enough for every layout
    struct Case
    {
        uint16_t id;
        const char* field; // the one extension field set, or "" for none
    };
    // Each of the seven extension fields is expected once, and three ids expect none of them.
    const Case cases[] = {
        {EquipId, "equip"},
        {ConsumableId, "consumable"},
        {PetConsumableId, "mailPetData"},
        {FlightFlagId, "flight"},
        {ConsumableWithoutRowId, ""},
        {MaterialId, "itemMaterial"},
        {TreasureMapId, "surprise"},
        {TaskId, "taskData"},
        {NoKindId, ""},
        {MissingId, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        // An id that selects no layout still gives a usable record, only without an extension.
        auto record =
            ItemData::Create(Logic_define::container_type::container_type_bag, Info(7, c.id, 0, block));
        const std::vector<std::pair<std::string, bool>> set = {
            {"equip", record->equip != nullptr},
            {"consumable", record->consumable != nullptr},
            {"itemMaterial", record->itemMaterial != nullptr},
            {"surprise", record->surprise != nullptr},
            {"taskData", record->taskData != nullptr},
            {"flight", record->flight != nullptr},
            {"mailPetData", record->mailPetData != nullptr}};
        for (const auto& [name, present] : set)
        {
            // Checks the fields that must stay null as well as the one that must be set. With ""
            // no name matches, so all seven must be null.
            EXPECT_EQ(present, name == c.field) << name;
        }
        // Gives the record back before the next case, which would show an extension left over from
        // this one if the pool hands the same record out again.
        record->Clean();
    }
}

TEST_F(ItemExtensionTest, ShortBlockDropsOnlyTheExtensionWithOneLineNamingTheItem)
{
    // The capture has to exist before Create, which is where the error line is written.
    CorvaTest::CDebugCapture logs;
    // 133 zero bytes are one short of the equipment layout. The failure stays inside Create: the
    // item keeps its info, guid and index and only `equip` is null.
    auto record = ItemData::Create(Logic_define::container_type::container_type_bag,
                                   Info(987654321012ull, EquipId, 3, Bytes(133, 0)));
    EXPECT_EQ(record->equip, nullptr);
    ASSERT_NE(record->Info(), nullptr);
    EXPECT_EQ(record->guid, 987654321012ull);
    EXPECT_EQ(record->index, 3);
    const auto errors = logs.Errors();
    // Exactly one line, and an ASSERT because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("987654321012"), std::string::npos) << errors[0];
    EXPECT_EQ(Equip::m_Pools().GetCurCount(), 1);

    // Writing Info again with a sound block builds the record.
    record->Info(Info(987654321012ull, EquipId, 3, EquipBlock(0)));
    ASSERT_NE(record->equip, nullptr);
    EXPECT_EQ(record->equip->EnchantValue, 0x12345678);
}

// The announced length and the bytes present can disagree. Announcing 10 with 4 present copies 4,
// and announcing 2 with 4 present copies 2. The copy's own ext_len is set to what was copied, so
// its length and data agree.
TEST_F(ItemExtensionTest, ServerRecordCopyTakesTheSmallerOfLengthAndBytes)
{
    struct Case
    {
        uint16_t ext_len;
        size_t present;
        size_t copied;
    };
    for (const Case c : {Case{10, 4, 4}, Case{2, 4, 2}, Case{4, 4, 4}, Case{0, 3, 0}})
    {
        NetworkProtocol::ITEM_INFO wire;
        wire.guid = 5;
        wire.id = 6;
        wire.name = "名";
        wire.role = 7;
        wire.site = 8;
        wire.level = 9;
        wire.battle_site = -2;
        wire.amount = 11;
        wire.is_bound = 1;
        wire.life = 12;
        wire.container = 3;
        wire.ext_len = c.ext_len;
        wire.ext_data.assign(c.present, 0xAB);
        auto copy = m_ITEM_INFO::Create(wire);
        EXPECT_EQ(copy->ext_data.size(), c.copied);
        EXPECT_EQ(copy->ext_len, c.copied);
        // Compares the eleven other fields in one step. A field added to the record must be added
        // to both lists, in the same place.
        EXPECT_EQ(std::tie(copy->guid, copy->id, copy->name, copy->role, copy->site, copy->level,
                           copy->battle_site, copy->amount, copy->is_bound, copy->life, copy->container),
                  std::tie(wire.guid, wire.id, wire.name, wire.role, wire.site, wire.level, wire.battle_site,
                           wire.amount, wire.is_bound, wire.life, wire.container));
        // Two empty vectors may both report a null data pointer, so the buffers are compared only
        // when bytes were copied.
        if (c.copied > 0)
        {
            EXPECT_NE(copy->ext_data.data(), wire.ext_data.data());
        }
        // The shared pointer keeps the object alive after its release, which lets the reset fields
        // be read.
        copy->Clean();
        EXPECT_EQ(copy->guid, 0u); // the pool's reset
        EXPECT_TRUE(copy->name.empty());
        EXPECT_TRUE(copy->ext_data.empty());
    }
}

// Cleaning the item is enough: it releases its extension and its info copy too, so each of the
// three pools ends with one record.
TEST_F(ItemExtensionTest, ReleasedItemReturnsItsExtensionAndCopy)
{
    Bytes pet(MailPetData::ByteSize, 0);
    auto record =
        ItemData::Create(Logic_define::container_type::container_type_bag, Info(3, PetConsumableId, 1, pet));
    ASSERT_NE(record->mailPetData, nullptr);
    record->Clean();
    EXPECT_EQ(record->mailPetData, nullptr);
    EXPECT_EQ(record->Info(), nullptr);
    EXPECT_EQ(record->bagType, Logic_define::container_type::container_type_unknow);
    EXPECT_EQ(record->index, 0);
    EXPECT_EQ(record->guid, 0u);
    EXPECT_EQ(MailPetData::m_Pools().GetCurCount(), 1);
    EXPECT_EQ(m_ITEM_INFO::m_ItemDataPools().GetCurCount(), 1);
    EXPECT_EQ(ItemData::GetItemDataPoolsCount(), 1);
    // A second release is refused with an exception, as it would otherwise put one record into the
    // pool twice.
    EXPECT_THROW(record->Clean(), std::logic_error); // twice in a row
}

// The limit belongs to the record type: of 600 released records the TaskData pool keeps 50 and the
// Consumable pool 500. The others are dropped.
TEST_F(ItemExtensionTest, PoolsKeepAtMostTheirLimit)
{
    const Bytes block(8, 0);
    std::vector<std::shared_ptr<TaskData>> tasks;
    std::vector<std::shared_ptr<Consumable>> consumables;
    // All 600 are held at once, so no record is reused meanwhile, and the number exceeds the
    // larger limit.
    for (int i = 0; i < 600; ++i)
    {
        tasks.push_back(TaskData::Create(block));
        consumables.push_back(Consumable::Create(block));
    }
    for (auto& task : tasks)
    {
        task->Clean();
    }
    for (auto& consumable : consumables)
    {
        consumable->Clean();
    }
    tasks.clear();
    consumables.clear();
    EXPECT_EQ(TaskData::m_Pools().GetCurCount(), 50);
    EXPECT_EQ(Consumable::m_Pools().GetCurCount(), 500);
}

// The equipment lists keep their values inside the record up to their length and on the heap beyond
// it (a script may set any list); each step is checked against a std::vector given the same step, and
// then both get new values for the next one to keep.
TEST(ItemInlineList, StepsAcrossTheInlineLengthMatchAVector)
{
    using List = InlineList<int32_t, 5>;
    struct Step
    {
        const char* what;
        size_t resize; // unless `assign` has values
        std::vector<int32_t> assign;
    };
    // The steps build on each other, so their order matters. The sizes run 3, 5, 8, 9, 6, 2, 4, 7,
    // 1, 0 around an inline length of 5.
    const Step steps[] = {
        {"grow inside", 3, {}},
        {"grow to the length", 5, {}},
        {"grow past it", 8, {}},
        {"grow on the heap", 9, {}},
        {"shrink on the heap", 6, {}},
        {"shrink back inside", 2, {}},
        {"grow inside again", 4, {}},
        {"assign a long vector", 0, {1, 2, 3, 4, 5, 6, 7}},
        {"assign a short vector", 0, {9}},
        {"empty", 0, {}},
    };
    List list;
    std::vector<int32_t> model;
    // Numbers are not reused between steps, so an old value left in a slot differs from the right
    // one.
    int32_t next = 0;
    for (const Step& step : steps)
    {
        if (step.assign.empty())
        {
            list.resize(step.resize);
            model.resize(step.resize);
        }
        else
        {
            list = step.assign;
            model = step.assign;
        }
        EXPECT_EQ(list, model) << step.what;
        EXPECT_EQ(static_cast<std::vector<int32_t>>(list), model) << step.what;
        EXPECT_EQ(list.empty(), model.empty()) << step.what;
        for (size_t i = 0; i < model.size(); ++i)
        {
            // After the first step both hold 1, 2, 3, so growing to five must give 1, 2, 3, 0, 0.
            // Slots gained by growing must read zero, even when they held values before a shrink.
            list[i] = model[i] = ++next;
        }
    }
    // Two values stay inside the record and six go to the heap, so copying and moving are tried
    // with both kinds of storage.
    for (const std::vector<int32_t>& values :
         {std::vector<int32_t>{4, 3}, std::vector<int32_t>{6, 5, 4, 3, 2, 1}})
    {
        const List original(values);
        List copy(original);
        EXPECT_EQ(copy, values);
        List moved(std::move(copy));
        EXPECT_EQ(moved, values);
        // Assigns to a list that was moved from, which must still accept new contents.
        copy = moved;
        EXPECT_EQ(copy, original);
        EXPECT_FALSE(copy == (std::vector<int32_t>{4}));
    }
}
} // namespace
