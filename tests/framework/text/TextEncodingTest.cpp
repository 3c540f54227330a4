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
