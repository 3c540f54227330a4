// Base-32 ids, RRGGBBAA colours, enumeration conversions, vector and colour texts, decimal and byte
// arrays, and the conversions of boxed objects.
#include "framework/serialization/ConvertUtility.h"

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/StringParseUtility.h"
#include "framework/serialization/TypeUtility.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/FormatException.h"
#include "platform/runtime/OrderedDictionary.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <mutex>

using namespace CorvaFramework;
using namespace Platform::Runtime;
using Platform::Engine::Color;
using Platform::Engine::LogType;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Engine::Vector4;

namespace
{

enum class Mood : int32_t
{
    Calm = 1,
    Glad = 2,
    Cross = -4,
};

enum class Small : uint8_t
{
    Zero = 0,
    One = 1,
};

// Another namespace's type that shares an engine type's short name.
struct OtherVector2
{
    float u = 0;
};

class ConvertUtilityTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The registry outlives a single run of the suite, while the set-up can run again, for
        // instance with gtest_repeat; the flag keeps the types from being registered twice.
        static std::once_flag once;
        std::call_once(
            once,
            []
            {
                DefineEnum<Mood>("CorvaTest.ConvertMood")
                    .Member("Calm", Mood::Calm)
                    .Member("Glad", Mood::Glad)
                    .Member("Cross", Mood::Cross)
                    .Register();
                DefineEnum<Small>("CorvaTest.ConvertSmall")
                    .Member("Zero", Small::Zero)
                    .Member("One", Small::One)
                    .Register();
                DefineStruct<OtherVector2>("CorvaTest.Vector2").Field("u", &OtherVector2::u).Register();
            });
        TypeUtility::EngineTypes();
    }

    static const TypeInfo& MoodType() { return TypeOf<Mood>(); }
    static const TypeInfo& SmallType() { return TypeOf<Small>(); }
    static const TypeInfo& Builtin(TypeKind kind) { return TypeRegistry::Instance().Builtin(kind); }
};

void ExpectColor(const Color& actual, const Color& expected, const std::string& label)
{
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << label;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << label;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << label;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << label;
}

TEST_F(ConvertUtilityTest, IdsAreBase32TextAndBack)
{
    struct Case
    {
        uint64_t value;
        const char* text;
    };
    // The digits are 0 to 9 and a to v, most significant first: 1023 = 31 * 32 + 31 gives vv. The
    // largest id needs 13 digits, twelve of 5 bits and a leading f for the remaining 4 bits.
    for (const Case& c : {Case{0, "0"}, Case{31, "v"}, Case{32, "10"}, Case{1023, "vv"}, Case{1024, "100"},
                          Case{std::numeric_limits<uint64_t>::max(), "fvvvvvvvvvvvv"}})
    {
        EXPECT_EQ(ConvertUtility::uLong2Str(c.value), c.text);
        EXPECT_EQ(ConvertUtility::Str2uLong(c.text), c.value) << c.text;
    }
    // Characters that are no digit count as 0 but keep their place, one per UTF-16 unit.
    struct Loose
    {
        const char* text;
        uint64_t value;
    };
    // Upper case V is no digit, so 1V is 1 * 32 + 0. An accented letter is one UTF-16 unit and
    // moves the 1 up one place; the emoji is two units, giving 32 * 32 = 1024. Fourteen digits of
    // v are 70 set bits, more than the 64 the result holds, and give the maximum.
    for (const Loose& c : {Loose{"", 0}, Loose{"V", 0}, Loose{"1V", 32}, Loose{" 1", 1}, Loose{"1-", 32},
                           Loose{"1\xC3\xA9", 32}, Loose{"1\xF0\x9F\x98\x80", 1024}, Loose{"w", 0},
                           Loose{"vvvvvvvvvvvvvv", std::numeric_limits<uint64_t>::max()}})
    {
        EXPECT_EQ(ConvertUtility::Str2uLong(c.text), c.value) << c.text;
    }
}

TEST_F(ConvertUtilityTest, ColoursAreRrGgBbAaHex)
{
    struct Case
    {
        Color color;
        const char* hex;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A channel is multiplied by 255, rounded and written with at least two digits, so 2 becomes
    // 510 = 1FE and -0.01 becomes -2.55, rounded to -3 = FFFFFFFD. The text is then longer than
    // eight digits and its channels no longer start at fixed places.
    for (const Case& c : {
             Case{{1, 0.5f, 0, 1}, "FF8000FF"},                // 127.5 rounds to 128
             Case{{5.0f / 510, 1.0f / 510, 1, 1}, "0200FFFF"}, // 2.5 and 0.5 round to even
             Case{{0, 0, 0, 0}, "00000000"},
             Case{{2, 0, 0, 1}, "1FE0000FF"},           // above 255: more digits
             Case{{-0.01f, 0, 0, 1}, "FFFFFFFD0000FF"}, // negative: 32-bit two's complement
             Case{{nan, 0, 0, 1}, "800000000000FF"},
         })
    {
        EXPECT_EQ(ConvertUtility::ColorToHex(c.color), c.hex);
    }

    struct Read
    {
        const char* text;
        Color color;
    };
    // Hash marks are dropped wherever they stand, the rest is read in pairs, and a missing channel
    // is 1. In ff00 0080 the pairs are ff, 00, a blank with 0, and 08, so alpha is 8; the ninth
    // character is left over and ignored, like the zz after a full colour.
    for (const Read& c : {
             Read{"80ff00", {128 / 255.0f, 1, 0, 1}},
             Read{"#", {1, 1, 1, 1}},
             Read{"12", {18 / 255.0f, 1, 1, 1}},
             Read{"#FF0000", {1, 0, 0, 1}},
             Read{"AbCdEf12", {0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 0x12 / 255.0f}},
             Read{"11223344zz", {0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 0x44 / 255.0f}},
             Read{"ff00 0080", {1, 0, 0, 8 / 255.0f}}, // a blank beside a digit
             Read{"#80#ff#00", {128 / 255.0f, 1, 0, 1}},
         })
    {
        ExpectColor(ConvertUtility::HexToColor(c.text), c.color, c.text);
    }
    for (const char* bad : {"zz", "  ", "-1", "\xC3\xA9"})
    {
        EXPECT_THROW(ConvertUtility::HexToColor(bad), FormatException) << bad;
    }
    EXPECT_EQ(ConvertUtility::ColorToHex(ConvertUtility::HexToColor("0A141EFF")), "0A141EFF");
}

TEST_F(ConvertUtilityTest, EnumerationNamesAndNumbers)
{
    // Names match by exact case. A number may be int32 or int64 and a member may come boxed, while
    // a double, a null or a type that is no enumeration yields false without an exception.
    EXPECT_TRUE(ConvertUtility::IsEnumDefined(MoodType(), "Glad"));
    EXPECT_FALSE(ConvertUtility::IsEnumDefined(MoodType(), "glad"));
    EXPECT_TRUE(ConvertUtility::IsEnumDefined(MoodType(), 2));
    EXPECT_TRUE(ConvertUtility::IsEnumDefined(MoodType(), int64_t{-4}));
    EXPECT_FALSE(ConvertUtility::IsEnumDefined(MoodType(), 7));
    EXPECT_TRUE(ConvertUtility::IsEnumDefined(MoodType(), Boxed::From(Mood::Calm)));
    EXPECT_FALSE(ConvertUtility::IsEnumDefined(MoodType(), 2.0));
    EXPECT_FALSE(ConvertUtility::IsEnumDefined(MoodType(), Boxed()));
    EXPECT_FALSE(ConvertUtility::IsEnumDefined(Builtin(TypeKind::Int32), 2));

    // Set to 5 before the call, as again below, so that the -1 written on failure can be told from
    // a value left alone.
    int32_t number = 5;
    EXPECT_TRUE(ConvertUtility::TryGetIndexByEnum(MoodType(), "Cross", number));
    EXPECT_EQ(number, -4);
    number = 5;
    EXPECT_FALSE(ConvertUtility::TryGetIndexByEnum(MoodType(), "Sad", number));
    EXPECT_EQ(number, -1);
    // A missing name is reported before a value is read; a found member of the byte-sized type
    // throws instead, because its value is unboxed as int32.
    EXPECT_FALSE(ConvertUtility::TryGetIndexByEnum(SmallType(), "Two", number));
    EXPECT_THROW(ConvertUtility::TryGetIndexByEnum(SmallType(), "One", number), BoxedCastError);

    std::string name = "x";
    EXPECT_TRUE(ConvertUtility::TryGetEnumByIndex(MoodType(), 2, name));
    EXPECT_EQ(name, "Glad");
    name = "x";
    EXPECT_FALSE(ConvertUtility::TryGetEnumByIndex(MoodType(), 3, name));
    EXPECT_EQ(name, "");
    // The int32 index is not of the byte-sized underlying type and throws, rather than returning
    // false as an unknown index does.
    EXPECT_THROW(ConvertUtility::TryGetEnumByIndex(SmallType(), 1, name), ArgumentException);

    // The boxed argument gives the type and its own value is ignored. 7 is kept although no member
    // has it, and 257 is cut to one byte, 257 - 256 = 1, which is One.
    const Boxed seven = ConvertUtility::IntToEnum(Boxed::From(Mood::Calm), 7);
    EXPECT_EQ(seven.Type(), &MoodType());
    EXPECT_EQ(seven.Get<Mood>(), static_cast<Mood>(7));
    EXPECT_EQ(ConvertUtility::IntToEnum(Boxed::From(Small::Zero), 257).Get<Small>(), Small::One);
    EXPECT_TRUE(ConvertUtility::IntToEnum(Boxed(3), 1).IsNull());
    EXPECT_TRUE(ConvertUtility::IntToEnum(Boxed(), 1).IsNull());

    // The value parsers read member names through the same tables.
    EXPECT_EQ(StringParseUtility::Parse(std::type_identity<Mood>{}, "Calm, Glad"), static_cast<Mood>(3));
    EXPECT_THROW(StringParseUtility::Parse(std::type_identity<Mood>{}, "calm"), std::invalid_argument);
}

TEST_F(ConvertUtilityTest, VectorsAndColoursReadFromTheObjectsText)
{
    // The object is turned into text and split at commas, with brackets and blanks dropped, so a
    // text and a boxed vector take the same way. Parts beyond those needed are ignored: the 5 in
    // the next text, and the third value given for the Vector2.
    ExpectColor(ConvertUtility::GetColor(Boxed::From(Color(1, 0.5f, 0, 0.25f))), {1, 0.5f, 0, 0.25f},
                "colour");
    ExpectColor(ConvertUtility::GetColor("1, 2 ,3,4,5"), {1, 2, 3, 4}, "text");
    const Vector3 v3 = ConvertUtility::GetVector3(Boxed::From(Vector3(1, 2.5f, -3)));
    EXPECT_EQ(v3.x, 1);
    EXPECT_EQ(v3.y, 2.5f);
    EXPECT_EQ(v3.z, -3);
    const Vector2 v2 = ConvertUtility::GetVector2("(1, 2, 3)");
    EXPECT_EQ(v2.x, 1);
    EXPECT_EQ(v2.y, 2);
    const Vector4 v4 = ConvertUtility::GetVector4("((1,2),(3,4))");
    EXPECT_EQ(v4.w, 4);

    // Too few parts, an unreadable or empty part, and a null object end in three different
    // exceptions.
    EXPECT_THROW(ConvertUtility::GetColor("1,2,3"), std::out_of_range);
    EXPECT_THROW(ConvertUtility::GetColor("a,1,2,3"), FormatException);
    EXPECT_THROW(ConvertUtility::GetVector3("1,,3"), FormatException);
    EXPECT_THROW(ConvertUtility::GetVector2(Boxed()), ArgumentException);
}

TEST_F(ConvertUtilityTest, DecimalsAndSingleBytesAsByteArrays)
{
    // 12345 is 0x3039, stored low byte first as 39 30. The last word holds the sign in its top bit
    // and the scale 2 in byte 14, so the value is 12345 / 100, negated.
    const Decimal price{12345, 0, 0, 0x80020000}; // -123.45
    const std::vector<uint8_t> bytes = ConvertUtility::DecimalToBytes(price);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x39, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0x80}));
    EXPECT_TRUE(Boxed(ConvertUtility::BytesToDecimal(bytes)).Equals(Boxed(price)));

    // Three bytes beyond the sixteenth are ignored, but 20 bytes are refused below: a fifth whole
    // word of four bytes is too many.
    std::vector<uint8_t> longer = bytes;
    longer.insert(longer.end(), {9, 9, 9});
    EXPECT_EQ(ConvertUtility::BytesToDecimal(longer).lo, 12345u);
    std::vector<uint8_t> badScale = bytes;
    // Byte 14 is the scale, whose highest valid value is 28.
    badScale[14] = 29;
    for (const std::vector<uint8_t>& bad :
         {std::vector<uint8_t>(bytes.begin(), bytes.begin() + 15), std::vector<uint8_t>(20, 0), badScale})
    {
        EXPECT_THROW(ConvertUtility::BytesToDecimal(bad), ArgumentException);
    }

    EXPECT_EQ(ConvertUtility::ByteToBytes(200), std::vector<uint8_t>{200});
    EXPECT_EQ(ConvertUtility::SByteToBytes(-1), std::vector<uint8_t>{0xFF});
    const std::vector<uint8_t> pair{7, 9};
    EXPECT_EQ(ConvertUtility::BytesToByte(pair, 1), 7);
    EXPECT_EQ(ConvertUtility::BytesToSByte(ConvertUtility::SByteToBytes(-100)), -100);
    EXPECT_THROW(ConvertUtility::BytesToByte({}, 0), EndOfStreamError);
    EXPECT_THROW(ConvertUtility::BytesToSByte({}), EndOfStreamError);
}

TEST_F(ConvertUtilityTest, GetConvertsAndLogsFailuresToTheEngine)
{
    CorvaTest::EngineHarness harness;
    EXPECT_EQ(ConvertUtility::Get<int32_t>("42"), 42);
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(ConvertUtility::Get<int32_t>(2.5), 2);
    EXPECT_EQ(ConvertUtility::Get<int32_t>(3.5f), 4);
    EXPECT_EQ(ConvertUtility::Get<int32_t>(true), 1);
    EXPECT_EQ(ConvertUtility::Get<int32_t>(Boxed()), 0);
    EXPECT_EQ(ConvertUtility::Get<std::string>(12), "12");
    EXPECT_EQ(ConvertUtility::Get<std::string>(Boxed()), "");
    EXPECT_EQ(ConvertUtility::Get<std::optional<std::string>>(Boxed()), std::nullopt);
    EXPECT_EQ(ConvertUtility::Get<std::optional<std::string>>(1.5), "1.5");
    // Nulls have produced defaults without a log entry, so the two exceptions counted below come
    // from the failed conversions alone.
    EXPECT_EQ(harness.Logs().Count(LogType::Exception), 0u);

    // A failed conversion does not throw: it logs and returns the type's default. 3e10 is a number
    // but exceeds int32.
    EXPECT_EQ(ConvertUtility::Get<int32_t>("x"), 0);
    EXPECT_EQ(ConvertUtility::Get<int32_t>(3e10), 0);
    EXPECT_EQ(harness.Logs().Count(LogType::Exception), 2u) << harness.Logs().Text();
    EXPECT_EQ(ConvertUtility::ObjectToString(Boxed()), "");
    EXPECT_EQ(ConvertUtility::ObjectToString(true), "True");
}

TEST_F(ConvertUtilityTest, StringConvertTypeGuessesIntegerFloatBooleanText)
{
    const TypeInfo& int32 = Builtin(TypeKind::Int32);
    const TypeInfo& single = Builtin(TypeKind::Single);
    const TypeInfo& boolean = Builtin(TypeKind::Boolean);
    const TypeInfo& text = Builtin(TypeKind::String);
    struct Case
    {
        const char* text;
        const TypeInfo* type;
    };
    // An integer is preferred to a float, and text is what remains. 1,000 has a group separator,
    // which the integer test refuses, and 99999999999 exceeds int32, so both become float. 1e39 is
    // above the float range of about 3.4e38 and stays text.
    for (const Case& c : {Case{"12", &int32}, Case{" -12 ", &int32}, Case{"+7", &int32}, Case{"1.5", &single},
                          Case{"1,000.5", &single}, Case{"1,000", &single}, Case{"-2e5", &single},
                          Case{"99999999999", &single}, Case{"true", &boolean}, Case{" FALSE ", &boolean},
                          Case{"", &text}, Case{"abc", &text}, Case{",5", &text}, Case{"1.5,0", &text},
                          Case{"1e39", &text}, Case{"0x10", &text}})
    {
        EXPECT_EQ(&ConvertUtility::GetStringConvertType(c.text), c.type) << c.text;
    }
}

TEST_F(ConvertUtilityTest, ObjectTypesByValueAndByName)
{
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    struct Case
    {
        Boxed value;
        const TypeInfo* type;
    };
    // Four built-in kinds are recognised; double, int64 and uint8 are not widened or narrowed to
    // them, and an enumeration is not taken for its int32.
    const Case cases[] = {
        {Boxed("a"), &Builtin(TypeKind::String)},
        {Boxed(1.5f), &Builtin(TypeKind::Single)},
        {Boxed(true), &Builtin(TypeKind::Boolean)},
        {Boxed(3), &Builtin(TypeKind::Int32)},
        {Boxed(1.5), nullptr},
        {Boxed(int64_t{3}), nullptr},
        {Boxed(uint8_t{3}), nullptr},
        {Boxed(), nullptr},
        {Boxed::From(Vector3(1, 2, 3)), engine.vector3},
        {Boxed::From(Color()), engine.color},
        {Boxed::From(OtherVector2()), engine.vector2}, // matched by short name
        {Boxed::From(Mood::Calm), nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ConvertUtility::GetObjectType(c.value), c.type) << c.value.ToString();
    }
    {
        CorvaTest::EngineHarness harness;
        Platform::Engine::SceneObject* scene = Platform::Engine::SceneObject::Create("probe");
        // The aliasing shared_ptr has an empty owner, so the box points at the scene object
        // without owning or deleting it.
        const Boxed object =
            Boxed::Object(*engine.sceneObject, std::shared_ptr<void>(std::shared_ptr<void>(), scene));
        EXPECT_EQ(ConvertUtility::GetObjectType(object), engine.sceneObject);
    }

    struct Named
    {
        std::optional<std::string_view> name;
        const TypeInfo* type;
    };
    // Lookup is by the short type name: the keyword int finds nothing, and neither does
    // Quaternion, which is outside the recognised set.
    const Named names[] = {
        {"Boolean", &Builtin(TypeKind::Boolean)},
        {"Int32", &Builtin(TypeKind::Int32)},
        {"Single", &Builtin(TypeKind::Single)},
        {"String", &Builtin(TypeKind::String)},
        {"Vector2", engine.vector2},
        {"Vector4", engine.vector4},
        {"Color", engine.color},
        {"SceneObject", engine.sceneObject},
        {"Object", engine.object},
        {"Quaternion", nullptr},
        {"int", nullptr},
        {"Null", nullptr},
        {"", nullptr},
        {std::nullopt, nullptr},
    };
    for (const Named& c : names)
    {
        EXPECT_EQ(ConvertUtility::GetObjectTypeByName(c.name), c.type) << c.name.value_or("(none)");
    }
    EXPECT_EQ(ConvertUtility::GetAssembly(), kGameAssembly);
}

} // namespace
