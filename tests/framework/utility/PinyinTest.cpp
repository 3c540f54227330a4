/*
 * Checks the conversion of Chinese characters to pinyin against a table of syllables keyed by
 * GB2312 code. Each key starts a run of characters that share its syllable, and the run lasts
 * until the next key. Two tests convert sample texts, and two walk the table itself: one for its
 * order and size, the other for the characters on both sides of each run's edge.
 */
#include "framework/utility/ChineseToPinYinUtility.h"

#include "framework/text/TextEncoding.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvaFramework;

namespace
{

using Pinyin = ChineseToPinYinUtility;

// The character of a GB2312 code.
std::string CharacterAt(int32_t code)
{
    // GB2312 stores the high byte first, so 0xB0A1 becomes the bytes B0 and A1.
    const uint8_t bytes[] = {static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code & 0xFF)};
    return TextEncoding::GB2312().GetString(bytes);
}

TEST(PinyinTest, ConvertsFirstLevelCharactersAndCopiesTheRest)
{
    struct Case
    {
        std::optional<std::string> text;
        std::string spaced;
        std::string concentrated;
    };
    // The spaced form trims the input, then puts a space on each side of every syllable, so two
    // neighbours have two spaces between them. The concentrated form has no spaces, not even those
    // between ordinary words. Characters without a syllable are copied, and a missing text counts
    // as empty.
    const Case cases[] = {
        {"\u4E2D\u6587", " zhong  wen ", "zhongwen"},
        {"\u554A", " a ", "a"},         // 0xB0A1, the first character of the level
        {"\u963F", " a ", "a"},         // 0xB0A2, one step above the key
        {"\u6628", " zuo ", "zuo"},     // 0xD7F2, the last key
        {"\u5DE6", "\u5DE6", "\u5DE6"}, // 0xD7F3 and 0xD7F9: first level, but past the last key
        {"\u5EA7", "\u5EA7", "\u5EA7"},
        {"\u5416", "\u5416", "\u5416"}, // 0xDFB9, second level
        {"\uFF0C", "\uFF0C", "\uFF0C"}, // a GB2312 symbol below the first level
        {"\uAC00", "\uAC00", "\uAC00"}, // not in the code page at all
        {"  \u4E2D\t\n", " zhong ", "zhong"},
        {"a \u4E2D b", "a  zhong  b", "azhongb"},
        {" abc 123 ", "abc 123", "abc123"},
        {"\U0001F600\u4E2D\U0001F600", "\U0001F600 zhong \U0001F600", "\U0001F600zhong\U0001F600"},
        {"", "", ""},
        {std::nullopt, "", ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Pinyin::ToPinYin(c.text), c.spaced) << c.text.value_or("(none)");
        EXPECT_EQ(Pinyin::ToPinYinConcentrated(c.text), c.concentrated) << c.text.value_or("(none)");
    }
}

TEST(PinyinTest, GivesTheSyllablesOfCommonWords)
{
    // The fourth case pins the spelling of ü: "v" in lv and nv, but "u" in lue and nue.
    const std::pair<const char*, const char*> cases[] = {
        {"\u4E2D\u534E\u4EBA\u6C11\u5171\u548C\u56FD", "zhonghuarenmingongheguo"},
        {"\u4F60\u597D\uFF0C\u4E16\u754C", "nihao\uFF0Cshijie"},
        {"\u5317\u4EAC\u4E0A\u6D77\u5E7F\u5DDE", "beijingshanghaiguangzhou"},
        {"\u7EFF\u5973\u7565\u8650\u54E6", "lvnvluenueo"},
        {"\u6355\u90FD\u8C01\u690E\u722A\u52D2\u54AF\u5256",
         "budushuizhuizhualekapo"}, // polyphonic run edges
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Pinyin::ToPinYinConcentrated(text), expected) << text;
}

TEST(PinyinTest, TableHoldsEverySyllableByRisingKey)
{
    const auto table = Pinyin::CodeCollections();
    ASSERT_EQ(table.size(), 396u);
    std::map<int32_t, std::string_view> byCode;
    int32_t largestGap = 0;
    std::string_view widest;
    for (size_t i = 0; i < table.size(); ++i)
    {
        // Keys are stored as negative 16-bit values, and adding 0x10000 gives the code: -20319
        // becomes 45217, which is 0xB0A1.
        byCode[table[i].key + 0x10000] = table[i].syllable;
        EXPECT_FALSE(table[i].syllable.empty());
        EXPECT_LE(table[i].syllable.size(), 6u);
        if (i == 0)
            continue;
        // Strictly rising keys rule out duplicates and keep the table fit for a search by order.
        EXPECT_LT(table[i - 1].key, table[i].key) << table[i].syllable;
        if (table[i].key - table[i - 1].key > largestGap)
        {
            largestGap = table[i].key - table[i - 1].key;
            widest = table[i - 1].syllable;
        }
    }
    // The gap is a distance between codes, so it also counts the unused codes between two rows.
    EXPECT_EQ(largestGap, 215);
    EXPECT_EQ(widest, "ji");
    const std::map<int32_t, std::string_view> fixed = {
        {0xB0A1, "a"},   {0xB0A3, "ai"}, {0xC2BF, "lv"},  {0xC2D3, "lue"},   {0xC5AE, "nv"},
        {0xC5B0, "nue"}, {0xC5B6, "o"},  {0xCEC1, "wen"}, {0xD6D0, "zhong"}, {0xD7F2, "zuo"},
    };
    // Looking up an absent code adds an empty entry, which then fails the comparison.
    for (const auto& [code, syllable] : fixed)
        EXPECT_EQ(byCode[code], syllable) << std::hex << code;
}

TEST(PinyinTest, EachRunStartsAtItsKeyAndEndsBeforeTheNext)
{
    const auto table = Pinyin::CodeCollections();
    for (size_t i = 0; i < table.size(); ++i)
    {
        const int32_t code = table[i].key + 0x10000;
        EXPECT_EQ(Pinyin::ToPinYinConcentrated(CharacterAt(code)), table[i].syllable) << std::hex << code;
        if (i == 0)
            continue;
        // The character before the key, stepping back over the gap between two rows.
        const int32_t before = (code & 0xFF) == 0xA1 ? code - 0x100 + 0x5D : code - 1;
        // Low bytes run from A1 to FE in each row. For a key at B1A1, subtracting 0x100 and adding
        // 0x5D gives B0FE, the end of the row before; for B0A3 the step is simply back to B0A2.
        EXPECT_EQ(Pinyin::ToPinYinConcentrated(CharacterAt(before)), table[i - 1].syllable)
            << std::hex << before;
    }
}

} // namespace
