// The key lists of the table faces against real LuaJIT: one read-only object per list, handed out on
// every call without a copy, following the pool's own list until a reload gives the pool a new one.

#include "game/script/DataScriptAPI.h"
#include "game/script/GameConfigScriptAPI.h"
#include "game/script/TableScriptsBindings.h"
#include "platform/lua/LuaState.h"
#include "tests/game/script/DataScriptHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace CorvaTest
{
namespace
{

template <class Row> std::shared_ptr<Row> Make(auto fill)
{
    auto row = std::make_shared<Row>();
    fill(*row);
    return row;
}

void ClearPools()
{
    itemDataPool::Instance().Clear();
    guardDataPool::Instance().Clear();
    effectDataPool::Instance().Clear();
}

class DataScriptKeyListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearPools();
        CorvaGame::BindTableDescription(state);
        ASSERT_TRUE(state.DoString(DataScriptHelpers, "helpers"));
        auto& items = itemDataPool::Instance();
        for (uint16_t id : {7, 3, 9})
        {
            items.Add(id, Make<item>([&](item& r) { r.Id = id; }));
        }
        for (uint16_t id : {10, 20})
        {
            for (uint32_t level : {2u, 1u})
            {
                guardDataPool::Instance().Add(id, level, Make<guard>([&](guard& r) {
                    r.Id = id;
                    r.Level = level;
                }));
            }
        }
    }
    void TearDown() override { ClearPools(); }

    std::string Run(const std::string& chunk)
    {
        return state.DoStringAndReturn<std::string>(chunk, "case").value_or("<error>");
    }

    Platform::Lua::LuaState state;
};

TEST_F(DataScriptKeyListTest, EveryCallHandsOutTheSameListObject)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"return Show(rawequal(DB.GetitemAllKeys(), DB.GetitemAllKeys()))", "true"},
        {"return Show(rawequal(DB.GetguardAllKey1s(), DB.GetguardAllKey1s()))", "true"},
        {"return Show(rawequal(DB.GetguardAllKey2s(), DB.GetguardAllKey2s()))", "true"},
        {"return Show(rawequal(DB.GetguardAllKey1s(), DB.GetguardAllKey2s()))", "false"},
        // Still the same object after the collector ran while a script held it.
        {"local k = DB.GetitemAllKeys() collectgarbage() collectgarbage() "
         "return Show(rawequal(k, DB.GetitemAllKeys()))",
         "true"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

TEST_F(DataScriptKeyListTest, ReadsAsAOneBasedArrayInLoadOrder)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"local k = DB.GetitemAllKeys() return Show(#k, k[1], k[2], k[3])", "3,7,3,9"},
        {"local k = DB.GetitemAllKeys() return Show(k[0], k[4], k[1.5], k[-1], k.Count, k['1'])",
         "nil,nil,nil,nil,nil,nil"},
        {"local k = DB.GetguardAllKey2s() return Show(#k, k[1], k[2], k[3], k[4])", "4,2,1,2,1"},
        {"local k = DB.GetguardAllKey1s() return Show(#k, k[1], k[2])", "2,10,20"},
        {"local k = DB.GetitemAllKeys() local s = 0 for i = 1, #k do s = s + k[i] end return Show(s)", "19"},
    };
    for (const auto& [chunk, expected] : cases)
    {
        EXPECT_EQ(Run(chunk), expected) << chunk;
    }
}

// A write would change the table for every reader: refused, for present and new positions alike.
TEST_F(DataScriptKeyListTest, WritesAreRefusedAndLeaveTheListAsItWas)
{
    for (const std::string write : {"k[1] = 99", "k[4] = 99", "k.x = 1", "rawset(k, 1, 99)"})
    {
        EXPECT_NE(Run("local k = DB.GetitemAllKeys() return Try(function() " + write + " end)"), "ok") << write;
    }
    EXPECT_EQ(Run("local k = DB.GetitemAllKeys() return Show(#k, k[1], k[4])"), "3,7,nil");
    EXPECT_EQ(itemDataPool::Instance().GetAllKeys(), (std::vector<uint16_t>{7, 3, 9}));
    // The metamethods refuse any value but a key list, also when called by hand.
    EXPECT_NE(Run("local mt = getmetatable(DB.GetitemAllKeys()) return Try(mt.__index, newproxy(), 1)")
                  .find("key list expected"),
              std::string::npos);
    EXPECT_NE(Run("local mt = getmetatable(DB.GetitemAllKeys()) return Try(mt.__len, DB.GetguardAllKey2s())")
                  .find("key list expected"),
              std::string::npos);
}

// The pool's own list, one for the pool's life: rows added later show in a held list, and a reload
// empties and refills that same list.
TEST_F(DataScriptKeyListTest, FollowsThePoolAcrossAReload)
{
    ASSERT_TRUE(state.DoString("held = DB.GetitemAllKeys()", "hold"));
    itemDataPool::Instance().Add(4, Make<item>([](item& r) { r.Id = 4; }));
    EXPECT_EQ(Run("return Show(#held, held[4], rawequal(held, DB.GetitemAllKeys()))"), "4,4,true");

    itemDataPool::Instance().Clear();
    itemDataPool::Instance().Add(5, Make<item>([](item& r) { r.Id = 5; }));
    EXPECT_EQ(Run("local now = DB.GetitemAllKeys() "
                  "return Show(#held, held[1], held[4], rawequal(held, now), #now, now[1])"),
              "1,5,nil,true,1,5");
}

TEST_F(DataScriptKeyListTest, SixtyFourBitKeysStayWhole)
{
    constexpr uint64_t kBig = (uint64_t{1} << 53) + 1;
    effectDataPool::Instance().Add(kBig, Make<effect>([](effect& r) { r.Id = kBig; }));
    EXPECT_EQ(Run("local k = DB.GeteffectAllKeys() return Show(#k, k[1], DB.Has_effect(k[1]))"),
              "1,9007199254740993,true");
}

} // namespace
} // namespace CorvaTest
