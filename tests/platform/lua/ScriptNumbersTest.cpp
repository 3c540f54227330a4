// Script numbers to integers: truncation toward zero into 32 bits, then the low bits of a smaller type;
// no result (and a thrown script error) where a plain cast would be undefined.

#include "platform/lua/ScriptNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "platform/lua/LuaException.h"

namespace
{

using Platform::Lua::ScriptInteger;
using Platform::Lua::TryScriptInteger;
using Platform::Lua::TryTruncateToInt32;

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ScriptNumbersTest, TruncatesIntoThirtyTwoBitsOrGivesNone)
{
    struct Case
    {
        double value;
        std::optional<int32_t> int32;
        std::optional<uint16_t> uint16;
    };
    const Case cases[] = {
        {std::nan(""), std::nullopt, std::nullopt},
        {kInf, std::nullopt, std::nullopt},
        {-kInf, std::nullopt, std::nullopt},
        {2147483648.0, std::nullopt, std::nullopt},
        {-2147483649.0, std::nullopt, std::nullopt},
        {1e300, std::nullopt, std::nullopt},
        {-1e300, std::nullopt, std::nullopt},
        {0.0, 0, 0},
        {-0.0, 0, 0},
        {7.0, 7, 7},
        {7.9, 7, 7},
        {-7.9, -7, 65529},
        {0.5, 0, 0},
        {-0.5, 0, 0},
        {-1.0, -1, 65535},
        {65537.0, 65537, 1},
        {2147483647.0, 2147483647, 65535},
        {2147483647.99, 2147483647, 65535},
        {-2147483648.0, -2147483648, 0},
        {-2147483648.99, -2147483648, 0},
        {1e-300, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TryTruncateToInt32(c.value), c.int32);
        EXPECT_EQ(TryScriptInteger<int32_t>(c.value), c.int32);
        EXPECT_EQ(TryScriptInteger<uint16_t>(c.value), c.uint16);
        if (c.int32)
        {
            EXPECT_EQ(ScriptInteger<int32_t>(c.value), *c.int32);
        }
        else
        {
            EXPECT_THROW(ScriptInteger<int32_t>(c.value), Platform::Lua::LuaException);
            EXPECT_THROW(ScriptInteger<uint16_t>(c.value), Platform::Lua::LuaException);
        }
    }
    EXPECT_EQ(TryScriptInteger<uint8_t>(-2.5), uint8_t{254});
    EXPECT_EQ(TryScriptInteger<int16_t>(40000.0), int16_t{-25536});
}

TEST(ScriptNumbersTest, TheErrorNamesTheNumber)
{
    try
    {
        ScriptInteger<int32_t>(-kInf);
        FAIL() << "no error";
    }
    catch (const Platform::Lua::LuaException& e)
    {
        EXPECT_STREQ(e.what(), "the number -Infinity has no 32-bit integer");
    }
}

} // namespace
