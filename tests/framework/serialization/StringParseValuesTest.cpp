// Dispatch by type, element lists, enumerations, numbers with defaults and the text conversions.
#include "framework/serialization/StringParseUtility.h"

#include "platform/runtime/Boxed.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/OrderedDictionary.h"
#include "tests/framework/serialization/StringParseValuesHelpers.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using Platform::Engine::Color32;
using Platform::Engine::Rect;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Runtime::FormatException;
using Platform::Runtime::OverflowException;

namespace
{
using Ints = std::vector<int32_t>;
using Texts = std::vector<std::string>;
using SPU = StringParseUtility;

// Exercises the general entry points of StringParseUtility: parsing by compile-time tag, by
// template argument and by run-time type, and printing by static type or from std::any. The
// enumerations and the record declared here stand for a normal enumeration, a narrow one and a
// type without a text form. Strict calls raise, while the forms with a default or an out value
// report failure through their result. Value types such as Rect are served by a registry of
// StringParser objects shared by the tests, so a test that added an entry would affect later ones.
enum class Mood : int32_t
{
    Calm = 1,
    Glad = 2,
    Odd = 3,
};

// It needs no members: only the 8-bit range matters, so that a number like 300 overflows.
enum class Tiny : int8_t
{
};

// Has no parser and no printed form, so it reaches the paths for unsupported types.
struct Record
{
    int32_t id = 0;
};

using StringParseValuesTests::ErrorOf;
using StringParseValuesTests::Type;

TEST(StringParseValuesTest, ParseByTypeReadsPrimitivesAndTexts)
{
    EXPECT_EQ(SPU::Parse(Type<int32_t>, "42"), 42);
    // Blanks around a number are ignored, but a string is returned with its blanks, as the text
    // case below shows.
    EXPECT_EQ(SPU::Parse(Type<uint8_t>, " 255 "), 255);
    EXPECT_EQ(SPU::Parse(Type<double>, "-2.5E-3"), -0.0025);
    EXPECT_EQ(SPU::Parse(Type<std::string>, " a b "), " a b ");
    EXPECT_EQ(SPU::Parse(Type<std::string>, ""), "");
    EXPECT_EQ(SPU::Parse(Type<char16_t>, "\u4E2D"), u'\u4E2D');

    struct BoolCase
    {
        const char* text;
        bool value;
    };
    // A whole number is true unless it is 0, so 2 and -3 count as true. The words are read in
    // either letter case and with blanks around them.
    for (const BoolCase& c : {BoolCase{"2", true}, BoolCase{"-3", true}, BoolCase{"0", false},
                              BoolCase{"TRUE", true}, BoolCase{" false ", false}})
    {
        EXPECT_EQ(SPU::Parse(Type<bool>, c.text), c.value) << c.text;
    }
    EXPECT_THROW(SPU::Parse(Type<bool>, "yes"), FormatException);
    EXPECT_THROW(SPU::Parse(Type<int32_t>, "12x"), FormatException);
    // With the type tag an empty number is an error; the template form Parse<int32_t> returns 0
    // for the same text.
    EXPECT_THROW(SPU::Parse(Type<int32_t>, ""), FormatException);
    EXPECT_THROW(SPU::Parse(Type<uint8_t>, "256"), OverflowException);
    EXPECT_THROW(SPU::Parse(Type<char16_t>, "ab"), FormatException);
    EXPECT_THROW(SPU::Parse(Type<char16_t>, "\U0001F600"), FormatException); // two UTF-16 units
    // An unsupported type raises invalid_argument, which keeps it apart from a text that cannot be
    // read.
    EXPECT_THROW(SPU::Parse(Type<Record>, "1"), std::invalid_argument);
}

TEST(StringParseValuesTest, NullTextFailsForEveryType)
{
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<int32_t>, std::nullopt); }), "str is null");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<std::string>, std::nullopt); }), "str is null");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(Type<Vector3>, std::nullopt); }), "str is null");
    EXPECT_EQ(ErrorOf([] { SPU::Parse(typeid(float), std::nullopt); }), "str is null");
    // The null check comes before the type is looked at: even the unsupported Record reports the
    // null text and not its missing parser.
    EXPECT_EQ(ErrorOf([] { SPU::Parse(typeid(Record), std::nullopt); }), "str is null");
}

TEST(StringParseValuesTest, DefaultTextStandsInForAFailedText)
{
    EXPECT_EQ(SPU::Parse(Type<int32_t>, "x", "9"), 9);
    EXPECT_EQ(SPU::Parse(Type<int32_t>, std::nullopt, "9"), 9);
    EXPECT_EQ(SPU::Parse(Type<int32_t>, "4", "9"), 4);
    EXPECT_THROW(SPU::Parse(Type<int32_t>, "x", "y"), FormatException); // a bad default raises
    EXPECT_EQ(std::any_cast<int32_t>(SPU::Parse(typeid(int32_t), "x", "9")), 9);
    // Once "x" has failed, the null default is parsed in its place, and its error is the one that
    // reaches the caller.
    EXPECT_THROW(SPU::Parse(typeid(int32_t), "x", std::nullopt), std::invalid_argument);
}

TEST(StringParseValuesTest, GenericParseGivesTheTypesDefaultForNoText)
{
    EXPECT_EQ(SPU::Parse<int32_t>(std::nullopt), 0);
    EXPECT_EQ(SPU::Parse<int32_t>(""), 0);
    EXPECT_EQ(SPU::Parse<float>("1.5"), 1.5f);
    // The default of an optional is the empty optional, so no text and the number 0 stay
    // distinguishable here.
    EXPECT_EQ(SPU::Parse<std::optional<int32_t>>(""), std::nullopt);
    EXPECT_EQ(SPU::Parse<std::optional<int32_t>>("5"), 5);
    EXPECT_THROW(SPU::Parse<int32_t>("x"), FormatException);

    // The default is for failures only: an empty text is T's default, not the given one.
    EXPECT_EQ(SPU::Parse<int32_t>("x", 7), 7);
    EXPECT_EQ(SPU::Parse<int32_t>("", 7), 0);
    EXPECT_EQ(SPU::Parse<int32_t>("3", 7), 3);

    // Starting at 9 shows that a failed TryParse still writes the variable, setting it to 0.
    float value = 9;
    EXPECT_FALSE(SPU::TryParse("abc", value));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(SPU::TryParse("2.5", value));
    EXPECT_EQ(value, 2.5f);
    // Null text counts as success and gives the default, so a true result does not prove that a
    // number was present.
    EXPECT_TRUE(SPU::TryParse(std::nullopt, value));
    EXPECT_EQ(value, 0.0f);
}

TEST(StringParseValuesTest, RunTimeTypesServePrimitivesTextsAndRegisteredValues)
{
    EXPECT_EQ(std::any_cast<int64_t>(SPU::Parse(typeid(int64_t), "-9000000000")), -9000000000);
    EXPECT_EQ(std::any_cast<bool>(SPU::Parse(typeid(bool), "1")), true);
    EXPECT_EQ(std::any_cast<std::string>(SPU::Parse(typeid(std::string), "t")), "t");
    // The run-time route uses the lenient number list: the empty middle item becomes 0, as with
    // the compile-time tag.
    EXPECT_EQ(std::any_cast<Vector3>(SPU::Parse(typeid(Vector3), "(1,,2)")), Vector3(1, 0, 2));
    EXPECT_THROW(SPU::Parse(typeid(Record), "1"), std::invalid_argument);

    // An empty std::any prints as the empty text, but a filled one of an unsupported type raises.
    EXPECT_EQ(SPU::ToString(std::any()), "");
    EXPECT_EQ(SPU::ToString(std::any(0.1f)), "0.1");
    EXPECT_EQ(SPU::ToString(std::any(true)), "True");
    EXPECT_EQ(SPU::ToString(std::any(std::string("s"))), "s");
    EXPECT_EQ(SPU::ToString(std::any(Rect(1, 2, 3, 4))), "(1,2,3,4)");
    EXPECT_THROW(SPU::ToString(std::any(Record{})), std::invalid_argument);
}

// The general conversion reads the decimal number, by compile-time and by run-time type.
TEST(StringParseValuesTest, DecimalsReadByTheGeneralConversion)
{
    using Platform::Runtime::Boxed;
    using Platform::Runtime::Decimal;
    struct Case
    {
        const char* text;
        const char* read; // nullptr: a format error
    };
    // Trailing zeros after the point survive, so 12.50 does not shrink to 12.5, while a plus sign
    // and a bare final point are dropped. Exponents and grouping commas are not accepted.
    const Case cases[] = {
        {"12.50", "12.50"}, {" -3 ", "-3"}, {"+0.001", "0.001"}, {"7.", "7"},
        {"1e3", nullptr},   {"1,5", nullptr}, {"", nullptr},      {"--1", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        if (c.read == nullptr)
        {
            EXPECT_THROW(SPU::Parse(std::type_identity<Decimal>{}, c.text), FormatException);
            EXPECT_THROW(SPU::Parse(typeid(Decimal), c.text), FormatException);
            continue;
        }
        EXPECT_EQ(Boxed(SPU::Parse(std::type_identity<Decimal>{}, c.text)).ToString(), c.read);
        // The run-time result must hold exactly a Decimal, or any_cast would throw.
        const Decimal boxed = std::any_cast<Decimal>(SPU::Parse(typeid(Decimal), c.text));
        EXPECT_EQ(SPU::ToString(std::any(boxed)), c.read);
    }
    EXPECT_EQ(Boxed(SPU::Parse<Decimal>("x", Decimal{5, 0, 0, 0})).ToString(), "5");
}

TEST(StringParseValuesTest, ToStringDispatchesByType)
{
    EXPECT_EQ(SPU::ToString(true), "True");
    // A float prints with at most seven significant digits, so 12345678 is rounded to 1.234568E+07
    // and loses its last digit.
    EXPECT_EQ(SPU::ToString(12345678.0f), "1.234568E+07");
    EXPECT_EQ(SPU::ToString(0.00001), "1E-05");
    EXPECT_EQ(SPU::ToString(uint64_t{18446744073709551615u}), "18446744073709551615");
    EXPECT_EQ(SPU::ToString(u'\u4E2D'), "\u4E2D");
    EXPECT_EQ(SPU::ToString(std::string("x")), "x");
    EXPECT_EQ(SPU::ToString(std::optional<int32_t>()), "");
    EXPECT_EQ(SPU::ToString(std::optional<int32_t>(4)), "4");
    EXPECT_EQ(SPU::ToString(Mood::Odd), "3"); // the number, not the name
    // Values without a form of their own print their default text, which keeps one decimal.
    EXPECT_EQ(SPU::ToString(Vector2(0.26f, 1.0f)), "(0.3, 1.0)");
    EXPECT_EQ(SPU::ToString(Rect(1, 2, 3, 4)), "(1,2,3,4)");
    EXPECT_EQ(SPU::ToString(Color32(255, 0, 0, 255)), "(255,0,0,255)");
}

TEST(StringParseValuesTest, ElementListsOfTheArrayType)
{
    EXPECT_EQ(SPU::Parse(Type<Ints>, "(1, 2 ,3)"), (Ints{1, 2, 3}));
    // Empty brackets and a blank text both mean a list without items, not a list with one empty
    // item.
    EXPECT_EQ(SPU::Parse(Type<Ints>, "()"), Ints{});
    EXPECT_EQ(SPU::Parse(Type<Ints>, " "), Ints{});
    EXPECT_THROW(SPU::Parse(Type<Ints>, "1,,2"), FormatException); // items are read strictly
    EXPECT_EQ(SPU::Parse(Type<Texts>, "(a,b)"), (Texts{"a", "b"}));
    // For strings an empty item is a valid value and is kept, whereas the strict integer list
    // above rejects it.
    EXPECT_EQ(SPU::Parse(Type<Texts>, "a,,b"), (Texts{"a", "", "b"}));
    EXPECT_EQ(SPU::ToString(Texts{"a", "b"}), "(a,b)");
    EXPECT_EQ(SPU::ToString(Ints{1, 2, 3}), "(1,2,3)");

    // The empty array prints as the empty text, which reads back as an empty array.
    EXPECT_EQ(SPU::ToString(Ints{}), "");
    EXPECT_EQ(SPU::Parse<Ints>(SPU::ToString(Ints{})), Ints{});
    EXPECT_EQ(SPU::Parse(Type<Ints>, SPU::ToString(Ints{})), Ints{});
}

TEST(StringParseValuesTest, GenericArrayParseTakesEmptyItemsAsDefaults)
{
    struct Case
    {
        std::optional<std::string_view> text;
        char separator;
        Ints values;
    };
    // Brackets are stripped even when nested, blanks including the ideographic space are trimmed,
    // and a trailing separator adds one more item: "1," gives 1 and 0.
    const Case cases[] = {
        {"1,,2", ',', {1, 0, 2}}, {"( 4 | 5 )", '|', {4, 5}},          {std::nullopt, ',', {}}, {"", ',', {}},
        {"((7))", ',', {7}},      {" 1 ,\u3000 2\u3000", ',', {1, 2}}, {"1,", ',', {1, 0}},
    };
    for (const Case& c : cases)
    {
        // The leftover 9 must be gone after each call, including those for null and empty text, so
        // the list is replaced and not appended to.
        Ints parsed{9};
        EXPECT_TRUE(SPU::ParseArray<int32_t>(c.text, parsed, c.separator)) << c.text.value_or("null");
        EXPECT_EQ(parsed, c.values) << c.text.value_or("null");
    }
    Ints parsed{9};
    // With ';' as separator the items are "1" and "2,3". The second fails, and the list is left
    // empty without the 1 already read.
    EXPECT_FALSE(SPU::ParseArray<int32_t>("1;2,3", parsed, ';')); // "2,3" is no number
    EXPECT_TRUE(parsed.empty());
    EXPECT_THROW(SPU::ParseArray<int32_t>("1,x"), FormatException);
    EXPECT_EQ(SPU::ParseArray<float>("(0.5, -1)"), (std::vector<float>{0.5f, -1.0f}));
    EXPECT_EQ(SPU::ArrayToString(std::vector<bool>{true, false}), "(True,False)");
}

TEST(StringParseValuesTest, EnumerationsReadNumbersOfTheirUnderlyingType)
{
    EXPECT_EQ(SPU::Parse(Type<Mood>, "3"), Mood::Odd);
    EXPECT_EQ(SPU::Parse(Type<Mood>, " +2 "), Mood::Glad);
    EXPECT_EQ(static_cast<int32_t>(SPU::Parse(Type<Mood>, "-7")), -7); // also a number without a member
    // Empty text gives the number 0, which no member of Mood has, so callers may receive a value
    // without a name.
    EXPECT_EQ(SPU::Parse<Mood>(""), Mood{});
    EXPECT_THROW(SPU::Parse(Type<Mood>, "3.0"), FormatException);
    // The range comes from the underlying type: 300 is a valid int32_t but exceeds the 127 that
    // int8_t can hold.
    EXPECT_THROW(SPU::Parse(Type<Tiny>, "300"), OverflowException);
    // Blank text raises invalid_argument here, not the FormatException that other unreadable
    // enumeration texts raise.
    EXPECT_THROW(SPU::Parse(Type<Mood>, " "), std::invalid_argument);
}

// Lookup callback for ParseEnumNames. It knows the members of Mood only and returns false for
// other types and unknown names, leaving value untouched. Names are compared exactly, so letter
// case matters.
bool MoodMember(std::type_index type, std::string_view name, int64_t& value)
{
    if (type != typeid(Mood))
    {
        return false;
    }
    for (const auto& [member, number] : {std::pair{"Calm", 1}, std::pair{"Glad", 2}, std::pair{"Odd", 3}})
    {
        if (name == member)
        {
            value = number;
            return true;
        }
    }
    return false;
}

TEST(StringParseValuesTest, EnumerationNamesCombineAndMustAllExist)
{
    using StringParseDetail::ParseEnumNames;
    EXPECT_EQ(ParseEnumNames("Glad", typeid(Mood), &MoodMember), 2);
    EXPECT_EQ(ParseEnumNames("Calm, Glad", typeid(Mood), &MoodMember), 3);
    // The numbers are combined bit by bit: 1 | 3 is 3, where a sum would give 4. The pair above
    // cannot show this, since 1 + 2 and 1 | 2 are both 3.
    EXPECT_EQ(ParseEnumNames("Calm,Odd", typeid(Mood), &MoodMember), 3);
    EXPECT_EQ(ErrorOf([] { ParseEnumNames("calm", typeid(Mood), &MoodMember); }),
              "Requested value 'calm' was not found."); // letter case as declared
    // The gap between the commas is looked up as an empty name and fails; it is not skipped.
    EXPECT_EQ(ErrorOf([] { ParseEnumNames("Calm,,Glad", typeid(Mood), &MoodMember); }),
              "Requested value '' was not found.");
    EXPECT_THROW(ParseEnumNames("", typeid(Mood), &MoodMember), std::invalid_argument);
    // The callback serves Mood only, so even a name that Mood has is unknown for this type.
    EXPECT_THROW(ParseEnumNames("Glad", typeid(Tiny), &MoodMember), std::invalid_argument);
}

TEST(StringParseValuesTest, RegistryHoldsTheNineValueTypes)
{
    EXPECT_NE(SPU::GetParser(typeid(Vector2)), nullptr);
    EXPECT_NE(SPU::GetParser(typeid(Curve)), nullptr);
    EXPECT_NE(SPU::GetParser(typeid(Platform::Engine::Gradient)), nullptr);
    EXPECT_NE(SPU::GetParser(typeid(Color32)), nullptr);
    // Numbers and lists have no registry entry although Parse reads them, so a null result here
    // does not mean that a type is unsupported.
    EXPECT_EQ(SPU::GetParser(typeid(int32_t)), nullptr);
    EXPECT_EQ(SPU::GetParser(typeid(Ints)), nullptr);
    EXPECT_EQ(SPU::GetParser(typeid(Record)), nullptr);
    EXPECT_EQ(SPU::GetParser(typeid(Platform::Engine::AnimationCurve)), nullptr);

    const StringParser* rect = SPU::GetParser(typeid(Rect));
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(std::any_cast<Rect>(rect->Parse("(1,2,3,4)")), Rect(1, 2, 3, 4));
    EXPECT_EQ(rect->ToString(Rect(0.5f, 0, 1, 1)), "(0.5,0,1,1)");
    // The parser casts the std::any to its own type, so a value of another type raises instead of
    // printing something wrong.
    EXPECT_THROW(rect->ToString(std::string("not a rect")), std::bad_any_cast);
}

// The using-declaration makes the inherited AddParser public in this struct, so the test can call
// it directly.
struct Registrar : StringParseUtility
{
    using StringParseUtility::AddParser;
};

// Overrides nothing, so it shows what the base class does by itself and serves as a harmless
// second parser.
class NoForm : public StringParser
{
};

TEST(StringParseValuesTest, AddingASecondParserForATypeFailsAndKeepsTheFirst)
{
    // The address is remembered before the failed call, because comparing it afterwards proves
    // that the entry was not replaced.
    const StringParser* first = SPU::GetParser(typeid(Vector2));
    EXPECT_THROW(Registrar::AddParser(typeid(Vector2), std::make_unique<NoForm>()),
                 Platform::Runtime::ArgumentException);
    EXPECT_EQ(SPU::GetParser(typeid(Vector2)), first);
    // Had the new parser taken over, this would fail, as NoForm yields an empty std::any for each
    // text.
    EXPECT_EQ(SPU::Parse(Type<Vector2>, "1,2"), Vector2(1, 2));

    // The base parser has no form of its own.
    const NoForm base;
    EXPECT_FALSE(base.Parse("1,2").has_value());
    EXPECT_EQ(base.ToString(std::any()), "");
}

TEST(StringParseValuesTest, NumbersWithDefaultsNeverFail)
{
    struct IntCase
    {
        std::string_view text;
        int32_t value;
    };
    // 2147483648 is one above the int32_t maximum and gives the default, while -2147483648 is the
    // minimum and is still read. A decimal point makes the text unreadable as an integer even when
    // the fraction is 0.
    for (const IntCase& c :
         {IntCase{"", -1}, IntCase{"12x", -1}, IntCase{" 12 ", 12}, IntCase{"2147483648", -1},
          IntCase{"-2147483648", INT32_MIN}, IntCase{"1.0", -1}})
    {
        EXPECT_EQ(SPU::IntParse(c.text, -1), c.value) << c.text;
    }
    // 1e39 is beyond the range of float, so the default is returned and not infinity.
    EXPECT_EQ(SPU::FloatParse("1e39", 5.0f), 5.0f);
    EXPECT_EQ(SPU::FloatParse("1e-3", 5.0f), 0.001f);
    EXPECT_EQ(SPU::FloatParse("1,5", 5.0f), 5.0f); // no grouping
    EXPECT_EQ(SPU::LongParse("-9223372036854775808", 1), INT64_MIN);
    EXPECT_EQ(SPU::LongParse("9223372036854775808", 1), 1);
    EXPECT_EQ(SPU::UlongParse("18446744073709551615", 3), UINT64_MAX);
    // A negative text gives the default; it does not wrap round to the largest unsigned number.
    EXPECT_EQ(SPU::UlongParse("-1", 3), 3u);

    const Texts items{"1.5", "", "x", " 7 "};
    struct ItemCase
    {
        int32_t index;
        float floatValue;
        int32_t intValue;
    };
    // An index below 0 or past the end gives the default, just like an empty or unreadable item.
    // Item 0 differs by type: "1.5" is a float but no integer, so the integer reader returns -1.
    for (const ItemCase& c : {ItemCase{0, 1.5f, -1}, ItemCase{1, -1, -1}, ItemCase{2, -1, -1},
                              ItemCase{3, 7.0f, 7}, ItemCase{-1, -1, -1}, ItemCase{4, -1, -1}})
    {
        EXPECT_EQ(SPU::FloatParseListString(items, c.index, -1.0f), c.floatValue) << c.index;
        EXPECT_EQ(SPU::IntParseListString(items, c.index, -1), c.intValue) << c.index;
    }
    EXPECT_EQ(SPU::IntParseListString({}, 0, 4), 4); // no list
}

TEST(StringParseValuesTest, Utf8ConversionsAndPrefixTest)
{
    EXPECT_EQ(SPU::GetUTF8StringBytes("\u4E2D"), (std::vector<uint8_t>{0xE4, 0xB8, 0xAD}));
    EXPECT_EQ(SPU::GetUTF8StringBytes(""), std::vector<uint8_t>{});
    // The byte FF cannot occur in UTF-8, so it is replaced by the three bytes of U+FFFD and not
    // passed through.
    EXPECT_EQ(SPU::GetUTF8StringBytes("a\xFF"), (std::vector<uint8_t>{'a', 0xEF, 0xBF, 0xBD}));
    EXPECT_EQ(SPU::GetUTF8String({}), "");
    const std::vector<uint8_t> bytes{0xE4, 0xB8, 0xAD, 'x'};
    EXPECT_EQ(SPU::GetUTF8String(bytes), "\u4E2Dx");
    // C3 opens a two-byte sequence that breaks off here, so it becomes one replacement character.
    const std::vector<uint8_t> broken{'a', 0xC3};
    EXPECT_EQ(SPU::GetUTF8String(broken), "a\uFFFD");

    struct Case
    {
        std::string_view text;
        // Counted in UTF-16 units, not in bytes of the UTF-8 text.
        size_t start;
        std::string_view prefix;
        bool result;
    };
    // A start equal to the length is allowed and matches the empty prefix; one step further fails
    // even for that. The last text shows the unit: its first character takes three bytes but one
    // UTF-16 unit, so 'a' is found at 1.
    const Case cases[] = {
        {"abc", 1, "bc", true},    {"abc", 2, "bc", false},       {"abc", 3, "", true}, {"abc", 4, "", false},
        {"abc", 0, "abcd", false}, {"\U0001F600a", 2, "a", true}, // a pair is two units
        {"\u4E2Da", 1, "a", true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SPU::StartsWith(c.text, c.start, c.prefix), c.result) << c.text << " " << c.start;
    }
}
} // namespace
