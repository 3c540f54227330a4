/*
 * Pins how text is cut into lines, rows of cells, key-value maps and flat arrays. Each test passes
 * short literals to static functions and compares the complete result, so dropped, kept and
 * trimmed pieces all show. Blanks and "#" count differently from one function to the next, so a
 * rule proved for one must not be assumed for another.
 */
#include "framework/serialization/StringSplitUtility.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;

namespace
{
using Texts = std::vector<std::string>;

TEST(StringSplitUtilityTest, SplitByLine)
{
    struct Case
    {
        std::string data;
        Texts lines;
    };
    const Case cases[] = {
        {"a\n#b\nc\n", {"a", "c"}}, {"a\n\nc\n", {"a"}},    // a blank line ends the reading
        {"a\r\nb\r\n", {"a", "b"}}, {"  \nx\n", {"", "x"}}, // blanks are an empty text, not an end
        {" #x\n", {"#x"}},                                  // "#" after blanks is no comment
        {"a#b\n", {"a#b"}},         {"\n", {}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringSplitUtility::SplitByLine(c.data), c.lines) << testing::PrintToString(c.data);
    }
}

TEST(StringSplitUtilityTest, SplitConfigsAndSplitPart)
{
    using Rows = std::vector<Texts>;
    EXPECT_EQ(StringSplitUtility::SplitConfigs("x\t\ty\n"), (Rows{{"x", "y"}}));
    EXPECT_EQ(StringSplitUtility::SplitConfigs("a\tb\n#c\td\n e\t f \n"), (Rows{{"a", "b"}, {"e", " f"}}));
    // A line of blanks ends the table here, while SplitByLine reads it as an empty text and goes
    // on.
    EXPECT_EQ(StringSplitUtility::SplitConfigs("a\n \nb\n"), (Rows{{"a"}}));
    EXPECT_EQ(StringSplitUtility::SplitConfigs(" #x\ny\n"), (Rows{{"y"}}));
    EXPECT_EQ(StringSplitUtility::SplitPart("1/2,3\n", "/,"), (Rows{{"1", "2", "3"}}));
}

TEST(StringSplitUtilityTest, SplitDictionary)
{
    // The first "=" divides, so k2 keeps "a=b". Entries with no key, no value or no "=" are
    // dropped.
    const auto map = StringSplitUtility::SplitDictionary("k = v\nk2=a=b\n=v\nnovalue\nempty=\n#c=d\n");
    ASSERT_TRUE(map);
    EXPECT_EQ(*map, (std::unordered_map<std::string, std::string>{{"k", "v"}, {"k2", "a=b"}}));
    EXPECT_EQ(StringSplitUtility::SplitDictionary("k=v\nk=w\n")->at("k"), "w");
    EXPECT_EQ(StringSplitUtility::SplitDictionary("a=1\n\nb=2\n")->size(), 1u);
}

TEST(StringSplitUtilityTest, SplitArray)
{
    struct Case
    {
        std::string data;
        std::string_view separators;
        Texts pieces;
    };
    // Pieces that start with "//" or "#" are left out, but an empty piece and "/c" with its single
    // slash stay.
    const Case cases[] = {
        {"a,,//b,#c,d", StringSplitUtility::separator2, {"a", "", "d"}},
        {" a , b", StringSplitUtility::separator2, {" a ", " b"}},
        {"1_2-3", "_-", {"1", "2", "3"}},
        {"a\u3001b\u3001/c", "\u3001", {"a", "b", "/c"}}, // a separator beyond ASCII
        {",", StringSplitUtility::separator2, {"", ""}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringSplitUtility::SplitArray(c.data, c.separators), c.pieces) << c.data;
    }
}

TEST(StringSplitUtilityTest, EmptyDataGivesNone)
{
    // Empty data gives no list at all, which differs from "\n", where SplitByLine gives an empty
    // list.
    EXPECT_EQ(StringSplitUtility::Split("", ","), std::nullopt);
    EXPECT_EQ(StringSplitUtility::SplitByLine(""), std::nullopt);
    EXPECT_EQ(StringSplitUtility::SplitPart("", ","), std::nullopt);
    EXPECT_EQ(StringSplitUtility::SplitConfigs(""), std::nullopt);
    EXPECT_EQ(StringSplitUtility::SplitDictionary(""), std::nullopt);
    EXPECT_EQ(StringSplitUtility::SplitArray("", ","), std::nullopt);
}
} // namespace
