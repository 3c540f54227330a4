#include "framework/text/TextEncoding.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace CorvaFramework;

namespace
{
using Bytes = std::vector<uint8_t>;

std::string Decode(const TextEncoding& encoding, const Bytes& bytes)
{
    return encoding.GetString(bytes);
}

TEST(TextEncodingTest, CodePage936EncodesBothWays)
{
    struct Case
    {
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"", {}},
        {"abc", {0x61, 0x62, 0x63}},
        {"\u4E2D\u6587", {0xD6, 0xD0, 0xCE, 0xC4}}, // 中文
        {"a\u4E2Db", {0x61, 0xD6, 0xD0, 0x62}},
        {"\u20AC", {0x80}},       // the euro sign is single-byte in 936
        {"\u9F98", {0xFD, 0x93}}, // 龘, a GBK-only character
        {"\uFF01", {0xA3, 0xA1}}, // full-width "!"
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextEncoding::GB2312().GetBytes(c.text), c.bytes) << c.text;
        EXPECT_EQ(Decode(TextEncoding::GB2312(), c.bytes), c.text) << c.text;
    }
    EXPECT_EQ(&TextEncoding::GB2312(), &TextEncoding::GBK());
}

TEST(TextEncodingTest, WhatCannotBeMappedBecomesOneQuestionMark)
{
    struct Case
    {
        std::string text;
        Bytes bytes;
    };
    // Encoding: characters outside code page 936, and ill-formed UTF-8, one "?" each.
    const Case encode[] = {
        {"\U0001F600", {'?'}},
        {"a\U0001F600\U0001F600b", {'a', '?', '?', 'b'}},
        {"\u0E01\u4E2D", {'?', 0xD6, 0xD0}}, // Thai is not in 936
        {"x\xFFy", {'x', '?', 'y'}},
        {"\xE4\xB8", {'?'}},
    };
    for (const Case& c : encode)
    {
        EXPECT_EQ(TextEncoding::GB2312().GetBytes(c.text), c.bytes) << testing::PrintToString(c.text);
    }
    // Decoding: a lead byte whose trail is no trail, a cut pair, an unmapped pair.
    struct DecodeCase
    {
        Bytes bytes;
        std::string text;
    };
    const DecodeCase decode[] = {
        {{0xD6, 0x20, 0x41}, "? A"},
        {{0x41, 0xD6}, "A?"},
        {{0xFF, 0x41}, "?A"},
        {{0xA2, 0xA0, 0x41}, "?A"},
    };
    for (const DecodeCase& c : decode)
    {
        EXPECT_EQ(Decode(TextEncoding::GB2312(), c.bytes), c.text) << testing::PrintToString(c.bytes);
    }
}

// Code page 936 encoding of well-formed, unmapped and ill-formed UTF-8 as the client has always
// written it: one "?" per unmapped character or ill-formed subpart, a character cut at the end of the
// text as one "?", and the tag characters (U+E0000..U+E007F) dropped.
TEST(TextEncodingTest, CodePage936EncodesEveryKindOfInputAsBefore)
{
    using namespace std::string_literals;
    struct Case
    {
        std::string text;
        Bytes bytes;
    };
    const Case cases[] = {
        {"a\0\u4E2D"s, {'a', 0x00, 0xD6, 0xD0}},
        {"\u00B7\u2014\u3000", {0xA1, 0xA4, 0xA1, 0xAA, 0xA1, 0xA1}},
        {"\u00A4\u00E9", {0xA1, 0xE8, 0xA8, 0xA6}}, // two-byte UTF-8
        {"\uE000\uE4C5", {'?', '?'}},               // private use, not in the converter's 936
        {"\uFEFFa\uFFFF\uFFFD", {'?', 'a', '?', '?'}},
        {"\u0080\u07FF\u0800", {'?', '?', '?'}},
        {"a\U000E0041\U000E007Fb", {'a', 'b'}},
        {"\U0001F600\U0010FFFF\U00010000", {'?', '?', '?'}},
        {"\xED\xA0\x80\xED\xBF\xBF", {'?', '?', '?', '?', '?', '?'}}, // surrogates
        {"\xC0\xAF\xC1\xBF", {'?', '?', '?', '?'}},                   // overlong forms
        {"\xE0\x80\x80\xF0\x80\x80\x80", {'?', '?', '?', '?', '?', '?', '?'}},
        {"\xF4\x90\x80\x80\xF5\x80", {'?', '?', '?', '?', '?'}}, // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", {'?', '?', '?', '?', '?'}},
        {"\x80\xBF\xFE\xFF", {'?', '?', '?', '?'}},
        {"\xC2\x41\xE4\xB8x\xF0\x9F\x98y", {'?', 'A', '?', 'x', '?', 'y'}},
        {"\xE4\xB8\xAD\xE4\xB8", {0xD6, 0xD0, '?'}}, // cut at the end
        {"\xE4\xB8\xAD\xF0\x9F\x98", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xC2", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xE0\x80", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xED\xA0", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xF0\x8F", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xF4\x90", {0xD6, 0xD0, '?'}},
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80\xE4", {0xD6, 0xD0, '?', '?'}},
        {"\u4E2D\xFF\u6587\U0001F600!", {0xD6, 0xD0, '?', 0xCE, 0xC4, '?', '!'}},
        {"0123456789abcdef\u4E2D0123456789abcdef\u0E01",
         {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f', 0xD6, 0xD0,
          '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f', '?'}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TextEncoding::GB2312().GetBytes(c.text), c.bytes) << testing::PrintToString(c.text);
    }
}

TEST(TextEncodingTest, Big5AndUtf8)
{
    EXPECT_EQ(TextEncoding::Big5().GetBytes("\u4E2D\u6587"), (Bytes{0xA4, 0xA4, 0xA4, 0xE5}));
    EXPECT_EQ(Decode(TextEncoding::Big5(), {0xA4, 0xA4, 0xA4, 0xE5}), "\u4E2D\u6587");
    EXPECT_EQ(TextEncoding::UTF8().GetBytes("\u4E2D"), (Bytes{0xE4, 0xB8, 0xAD}));
    EXPECT_EQ(Decode(TextEncoding::UTF8(), {0x61, 0xFF}), "a\uFFFD");
    EXPECT_EQ(TextEncoding::UTF8().GetBytes("a\xFF"), (Bytes{0x61, 0xEF, 0xBF, 0xBD}));
}

TEST(TextEncodingTest, ThreadsConvertAtTheSameTime)
{
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [t, &failures]
            {
                for (int i = 0; i < 500; ++i)
                {
                    const std::string text = "\u4E2D\u6587" + std::to_string(i);
                    const auto bytes = TextEncoding::GB2312().GetBytes(text);
                    if (TextEncoding::GB2312().GetString(bytes) != text)
                    {
                        ++failures[t];
                    }
                }
            });
    }
    for (auto& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}
} // namespace

namespace
{
// The table decoder of code page 936 against the C library's converter.
void ExpectTableMatchesConverter(const Bytes& bytes)
{
    const TextEncoding& gbk = TextEncoding::GB2312();
    const std::string expected = gbk.GetStringByConverter(bytes);
    ASSERT_EQ(gbk.GetString(bytes), expected) << testing::PrintToString(bytes);
    // Into a string still holding a longer earlier text, as a pooled message's field does.
    std::string reused = "an earlier, longer text \xE4\xB8\xAD";
    gbk.GetString(bytes, reused);
    ASSERT_EQ(reused, expected) << testing::PrintToString(bytes);
}

TEST(TextEncodingTest, TheCodePage936TableDecodesEveryOneAndTwoByteInputAsTheConverter)
{
    for (unsigned b = 0; b < 256; ++b)
    {
        ExpectTableMatchesConverter({static_cast<uint8_t>(b)});
    }
    for (unsigned lead = 0; lead < 256; ++lead)
    {
        for (unsigned trail = 0; trail < 256; ++trail)
        {
            const uint8_t l = static_cast<uint8_t>(lead), t = static_cast<uint8_t>(trail);
            ExpectTableMatchesConverter({l, t});
            ExpectTableMatchesConverter({'a', l, t, 0x81}); // ends on a truncated character
        }
    }
}

TEST(TextEncodingTest, TheCodePage936TableDecodesIllFormedRunsAsTheConverter)
{
    const Bytes cases[] = {
        {0x81},
        {0xD6, 0xD0, 0xD6},
        {0x81, 0x30, 0x81, 0x7F, 0xFF, 0x80, 0x41},
        {0xFE, 0xFF, 0xFE, 0x40, 0xA1},
        {0xAA, 0xA1, 0xAA, 0xFE, 0xA2, 0xA0}, // user-defined and unassigned areas
    };
    for (const Bytes& c : cases)
    {
        ExpectTableMatchesConverter(c);
    }
    uint32_t seed = 12345;
    for (int n = 0; n < 2000; ++n)
    {
        Bytes random(static_cast<size_t>(n % 37));
        for (uint8_t& b : random)
        {
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        ExpectTableMatchesConverter(random);
    }
}

TEST(TextEncodingTest, TheCodePage936TableDecodesAsciiRunsOfEveryLengthAndTextsOfAnyLength)
{
    // Runs shorter and longer than eight bytes, between characters and at both ends.
    for (size_t run = 0; run <= 19; ++run)
    {
        const Bytes ascii(run, 'x');
        Bytes text = ascii;
        for (uint8_t b : {0xD6, 0xD0, 0x41})
        {
            text.push_back(b);
        }
        text.insert(text.end(), ascii.begin(), ascii.end());
        text.push_back(0xD6); // a lead byte with no trail at the very end
        ExpectTableMatchesConverter(ascii);
        ExpectTableMatchesConverter(text);
    }
    // Longer than any message body.
    Bytes big;
    for (size_t i = 0; big.size() < 200000; ++i)
    {
        const Bytes piece =
            i % 3 == 0 ? Bytes{0xD6, 0xD0, 0xCE, 0xC4} : Bytes(i % 23, static_cast<uint8_t>('a' + i % 26));
        big.insert(big.end(), piece.begin(), piece.end());
    }
    ExpectTableMatchesConverter(big);
    ExpectTableMatchesConverter(Bytes(big.begin(), big.begin() + 65536));
}

TEST(TextEncodingTest, TheCodePage936TableDecodesIntoTheTextItsBytesLieIn)
{
    const TextEncoding& gbk = TextEncoding::GB2312();
    // The text's own bytes, whole and from the middle: GBK "中文" between ASCII runs.
    std::string text = "ab\xD6\xD0\xCE\xC4"
                       "cd";
    text.reserve(64);
    gbk.GetString(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), text);
    EXPECT_EQ(text, "ab\u4E2D\u6587cd");
    std::string middle = "xx\xD6\xD0yy";
    gbk.GetString(std::span(reinterpret_cast<const uint8_t*>(middle.data()) + 2, 2), middle);
    EXPECT_EQ(middle, "\u4E2D");
}

TEST(TextEncodingTest, ALongTextKeepsNoDecodingRoomBeyondItsSize)
{
    // A long ASCII text decodes to its own length, a third of the room it is decoded in.
    const Bytes ascii(100000, 'a');
    std::string text;
    TextEncoding::GB2312().GetString(ascii, text);
    EXPECT_EQ(text, std::string(100000, 'a'));
    EXPECT_LT(text.capacity(), 2 * text.size());
}
} // namespace

namespace
{
// The table encoder of code page 936 against the C library's converter, alone and between other text.
void ExpectEncodeMatchesConverter(const std::string& text)
{
    const TextEncoding& gbk = TextEncoding::GB2312();
    ASSERT_EQ(gbk.GetBytes(text), gbk.GetBytesByConverter(text)) << testing::PrintToString(text);
    const std::string framed = "\u4E2D" + text + "a";
    ASSERT_EQ(gbk.GetBytes(framed), gbk.GetBytesByConverter(framed)) << testing::PrintToString(framed);
    // Eight bytes and more after every byte of the text: the loop that reads eight at a time sees it all.
    const std::string wide = "\u4E2D" + text + "\u4E2D" + text + "01234567";
    ASSERT_EQ(gbk.GetBytes(wide), gbk.GetBytesByConverter(wide)) << testing::PrintToString(wide);
}

std::string Utf8Of(char32_t cp)
{
    std::string s;
    if (cp < 0x80)
    {
        s += static_cast<char>(cp);
    }
    else if (cp < 0x800)
    {
        s += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    else if (cp < 0x10000)
    {
        s += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
              static_cast<char>(0x80 | (cp & 0x3F))};
    }
    else
    {
        s += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
              static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
    }
    return s;
}

TEST(TextEncodingTest, TheCodePage936TableEncodesEveryCharacterAsTheConverter)
{
    // Surrogates included: as three bytes they are ill-formed UTF-8.
    for (char32_t cp = 0; cp < 0x10000; ++cp)
    {
        ExpectEncodeMatchesConverter(Utf8Of(cp));
    }
    for (char32_t cp = 0x10000; cp < 0x110000; cp += 0x3F)
    {
        ExpectEncodeMatchesConverter(Utf8Of(cp));
    }
    ExpectEncodeMatchesConverter(Utf8Of(0xE0041));
}

TEST(TextEncodingTest, TheCodePage936TableEncodesIllFormedUtf8AsTheConverter)
{
    for (unsigned a = 0x80; a < 256; ++a)
    {
        for (unsigned b = 0; b < 256; ++b)
        {
            ExpectEncodeMatchesConverter({static_cast<char>(a), static_cast<char>(b)});
        }
    }
    // Runs of bytes that make and break sequences of every length.
    const uint8_t alphabet[] = {0x41, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF,
                                0xE0, 0xE4, 0xB8, 0xAD, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    uint32_t seed = 54321;
    for (int n = 0; n < 20000; ++n)
    {
        std::string random(static_cast<size_t>(n % 13), '\0');
        for (char& c : random)
        {
            seed = seed * 1103515245u + 12345u;
            c = static_cast<char>(alphabet[(seed >> 16) % sizeof(alphabet)]);
        }
        ExpectEncodeMatchesConverter(random);
    }
}
} // namespace
