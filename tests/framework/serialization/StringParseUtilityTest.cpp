/*
 * Pins down the exact bytes, results and exceptions of the string helpers: binary strings and
 * maps, hex text, signed bytes, hashing, character checks and bracket markup. Most tests walk a
 * table of inputs with expected results, and they share no state, so they can run in any order.
 * The binary tests go through BinaryWriter and BinaryReader, where a map is a four-byte count
 * followed by entries that reuse the string layout. Expected bytes are spelled out by hand, so a
 * change of the stored layout fails here even if writing and reading still agree with each other.
 */
#include "framework/serialization/StringParseUtility.h"

#include <gtest/gtest.h>

#include <map>

using namespace CorvaFramework;

namespace
{
using Bytes = std::vector<uint8_t>;
using IntEntries = std::vector<std::pair<std::string, int32_t>>;
using TextEntries = std::vector<std::pair<std::string, std::string>>;

// Runs the callback on a new writer and returns what it wrote, so an expected byte list can be
// compared in one expression.
template <class Write> Bytes Written(Write&& write)
{
    BinaryWriter writer;
    write(writer);
    return writer.TakeBytes();
}

// The count is two bytes, low byte first, and counts encoded bytes, not characters. The same
// single character gives 3 in UTF-8 (E4 B8 AD) and 2 in GB2312 (D6 D0), so a reader must use the
// encoding the writer used.
TEST(BinaryStringTest, WritesCountThenBytes)
{
    struct Case
    {
        std::string text;
        const TextEncoding* encoding;
        Bytes bytes;
    };
    const Case cases[] = {
        {"abc", &TextEncoding::UTF8(), {0x03, 0x00, 0x61, 0x62, 0x63}},
        {"", &TextEncoding::UTF8(), {0x00, 0x00}},
        {"\u4E2D", &TextEncoding::UTF8(), {0x03, 0x00, 0xE4, 0xB8, 0xAD}},
        {"\u4E2D", &StringParseUtility::GB2312(), {0x02, 0x00, 0xD6, 0xD0}},
        {"\u4E2D\u6587", &StringParseUtility::GB2312(), {0x04, 0x00, 0xD6, 0xD0, 0xCE, 0xC4}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Written([&](BinaryWriter& w) { StringParseUtility::WriteString(w, c.text, *c.encoding); }),
                  c.bytes)
            << c.text;
        // Reads the table's bytes, not the writer's output, so an error made alike in both
        // directions cannot cancel out.
        BinaryReader reader(c.bytes);
        EXPECT_EQ(StringParseUtility::ReadString(reader, *c.encoding), c.text);
        EXPECT_EQ(reader.Remaining(), 0u);
    }
}

TEST(BinaryStringTest, ReadingStopsAtTheEndOfTheData)
{
    const Bytes empty = {0x00, 0x00, 0x41};
    BinaryReader reader(empty);
    EXPECT_EQ(StringParseUtility::ReadString(reader), "");
    // Only the two count bytes are consumed; the 0x41 after them belongs to whatever comes next.
    EXPECT_EQ(reader.Position(), 2u);

    const Bytes cut = {0x0A, 0x00, 0x61, 0x62}; // ten bytes announced, two present
    BinaryReader cutReader(cut);
    // A text cut short is not an error: the reader returns the bytes that are there.
    EXPECT_EQ(StringParseUtility::ReadString(cutReader), "ab");
    EXPECT_EQ(cutReader.Remaining(), 0u);

    // A count that is itself incomplete does throw, and the position stays at 0, so the lone byte
    // 0x05 is not consumed.
    for (const Bytes& noCount : {Bytes{}, Bytes{0x05}})
    {
        BinaryReader r(noCount);
        EXPECT_THROW(StringParseUtility::ReadString(r), EndOfStreamError);
        EXPECT_EQ(r.Position(), 0u);
    }
}

TEST(BinaryStringTest, RefusesATextLongerThanTheCountCanHold)
{
    BinaryWriter writer;
    // 65,535 is the largest number two bytes can hold. Together with the count itself that makes
    // 65,537 bytes.
    StringParseUtility::WriteString(writer, std::string(65535, 'x'));
    EXPECT_EQ(writer.Bytes().size(), 65537u);
    BinaryWriter refused;
    EXPECT_THROW(StringParseUtility::WriteString(refused, std::string(65536, 'x')), std::length_error);
    // 21,846 three-byte characters are 65,538 bytes in UTF-8 but 43,692 in code page 936.
    std::string chinese;
    for (int i = 0; i < 21846; ++i)
    {
        chinese += "\u4E2D";
    }
    EXPECT_THROW(StringParseUtility::WriteString(refused, chinese), std::length_error);
    // Has to stand before the next call, which writes to the same writer. After two refusals it is
    // still empty, so the length is checked before even the count is written.
    EXPECT_TRUE(refused.Bytes().empty());
    EXPECT_NO_THROW(StringParseUtility::WriteString(refused, chinese, StringParseUtility::GB2312()));
}

// The entry {"a", 1} takes seven bytes after the map's count: 01 00 for the length, 61 for the
// letter, then 01 00 00 00 for the value. The writers accept the map class as well as a vector of
// pairs or a std::map.
TEST(StringMapTest, WritesCountThenEntries)
{
    EXPECT_EQ(Written([](BinaryWriter& w) { StringParseUtility::WriteString2IntMap(w, String2IntMap{}); }),
              (Bytes{0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Written(
                  [](BinaryWriter& w) {
                      StringParseUtility::WriteString2IntMap(w, IntEntries{{"a", 1}});
                  }),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x61, 0x01, 0x00, 0x00, 0x00}));
    // std::map iterates in key order, which makes the expected bytes predictable: "k" comes before
    // "x".
    const std::map<std::string, std::string> names = {{"k", "v"}, {"x", ""}};
    EXPECT_EQ(Written([&](BinaryWriter& w) { StringParseUtility::WriteString2StringMap(w, names); }),
              (Bytes{0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 'k', 0x01, 0x00, 'v', 0x01, 0x00, 'x', 0x00, 0x00}));
    String2IntMap negative;
    // -2 is stored in two's complement, low byte first: FE FF FF FF.
    negative.Add("b", -2);
    EXPECT_EQ(Written([&](BinaryWriter& w) { StringParseUtility::WriteString2IntMap(w, negative); }),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 'b', 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST(StringMapTest, ReadsEntriesInStreamOrder)
{
    const Bytes twoInts = {0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 'z',  0x07, 0x00,
                           0x00, 0x00, 0x01, 0x00, 'a',  0xFF, 0xFF, 0xFF, 0xFF};
    BinaryReader reader(twoInts);
    // "z" comes before "a" in the data and in the snapshot, so the map keeps the order of arrival
    // and does not sort.
    EXPECT_EQ(StringParseUtility::ReadString2IntMap(reader).Snapshot(), (IntEntries{{"z", 7}, {"a", -1}}));
    EXPECT_EQ(reader.Remaining(), 0u);

    const Bytes strings = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 'k', 0x02, 0x00, 'v', 'w'};
    BinaryReader stringReader(strings);
    EXPECT_EQ(StringParseUtility::ReadString2StringMap(stringReader).Snapshot(), (TextEntries{{"k", "vw"}}));

    // Four FF bytes are a count of -1, which is read as an empty map just like 0. In both cases
    // only the count is consumed and the 'x' stays unread.
    for (const Bytes& emptyMap : {Bytes{0, 0, 0, 0}, Bytes{0xFF, 0xFF, 0xFF, 0xFF, 'x'}})
    {
        BinaryReader r(emptyMap);
        EXPECT_EQ(StringParseUtility::ReadString2IntMap(r).Count(), 0);
        EXPECT_EQ(r.Position(), 4u);
    }
}

TEST(StringMapTest, HostileMapsAreRefused)
{
    struct Case
    {
        const char* what;
        Bytes bytes;
        // Chooses which of the two readers the case is given to.
        bool stringMap;
    };
    // The second count is 0x7FFFFFFF, or 2,147,483,647 entries, with six bytes behind it. In the
    // last case the first entry uses five of six bytes, leaving one, while even an entry of two
    // empty strings needs four.
    const Case endOfData[] = {
        {"no count", {0x01, 0x00}, false},
        {"count beyond the data, nothing allocated", {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0, 0, 0, 0}, false},
        {"one entry announced, its value missing", {0x01, 0, 0, 0, 0x01, 0x00, 'a', 0x01, 0x00}, false},
        {"two string entries, room for one", {0x02, 0, 0, 0, 0x01, 0x00, 'a', 0x00, 0x00, 0x00}, true},
    };
    for (const Case& c : endOfData)
    {
        BinaryReader r(c.bytes);
        if (c.stringMap)
        {
            EXPECT_THROW(StringParseUtility::ReadString2StringMap(r), EndOfStreamError) << c.what;
        }
        else
        {
            EXPECT_THROW(StringParseUtility::ReadString2IntMap(r), EndOfStreamError) << c.what;
        }
    }
    // The data is complete, but "a" occurs twice. A repeated key is an error of its own kind;
    // neither value quietly wins.
    const Bytes repeated = {0x02, 0, 0, 0, 0x01, 0x00, 'a', 1, 0, 0, 0, 0x01, 0x00, 'a', 2, 0, 0, 0};
    BinaryReader r(repeated);
    EXPECT_THROW(StringParseUtility::ReadString2IntMap(r), Platform::Runtime::ArgumentException);
}

TEST(HexTextTest, BytesAndHexText)
{
    EXPECT_EQ(StringParseUtility::BytesToHexStr(Bytes{0x0A, 0xFF}), "0AFF");
    EXPECT_EQ(StringParseUtility::BytesToHexStr(Bytes{}), "");
    struct Case
    {
        std::string text;
        Bytes bytes;
    };
    // Digits are taken in pairs, and a single one left at the end is ignored: "0aff1" gives 0A FF
    // and "7" gives nothing. Pairs are counted in characters, not UTF-8 bytes, so the Chinese
    // character in the last case is one leftover and is not examined.
    const Case cases[] = {
        {"0aff1", {0x0A, 0xFF}}, {"", {}}, {"7", {}}, {"00Fe", {0x00, 0xFE}}, {"0a\u4E2D", {0x0A}}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringParseUtility::HexStrToBytes(c.text), c.bytes) << c.text;
    }
    // Here the wrong character is inside a pair, which throws. The last text has the same Chinese
    // character as above, but now in first place with a digit after it.
    for (const char* bad : {"0g", "zz00", " 1", "\u4E2D0"})
    {
        EXPECT_THROW(StringParseUtility::HexStrToBytes(bad), std::invalid_argument) << bad;
    }
}

TEST(SignedBytesTest, SameBitsEitherWay)
{
    EXPECT_EQ(StringParseUtility::SbyteToByte(-1), 0xFF);
    EXPECT_EQ(StringParseUtility::ByteToSbyte(0x80), -128);
    // An empty list gives no value at all, not an empty vector, so callers must test the optional.
    EXPECT_EQ(StringParseUtility::SbytesToBytes(std::vector<int8_t>{}), std::nullopt);
    EXPECT_EQ(StringParseUtility::SbytesToBytes(std::vector<int8_t>{-42, 1}), (Bytes{0xD6, 0x01}));
    // A negative value plus 256 is the byte: -42 gives 214 (D6) and -48 gives 208 (D0).
    const std::vector<int8_t> zhong = {-42, -48}; // D6 D0
    // The flag picks the encoding: true for GB2312, false for UTF-8, where the same character
    // needs three bytes.
    EXPECT_EQ(StringParseUtility::SbytesToStr(zhong, true), "\u4E2D");
    EXPECT_EQ(StringParseUtility::SbytesToStr(std::vector<int8_t>{}, true), "");
    EXPECT_EQ(StringParseUtility::SbytesToStr(std::vector<int8_t>{-28, -72, -83}, false), "\u4E2D");
    EXPECT_EQ(StringParseUtility::StrToSbytes("\u4E2D", true), zhong);
    EXPECT_EQ(StringParseUtility::StrToSbytes("\u4E2D", false), (std::vector<int8_t>{-28, -72, -83}));
}

TEST(TextHashTest, HashesUtf16Units)
{
    struct Case
    {
        std::string text;
        int32_t hash;
    };
    // Each step multiplies by 32 and adds the next UTF-16 unit: "ab" is 97 * 32 + 98 = 3202, and
    // "abc" is 3202 * 32 + 99 = 102563. In the eight-letter text the first letter is scaled by 32
    // to the seventh, or 2 to the 35th, so it drops out of the 32-bit result. An invalid UTF-8
    // byte counts as the replacement character U+FFFD.
    const Case cases[] = {
        {"", 0},
        {"a", 97},
        {"ab", 3202},
        {"abc", 102563},
        {"\u4E2D", 0x4E2D},
        {"\U0001F600", 0xD83D * 32 + 0xDE00}, // both halves of the pair
        {"abcdefgh", 0x4C742548},             // wraps in 32 bits
        {"\xFF", 0xFFFD},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringParseUtility::Hash(c.text), c.hash) << testing::PrintToString(c.text);
    }
}

TEST(CharacterCheckTest, ChinaAndCodePageChecks)
{
    EXPECT_FALSE(StringParseUtility::IsChina("plain ascii"));
    // The accented letter is enough for a true result, although the text has no Chinese character.
    EXPECT_TRUE(StringParseUtility::IsChina("caf\u00E9"));
    EXPECT_FALSE(StringParseUtility::IsChina(""));

    struct Case
    {
        std::string text;
        bool wordsIsCn;
        bool onlyChinese;
    };
    // What counts is the length in code page 936: the first check wants at least one two-byte
    // character, the second wants no other kind. "a" plus a Chinese character therefore passes
    // only the first. The empty text passes only the second, as it has nothing that breaks the
    // rule.
    const Case cases[] = {
        {"", false, true},
        {"abc", false, false},
        {"a\u4E2D", true, false},
        {"\u4E2D\u6587", true, true},
        {"\u9F98", true, true},       // GBK only
        {"\uFF01", true, true},       // full-width "!" is double-byte in 936
        {"\U0001F600", false, false}, // unmappable: one "?"
        {"\u20AC", false, false},     // single byte 0x80
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringParseUtility::WordsIScn(c.text), c.wordsIsCn) << c.text;
        EXPECT_EQ(StringParseUtility::IsOnlyContainsChinese(c.text), c.onlyChinese) << c.text;
    }
}

// Derives only to republish these four inherited members as public, so that the tests can call
// them from outside the class.
struct Checks : StringParseUtility
{
    using StringParseUtility::IsBig5Code;
    using StringParseUtility::IsChineseLetter;
    using StringParseUtility::IsGBCode;
    using StringParseUtility::IsGBKCode;
};

TEST(CharacterCheckTest, DoubleByteChecksLookAtTheFirstTwoBytes)
{
    struct Case
    {
        std::string text;
        bool gb, gbk, big5;
    };
    // The lead byte decides: A3 lies before B0, where the GB2312 hanzi rows begin, so the
    // full-width sign fails the first check and passes the GBK one. "ab" does have two bytes, but
    // they are two single-byte letters, so all three checks refuse it.
    const Case cases[] = {
        {"\u4E2D", true, true, true},  // D6 D0; Big5 A4 A4
        {"\uFF01", false, true, true}, // A3 A1: not in the GB2312 hanzi rows
        {"\u9F98", false, true, true}, // FD 93: beyond the GB2312 rows
        {"\u4EEC", true, true, false}, // C3 C7; a simplified character Big5 lacks
        {"a", false, false, false},    {"ab", false, false, false}, {"", false, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Checks::IsGBCode(c.text), c.gb) << c.text;
        EXPECT_EQ(Checks::IsGBKCode(c.text), c.gbk) << c.text;
        EXPECT_EQ(Checks::IsBig5Code(c.text), c.big5) << c.text;
    }
}

TEST(CharacterCheckTest, ChineseLetterAtAUnitIndex)
{
    // Indexes count UTF-16 units, not bytes or characters. The units are: 0 the letter, 1 the
    // Chinese character, 2 and 3 the surrogate pair, 4 U+9FFF, 5 U+A000, which makes a length of
    // 6.
    const std::string text = "a\u4E2D\U0002000B\u9FFF\uA000";
    // Index 0 is already past the end of an empty text, yet the answer is false and not the
    // out_of_range that index 6 gives below.
    EXPECT_FALSE(Checks::IsChineseLetter("", 0));
    EXPECT_FALSE(Checks::IsChineseLetter(text, 0));
    EXPECT_TRUE(Checks::IsChineseLetter(text, 1));
    EXPECT_FALSE(Checks::IsChineseLetter(text, 2)); // U+2000B joined from its pair, beyond U+9FFF
    // Index 3 is the second half of the pair, which is no character by itself and is refused with
    // an exception instead of false.
    EXPECT_THROW(Checks::IsChineseLetter(text, 3), std::invalid_argument);
    EXPECT_TRUE(Checks::IsChineseLetter(text, 4));
    EXPECT_FALSE(Checks::IsChineseLetter(text, 5));
    EXPECT_THROW(Checks::IsChineseLetter(text, 6), std::out_of_range);
}

TEST(CharacterCheckTest, StandardFileNames)
{
    struct Case
    {
        std::string name;
        bool standard;
    };
    // A Chinese character is refused in first place but accepted later, while a leading U+00FF is
    // accepted. The empty name passes too, so a caller that needs a real name must check for that
    // itself.
    const Case cases[] = {
        {"map_01.png", true}, {"a#b", false}, {"\u4E2Dmap", false}, {"my file-1.txt", true},
        {"a\u4E2D", true},    {"", true},     {"a\"b", false},      {"x\\y", false},
        {"\u00FFx", true},    {"a/b", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringParseUtility::IsStandardFileName(c.name), c.standard) << c.name;
    }
    // Each sign is put after a harmless letter, so the refusal can only come from the sign and
    // does not depend on it standing first.
    for (const char sign : std::string("~!#$%^&*()+=|\\}]{[:;<,>?/\""))
    {
        EXPECT_FALSE(StringParseUtility::IsStandardFileName(std::string("n") + sign)) << sign;
    }
}

TEST(CharacterCheckTest, NoBreakSpaces)
{
    // Leading and trailing spaces are replaced as well as the one between the letters; nothing is
    // trimmed.
    EXPECT_EQ(StringParseUtility::SpaceToNon_BreakingSpace(" a b "), "\u00A0a\u00A0b\u00A0");
    EXPECT_EQ(StringParseUtility::SpaceToNon_BreakingSpace("\u4E2D"), "\u4E2D");
}

TEST(SquareBracketMarkupTest, ParseSymbol)
{
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Tag names are passed without their brackets.
    const std::vector<std::string> tags = {"red", "blue"};
    struct Case
    {
        std::string text;
        Pairs pairs;
    };
    // Each pair is a tag and its content, in the order of the text and not of the tag list. Once a
    // span is found, text outside it is dropped, as with "x" and "y" in the first case. With no
    // complete span, the whole text comes back under an empty tag. Content needs at least one
    // character, which is why the first "[/]" in the fourth case becomes part of it.
    const Case cases[] = {
        {"x[red]hot[/]y", {{"red", "hot"}}},
        {"no marks", {{"", "no marks"}}},
        {"[blue]a[/][red]\u4E2D\U0001F600[/]", {{"blue", "a"}, {"red", "\u4E2D\U0001F600"}}},
        {"[red][/]x[/]", {{"red", "[/]x"}}}, // an empty span runs on to the next closing mark
        {"[red]open", {{"", "[red]open"}}},
        {"[red", {{"", "[red"}}}, // the tag at the very end reads no content
        {"[red]", {{"", "[red]"}}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(StringParseUtility::ParseSymbol(c.text, tags), c.pairs) << c.text;
    }
}
} // namespace
