/*
 * Checks the boxed value type that holds any runtime value together with its exact type, and the
 * typed list and dictionary built on it. The fixture registers two enums, a struct and a class,
 * which the tests then box and look up by type or field name. The tests separate exact unboxing
 * (Get) from conversion (ConvertTo), and value semantics from shared objects. Failures come as
 * distinct exceptions for a wrong type, a number out of range and an unreadable text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>

#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistryBuilder.h"

using namespace Platform::Runtime;

namespace
{

// Red has the same number as Shade's Dark, so the equality test can show that the enum type counts
// as well as the number.
enum class Color : int32_t
{
    Red = 1,
    Green = 2,
};
enum class Shade : int32_t
{
    Dark = 1,
};
// Registered as a struct: boxes compare it field by field and each box has its own copy.
struct Size
{
    float width = 0;
    float height = 0;
};
// Registered as a class and boxed through a shared pointer: boxes share the object and compare by
// identity.
struct Node
{
    int32_t value = 0;
};

class BoxedTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag once;
        // Google Test can call the suite set-up again when tests are repeated in one process; the
        // flag keeps the types from being registered twice.
        std::call_once(
            once,
            []
            {
                DefineEnum<Color>("Test.Color")
                    .Member("Red", Color::Red)
                    .Member("Green", Color::Green)
                    .Register();
                DefineEnum<Shade>("Test.Shade").Member("Dark", Shade::Dark).Register();
                // The Text function supplies what ToString gives for a Size. It boxes each float
                // so that the parts follow the runtime's own number format: {1.5, 2} becomes
                // "(1.5, 2)".
                DefineStruct<Size>("Test.Size")
                    .Field("width", &Size::width)
                    .Field("height", &Size::height)
                    .Text(
                        [](const Size& s)
                        { return "(" + Boxed(s.width).ToString() + ", " + Boxed(s.height).ToString() + ")"; })
                    .Register();
                DefineClass<Node>("Test.Node").Field("value", &Node::value).Register();
            });
    }
};

// Builds lo divided by ten to the power of scale. The last word holds the scale from bit 16 up and
// the sign in bit 31: MakeDecimal(5, 3, true) passes 0x80030000 and means -0.005.
Decimal MakeDecimal(uint32_t lo, unsigned scale, bool negative = false)
{
    return *Decimal::FromWords(lo, 0, 0, (scale << 16) | (negative ? 0x80000000u : 0));
}

TEST_F(BoxedTest, EqualsIsTheRuntimesBoxedEquality)
{
    // Boxed once and used on both sides of a case, so that "one block" and "one object" really
    // compare a thing with itself.
    const auto bytes = Boxed::Bytes({1, 2});
    const auto node = Boxed::From(std::make_shared<Node>());
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        Boxed a;
        Boxed b;
        bool equal;
    };
    // Numbers of different types are unequal even when their values match. Within a type the value
    // counts and not its bits: 0 equals -0, decimal 1.0 equals 1.00, and NaN equals NaN, unlike
    // the C++ operator.
    const Case cases[] = {
        {"null, null", Boxed(), Boxed(), true},
        {"null, empty text", Boxed(), Boxed(""), false},
        {"same texts", Boxed("abc"), Boxed(std::string("abc")), true},
        {"int 7, int 7", Boxed(7), Boxed(7), true},
        {"int 7, long 7", Boxed(7), Boxed(int64_t{7}), false},
        {"int 7, uint 7", Boxed(7), Boxed(7u), false},
        {"short -1, ushort 65535", Boxed(int16_t{-1}), Boxed(uint16_t{65535}), false},
        {"char A, ushort 65", Boxed(u'A'), Boxed(uint16_t{65}), false},
        {"true, int 1", Boxed(true), Boxed(1), false},
        {"single 1, double 1", Boxed(1.0f), Boxed(1.0), false},
        {"NaN, NaN", Boxed(nan), Boxed(nan), true},
        {"0, -0", Boxed(0.0), Boxed(-0.0), true},
        {"decimal 1.0, 1.00", Boxed(MakeDecimal(10, 1)), Boxed(MakeDecimal(100, 2)), true},
        {"decimal 0, -0", Boxed(MakeDecimal(0, 0)), Boxed(MakeDecimal(0, 3, true)), true},
        {"decimal 1, -1", Boxed(MakeDecimal(1, 0)), Boxed(MakeDecimal(1, 0, true)), false},
        {"same enum", Boxed::From(Color::Red), Boxed::From(Color::Red), true},
        {"enums of two types", Boxed::From(Color::Red), Boxed::From(Shade::Dark), false},
        {"enum and its number", Boxed::From(Color::Red), Boxed(1), false},
        {"structs with equal fields", Boxed::From(Size{1, 2}), Boxed::From(Size{1, 2}), true},
        {"structs differing", Boxed::From(Size{1, 2}), Boxed::From(Size{1, 3}), false},
        {"one object", node, node, true},
        {"two equal objects", node, Boxed::From(std::make_shared<Node>()), false},
        {"one block", bytes, bytes, true},
        {"two equal blocks", bytes, Boxed::Bytes({1, 2}), false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.what;
        EXPECT_EQ(c.b.Equals(c.a), c.equal) << c.what;
        // Equal values must hash alike, or a hash lookup would miss them: 10 with scale 1 and 100
        // with scale 2 need one hash. Unequal values may collide, so they are not checked.
        if (c.equal)
        {
            EXPECT_EQ(c.a.Hash(), c.b.Hash()) << c.what;
        }
    }
}

TEST_F(BoxedTest, GetUnboxesOnlyTheExactType)
{
    EXPECT_EQ(Boxed(7).Get<int32_t>(), 7);
    EXPECT_THROW(Boxed(int64_t{7}).Get<int32_t>(), BoxedCastError);
    EXPECT_THROW(Boxed(7).Get<double>(), BoxedCastError);
    // Null depends on the wanted type: a plain number throws, while text gives an empty string, an
    // optional gives nullopt and a shared pointer gives nullptr.
    EXPECT_THROW(Boxed().Get<int32_t>(), BoxedCastError);
    EXPECT_THROW(Boxed(1).Get<Color>(), BoxedCastError);
    EXPECT_EQ(Boxed().Get<std::string>(), "");
    EXPECT_EQ(Boxed().Get<std::optional<std::string>>(), std::nullopt);
    EXPECT_EQ(Boxed("x").Get<std::optional<std::string>>(), "x");
    EXPECT_EQ(Boxed(2.5f).Get<std::optional<float>>(), 2.5f);
    EXPECT_EQ(Boxed().Get<std::shared_ptr<Node>>(), nullptr);
    EXPECT_THROW(Boxed("x").Get<std::shared_ptr<Node>>(), BoxedCastError);

    const std::vector<int32_t> numbers = {3, -1};
    const Boxed array = Boxed::From(numbers);
    EXPECT_EQ(array.Type(), &TypeOf<std::vector<int32_t>>());
    EXPECT_EQ(array.Get<std::vector<int32_t>>(), numbers);
    EXPECT_THROW(array.Get<std::vector<int64_t>>(), BoxedCastError);
    const std::vector<uint8_t> block = {0, 9};
    EXPECT_EQ(Boxed::From(block).Get<std::vector<uint8_t>>(), block);

    // A struct is held by value: changing one box through a field leaves its copies alone.
    Boxed first = Boxed::From(Size{1, 2});
    // Taken before the change, so it must keep the width 1 when the first box gets 5.
    const Boxed copy = first;
    TypeOf<Size>().FindField("width")->SetValue(first, 5.0f);
    EXPECT_EQ(first.Get<Size>().width, 5.0f);
    EXPECT_EQ(copy.Get<Size>().width, 1.0f);
    // An object is shared: the change shows through every box.
    Boxed object = Boxed::From(std::make_shared<Node>());
    // Copies the box and not the node; both lead to one object, so the 9 set through the first is
    // read through this one.
    const Boxed alias = object;
    TypeOf<Node>().FindField("value")->SetValue(object, 9);
    EXPECT_EQ(alias.Get<std::shared_ptr<Node>>()->value, 9);
}

TEST_F(BoxedTest, ConvertToFollowsTheRuntimesConversions)
{
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Floats and decimals follow
    // the same rule, as -2.5 gives -2 and -3.5 gives -4.
    EXPECT_EQ(Boxed(2.5).ConvertTo<int32_t>(), 2);
    EXPECT_EQ(Boxed(3.5).ConvertTo<int32_t>(), 4);
    EXPECT_EQ(Boxed(-2.5f).ConvertTo<int32_t>(), -2);
    EXPECT_EQ(Boxed(MakeDecimal(25, 1)).ConvertTo<int64_t>(), 2);
    EXPECT_EQ(Boxed(MakeDecimal(35, 1, true)).ConvertTo<int64_t>(), -4);
    EXPECT_EQ(Boxed(" -7 ").ConvertTo<int32_t>(), -7);
    EXPECT_EQ(Boxed("+12").ConvertTo<uint8_t>(), 12);
    EXPECT_EQ(Boxed(true).ConvertTo<int32_t>(), 1);
    EXPECT_EQ(Boxed(5u).ConvertTo<int32_t>(), 5);
    EXPECT_EQ(Boxed(u'A').ConvertTo<int32_t>(), 65);
    EXPECT_EQ(Boxed::From(Color::Green).ConvertTo<int64_t>(), 2);
    EXPECT_EQ(Boxed(65).ConvertTo<char16_t>(), u'A');
    EXPECT_EQ(Boxed("é").ConvertTo<char16_t>(), u'é');
    // 2^63 is one more than the largest signed 64-bit number, so it would not survive a detour
    // through int64_t.
    EXPECT_EQ(Boxed(uint64_t{1} << 63).ConvertTo<uint64_t>(), uint64_t{1} << 63);
    EXPECT_FLOAT_EQ(Boxed(7).ConvertTo<float>(), 7.0f);
    EXPECT_DOUBLE_EQ(Boxed("1.5e3").ConvertTo<double>(), 1500.0);
    EXPECT_TRUE(Boxed(" TRUE ").ConvertTo<bool>());
    EXPECT_FALSE(Boxed(0.0).ConvertTo<bool>());
    EXPECT_EQ(Boxed(12).ConvertTo<std::string>(), "12");

    // The exception tells the cause: overflow for a number outside the target's range (3e10 is
    // above 2147483647, and NaN counts too), format for a text that cannot be read, and cast where
    // the two types have no conversion.
    EXPECT_THROW(Boxed(3e10).ConvertTo<int32_t>(), BoxedOverflowError);
    EXPECT_THROW(Boxed(std::nan("")).ConvertTo<int32_t>(), BoxedOverflowError);
    EXPECT_THROW(Boxed(-1).ConvertTo<uint32_t>(), BoxedOverflowError);
    EXPECT_THROW(Boxed(300).ConvertTo<uint8_t>(), BoxedOverflowError);
    EXPECT_THROW(Boxed("99999999999").ConvertTo<int32_t>(), BoxedOverflowError);
    EXPECT_THROW(Boxed("x").ConvertTo<int32_t>(), BoxedFormatError);
    // A text is not rounded on the way to an integer, although the double 2.5 is.
    EXPECT_THROW(Boxed("1.5").ConvertTo<int32_t>(), BoxedFormatError);
    EXPECT_THROW(Boxed("yes").ConvertTo<bool>(), BoxedFormatError);
    EXPECT_THROW(Boxed("ab").ConvertTo<char16_t>(), BoxedFormatError);
    EXPECT_THROW(Boxed(1.5).ConvertTo<char16_t>(), BoxedCastError);
    EXPECT_THROW(Boxed(u'A').ConvertTo<double>(), BoxedCastError);
    EXPECT_THROW(Boxed().ConvertTo<int32_t>(), BoxedCastError);
    EXPECT_THROW(Boxed::From(std::make_shared<Node>()).ConvertTo<int32_t>(), BoxedCastError);
}

TEST_F(BoxedTest, TextsConvertByTheRuntimesNumberRules)
{
    using namespace std::string_literals;
    // The s suffix keeps the null characters in the string; a plain literal would end at the 7.
    // Nulls after the number are ignored.
    EXPECT_EQ(Boxed("7\0\0"s).ConvertTo<int32_t>(), 7);
    EXPECT_EQ(Boxed("18446744073709551615").ConvertTo<uint64_t>(), UINT64_MAX);
    EXPECT_THROW(Boxed("18446744073709551616").ConvertTo<uint64_t>(), BoxedOverflowError);
    // Too large for a double is an error, but too small is not: 1e-400 becomes 0.
    EXPECT_THROW(Boxed("1e400").ConvertTo<double>(), BoxedOverflowError);
    EXPECT_EQ(Boxed("1e-400").ConvertTo<double>(), 0.0);
    EXPECT_TRUE(std::isnan(Boxed(" NaN ").ConvertTo<double>()));
    EXPECT_THROW(Boxed("0x10").ConvertTo<double>(), BoxedFormatError);
    // U+3000 is a wide space outside ASCII, so trimming must know Unicode white space as well as
    // the trailing null.
    EXPECT_TRUE(Boxed("\u3000True\0"s).ConvertTo<bool>());
}

TEST_F(BoxedTest, ToStringOfEveryKind)
{
    // Floats show up to 7 significant digits and doubles up to 15, so 12345678 becomes
    // 1.234568E+07. Decimals keep their scale (1.50), negative zero loses its sign, and an enum
    // value without a member shows its number. A lone surrogate has no UTF-8 form and becomes the
    // replacement character U+FFFD.
    const struct
    {
        Boxed value;
        const char* text;
    } cases[] = {
        {Boxed(), ""},
        {Boxed(true), "True"},
        {Boxed(false), "False"},
        {Boxed(int8_t{-128}), "-128"},
        {Boxed(uint64_t{18446744073709551615ull}), "18446744073709551615"},
        {Boxed(int64_t{-9223372036854775807LL - 1}), "-9223372036854775808"},
        {Boxed(0.1f), "0.1"},
        {Boxed(1e-5f), "1E-05"},
        {Boxed(12345678.0f), "1.234568E+07"},
        {Boxed(1.0 / 3.0), "0.333333333333333"},
        {Boxed(-0.0), "0"},
        {Boxed(std::numeric_limits<double>::infinity()), "Infinity"},
        {Boxed(std::nan("")), "NaN"},
        {Boxed(MakeDecimal(150, 2)), "1.50"},
        {Boxed(MakeDecimal(5, 3, true)), "-0.005"},
        {Boxed(u'é'), "é"},
        {Boxed(char16_t{0xD800}), "\xEF\xBF\xBD"},
        {Boxed("text"), "text"},
        {Boxed::From(Color::Green), "Green"},
        {Boxed::Enum(TypeOf<Color>(), 9), "9"},
        {Boxed::From(Size{1.5f, 2}), "(1.5, 2)"},
        {Boxed::From(std::make_shared<Node>()), "Test.Node"},
        {Boxed::Bytes({1}), "System.Byte[]"},
        {Boxed::List(BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::string>()))),
         "System.Collections.Generic.List`1[System.String]"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.value.ToString(), c.text);
    }
}

TEST_F(BoxedTest, ContainersCheckTheirElements)
{
    auto texts = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<std::string>()));
    texts->Add("a");
    texts->Add(Boxed());
    // The type check comes before the insert: the refused number leaves the count at 2. Null was
    // accepted because text may be null, while the int32_t list below refuses it.
    EXPECT_THROW(texts->Add(1), BoxedCastError);
    EXPECT_EQ(texts->Count(), 2u);

    auto numbers = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<int32_t>()));
    EXPECT_THROW(numbers->Add(Boxed()), BoxedCastError);
    EXPECT_THROW(numbers->At(0), std::out_of_range);

    // With Boxed as the element type the list takes numbers, null and even another list.
    auto anything = BoxedList::Create(TypeRegistry::Instance().ListOf(TypeOf<Boxed>()));
    anything->Add(1);
    anything->Add(Boxed());
    anything->Add(Boxed::List(texts));
    EXPECT_EQ(anything->Count(), 3u);

    // An array type needs its length at creation: elements start at zero, Set replaces them and
    // Add is refused because the length is fixed.
    auto array = BoxedList::Create(TypeOf<std::vector<int32_t>>(), 3);
    EXPECT_EQ(array->At(2).Get<int32_t>(), 0);
    array->Set(1, 4);
    EXPECT_THROW(array->Add(1), std::logic_error);
    EXPECT_THROW(BoxedList::Create(TypeOf<int>()), std::logic_error);

    // Insertion order; setting a key keeps its place; keys are unique and never null.
    auto table = BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(TypeOf<std::string>(), TypeOf<Boxed>()));
    table->Add("b", 1);
    table->Add("a", 2);
    // Replaces the value under "b" in place, so entry 0 is still "b", now "three"; the new key "c"
    // goes to the end as entry 2.
    table->Set("b", "three");
    table->Set("c", Boxed());
    ASSERT_EQ(table->Count(), 3u);
    EXPECT_EQ(table->Entries()[0].first.ToString(), "b");
    EXPECT_EQ(table->Entries()[0].second.ToString(), "three");
    EXPECT_EQ(table->Entries()[2].first.ToString(), "c");
    EXPECT_EQ(table->Find("a")->Get<int32_t>(), 2);
    // A missing key gives a null pointer and no exception, so callers must test the result before
    // using it.
    EXPECT_EQ(table->Find("z"), nullptr);
    // Add refuses a key that is already there, where Set would overwrite it. A null key is also a
    // bad argument, while a key of the wrong type is a cast error.
    EXPECT_THROW(table->Add("a", 1), std::invalid_argument);
    EXPECT_THROW(table->Add(Boxed(), 1), std::invalid_argument);
    EXPECT_THROW(table->Add(1, 1), BoxedCastError);
}

} // namespace
