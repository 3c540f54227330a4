// Scripts read an item record and its extension record by field name, and a record a script keeps stays
// readable after its container is cleaned.

#include "game/item/Bag.h"
#include "game/script/GameBindings.h"
#include "platform/lua/LuaState.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/item/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>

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

} // namespace
