// Script numbers to integers: truncation toward zero into 32 bits, then the low bits of a smaller type;
// no result (and a thrown script error) where a plain cast would be undefined.

#include "platform/lua/ScriptNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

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
        // Expected after both steps, so it is empty exactly where the 32-bit step already has no
        // result.
        std::optional<uint16_t> uint16;
    };
    // The limits are tested on the truncated number: 2147483647.99 still gives 2147483647, while
    // 2147483648 has no result. The smaller type then keeps the low 16 bits, so -7.9 becomes -7
    // and then 65536 - 7 = 65529, and 65537 becomes 1.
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
        // The throwing form must fail for the same numbers for which the optional form is empty.
        // The uint16 call throws as well, because its number passes through 32 bits first.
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
    // -2.5 is cut to -2, whose low 8 bits are 256 - 2 = 254. 40000 does not fit a signed 16-bit
    // number and wraps to 40000 - 65536 = -25536.
    EXPECT_EQ(TryScriptInteger<uint8_t>(-2.5), uint8_t{254});
    EXPECT_EQ(TryScriptInteger<int16_t>(40000.0), int16_t{-25536});
}

// Declared parameters keep the truncated number only when it fits their own width; the 64-bit forms
// take the whole 64-bit range (a uint64 takes a negative number as the bits of its int64).
TEST(ScriptNumbersTest, CheckedWidthsAndSixtyFourBitForms)
{
    using Platform::Lua::TryCheckedInteger;
    using Platform::Lua::TryTruncateToInt64;
    using Platform::Lua::TryTruncateToUInt64;
    // 2 to the 63rd is exact as a double, whereas the largest int64 is not and would round up to
    // this very value. It is therefore the first number above the int64 range.
    constexpr double kTwo63 = 9223372036854775808.0;
    struct Case
    {
        double value;
        std::optional<uint8_t> byte;
        std::optional<uint16_t> ushort;
        std::optional<int32_t> int32;
        std::optional<uint32_t> uint32;
        std::optional<int64_t> int64;
        std::optional<uint64_t> uint64;
    };
    // Unlike the wrapping form above, 256 gives no byte here at all. Truncation still comes first,
    // so -0.9 becomes 0 and fits the unsigned types, while -2.9 becomes -2 and fits just the
    // signed ones and uint64, which holds it as 2^64 - 2. From 2^63 upwards uint64 alone has a
    // result, up to 18446744073709549568, the largest double below 2^64. The row just under -2^63
    // has none, as there is no int64 whose bits could be taken.
    const Case cases[] = {
        {std::nan(""), {}, {}, {}, {}, {}, {}},
        {kInf, {}, {}, {}, {}, {}, {}},
        {-kInf, {}, {}, {}, {}, {}, {}},
        {1e300, {}, {}, {}, {}, {}, {}},
        {-1e300, {}, {}, {}, {}, {}, {}},
        {2147483648.0, {}, {}, {}, 2147483648u, 2147483648, 2147483648u},
        {-2147483649.0, {}, {}, {}, {}, -2147483649, uint64_t(-2147483649)},
        {2.9, 2, 2, 2, 2u, 2, 2u},
        {-2.9, {}, {}, -2, {}, -2, uint64_t(-2)},
        {-0.9, 0, 0, 0, 0u, 0, 0u},
        {255.9, 255, 255, 255, 255u, 255, 255u},
        {256.0, {}, 256, 256, 256u, 256, 256u},
        {65535.0, {}, 65535, 65535, 65535u, 65535, 65535u},
        {65536.0, {}, {}, 65536, 65536u, 65536, 65536u},
        {4294967295.5, {}, {}, {}, 4294967295u, 4294967295, 4294967295u},
        {4294967296.0, {}, {}, {}, {}, 4294967296, 4294967296u},
        {-kTwo63, {}, {}, {}, {}, INT64_MIN, uint64_t(1) << 63},
        {kTwo63, {}, {}, {}, {}, {}, uint64_t(1) << 63},
        {-kTwo63 * 1.0000001, {}, {}, {}, {}, {}, {}},
        {18446744073709549568.0, {}, {}, {}, {}, {}, 18446744073709549568u},
        {18446744073709551616.0, {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(TryCheckedInteger<uint8_t>(c.value), c.byte);
        EXPECT_EQ(TryCheckedInteger<uint16_t>(c.value), c.ushort);
        EXPECT_EQ(TryCheckedInteger<int32_t>(c.value), c.int32);
        EXPECT_EQ(TryCheckedInteger<uint32_t>(c.value), c.uint32);
        EXPECT_EQ(TryCheckedInteger<int64_t>(c.value), c.int64);
        EXPECT_EQ(TryCheckedInteger<uint64_t>(c.value), c.uint64);
        // For 64 bits the checked, the truncating and the script forms have to agree, so all are
        // held against the same two columns.
        EXPECT_EQ(TryTruncateToInt64(c.value), c.int64);
        EXPECT_EQ(TryTruncateToUInt64(c.value), c.uint64);
        EXPECT_EQ(TryScriptInteger<int64_t>(c.value), c.int64);
        EXPECT_EQ(TryScriptInteger<uint64_t>(c.value), c.uint64);
    }
}

TEST(ScriptNumbersTest, TheErrorNamesTheNumber)
{
    try
    {
        ScriptInteger<int32_t>(-kInf);
        // Reached only when the call above did not throw; without it a missing exception would let
        // the test pass.
        FAIL() << "no error";
    }
    catch (const Platform::Lua::LuaException& e)
    {
        EXPECT_STREQ(e.what(), "the number -Infinity has no 32-bit integer");
    }
    // Runs a conversion and hands back the text of its LuaException. A conversion that does not
    // throw yields "no error", which then shows up as a mismatch in the comparison below.
    const auto errorOf = [](auto convert)
    {
        try
        {
            convert();
        }
        catch (const Platform::Lua::LuaException& e)
        {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    // The checked form puts "number out of range: " in front and the script form does not. The
    // text names the width and, for unsigned types, the sign as well; the numbers appear as NaN,
    // -Infinity and 1E+300, not in the C++ spelling.
    const std::pair<std::string, std::string> checked[] = {
        {errorOf([] { Platform::Lua::CheckedInteger<uint16_t>(65536.0); }),
         "number out of range: the number 65536 has no 16-bit unsigned integer"},
        {errorOf([] { Platform::Lua::CheckedInteger<int64_t>(std::nan("")); }),
         "number out of range: the number NaN has no 64-bit integer"},
        {errorOf([] { Platform::Lua::CheckedInteger<uint64_t>(1e300); }),
         "number out of range: the number 1E+300 has no 64-bit unsigned integer"},
        {errorOf([] { Platform::Lua::ScriptInteger<uint64_t>(-kInf); }),
         "the number -Infinity has no 64-bit unsigned integer"},
    };
    for (const auto& [what, expected] : checked)
    {
        EXPECT_EQ(what, expected);
    }
}

} // namespace
