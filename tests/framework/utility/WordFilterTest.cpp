#include "framework/utility/WordFilterUtility.h"
#include "framework/utility/WordNode.h"

#include <gtest/gtest.h>

#include <climits>

using namespace CorvaGame;

namespace
{

using Words = std::vector<std::string>;
using std::nullopt;

class WordFilterTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        WordFilterUtility::ClearWordNodes();
        WordFilterUtility::SetSensitiveWordsProvider(nullptr);
    }
    static void Load(const Words& words)
    {
        WordFilterUtility::ClearWordNodes();
        WordFilterUtility::InitSensitiveWords(words);
    }
};

TEST_F(WordFilterTest, MasksEachMatchedUnitWithTheCharacter)
{
    struct Case
    {
        Words words;
        std::string text;
        int32_t filterNum;
        std::string expected;
    };
    const Case cases[] = {
        {{"ab", "abc"}, "abcd", 0, "**cd"}, // the shorter word ends the match
        {{"bc", "abx"}, "abcd", 0, "a**d"}, // a failed walk from a does not hide bc
        {{"abc"}, "a.b c", 0, "*****"},     // symbols between the units belong to the match
        {{"abc"}, "!!abc", 0, "*****"},     // and so do those directly before it
        {{"bad"}, "so bad!", 0, "so****!"}, // the space before, not the mark after
        {{"bad"}, "so, bad", 0, "so*****"},
        {{"a b"}, "a b", 0, "a b"},        // a listed word with a symbol never matches
        {{"abc"}, "ABC", 0, "***"},        // letters are lower-cased
        {{"ab"}, "\uFF21\uFF22", 0, "**"}, // full-width forms fold to half-width
        {{"abc"}, "\uFF21\uFF0D\uFF22\uFF0Dc", 0, "*****"},
        {{"\uFF41b"}, "AB", 0, "**"}, // the listed words are folded too
        {{"i"}, "\u0130", 0, "*"},    // capital I with dot lower-cases to i
        {{"\u574F\u86CB"}, "\u4F60\u662F\u574F\u3000\u86CB", 0, "\u4F60\u662F***"}, // ideographic space
        {{"a\u9FA5"}, "a\u9FA5", 0, "**"},   // the last Chinese character of the range
        {{"ab"}, "a\u9FA6b", 0, "***"},      // past it the unit is a skipped symbol
        {{"ab"}, "a\U0001F600b", 0, "****"}, // a surrogate pair is masked unit by unit
        {{"ab"}, "x\U0001F600ab", 0, "x****"},
        {{"ab"}, "ab\U0001F600", 0, "**\U0001F600"},     // outside a match it comes back whole
        {{"\U0001F600"}, "\U0001F600", 0, "\U0001F600"}, // units outside the alphabet never match
        {{}, "1234", 5, "1234"},
        {{}, "12345", 5, "*****"},
        {{}, "a123456b", 5, "a******b"},
        {{}, "12 345", 5, "12 345"}, // two runs
        {{}, "1", 1, "1"},           // a run is at least two digits
        {{}, "12", 1, "**"},
        {{}, "123456", 0, "123456"},
        {{}, "\uFF11\uFF12\uFF13", 3, "***"}, // full-width digits count
        {{"110"}, "call 110", 0, "call****"}, // digits inside listed words
        {{"110"}, "1100", 5, "***0"},         // a run too short for the digit rule can hold a word
    };
    for (const Case& c : cases)
    {
        Load(c.words);
        EXPECT_EQ(WordFilterUtility::FilterWordsWithChar(c.text, u'*', c.filterNum, nullopt), c.expected)
            << c.text;
        EXPECT_EQ(WordFilterUtility::CheckSensitiveWord(c.text, c.filterNum), c.expected != c.text) << c.text;
    }
}

TEST_F(WordFilterTest, ReplacesEachMatchByTheWholeText)
{
    struct Case
    {
        std::string text;
        std::optional<std::string> replaceStr;
        int32_t filterNum;
        std::optional<std::string> numReplace;
        std::string expected;
    };
    Load({"abc", "bad"});
    const Case cases[] = {
        {"a.b c", "**", 0, nullopt, "**"},
        {"so bad!", "", 0, nullopt, "so!"},                  // an empty text deletes the match
        {"xabcy", "<censored>", 0, nullopt, "x<censored>y"}, // a longer one lengthens the text
        {"a\U0001F600bc!", "~", 0, nullopt, "~!"},
        {"call 12345 now", "#", 2, nullopt, "call # now"}, // digits take the word text when no other
        {"bad 123", "*", 2, "[n]", "* [n]"},
        {"bad 12345", "*", 0, "[n]", "* 12345"}, // digit rule off
        {"bad", nullopt, 0, "#", "#"},           // words take the digit text when no other
        {"so bad", nullopt, 0, nullopt, "so"},   // nothing to put in: the match goes
        {"hello \U0001F600", "*", 3, nullopt, "hello \U0001F600"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WordFilterUtility::FilterWordsWithStr(c.text, c.replaceStr, c.filterNum, c.numReplace),
                  c.expected)
            << c.text;
}

TEST_F(WordFilterTest, DigitRunsTakeTheWholeNumberTextWhileWordsAreMaskedByCharacter)
{
    Load({"bad"});
    EXPECT_EQ(WordFilterUtility::FilterWordsWithChar("bad call 12345 now 99", u'*', 3, "<num>"),
              "*** call <num> now 99");
    EXPECT_EQ(WordFilterUtility::FilterWordsWithChar("1\U0001F600234", u'#', 3, ""), "1\U0001F600");
}

TEST_F(WordFilterTest, EmptyAndMissingTextsPassWithoutTheTable)
{
    // No provider: anything that needs the tree would throw.
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord("", 5));
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord(nullopt, 5));
    EXPECT_EQ(WordFilterUtility::FilterWordsWithChar("", u'*', 5, "x"), "");
    EXPECT_EQ(WordFilterUtility::FilterWordsWithStr(std::optional<std::string>(), "*", 5, nullopt), "");

    Load({"ab"});
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord("!! ??", 1)); // only skipped symbols
    EXPECT_EQ(WordFilterUtility::FilterWordsWithChar("!! ??", u'*', 1, nullopt), "!! ??");
}

TEST_F(WordFilterTest, AnUnloadedTableRaisesAndTheNextCallTriesAgain)
{
    EXPECT_THROW(WordFilterUtility::CheckSensitiveWord("ab", 0), SensitiveWordTableNotLoaded);

    std::optional<Words> table;
    int fetches = 0;
    WordFilterUtility::SetSensitiveWordsProvider(
        [&]
        {
            ++fetches;
            return table;
        });
    try
    {
        WordFilterUtility::FilterWordsWithChar("ab", u'*', 0, nullopt);
        FAIL() << "expected an error";
    }
    catch (const std::exception& error) // script callers catch the base
    {
        EXPECT_NE(dynamic_cast<const std::out_of_range*>(&error), nullptr);
    }

    table = Words{"ab"};
    EXPECT_EQ(WordFilterUtility::FilterWordsWithStr("xab", "-", 0, nullopt), "x-");
    EXPECT_TRUE(WordFilterUtility::CheckSensitiveWord("ab", 0));
    EXPECT_EQ(fetches, 2); // built once, then kept

    table = Words{"cd"}; // a reloaded table takes effect after clearing
    EXPECT_TRUE(WordFilterUtility::CheckSensitiveWord("ab", 0));
    WordFilterUtility::ClearWordNodes();
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord("ab", 0));
    EXPECT_TRUE(WordFilterUtility::CheckSensitiveWord("c d", 0));
}

TEST_F(WordFilterTest, AnExplicitListLoadsOnlyIntoAnEmptyTree)
{
    Load({"ab"});
    WordFilterUtility::InitSensitiveWords(Words{"cd"});
    EXPECT_TRUE(WordFilterUtility::CheckSensitiveWord("ab", 0));
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord("cd", 0));

    WordFilterUtility::ClearWordNodes();
    WordFilterUtility::InitSensitiveWords(Words{"cd", "", "cd"}); // empty words skipped, repeats harmless
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord("ab", 0));
    EXPECT_TRUE(WordFilterUtility::CheckSensitiveWord("cd", 0));
}

TEST_F(WordFilterTest, LongRunsOfSymbolsAndDigitsAreScannedOnce)
{
    // Trying every position naively would walk these runs again from each of their units.
    Load({"ab"});
    const std::string spaces(300000, ' ');
    EXPECT_EQ(WordFilterUtility::FilterWordsWithStr(spaces + "ab", "#", 0, nullopt), "#");
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord(spaces + "a" + spaces + "c", 0));
    const std::string digits(300000, '7');
    EXPECT_FALSE(WordFilterUtility::CheckSensitiveWord(digits, INT_MAX));
    EXPECT_EQ(WordFilterUtility::FilterWordsWithStr(digits + "x", "#", 300000, nullopt), "#x");
}

TEST(WordNodeTest, MatchesTheShortestListedWordAndSkipsWhatTheTestSays)
{
    WordNode root;
    root.Add(u"ab");
    root.Add(u"abc");
    root.Add(u"");
    EXPECT_EQ(root.checkAndGetEndIndex(u"abc", 0, nullptr), 1);
    EXPECT_EQ(root.checkAndGetEndIndex(u"a-b", 0, nullptr), -1);
    EXPECT_EQ(root.checkAndGetEndIndex(u"-a-b", 0, [](char16_t c) { return c == u'-'; }), 3);
    EXPECT_EQ(root.checkAndGetEndIndex(u"ab", 2, nullptr), -1);
    EXPECT_EQ(root.node.size(), 1u);
    EXPECT_EQ(root.isEnd, 0);
}

// The root holds thousands of children: each listed unit is found after the table grows, no other is.
TEST(WordNodeTest, ANodeWithThousandsOfChildrenFindsEachListedUnitAndNoOther)
{
    WordNode root;
    for (char16_t unit = 0x4E00; unit < 0x4E00 + 5000; unit += 2)
        root.Add(std::u16string{unit, u'x'});
    EXPECT_EQ(root.node.size(), 2500u);
    for (char16_t unit = 0x4E00; unit < 0x4E00 + 5000; ++unit)
    {
        const std::u16string text{unit, u'x'};
        EXPECT_EQ(root.checkAndGetEndIndex(text, 0, nullptr), unit % 2 == 0 ? 1 : -1) << static_cast<int>(unit);
    }
    EXPECT_EQ(root.checkAndGetEndIndex(u"\x4E00y", 0, nullptr), -1);
}

TEST(WordNodeTest, AVeryLongWordIsReleasedWithoutRecursion)
{
    auto root = std::make_unique<WordNode>();
    root->Add(std::u16string(100000, u'a'));
    EXPECT_EQ(root->checkAndGetEndIndex(std::u16string(100000, u'a'), 0, nullptr), 99999);
    root.reset();
}

TEST(WordFilterEncodingTest, PassesTextThroughGb2312)
{
    EXPECT_EQ(WordFilterUtility::gb2312_utf8("\u4E2D\u6587 abc"), "\u4E2D\u6587 abc");
    EXPECT_EQ(WordFilterUtility::gb2312_utf8("a\U0001F600b"), "a?b");
    EXPECT_EQ(WordFilterUtility::gb2312_utf8(""), "");
}

} // namespace
