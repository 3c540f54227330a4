#include "game/guild/GuildPinYin.h"

#include "framework/richtext/Gb2312Encoding.h"
#include "framework/text/TextEncoding.h"
#include "framework/text/Utf16.h"
#include "framework/utility/ChineseToPinYinUtility.h"
#include "game/guild/FactionDataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

using namespace CorvaGame;

namespace
{

using PinYin = GuildPinYin;

// The level-2 index of a character's strict GB2312 code, through the encoder under test.
std::size_t OtherIndexOf(std::string_view character)
{
    const int32_t code = PinYin::SignedCodeOf(character).value() + 0x10000;
    return static_cast<std::size_t>((code >> 8) - 0xD8) * 94 + ((code & 0xFF) - 0xA1);
}

class GuildPinYinTest : public ::testing::Test
{
protected:
    void TearDown() override { FactionDataManager::ResetInstanceForTests(); }
};

TEST_F(GuildPinYinTest, GivesTheKeyOfEveryKindOfInput)
{
    struct Case
    {
        std::string str;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"\u554A", "a"},                // 啊 B0A1, the first level-1 character
        {"\u963F", "a"},                // 阿 B0A2
        {"\u57C3", "ai"},               // 埃 B0A3, the second boundary
        {"\u5EA7", "zuo"},              // 座 D7F9, the last level-1 character
        {"\u6628", "zuo"},              // 昨 D7F2, the last boundary
        {"\u5F20\u4E09", "zhang"},      // 张三: in level 1 only the first character counts
        {"\u4E8D", "Chu"},              // 亍 D8A1, the first level-2 character
        {"\u9F44", "Zha"},              // 齄 F7FE, the last one
        {"\u5C91", "Cen"},              // 岑, a syllable level 1 lacks
        {"\u5416", "A"},                // 吖 DFB9: level 2 is capitalised
        {"\u5C91\u4E09", std::nullopt}, // 岑三: level 2 needs the whole string to be the character
        {"\uFF0C", "-23636"},           // full-width comma A3AC, below level 1
        {"ab", "-40606"},
        {"a\u554A", "-40528"}, // an ASCII letter, then the lead byte of 啊
        {std::string("\0\u554A", 4), "-65360"},
        {"", std::nullopt},
        {"a", std::nullopt},
        {"?", std::nullopt}, // a real question mark, as the member sort passes it
        {"\xF8", std::nullopt},
        {"\xF8\x88\x80\x80\x80", "-49345"},     // each stray byte reads as one "?"
        {"\xF8\u554A", "-49232"},               // "?" then the lead byte of 啊
        {"\xE5\x95", std::nullopt},             // a cut-off 啊
        {"\xED\xA0\x80\xED\xB0\x80", "-49345"}, // surrogate halves written as UTF-8
        {"\U0001F600a", "-49311"},              // outside the basic plane: one "?"
        {"\uAC00\u554A", "-49232"},             // a Hangul syllable, outside GB2312
    };
    const FactionDataManager& manager = FactionDataManager::Instance();
    for (const Case& c : cases)
        EXPECT_EQ(manager.GetPY_ByChinese(c.str), c.key) << c.str;
}

TEST_F(GuildPinYinTest, CodesOutsideTheChineseRangeGiveTheirDecimalText)
{
    struct Case
    {
        int32_t code;
        std::string_view str;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {0xF8A1 - 0x10000, "", "-1887"}, // first byte F8: past level 2
        {0xFEFE - 0x10000, "", "-258"},
        {PinYin::firstChCode - 1, "", "-20320"},
        {PinYin::lastChCode + 1, "", "-2049"},
        {PinYin::firstChCode, "", "a"},
        {PinYin::lastOfOneLevelChCode, "", "zuo"},
        {0xD7FA - 0x10000, "", std::nullopt}, // the empty cells after 座
        {PinYin::lastChCode, "\u9F44", "Zha"},
        {PinYin::lastChCode, "\u4E8D", std::nullopt}, // a level-2 character at another code
    };
    for (const Case& c : cases)
        EXPECT_EQ(PinYin::PinYinOfCode(c.code, c.str), c.key) << c.code;
}

TEST_F(GuildPinYinTest, CharactersOnlyGbkHoldsGiveTheirCodePage936Key)
{
    struct Case
    {
        std::string str;
        std::vector<uint8_t> gbk;
        std::optional<std::string> key;
    };
    const Case cases[] = {
        {"\u674E", {0xC0, 0xEE}, "li"},         // 李, simplified, level 1
        {"\u5C91", {0xE1, 0xAF}, "Cen"},        // 岑, level 2
        {"\u5011", {0x82, 0x83}, "-32125"},     // 們, traditional, below level 1
        {"\u9F8D", {0xFD, 0x88}, "-632"},       // 龍, traditional, past level 2
        {"\u4E02", {0x81, 0x40}, "-32448"},     // 丂, GBK only
        {"\u9AD4", {0xF3, 0x77}, std::nullopt}, // 體: a level-2 code with no level-2 character
        {"\u76C4", {0xB1, 0x40}, std::nullopt}, // 盄: between level-1 rows, no syllable of its own
        {"\u76C4a", {0xB1, 0x40, 'a'}, std::nullopt},
        {"\u5011\u674E", {0x82, 0x83, 0xC0, 0xEE}, "-32125"},
        {"Ab", {'A', 'b'}, "-48798"},
    };
    const FactionDataManager& manager = FactionDataManager::Instance();
    for (const Case& c : cases)
    {
        EXPECT_EQ(CorvaFramework::TextEncoding::GB2312().GetBytes(c.str), c.gbk) << c.str;
        EXPECT_EQ(manager.GetPY_ByChinese(c.str), c.key) << c.str;
    }
}

TEST_F(GuildPinYinTest, LevelOneIsTheFrameworkTableByRisingCode)
{
    const auto& values = PinYin::pyValue();
    const auto& syllables = PinYin::pyStr();
    const auto source = CorvaFramework::ChineseToPinYinUtility::CodeCollections();
    ASSERT_EQ(source.size(), PinYin::OneLevelCount);
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        EXPECT_EQ(values[i], source[i].key);
        EXPECT_EQ(syllables[i].data(), source[i].syllable.data()) << "the syllables are shared, not copied";
        if (i > 0)
        {
            EXPECT_LT(values[i - 1], values[i]) << syllables[i];
        }
    }
    EXPECT_EQ(values.front(), PinYin::firstChCode);
    EXPECT_LT(values.back(), PinYin::lastOfOneLevelChCode);
    const std::pair<int32_t, std::string_view> telling[] = {
        {-20319, "a"}, {-20317, "ai"}, {-20304, "an"},   {-15701, "lu"},  {-15681, "lv"},  {-15667, "luan"},
        {-14922, "o"}, {-11340, "yo"}, {-10262, "zuan"}, {-10260, "zui"}, {-10256, "zun"}, {-10254, "zuo"},
    };
    for (const auto& [value, syllable] : telling)
    {
        const auto at = std::find(values.begin(), values.end(), value);
        ASSERT_NE(at, values.end()) << value;
        EXPECT_EQ(syllables[static_cast<std::size_t>(at - values.begin())], syllable);
    }
}

TEST_F(GuildPinYinTest, TheBlockSearchFindsTheGreatestBoundaryNotAboveEveryLevelOneCode)
{
    const auto& values = PinYin::pyValue();
    for (int32_t code = PinYin::firstChCode; code <= PinYin::lastOfOneLevelChCode; ++code)
    {
        if ((code & 0xFF) < 0xA1 || (code & 0xFF) == 0xFF)
        {
            ASSERT_EQ(PinYin::PinYinOfCode(code, ""), std::nullopt) << code; // between GB2312's cells
            continue;
        }
        const auto above = std::upper_bound(values.begin(), values.end(), code);
        const std::string_view expected =
            PinYin::pyStr()[static_cast<std::size_t>(above - values.begin()) - 1];
        ASSERT_EQ(PinYin::PinYinOfCode(code, ""), std::string(expected)) << code;
    }
}

TEST_F(GuildPinYinTest, LevelTwoHoldsEveryCharacterInCodeOrderWithItsSyllable)
{
    ASSERT_EQ(PinYin::otherChinese.size(), 3008u);
    ASSERT_EQ(PinYin::otherPinYin.size(), 3008u);
    int32_t previous = PinYin::lastOfOneLevelChCode;
    for (std::size_t i = 0; i < PinYin::OtherCount; ++i)
    {
        const std::string_view character = PinYin::otherChinese[i];
        const uint8_t lead = static_cast<uint8_t>(0xD8 + i / 94);
        const uint8_t trail = static_cast<uint8_t>(0xA1 + i % 94);
        char16_t decoded = 0;
        ASSERT_TRUE(CorvaFramework::Gb2312toUnicodeDictinary::TryGetChar(lead, trail, decoded)) << i;
        std::string expected;
        CorvaFramework::Utf16::AppendUtf8(expected, decoded);
        ASSERT_EQ(character, expected) << i;
        const int32_t code = PinYin::SignedCodeOf(character).value();
        EXPECT_EQ(code, (lead << 8 | trail) - 0x10000) << i;
        EXPECT_LT(previous, code) << i;
        previous = code;

        const std::string_view syllable = PinYin::otherPinYin[i];
        ASSERT_FALSE(syllable.empty()) << i;
        EXPECT_TRUE(std::isupper(static_cast<unsigned char>(syllable[0]))) << i << " " << syllable;
        EXPECT_TRUE(
            std::all_of(syllable.begin() + 1, syllable.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            << i << " " << syllable;
        EXPECT_EQ(PinYin::GetPY_ByChinese(character), std::string(syllable)) << i;
    }
    EXPECT_EQ(previous, PinYin::lastChCode);
}

TEST_F(GuildPinYinTest, LevelTwoTellingRows)
{
    const std::pair<std::size_t, std::string_view> byIndex[] = {
        {0, "Chu"}, {1, "Ji"}, {2, "Wu"}, {94, "Tong"}, {3007, "Zha"},
    };
    const std::string_view characters[] = {"\u4E8D", "\u4E0C", "\u5140", "\u4F5F",
                                           "\u9F44"}; // 亍 丌 兀 佟 齄
    for (std::size_t i = 0; i < std::size(byIndex); ++i)
    {
        EXPECT_EQ(PinYin::otherChinese[byIndex[i].first], characters[i]);
        EXPECT_EQ(PinYin::otherPinYin[byIndex[i].first], byIndex[i].second);
    }

    // 诶 裒 嗲 岑 锊 耨: the syllables level 1 has no run for; then the ü forms 闾 钕.
    const std::pair<std::string_view, std::string_view> byCharacter[] = {
        {"\u8BF6", "Ei"},  {"\u88D2", "Pou"}, {"\u55F2", "Dia"}, {"\u5C91", "Cen"}, {"\u950A", "Lve"},
        {"\u8028", "Nou"}, {"\u95FE", "Lv"},  {"\u9495", "Nv"},  {"\u5416", "A"},
    };
    for (const auto& [character, syllable] : byCharacter)
        EXPECT_EQ(PinYin::otherPinYin[OtherIndexOf(character)], syllable) << character;

    std::set<std::string> levelOne(PinYin::pyStr().begin(), PinYin::pyStr().end());
    std::set<std::string> onlyLevelTwo;
    for (std::string_view syllable : PinYin::otherPinYin)
    {
        std::string lower(syllable);
        lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
        if (!levelOne.contains(lower))
            onlyLevelTwo.insert(std::string(syllable));
    }
    EXPECT_EQ(onlyLevelTwo, (std::set<std::string>{"Cen", "Dia", "Ei", "Lve", "Nou", "Pou"}));
}

} // namespace
