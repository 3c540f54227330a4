/*
 * Checks the conversion of numbers and booleans to text and back, mostly with tables of values and
 * exact texts. Writing takes a value and a format; reading is tried both through TryParse, which
 * returns false and resets its output, and through Parse, which tells bad text from a value out of
 * range by the exception type. Further tests join the two directions by reading back round-trip
 * text, and compare two ways of writing a float over a large sample of bit patterns.
 */
#include "platform/runtime/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Platform::Runtime
{
namespace
{

// The largest finite float, used for the ends of the range both here and in the comparison of the
// two paths.
constexpr float kFloatMax = std::numeric_limits<float>::max();
constexpr double kDoubleMax = std::numeric_limits<double>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

// An empty format asks for the general form.
struct FloatCase
{
    float value;
    const char* format;
    const char* text;
};

TEST(NumberTextTest, WritesSingleAsTheRuntime)
{
    // The general form keeps 7 significant digits: 1234567 is written out, while 12345678 needs an
    // exponent and becomes 1.234568E+07. Small values switch between 0.0001 and 1E-05. Fixed forms
    // start from those 7 digits too, so 12345678 with F1 is 12345680.0. The sign is dropped when
    // the result rounds to zero: -0.04 with F1 gives 0.0, but -0.05 gives -0.1. R writes the
    // digits needed to read the value back, so 16777216 keeps all eight.
    const FloatCase cases[] = {
        {0.35f, "", "0.35"},
        {1.26f, "", "1.26"},
        {0.1f, "", "0.1"},
        {12345678.0f, "", "1.234568E+07"},
        {1e-05f, "", "1E-05"},
        {0.0001f, "", "0.0001"},
        {1234567.0f, "", "1234567"},
        {1048576.5f, "", "1048577"}, // an exact half of the 7th digit goes away from zero
        {-2.5f, "", "-2.5"},
        {-0.0f, "", "0"},
        {0.0f, "", "0"},
        {kFloatMax, "", "3.402823E+38"},
        {-kFloatMax, "", "-3.402823E+38"},
        {std::numeric_limits<float>::denorm_min(), "", "1.401298E-45"},
        {std::numeric_limits<float>::quiet_NaN(), "", "NaN"},
        {kInf, "", "Infinity"},
        {-kInf, "", "-Infinity"},
        {kInf, "F1", "Infinity"},
        // Fixed forms round the 7-digit decimal half away from zero.
        {0.35f, "F1", "0.4"},
        {1.25f, "F1", "1.3"},
        {1.26f, "F1", "1.3"},
        {0.05f, "F1", "0.1"},
        {-0.05f, "F1", "-0.1"},
        {-0.04f, "F1", "0.0"},
        {-0.0f, "F1", "0.0"},
        {0.125f, "F2", "0.13"},
        {9.96f, "F1", "10.0"},
        {2.5f, "F0", "3"},
        {6.0f, "f2", "6.00"},
        {1.0f, "F3", "1.000"},
        {0.5f, "F", "0.50"},
        {0.1f, "F10", "0.1000000000"},
        {12345678.0f, "F1", "12345680.0"},
        {0.35f, "0.0", "0.4"},
        {1.5f, "0", "2"},
        {0.5f, "#.##", ".5"},
        {1.25f, "0.00", "1.25"},
        {1.2f, "0.0#", "1.2"},
        {0.35f, "G1", "0.4"},
        {12345.0f, "G3", "1.23E+04"},
        {12345.0f, "g3", "1.23e+04"},
        {0.1f, "R", "0.1"},
        {16777216.0f, "R", "16777216"},
    };
    for (const FloatCase& c : cases)
        EXPECT_EQ(ToString(c.value, c.format), c.text) << c.text << " with " << c.format;
}

// Same layout as FloatCase, for double.
struct DoubleCase
{
    double value;
    const char* format;
    const char* text;
};

TEST(NumberTextTest, WritesDoubleAsTheRuntime)
{
    // The general form keeps 15 significant digits, so 0.1 + 0.2 reads 0.3, while R shows
    // 0.30000000000000004. The 15-digit integer is written out, but 1e15 has 16 digits and gets an
    // exponent. A float widened to double shows the error it carried, as 0.100000001490116.
    const DoubleCase cases[] = {
        {0.1 + 0.2, "", "0.3"},
        {0.1 + 0.2, "R", "0.30000000000000004"},
        {static_cast<double>(0.1f), "", "0.100000001490116"},
        {1.26, "", "1.26"},
        {2.000000000000005, "", "2"}, // 2.0000000000000049 at 17 digits
        {0.3000000000000005, "", "0.3"},
        {1e15, "", "1E+15"},
        {123456789012345.0, "", "123456789012345"},
        {1e-05, "", "1E-05"},
        {1.5e300, "", "1.5E+300"},
        {kDoubleMax, "", "1.79769313486232E+308"},
        {-0.0, "", "0"},
        {std::numeric_limits<double>::quiet_NaN(), "", "NaN"},
        {-std::numeric_limits<double>::infinity(), "", "-Infinity"},
        {2.675, "F2", "2.68"}, // 2.67499999... reduced to 15 digits first
        {1.26, "F1", "1.3"},
        {-1.5, "F0", "-2"},
        {0.004, "F2", "0.00"},
        {0.005, "F2", "0.01"},
    };
    for (const DoubleCase& c : cases)
        EXPECT_EQ(ToString(c.value, c.format), c.text) << c.text << " with " << c.format;
}

TEST(NumberTextTest, WritesIntegersAndBooleans)
{
    EXPECT_EQ(ToString(true), "True");
    EXPECT_EQ(ToString(false), "False");
    // The smallest values have no positive counterpart in their type, so a conversion that first
    // negates them would overflow.
    EXPECT_EQ(ToString(std::numeric_limits<std::int32_t>::min()), "-2147483648");
    EXPECT_EQ(ToString(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(ToString(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    // The 8-bit types must be written as numbers, not as characters.
    EXPECT_EQ(ToString(std::int8_t{-128}), "-128");
    EXPECT_EQ(ToString(std::uint8_t{255}), "255");
    EXPECT_EQ(ToString(0), "0");
    EXPECT_EQ(ToString(255, "X2"), "FF");
    EXPECT_EQ(ToString(10, "X2"), "0A");
    // The number after X is a minimum: 4096 needs four digits and keeps them.
    EXPECT_EQ(ToString(4096, "X2"), "1000");
    // Negative values are written as two's complement in the width of their own type: 8 digits for
    // 32 bits, 2 for 8 bits, 16 for 64 bits.
    EXPECT_EQ(ToString(-1, "X"), "FFFFFFFF");
    EXPECT_EQ(ToString(std::int8_t{-1}, "X"), "FF");
    EXPECT_EQ(ToString(std::int64_t{-1}, "x"), "ffffffffffffffff");
    EXPECT_EQ(ToString(0xdeadbeefu, "x8"), "deadbeef");
    EXPECT_EQ(ToString(1u, "x8"), "00000001");
    EXPECT_EQ(ToString(5, "D2"), "05");
    EXPECT_EQ(ToString(13, "D2"), "13");
    // The minimum counts digits without the sign, so the text is four characters long.
    EXPECT_EQ(ToString(-5, "D3"), "-005");
    // Fixed forms and digit patterns work on integers too.
    EXPECT_EQ(ToString(6, "F2"), "6.00");
    EXPECT_EQ(ToString(3, "00"), "03");
    EXPECT_EQ(ToString(1, "0.0"), "1.0");
    EXPECT_EQ(ToString(123456, "G3"), "1.23E+05");
    EXPECT_EQ(ToString(std::numeric_limits<std::int64_t>::min(), "G"), "-9223372036854775808");
}

TEST(NumberTextTest, RejectsFormatsItDoesNotKnow)
{
    // X and D belong to integers, and R to floating-point values; the wrong pairing is an error,
    // not a fallback to the general form.
    EXPECT_THROW(ToString(1.5f, "X2"), FormatException);
    EXPECT_THROW(ToString(1.5, "D"), FormatException);
    EXPECT_THROW(ToString(1, "R"), FormatException);
    // A pattern may not carry other text.
    EXPECT_THROW(ToString(1.5f, "0.0 kg"), FormatException);
    EXPECT_THROW(ToString(1.5f, "N0"), FormatException);
}

// Parse returns a value or throws one of two exceptions; TryParse reports both failures as false.
enum class Outcome
{
    Value,
    BadFormat,
    Overflow,
};

// On failure the value is still compared: it is 0 in those rows because TryParse resets its
// output.
struct FloatRead
{
    const char* text;
    Outcome outcome;
    float value;
};

TEST(NumberTextTest, ReadsSingleAsTheRuntime)
{
    // White space around the number is accepted but not inside it, and a digit is needed on at
    // least one side of the point. Too small a value is not an error: 1e-50 reads as 0, whereas
    // 1e39 overflows. The words for infinity must match in case, and a plus sign before them is
    // refused.
    const FloatRead cases[] = {
        {"1.5", Outcome::Value, 1.5f},
        {" 1.5 ", Outcome::Value, 1.5f},
        {"\t7\r\n", Outcome::Value, 7.0f},
        {"+1.5", Outcome::Value, 1.5f},
        {"-2", Outcome::Value, -2.0f},
        {".5", Outcome::Value, 0.5f},
        {"-.5", Outcome::Value, -0.5f},
        {"5.", Outcome::Value, 5.0f},
        {"007", Outcome::Value, 7.0f},
        {"1e5", Outcome::Value, 1e5f},
        {"1E-05", Outcome::Value, 1e-05f},
        {"1.234568E+07", Outcome::Value, 12345680.0f},
        {"3.402823E+38", Outcome::Value, 3.402823e38f},
        {"0.35", Outcome::Value, 0.35f},
        {"1e-50", Outcome::Value, 0.0f},
        {"1.401298E-45", Outcome::Value, std::numeric_limits<float>::denorm_min()},
        {"Infinity", Outcome::Value, kInf},
        {" -Infinity ", Outcome::Value, -kInf},
        {"1e39", Outcome::Overflow, 0},
        {"-3.5e38", Outcome::Overflow, 0},
        {"", Outcome::BadFormat, 0},
        {"   ", Outcome::BadFormat, 0},
        {"1,000", Outcome::BadFormat, 0},
        {"0x10", Outcome::BadFormat, 0},
        {"1e", Outcome::BadFormat, 0},
        {"1e+", Outcome::BadFormat, 0},
        {"--1", Outcome::BadFormat, 0},
        {"+-1", Outcome::BadFormat, 0},
        {"- 1", Outcome::BadFormat, 0},
        {".", Outcome::BadFormat, 0},
        {"-", Outcome::BadFormat, 0},
        {"1.2.3", Outcome::BadFormat, 0},
        {"1 2", Outcome::BadFormat, 0},
        {"1f", Outcome::BadFormat, 0},
        {"inf", Outcome::BadFormat, 0},
        {"infinity", Outcome::BadFormat, 0},
        {"nan", Outcome::BadFormat, 0},
        {"+Infinity", Outcome::BadFormat, 0},
    };
    for (const FloatRead& c : cases)
    {
        // Starts at a value found in no row, so an output left untouched would be noticed.
        float value = 99.0f;
        const bool ok = TryParse(c.text, value);
        EXPECT_EQ(ok, c.outcome == Outcome::Value) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        if (c.outcome == Outcome::BadFormat)
        {
            EXPECT_THROW(Parse<float>(c.text), FormatException) << c.text;
        }
        if (c.outcome == Outcome::Overflow)
        {
            EXPECT_THROW(Parse<float>(c.text), OverflowException) << c.text;
        }
    }
    // Kept out of the table because NaN is not equal to itself, so the comparison there would
    // fail.
    float nan = 0;
    EXPECT_TRUE(TryParse("NaN", nan));
    EXPECT_TRUE(std::isnan(nan));
    // -0 compares equal to 0, so the sign has to be read from its bit.
    EXPECT_TRUE(std::signbit(Parse<float>("-0")));
    // The length is given because a string built from the literal alone would end at the first
    // NUL.
    EXPECT_EQ(Parse<float>(std::string("7\0\0", 3)), 7.0f); // the runtime allows trailing NULs
}

TEST(NumberTextTest, ReadsDoubleAsTheRuntime)
{
    EXPECT_EQ(Parse<double>("0.3"), 0.3);
    // The runtime's own text of double.MaxValue lies beyond it and does not read back.
    EXPECT_THROW(Parse<double>("1.79769313486232E+308"), OverflowException);
    // With 17 digits the largest value does read back, unlike its 15-digit text, which was rounded
    // up.
    EXPECT_EQ(Parse<double>("1.7976931348623157E+308"), kDoubleMax);
    EXPECT_EQ(Parse<double>(" -1.5e-300 "), -1.5e-300);
    EXPECT_THROW(Parse<double>("1e309"), OverflowException);
    EXPECT_THROW(Parse<double>("1.5d"), FormatException);
    // Leading zeros must not use up room meant for significant digits, however many there are.
    EXPECT_EQ(Parse<double>(std::string(400, '0') + "1.5"), 1.5);
    // Zero stays zero whatever its exponent, so this is not an overflow.
    EXPECT_EQ(Parse<double>("0e999999999999"), 0.0);
}

// The value is 64 bits wide; the rows themselves are read as 32-bit integers.
struct IntegerRead
{
    const char* text;
    Outcome outcome;
    std::int64_t value;
};

TEST(NumberTextTest, ReadsInt32AsTheRuntime)
{
    // The two limits are accepted and the next number beyond each overflows. Length alone decides
    // nothing, since leading zeros are skipped. Bad text wins over size: the long row of nines
    // overflows, but with an x at its end it is a format error, so the whole text has to be looked
    // at before an overflow is reported.
    const IntegerRead cases[] = {
        {"42", Outcome::Value, 42},
        {"  42  ", Outcome::Value, 42},
        {"+7", Outcome::Value, 7},
        {"-0", Outcome::Value, 0},
        {"0000000000000000000000012", Outcome::Value, 12},
        {"2147483647", Outcome::Value, 2147483647},
        {"-2147483648", Outcome::Value, -2147483648LL},
        {"2147483648", Outcome::Overflow, 0},
        {"-2147483649", Outcome::Overflow, 0},
        {"99999999999999999999999", Outcome::Overflow, 0},
        {"", Outcome::BadFormat, 0},
        {"-", Outcome::BadFormat, 0},
        {"1,000", Outcome::BadFormat, 0},
        {"0x10", Outcome::BadFormat, 0},
        {"1.0", Outcome::BadFormat, 0},
        {"1e3", Outcome::BadFormat, 0},
        {"--1", Outcome::BadFormat, 0},
        {"12x", Outcome::BadFormat, 0},
        {"99999999999999999999999x", Outcome::BadFormat, 0},
        {"1 2", Outcome::BadFormat, 0},
    };
    for (const IntegerRead& c : cases)
    {
        // Failed rows expect 0, so this start value shows whether the output was reset.
        std::int32_t value = 99;
        EXPECT_EQ(TryParse(c.text, value), c.outcome == Outcome::Value) << '"' << c.text << '"';
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
        if (c.outcome == Outcome::BadFormat)
        {
            EXPECT_THROW(Parse<std::int32_t>(c.text), FormatException) << c.text;
        }
        if (c.outcome == Outcome::Overflow)
        {
            EXPECT_THROW(Parse<std::int32_t>(c.text), OverflowException) << c.text;
        }
    }
}

TEST(NumberTextTest, ReadsEveryIntegerWidth)
{
    EXPECT_EQ(Parse<std::uint8_t>("255"), 255);
    EXPECT_THROW(Parse<std::uint8_t>("256"), OverflowException);
    // A minus sign is accepted for unsigned types as long as the value is zero; "-1" is well
    // formed and therefore an overflow, not a format error.
    EXPECT_EQ(Parse<std::uint8_t>("-0"), 0);
    EXPECT_THROW(Parse<std::uint32_t>("-1"), OverflowException);
    EXPECT_EQ(Parse<std::int8_t>("-128"), -128);
    EXPECT_THROW(Parse<std::int8_t>("128"), OverflowException);
    EXPECT_EQ(Parse<std::int16_t>("-32768"), -32768);
    EXPECT_EQ(Parse<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(Parse<std::uint64_t>("18446744073709551616"), OverflowException);
    // The negative limit is one larger in size than the positive one, so the same digits without
    // the sign overflow on the next line.
    EXPECT_EQ(Parse<std::int64_t>("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(Parse<std::int64_t>("9223372036854775808"), OverflowException);
    // The message is checked here because it names the type that was asked for.
    try
    {
        Parse<std::int32_t>("3000000000");
        // Reached only if Parse accepted the number.
        FAIL();
    }
    catch (const OverflowException& e)
    {
        EXPECT_STREQ(e.what(), "Value was either too large or too small for an Int32.");
    }
}

TEST(NumberTextTest, ReadsBooleansInAnyCase)
{
    // The last entry has multi-byte characters on both sides of the word, which are trimmed like
    // plain spaces.
    const std::pair<const char*, bool> good[] = {
        {"True", true},     {"true", true},   {"TRUE", true},
        {" False ", false}, {"fAlSe", false}, {"\xE3\x80\x80True\xC2\xA0", true},
    };
    for (const auto& [text, expected] : good)
        EXPECT_EQ(Parse<bool>(text), expected) << text;
    for (const char* bad : {"yes", "", "1", "Truee", "T rue"})
    {
        // Starts as true, so that the reset to false on failure can be seen.
        bool value = true;
        EXPECT_FALSE(TryParse(bad, value)) << bad;
        EXPECT_FALSE(value);
        EXPECT_THROW(Parse<bool>(bad), FormatException) << bad;
    }
}

TEST(NumberTextTest, RoundTripFormReadsBackExactly)
{
    // Compared for exact equality, since one lost digit would read back as a neighbouring value.
    // 16777216, for example, does not survive 7 digits: 1.677722E+07 is 16777220.
    for (float value : {0.1f, 1.0f / 3.0f, 16777216.0f, 3.14159274f, -1e-30f, kFloatMax, 1.17549435e-38f})
        EXPECT_EQ(Parse<float>(ToString(value, "R")), value) << ToString(value, "R");
    for (double value : {0.1, 1.0 / 3.0, 0.1 + 0.2, -1e-300, kDoubleMax})
        EXPECT_EQ(Parse<double>(ToString(value, "R")), value) << ToString(value, "R");
}

// The 9-digit fast path for floats must give the text of the 17-digit path for every float.
TEST(NumberTextTest, SingleFastPathMatchesTheLeadingDigitsPath)
{
    // Counts all differences, while the messages stop after 20 so that a broad failure stays
    // readable.
    std::uint64_t mismatches = 0;
    // Writes the value by both paths into separate strings. The counter rises only when the texts
    // differ, as it stands to the right of the comparison, and the message gives the bit pattern
    // so the exact float can be rebuilt.
    const auto check = [&](float value, std::string_view format)
    {
        std::string fast;
        std::string exact;
        AppendNumber(fast, value, format);
        Detail::AppendSingleFromLeadingDigits(exact, value, format);
        if (fast != exact && ++mismatches <= 20)
            ADD_FAILURE() << std::bit_cast<std::uint32_t>(value) << " format '" << format << "': " << fast
                          << " vs " << exact;
    };
    // Every 8192nd bit pattern, the low bits stirred so that all mantissa endings are met.
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << 19); ++i)
    {
        // i supplies the upper 19 bits and a multiplied copy of i the lower 13, so each step falls
        // in its own block of 8192 patterns. For i = 1 the result is 8192 + 6577 = 14769. The
        // upper half of the range sets the sign bit, so negative values are met as well.
        const auto bits = static_cast<std::uint32_t>((i << 13) | ((i * 2654435761u) & 0x1FFF));
        const float value = std::bit_cast<float>(bits);
        // Some patterns are infinities or NaN, which have no digits to compare.
        if (!std::isfinite(value))
            continue;
        check(value, "");
        // The general form is compared for each finite value, the other three formats for one in
        // eight.
        if (i % 8 == 0)
        {
            check(value, "F1");
            check(value, "0.##");
            check(value, "G5");
        }
    }
    // Ties and near ties: powers of ten, short decimals and their neighbours, subnormals, the extremes.
    std::vector<float> edges = {0.35f,     1.25f,       1E-05f,      1.234568E+07f,   12345675.0f,
                                0.5f,      9999999.5f,  99999995.0f, 1.17549435e-38f, 1.4e-45f,
                                kFloatMax, 16777216.0f, 0.1f,        2.5e-10f};
    // Covers the powers of ten from the smallest subnormals up to just below the largest float.
    for (int e = -45; e <= 38; ++e)
        edges.push_back(std::pow(10.0f, static_cast<float>(e)));
    // Decimals with up to three places, from 0.001 to just under 100.
    for (std::uint32_t n = 1; n < 100000; n += 7)
        edges.push_back(static_cast<float>(n) / 1000.0f);
    // As bit patterns, these are the 4095 smallest positive subnormals.
    for (std::uint32_t bits = 1; bits < 4096; ++bits)
        edges.push_back(std::bit_cast<float>(bits));
    for (const float edge : std::vector<float>(edges))
    {
        const auto bits = std::bit_cast<std::uint32_t>(edge);
        // Neighbouring bit patterns are neighbouring floats, so this walks 64 steps to either side
        // of each edge value.
        for (std::uint32_t delta = 0; delta <= 64; ++delta)
        {
            for (const std::uint32_t near : {bits + delta, bits - delta})
            {
                // The subtraction may wrap: from pattern 1, a delta of 2 gives 0xFFFFFFFF, which
                // is a NaN. Going up from the largest float gives infinity. The test below skips
                // both.
                const float value = std::bit_cast<float>(near);
                if (!std::isfinite(value))
                    continue;
                check(value, "");
                // The sign must not change the digits or the rounding on either path.
                check(-value, "");
                check(value, "F2");
            }
        }
    }
    // Also catches the differences beyond the 20 that were reported one by one.
    EXPECT_EQ(mismatches, 0u);
}

} // namespace
} // namespace Platform::Runtime
