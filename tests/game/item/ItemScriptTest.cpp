// Scripts read an item record and its extension record by field name, and a record a script keeps stays
// readable after its container is cleaned.

#include "game/item/Bag.h"
#include "game/script/GameBindings.h"
#include "platform/lua/LuaState.h"
#include "protocol/messages/gs_items.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace CorvaGame;
using namespace ItemTest;

class ItemScriptTest : public ItemFixture
{
};

TEST_F(ItemScriptTest, ScriptsReadTheFieldsByNameAndKeepARecordAcrossClean)
{
    Bytes place;
    Put<uint16_t>(place, 0, 1201);
    Put<uint16_t>(place, 2, 33);
    Put<uint16_t>(place, 4, 44);
    Put<uint16_t>(place, 6, 7);
    auto bag = Bag::Create(Logic_define::container_type::container_type_quest_bag);
    auto record = ItemData::Create(Logic_define::container_type::container_type_unknow,
                                   Info(4294967297ull, TreasureMapId, 2, place));
    record->Info()->amount = 3;
    bag->addItemInfoInBag(2, record);

    CorvaTest::CDebugCapture logs;
    Platform::Lua::LuaState state;
    BindGameDescription(state);
    state.SetGlobal("item", record);
    record.reset(); // the bag and the script hold it now
    const auto read = state.DoStringAndReturn<std::string>(R"(
        kept = item
        local s = item.surprise
        return tostring(item.bagType) .. "," .. item.index .. "," .. tostring(item.guid) .. "," .. item.Info.amount .. ","
            .. s.map_id .. "," .. s.x .. "," .. s.y .. "," .. tostring(item.equip) .. "," .. item:ToString()
    )",
                                                           "read");
    ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(logs.Texts());
    EXPECT_EQ(
        *read,
        "container_type_quest_bag,2,4294967297,3,1201,33,44,nil,"
        "bag type :container_type_quest_bag,index :2,guid :4294967297,name :item4294967297,num :3 site :2");

    bag->Clean();
    bag.reset();
    const auto after = state.DoStringAndReturn<std::string>(R"(
        return tostring(kept.guid) .. "," .. tostring(kept.Info) .. "," .. tostring(kept.surprise)
    )",
                                                            "after");
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, "0,nil,nil");
    // Held by the script, so the pool hands out another record.
    auto next = ItemData::Create(Logic_define::container_type::container_type_bag, Info(9, NoKindId, 0));
    const auto still = state.DoStringAndReturn<std::string>("return tostring(kept.guid)", "still");
    EXPECT_EQ(still, "0");
    EXPECT_EQ(next->guid, 9u);
}

// The equipment lists reach scripts as arrays of numbers; a script may set one of any length, and the
// record read again from a block after its return to the pool holds the block's values.
TEST_F(ItemScriptTest, ScriptsReadAndSetTheEquipmentListsAsArrays)
{
    Bytes block(Equip::ByteSize, 0);
    for (size_t i = 0; i < 6; ++i)
    {
        Put<uint16_t>(block, 16 + 2 * i, static_cast<uint16_t>(1000 + i));
    }
    Put<uint16_t>(block, 114, 5000);
    auto record =
        ItemData::Create(Logic_define::container_type::container_type_bag, Info(7, EquipId, 0, block));
    ASSERT_NE(record->equip, nullptr);

    CorvaTest::CDebugCapture logs;
    Platform::Lua::LuaState state;
    BindGameDescription(state);
    state.SetGlobal("item", record);
    const auto read = state.DoStringAndReturn<std::string>(R"(
        local e = item.equip
        local ids = e.AddAttId
        e.AddAttId = {1, 2, 3, 4, 5, 6, 7, 8}
        e.Skill1 = {9}
        return #ids .. ":" .. table.concat(ids, ",") .. ";" .. #e.GemId .. ";" .. e.Skill1[1] .. ";"
            .. table.concat(e.AddAttId, ",")
    )",
                                                           "lists");
    ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(logs.Texts());
    EXPECT_EQ(*read, "6:1000,1001,1002,1003,1004,1005;5;9;1,2,3,4,5,6,7,8");
    EXPECT_EQ(record->equip->AddAttId, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(record->equip->Skill1, (std::vector<uint16_t>{9}));

    // The same record from the pool, read from the block again.
    const Equip* used = record->equip.get();
    ASSERT_TRUE(state.DoString("item = nil collectgarbage()", "drop")); // the script holds nothing now
    record->Clean();
    record.reset();
    auto again = Equip::Create(block);
    ASSERT_EQ(again.get(), used);
    EXPECT_EQ(again->AddAttId, (std::vector<uint16_t>{1000, 1001, 1002, 1003, 1004, 1005}));
    EXPECT_EQ(again->Skill1, (std::vector<uint16_t>{5000, 0, 0, 0, 0}));
}

// A record's extension bytes reach scripts as an array of numbers whatever their length: the short blocks
// the record keeps in itself, the longer ones it keeps apart, and a script's array of either kind. One
// pooled record serves every case, so each case also reads a record that held another length before.
TEST_F(ItemScriptTest, ScriptsReadAndSetTheExtensionBytesAtEveryLength)
{
    struct Case
    {
        size_t present; // bytes that arrived
        uint16_t ext_len;
        size_t set; // the array's length a script sets
    };
    const size_t limit = m_ITEM_INFO::InlineExtBytes;
    CorvaTest::CDebugCapture logs;
    Platform::Lua::LuaState state;
    BindGameDescription(state);
    const m_ITEM_INFO* pooled = nullptr;
    for (const Case c : {Case{limit, static_cast<uint16_t>(limit), limit + 1}, Case{limit + 1, 500, limit},
                         Case{0, 0, Equip::ByteSize}, Case{Equip::ByteSize, Equip::ByteSize, 0},
                         Case{limit - 1, static_cast<uint16_t>(limit - 1), Flight::ByteSize},
                         Case{Flight::ByteSize, Flight::ByteSize, limit - 1}})
    {
        SCOPED_TRACE(::testing::Message() << c.present << " bytes, a script sets " << c.set);
        NetworkProtocol::ITEM_INFO wire;
        wire.guid = 3;
        wire.ext_len = c.ext_len;
        for (size_t i = 0; i < c.present; ++i)
        {
            wire.ext_data.push_back(static_cast<uint8_t>(i * 7 + 1));
        }
        auto info = m_ITEM_INFO::Create(wire);
        if (pooled != nullptr)
        {
            EXPECT_EQ(info.get(), pooled);
        }
        pooled = info.get();
        ASSERT_EQ(info->ext_len, c.present);
        EXPECT_EQ(info->ext_data, wire.ext_data);

        state.SetGlobal("info", info);
        const auto read = state.DoStringAndReturn<std::string>("local count = " + std::to_string(c.set) + R"(
            local bytes = info.ext_data
            local sum = 0
            for i = 1, #bytes do sum = sum + bytes[i] * i end
            local set = {}
            for i = 1, count do set[i] = (i * 5) % 256 end
            info.ext_data = set
            return #bytes .. ":" .. sum .. ";" .. #info.ext_data .. ":" .. tostring(info.ext_data[count])
        )",
                                                               "ext");
        ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(logs.Texts());
        int64_t sum = 0;
        for (size_t i = 0; i < c.present; ++i)
        {
            sum += static_cast<int64_t>(wire.ext_data[i]) * static_cast<int64_t>(i + 1);
        }
        const std::string last = c.set == 0 ? "nil" : std::to_string(c.set * 5 % 256);
        EXPECT_EQ(*read, std::to_string(c.present) + ":" + std::to_string(sum) + ";" + std::to_string(c.set) +
                             ":" + last);
        std::vector<uint8_t> expected;
        for (size_t i = 1; i <= c.set; ++i)
        {
            expected.push_back(static_cast<uint8_t>(i * 5 % 256));
        }
        EXPECT_EQ(info->ext_data, expected);
        EXPECT_EQ(info->ext_len, c.present); // the script's array leaves the count alone

        // Anything but an array is refused and the bytes stay.
        EXPECT_FALSE(state.DoString("info.ext_data = 'bytes'", "text"));
        EXPECT_EQ(info->ext_data, expected);

        ASSERT_TRUE(state.DoString("info = nil collectgarbage()", "drop"));
        info->Clean();
        EXPECT_TRUE(info->ext_data.empty());
    }
}

} // namespace
