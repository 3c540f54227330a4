/*
 * Checks GB2312 decoding to UTF-16 and the lookup table behind it. GetChars is run on short byte
 * sequences and on index and count limits, and TryGetChar is swept over the table to count the
 * mapped cells, in total and by row.
 */
#include "framework/richtext/Gb2312Encoding.h"

#include <gtest/gtest.h>

#include <utility>
#include <stdexcept>
#include <vector>

using namespace CorvaFramework;

TEST(Gb2312Encoding, DecodesPairsAndSingleBytes)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        std::u16string chars;
    };
    // A lead byte without a valid partner uses up one byte only: B0 41 42 gives a replacement
    // character and then A and B. An unmapped pair such as AA A1 therefore gives two replacements.
    // Two different pairs map to U+2225, so decoding cannot be reversed uniquely.
    const std::vector<Case> cases = {
        {{0xB0, 0xA1}, u"\u554A"},
        {{0xA1, 0xA1}, u"\u3000"},
        {{0xF7, 0xFE}, u"\u9F44"},
        {{0xA1, 0xAC}, u"\u2225"},
        {{0xA1, 0xCE}, u"\u2225"},
        {{0x41, 0x42, 0x43}, u"ABC"},
        {{0x41, 0xB0, 0xA1}, u"A\u554A"},
        {{0x41, 0xB0, 0xA1, 0x42}, u"A\u554AB"},
        {{0xB0, 0x41, 0x42}, u"\uFFFDAB"},
        {{0xB0}, u"\uFFFD"},
        {{0xFF, 0xFF}, u"\uFFFD\uFFFD"},
        {{0xAA, 0xA1}, u"\uFFFD\uFFFD"}, // row 10 is empty
        {{}, u""},
    };
    for (const auto& c : cases)
    {
        // One spare slot in front, filled with a marker, shows whether anything is written before
        // index 1.
        std::vector<char16_t> out(c.bytes.size() + 1, u'#');
        const int written = Gb2312Encoding::GetChars(c.bytes, 0, static_cast<int>(c.bytes.size()), out, 1);
        EXPECT_EQ(std::u16string(out.begin() + 1, out.begin() + 1 + written), c.chars);
        EXPECT_EQ(out[0], u'#'); // before the character index nothing is written
    }
}

TEST(Gb2312Encoding, HonoursIndexesAndCounts)
{
    const std::vector<uint8_t> bytes = {0x41, 0xB0, 0xA1, 0x42};
    const std::vector<uint8_t> original = bytes;
    std::vector<char16_t> out(4, u'#');
    // Only the counted bytes are read: the pair's second byte lies outside the range.
    EXPECT_EQ(Gb2312Encoding::GetChars(bytes, 1, 1, out, 0), 1);
    EXPECT_EQ(out[0], u'\uFFFD');
    EXPECT_EQ(Gb2312Encoding::GetChars(bytes, 1, 3, out, 0), 2);
    EXPECT_EQ(std::u16string(out.begin(), out.begin() + 2), u"\u554AB");
    EXPECT_EQ(bytes, original);
    // Index 2 plus 3 bytes reaches 5, past the 4 available.
    EXPECT_THROW(Gb2312Encoding::GetChars(bytes, 2, 3, out, 0), std::out_of_range);
    // The text has only 3 characters and would fit, but room is required for one character per
    // byte: 1 + 4 exceeds 4.
    EXPECT_THROW(Gb2312Encoding::GetChars(bytes, 0, 4, out, 1), std::out_of_range);
    EXPECT_THROW(Gb2312Encoding::GetBytes(), std::logic_error);
    char16_t c = 0;
    EXPECT_FALSE(Gb2312toUnicodeDictinary::TryGetChar(0x41, 0x42, c));
    // A failed lookup still overwrites the output, so callers must test the return value.
    EXPECT_EQ(c, u'e');
    int count = 0;
    for (int a = 0xA1; a <= 0xF7; ++a)
    {
        for (int b = 0xA1; b <= 0xFE; ++b)
        {
            count += Gb2312toUnicodeDictinary::TryGetChar(static_cast<uint8_t>(a), static_cast<uint8_t>(b), c) ? 1 : 0;
        }
    }
    // This agrees with the next test: 73 full rows of 94 give 6862, and the eight short rows add
    // 583.
    EXPECT_EQ(count, 7445);
}

TEST(Gb2312Encoding, TableHoldsEachRowOfTheStandard)
{
    // Row (first byte - 0xA0) and its count of characters; every other row up to 87 holds 94.
    const std::vector<std::pair<int, int>> shortRows = {{2, 72}, {4, 83}, {5, 86}, {6, 48}, {7, 66},
                                                        {8, 63}, {9, 76}, {55, 89}};
    char16_t c = 0;
    for (int row = 1; row <= 87; ++row)
    {
        // Rows 10 to 15 hold nothing.
        int expected = (row >= 10 && row <= 15) ? 0 : 94;
        for (const auto& [shortRow, count] : shortRows)
        {
            expected = row == shortRow ? count : expected;
        }
        int count = 0;
        for (int cell = 1; cell <= 94; ++cell)
        {
            count += Gb2312toUnicodeDictinary::TryGetChar(static_cast<uint8_t>(0xA0 + row),
                                                          static_cast<uint8_t>(0xA0 + cell), c)
                         ? 1
                         : 0;
        }
        EXPECT_EQ(count, expected) << "row " << row;
    }
}
