// The comma-list text of values: splitting, booleans, values to and from text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/serialization/DataSerializeUtility.h"
#include "framework/serialization/RuntimeValueTypes.h"
#include "platform/engine/math/Color.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/FormatException.h"
#include "tests/framework/serialization/DataSerializeTestRows.h"

using namespace CorvaFramework;
using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedDictionary;
using Platform::Runtime::TypeOf;
using Platform::Runtime::TypeRegistry;
using Items = std::vector<std::string>;

namespace
{

// A comma cuts only outside parentheses, and each item then loses its outer blanks and one pair of
// parentheses. An empty text gives no items, and a trailing comma adds none.
TEST(DataSerializeTextTest, SplitCutsAtTopLevelCommas)
{
    struct Case
    {
        std::string text;
        Items items;
    };
    // In "a,,b" the second comma stands where an item would begin, so it is taken as text and the
    // item is ",b"; an empty item has to be written "()". An unbalanced parenthesis on either side
    // stops the cutting, so "(1,2" and "a),b" stay whole. Full-width parentheses nest together
    // with the plain ones and can close them, as "（a,(b）,c）,d" shows, but they are not stripped,
    // and a full-width comma does not cut.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {" a , b ", {"a", "b"}},
        {"a,b,", {"a", "b"}},
        {",a", {",a"}},
        {"a,,b", {"a", ",b"}},
        {"a,(),b", {"a", "", "b"}},
        {"(1,2),3", {"1,2", "3"}},
        {"(a,b)", {"a,b"}},
        {"((1,2)),3", {"(1,2)", "3"}},
        {"(1,2", {"(1,2"}},
        {"a),b", {"a),b"}},
        {"（1,2）,3", {"（1,2）", "3"}},
        {"（a,(b）,c）,d", {"（a,(b）,c）", "d"}},
        {"a，b,\uFFFD", {"a，b", "\uFFFD"}},
        {"1,\r2", {"1", "2"}},
        {"\ta ,b", {"\ta", "b"}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DataSerializeUtil::Split(c.text), c.items) << c.text;
    }
}

TEST(DataSerializeTextTest, TrimItemDropsBlanksAndOnePairOfParentheses)
{
    EXPECT_EQ(DataSerializeUtil::TrimItem("(a)"), "a");
    // Only one pair goes, so a nested list keeps the parentheses that the next Split needs:
    // "((1,2))" becomes "(1,2)", which then splits as one item.
    EXPECT_EQ(DataSerializeUtil::TrimItem("((a))"), "(a)");
    EXPECT_EQ(DataSerializeUtil::TrimItem("(a"), "(a");
    EXPECT_EQ(DataSerializeUtil::TrimItem("()"), "");
    EXPECT_EQ(DataSerializeUtil::TrimItem("   "), "");
    // A tab is not a blank here; only the spaces are dropped.
    EXPECT_EQ(DataSerializeUtil::TrimItem("\ta "), "\ta");
    // The blanks have to go before the parentheses, since these are stripped only when they are
    // the first and last characters.
    EXPECT_EQ(DataSerializeUtil::TrimItem(" (x) "), "x");
    EXPECT_EQ(DataSerializeUtil::TrimItem("（a）"), "（a）");
}

TEST(DataSerializeTextTest, BooleansAreIntegersOrTrueAndFalse)
{
    struct Case
    {
        const char* text;
        bool readable;
        bool value;
    };
    // Any integer other than 0 counts as true, so "-3" is true. "1.0" is not an integer, and
    // "99999999999" is past the 32-bit range, so both are unreadable and do not become true.
    const Case cases[] = {
        {"1", true, true},     {"-3", true, true},   {" 1 ", true, true},    {"0", true, false},
        {"true", true, true},  {"TRUE", true, true}, {" True ", true, true}, {"False", true, false},
        {"yes", false, false}, {"", false, false},   {"1.0", false, false},  {"99999999999", false, false},
    };
    for (const Case& c : cases)
    {
        // The result starts as the opposite of the expected value, so the check below passes only
        // if TryBoolParse really writes it. That holds for unreadable text too, where it must be
        // set to false.
        bool result = !c.value;
        EXPECT_EQ(DataSerializeUtil::TryBoolParse(c.text, result), c.readable) << c.text;
        EXPECT_EQ(result, c.value) << c.text;
        if (c.readable)
        {
            EXPECT_EQ(DataSerializeUtil::BoolParse(c.text), c.value) << c.text;
        }
        else
        {
            // BoolParse follows the same rules but throws where TryBoolParse answers false.
            EXPECT_THROW(DataSerializeUtil::BoolParse(c.text), Platform::Runtime::FormatException) << c.text;
        }
    }
}

TEST(DataSerializeTextTest, ToStringWritesTheCommaList)
{
    DataSerializeTestRows::Register();
    auto& registry = TypeRegistry::Instance();
    EXPECT_EQ(DataSerializeUtil::ToString(Boxed()), "");
    EXPECT_EQ(DataSerializeUtil::ToString(true), "True");
    EXPECT_EQ(DataSerializeUtil::ToString(0.1f), "0.1");
    // A float is written with seven significant digits, so 12345678 rounds to 1.234568 times ten
    // to the seventh.
    EXPECT_EQ(DataSerializeUtil::ToString(12345678.0f), "1.234568E+07");
    EXPECT_EQ(DataSerializeUtil::ToString(1e-5), "1E-05");
    EXPECT_EQ(DataSerializeUtil::ToString(char16_t{u'x'}), "x");
    // An enumeration is written as its number, not its name; FromString accepts both.
    EXPECT_EQ(DataSerializeUtil::ToString(DataSerializeTestRows::Mood::Sleepy), "5");
    EXPECT_EQ(DataSerializeUtil::ToString(std::vector<int32_t>{1, 2, 3}), "1,2,3");
    // An item that holds a comma is wrapped, otherwise it would read back as two items.
    EXPECT_EQ(DataSerializeUtil::ToString(std::vector<std::string>{"a,b", "c"}), "(a,b),c");
    EXPECT_EQ(DataSerializeUtil::ToString(std::vector<int32_t>{}), "");
    EXPECT_EQ(DataSerializeUtil::ToString(std::vector<uint8_t>{1, 255}), "1,255");

    auto dictionary =
        BoxedDictionary::Create(registry.DictionaryOf(TypeOf<int32_t>(), TypeOf<std::string>()));
    dictionary->Add(1, "x");
    dictionary->Add(2, "y,z");
    // The wrapping is applied level by level: the value "y,z" becomes "(y,z)", the entry "2,(y,z)"
    // holds commas itself and becomes "(2,(y,z))".
    EXPECT_EQ(DataSerializeUtil::ToString(Boxed::Dictionary(dictionary)), "(1,x),(2,(y,z))");
    // Registered types by their serializer; with a type name first when `realType` is set.
    EXPECT_EQ(DataSerializeUtil::ToString(Platform::Engine::Color(1, 0.5f, 0, 1)), "1,0.5,0,1");
    EXPECT_EQ(DataSerializeUtil::ToString(Boxed::From(Platform::Engine::Color(1, 0.5f, 0, 1)), "x"),
              "Platform.Engine.Color,1,0.5,0,1");
}

TEST(DataSerializeTextTest, FromStringReadsTheCommaList)
{
    DataSerializeTestRows::Register();
    auto& registry = TypeRegistry::Instance();
    const auto& ints = TypeOf<std::vector<int32_t>>();
    const auto& texts = TypeOf<std::vector<std::string>>();
    // The empty text is no array and no text, not an empty one.
    EXPECT_TRUE(DataSerializeUtil::FromString(ints, "").IsNull());
    EXPECT_TRUE(DataSerializeUtil::FromString(TypeOf<std::string>(), "").IsNull());
    EXPECT_EQ(DataSerializeUtil::FromString<std::vector<int32_t>>("1, 2,3"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(DataSerializeUtil::FromString<std::vector<std::string>>("(x), b ,c\r"),
              (std::vector<std::string>{"x", "b", "c"}));
    EXPECT_TRUE(DataSerializeUtil::FromString(texts, "a").AsList());
    EXPECT_EQ(DataSerializeUtil::FromString<std::vector<uint8_t>>("1,255"), (std::vector<uint8_t>{1, 255}));

    const auto& dictionaryType = registry.DictionaryOf(TypeOf<int32_t>(), TypeOf<std::string>());
    // Reading undoes one level for each Split: the text gives "1,x" and "2,(y,z)", and the second
    // of these gives "2" and "y,z".
    const auto dictionary = DataSerializeUtil::FromString(dictionaryType, "(1,x),(2,(y,z))").AsDictionary();
    ASSERT_TRUE(dictionary);
    ASSERT_EQ(dictionary->Count(), 2u);
    EXPECT_EQ(dictionary->Find(2)->Get<std::string>(), "y,z");
    // An item of other than two parts, and a repeated key, are errors.
    try
    {
        // The outer parentheses make this one entry, "1,2,3", which then falls into three parts
        // where a key and a value are wanted. The message quotes the text with its parentheses.
        DataSerializeUtil::FromString(dictionaryType, "(1,2,3)");
        // FAIL ends the test by returning, not by throwing, so the handler below sees only what
        // FromString threw.
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ(std::string(e.what()), "text (1,2,3) can not change to " + dictionaryType.FullName());
    }
    // A repeated key is refused here, while the JSON reader lets the later member replace the
    // earlier one.
    EXPECT_THROW(DataSerializeUtil::FromString(dictionaryType, "(1,x),(1,y)"), std::invalid_argument);

    // The number rule for booleans applies here as well: 2 is not 0, so it is true.
    EXPECT_EQ(DataSerializeUtil::FromString<bool>(" 2 "), true);
    EXPECT_EQ(DataSerializeUtil::FromString<int16_t>("-32768"), -32768);
    // 256 is one past the largest byte. A well-formed number out of range is an overflow, while
    // text that is no integer, such as "1.5" for an int32, is a format error.
    EXPECT_THROW(DataSerializeUtil::FromString<uint8_t>("256"), Platform::Runtime::OverflowException);
    EXPECT_THROW(DataSerializeUtil::FromString<int32_t>("1.5"), Platform::Runtime::FormatException);
    EXPECT_EQ(DataSerializeUtil::FromString<char16_t>("名"), u'名');
    EXPECT_EQ(DataSerializeUtil::FromString<double>(" 1E-05 "), 1e-5);

    // Enumerations: a member name (letter case counts) or a number; anything else is an error.
    using DataSerializeTestRows::Mood;
    EXPECT_EQ(DataSerializeUtil::FromString<Mood>("Angry"), Mood::Angry);
    // Numbers are not checked against the members: 7 belongs to none of them and is still
    // accepted.
    EXPECT_EQ(DataSerializeUtil::FromString<Mood>("7"), static_cast<Mood>(7));
    EXPECT_THROW(DataSerializeUtil::FromString<Mood>("angry"), Platform::Runtime::FormatException);
    EXPECT_THROW(DataSerializeUtil::FromString<Mood>("Unknow"), Platform::Runtime::FormatException);

    // Lists cannot be read; types without a text form are refused by name.
    const auto& list = registry.ListOf(TypeOf<int32_t>());
    try
    {
        DataSerializeUtil::FromString(list, "1,2");
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ(std::string(e.what()), "type " + list.FullName() + " can not from text");
    }
    EXPECT_THROW(DataSerializeUtil::FromString(TypeOf<Platform::Runtime::Decimal>(), "1"),
                 std::invalid_argument);
    // The form with a default turns every error into it.
    EXPECT_EQ(DataSerializeUtil::FromStringOr(list, "1,2", Boxed(5)).Get<int32_t>(), 5);
    EXPECT_EQ(DataSerializeUtil::FromString<int32_t>("x", 9), 9);
}

// A key/value pair is its two texts, each wrapped when it holds a comma, and reads back only from exactly
// two items; a pair inside an array is one item of its own.
TEST(DataSerializeTextTest, KeyValuePairsAreTwoItems)
{
    using Pair = KeyValuePair<int32_t, std::string>;
    const auto& pairType = TypeOf<Pair>();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test;
    // the rest of the full name is left open.
    EXPECT_EQ(pairType.FullName().rfind("System.Collections.Generic.KeyValuePair`2[[System.Int32, ", 0), 0u);
    EXPECT_EQ(DataSerializeUtil::ToString(Pair{1, "y,z"}), "1,(y,z)");
    EXPECT_EQ(DataSerializeUtil::ToString(Pair{-4, ""}), "-4,");
    // The pair's own text holds a comma, so the array wraps it, which gives the same text as a
    // dictionary with these entries.
    EXPECT_EQ(DataSerializeUtil::ToString(std::vector<Pair>{{1, "x"}, {2, "y,z"}}), "(1,x),(2,(y,z))");

    EXPECT_EQ(DataSerializeUtil::FromString<Pair>("1,(y,z)"), (Pair{1, "y,z"}));
    EXPECT_EQ(DataSerializeUtil::FromString<Pair>(" 7 , (x) "), (Pair{7, "x"}));
    EXPECT_EQ(DataSerializeUtil::FromString<std::vector<Pair>>("(1,x),(2,(y,z))"),
              (std::vector<Pair>{{1, "x"}, {2, "y,z"}}));
    EXPECT_TRUE(DataSerializeUtil::FromString(pairType, "").Get<Pair>() == Pair{})
        << "the empty text: the default";
    // Three items and one item are both refused. "(1,2)" also counts as one item, because its
    // outer parentheses hide the comma: a single pair is written without them.
    for (const char* text : {"1,2,3", "1", "(1,2)"})
    {
        SCOPED_TRACE(text);
        try
        {
            DataSerializeUtil::FromString(pairType, std::string_view(text));
            FAIL();
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_EQ(std::string(e.what()),
                      "text " + std::string(text) + " can not change to " + pairType.FullName());
        }
    }
    // "x,y" has the right number of items, so the failure comes from reading "x" as an integer and
    // is a format error, not the message about the whole text.
    EXPECT_THROW(DataSerializeUtil::FromString<Pair>("x,y"), Platform::Runtime::FormatException)
        << "a key of its type";
    EXPECT_EQ(DataSerializeUtil::FromString<Pair>("x,y", Pair{9, "d"}), (Pair{9, "d"}));
}

// A bit array writes its booleans and reads bytes, bit 0 of the first byte first; a date-time writes its
// invariant general form and has no reading from text.
TEST(DataSerializeTextTest, BitArraysAndDateTimes)
{
    const auto bits = std::make_shared<BitArray>(std::vector<bool>{true, false, true});
    EXPECT_EQ(DataSerializeUtil::ToString(Boxed::From(bits)), "True,False,True");
    EXPECT_EQ(DataSerializeUtil::ToString(Boxed::From(std::make_shared<BitArray>(std::vector<bool>{}))), "");

    // 5 is 101 in binary and sets bits 0 and 2. 128 sets bit 7 of the second byte, which is bit 8
    // + 7 = 15 of the whole array.
    const Boxed read = DataSerializeUtil::FromString(TypeOf<BitArray>(), "5, 128");
    // This check has to be fatal: the cast below takes the box's raw address and is valid only if
    // the box really holds a BitArray.
    ASSERT_EQ(read.Type(), &TypeOf<BitArray>());
    const auto& readBits = static_cast<const BitArray*>(read.Address())->Bits();
    // Two bytes always give 16 bits, so the zeros between and above the set bits are part of the
    // comparison.
    std::vector<bool> expected(16, false);
    expected[0] = expected[2] = expected[15] = true;
    EXPECT_EQ(readBits, expected);
    EXPECT_TRUE(DataSerializeUtil::FromString(TypeOf<BitArray>(), "").IsNull());
    EXPECT_THROW(DataSerializeUtil::FromString(TypeOf<BitArray>(), "True,False"),
                 Platform::Runtime::FormatException)
        << "the written booleans are no bytes";
    EXPECT_THROW(DataSerializeUtil::FromString(TypeOf<BitArray>(), "256"),
                 Platform::Runtime::OverflowException);

    // 2027-01-04 08:05:09 and a fraction of a second.
    const DateTime when{639'346'467'090'000'000 + 1'234'567, DateTimeKind::Local, 480};
    EXPECT_EQ(DataSerializeUtil::ToString(when), "01/04/2027 08:05:09");
    try
    {
        DataSerializeUtil::FromString(TypeOf<DateTime>(), "01/04/2027 08:05:09");
        FAIL();
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_EQ(std::string(e.what()), "type System.DateTime can not from text");
    }
    // The empty text is answered before the type is refused, so it gives the default date although
    // a written date throws.
    EXPECT_TRUE(DataSerializeUtil::FromString<DateTime>("") == DateTime{});
}

TEST(DataSerializeTextTest, RealTypeNamesTheTypeBeforeTheFirstComma)
{
    DataSerializeTestRows::Register();
    using Platform::Engine::Color;
    // The text starts with the type's full name, "Platform.Engine.Color", followed by a comma and
    // the colour's own comma list.
    const std::string text = DataSerializeUtil::ToString(Boxed::From(Color(1, 0, 0, 1)), "x");
    // With the marker set, the wanted type can be plain Boxed: the name before the first comma
    // selects the type, and the rest is read as a value of it.
    const Boxed read = DataSerializeUtil::FromString(TypeOf<Boxed>(), text, std::string_view("x"));
    EXPECT_TRUE(read.Get<Color>() == Color(1, 0, 0, 1));
    // A name the registry does not know is an error, not a null box.
    EXPECT_THROW(DataSerializeUtil::FromString(TypeOf<Boxed>(), "No.Such.Type,1", std::string_view("x")),
                 std::invalid_argument);
}

} // namespace
