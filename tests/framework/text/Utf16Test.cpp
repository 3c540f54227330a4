/*
 * Holds conversion between UTF-8 and UTF-16, and indexing of UTF-8 text by UTF-16 unit, to fixed
 * tables and to one exhaustive sweep. Most tests share one sample string of 11 bytes and 6 units,
 * in which byte, character and unit positions drift apart. Ill-formed bytes count as units of
 * U+FFFD throughout, so lengths, offsets and comparisons must agree with what the conversion
 * yields.
 */
#include "framework/text/Utf16.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace CorvaFramework;

namespace
{
// "a", U+00E9, U+4E2D, U+1F600 (a surrogate pair), "b": 1 + 1 + 1 + 2 + 1 units.
const std::string Mixed = "a\u00E9\u4E2D\U0001F600b";

TEST(Utf16Test, LengthCountsUnitsWithPairsAsTwoAndIllFormedBytesAsOne)
{
    struct Case
    {
        std::string text;
        size_t units;
    };
    // How many units ill-formed bytes make depends on how far they could still begin a character.
    // E4 B8 is a valid beginning, so both bytes make one unit. After ED no second byte above 9F is
    // allowed, so in ED A0 80 each byte stands alone and makes three.
    const Case cases[] = {
        {"", 0},
        {"plain ascii text, longer than eight bytes", 41},
        {Mixed, 6},
        {"\U0001F600\U0001F600", 4},
        {"\xFF", 1},     // stray byte
        {"\xE4\xB8", 1}, // cut three-byte sequence: one maximal subpart
        {"\xE4\xB8"
         "a",
         2},                     // the subpart ends where the next character starts
        {"\xC0\x80", 2},         // overlong: two stray bytes
        {"\xED\xA0\x80", 3},     // encoded surrogate: three stray bytes
        {"\xF0\x9F\x98", 1},     // cut four-byte sequence
        {"\xF4\x90\x80\x80", 4}, // beyond U+10FFFF
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf16::Length(c.text), c.units) << testing::PrintToString(c.text);
        // The count and the conversion are separate calls, so the converted size is held to the
        // same number, for ill-formed text too.
        EXPECT_EQ(Utf16::FromUtf8(c.text).size(), c.units) << testing::PrintToString(c.text);
    }
}

// The conversion decodes the common three-byte characters itself; for every three-byte lead with
// second and third bytes on both sides of each lead's limits, cut anywhere, and before more text or at
// the end, it gives the units that decoding character by character gives.
TEST(Utf16Test, ConversionAgreesWithCharacterDecodingOnEveryThreeByteSequence)
{
    // 80 and BF bound the continuation bytes, with 7F and C0 just outside. 9F and A0 matter as
    // second bytes: E0 needs at least A0, ED at most 9F. E4 starts a new sequence instead of
    // continuing one.
    const uint8_t probes[] = {0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xE4};
    for (int lead = 0xE0; lead <= 0xEF; ++lead)
    {
        for (const uint8_t second : probes)
        {
            for (const uint8_t third : probes)
            {
                const std::string whole{static_cast<char>(lead), static_cast<char>(second),
                                        static_cast<char>(third)};
                // A cut of 1 leaves the lead alone, 2 the lead and second byte, 3 the whole
                // sequence.
                for (size_t cut = 1; cut <= whole.size(); ++cut)
                {
                    for (const std::string after : {"", "z", "\xE4\xB8\xAD"})
                    {
                        const std::string text = "a" + whole.substr(0, cut) + after;
                        std::u16string expected;
                        for (size_t i = 0; i < text.size();)
                        {
                            const Utf16::DecodedChar c = Utf16::DecodeAt(text, i);
                            if (c.codePoint < 0x10000)
                            {
                                expected += static_cast<char16_t>(c.codePoint);
                            }
                            else
                            {
                                // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give
                                // D83D and its lower ten, 0x200, give DE00.
                                expected += static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10));
                                expected += static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF));
                            }
                            // The step must be at least one byte even for ill-formed input, or
                            // this loop would not end.
                            i += c.byteLength;
                        }
                        ASSERT_EQ(Utf16::FromUtf8(text), expected) << testing::PrintToString(text);
                    }
                }
            }
        }
    }
}

TEST(Utf16Test, ConversionRoundTripsAndReplacesWhatIsIllFormed)
{
    EXPECT_EQ(Utf16::FromUtf8(Mixed), u"a\u00E9\u4E2D\U0001F600b");
    EXPECT_EQ(Utf16::ToUtf8(u"a\u00E9\u4E2D\U0001F600b"), Mixed);
    EXPECT_EQ(Utf16::FromUtf8("x\xFFy"), u"x\uFFFDy");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, 0xD83D) + u"x"), "\uFFFDx"); // lone high surrogate
    EXPECT_EQ(Utf16::ToUtf8(std::u16string(1, 0xDE00)), "\uFFFD");         // lone low surrogate
    EXPECT_EQ(Utf16::ToUtf8(u"a" + std::u16string(1, 0xD83D)), "a\uFFFD");  // high surrogate at the end
    // The first high surrogate is replaced alone; the second still pairs with the low one after
    // it.
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xD83D, 0xD83D, 0xDE00}), "\uFFFD\U0001F600");
    EXPECT_EQ(Utf16::ToUtf8(std::u16string{0xDE00, 0xD83D}), "\uFFFD\uFFFD"); // a pair in the wrong order
    // These are the code points on either side of the steps from one to two and from two to three
    // UTF-8 bytes, and the last that needs three.
    EXPECT_EQ(Utf16::ToUtf8(u"\u007F\u0080\u07FF\u0800\uFFFF"), "\u007F\u0080\u07FF\u0800\uFFFF");
    EXPECT_EQ(Utf16::ToUtf8(u""), "");
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(Utf16::Sanitize("a\xE4\xB8"
                              "b\xFF"),
              "a\uFFFDb\uFFFD");
    EXPECT_EQ(Utf16::Sanitize(Mixed), Mixed);
    EXPECT_TRUE(Utf16::IsValidUtf8(Mixed));
    EXPECT_FALSE(Utf16::IsValidUtf8("\xED\xA0\x80"));
}

TEST(Utf16Test, IndexingByUnitsSeesBothHalvesOfAPair)
{
    const char16_t expected[] = {u'a', 0x00E9, 0x4E2D, 0xD83D, 0xDE00, u'b'};
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(Utf16::UnitAt(Mixed, i), expected[i]) << i;
    }
    EXPECT_THROW(Utf16::UnitAt(Mixed, 6), std::out_of_range);

    struct Case
    {
        size_t unit;
        std::optional<size_t> byte;
    };
    // Unit 3 starts the four-byte character at byte 6. Unit 4 is its low half and has no byte
    // offset of its own. Unit 6 is the end of the text, still valid as an offset though not as an
    // index; unit 7 lies past it.
    const Case offsets[] = {{0, 0},  {1, 1},  {2, 3},           {3, 6}, {4, std::nullopt},
                            {5, 10}, {6, 11}, {7, std::nullopt}};
    for (const Case& c : offsets)
    {
        EXPECT_EQ(Utf16::ByteOffset(Mixed, c.unit), c.byte) << c.unit;
    }
    EXPECT_EQ(Utf16::ByteOffset("0123456789abcdef", 13), 13u);
}

TEST(Utf16Test, SubstringTakesUnitsAndReplacesACutPairHalf)
{
    struct Case
    {
        size_t start, count;
        std::string expected;
    };
    const Case cases[] = {
        {0, 0, ""},           {0, 6, Mixed},    {1, 2, "\u00E9\u4E2D"},
        {3, 2, "\U0001F600"}, {3, 1, "\uFFFD"}, {4, 2, "\uFFFDb"},
        {5, 1, "b"},          {6, 0, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf16::Substring(Mixed, c.start, c.count), c.expected) << c.start << "," << c.count;
    }
    // A range running past the end throws and is not shortened: 5 + 2 is 7, but there are 6 units.
    EXPECT_THROW(Utf16::Substring(Mixed, 5, 2), std::out_of_range);
    // A start past the end throws even for a count of zero, while start 6 with count 0 gives an
    // empty text.
    EXPECT_THROW(Utf16::Substring(Mixed, 7, 0), std::out_of_range);
}

TEST(Utf16Test, StartsWithComparesUnitsAtAUnitIndex)
{
    struct Case
    {
        std::string text;
        size_t start;
        std::string prefix;
        bool expected;
    };
    // An empty prefix matches at the end of the text, unit 3 of "abc", but not beyond it, where
    // the answer is false and not an exception.
    const Case cases[] = {
        {"abc", 1, "bc", true},
        {"abc", 2, "bc", false},
        {"abc", 3, "", true},
        {"abc", 4, "", false},
        {Mixed, 2, "\u4E2D\U0001F600", true},
        {Mixed, 5, "b", true},
        {Mixed, 4, "b", false},       // the low half of the pair is not "b"
        {"#\xFF", 1, "\uFFFD", true}, // a stray byte is the unit U+FFFD
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Utf16::StartsWith(c.text, c.start, c.prefix), c.expected)
            << testing::PrintToString(c.text) << " @" << c.start << " " << testing::PrintToString(c.prefix);
    }
}

TEST(Utf16Test, TrimRemovesRuntimeWhiteSpaceOnly)
{
    EXPECT_EQ(Utf16::TrimWhiteSpace(" \t\r\n x y \u3000\u00A0"), "x y");
    EXPECT_EQ(Utf16::TrimWhiteSpace("\u2000"), "");
    // The last character here is the stray 80, which is not white space, so the U+2000 before it
    // must stay.
    EXPECT_EQ(Utf16::TrimWhiteSpace("x\xE2\x80\x80\x80"), "x\xE2\x80\x80\x80"); // stray byte after U+2000
    // Trimming leaves ill-formed bytes as they are, where Sanitize would put U+FFFD.
    EXPECT_EQ(Utf16::TrimWhiteSpace("\xFF "), "\xFF");
    EXPECT_EQ(Utf16::TrimWhiteSpace("\u4E2D "), "\u4E2D");
}
} // namespace
