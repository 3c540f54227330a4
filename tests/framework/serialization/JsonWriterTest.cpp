// The writer: separators by container kind, exact numbers, escapes per UTF-16 unit, engine values,
// enumerations and records.
#include "framework/serialization/JsonSerializerUtility.h"
#include "framework/serialization/RuntimeValueTypes.h"

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector4.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/serialization/JsonRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace CorvaFramework;
using namespace Platform::Runtime;
using Json = JsonSerializerUtility;

namespace
{

// Registers the records before the first test of the suite runs, since a record is written by its
// registered description.
class JsonWriterTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { JsonRecords::Register(); }
    static const TypeInfo& Builtin(TypeKind kind) { return TypeRegistry::Instance().Builtin(kind); }
};

// The container's type chooses the separator: a comma and a blank for a Hashtable, a list or a
// byte block, a bare comma for a generic dictionary. The texts are compared whole, so a single
// blank too many fails.
TEST_F(JsonWriterTest, HashtablesUseCommaBlankOtherDictionariesAComma)
{
    auto table = BoxedDictionary::Create(*TypeRegistry::Instance().Find("System.Collections.Hashtable"));
    table->Add(Boxed("OS"), Boxed("android"));
    table->Add(Boxed("level"), Boxed(12));
    EXPECT_EQ(Json::Encode(Boxed::Dictionary(table)), R"({"OS":"android", "level":12})");

    auto dictionary = BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(Builtin(TypeKind::String), Builtin(TypeKind::Object)));
    dictionary->Add(Boxed("OS"), Boxed("android"));
    dictionary->Add(Boxed("level"), Boxed(12));
    EXPECT_EQ(Json::Encode(Boxed::Dictionary(dictionary)), R"({"OS":"android","level":12})");

    // One entry shows the form of the key, not the separator: JSON keys are strings, so the
    // integer 1 is written in quotes.
    auto keyed = BoxedDictionary::Create(
        TypeRegistry::Instance().DictionaryOf(Builtin(TypeKind::Int32), Builtin(TypeKind::Int32)));
    keyed->Add(Boxed(1), Boxed(2));
    EXPECT_EQ(Json::Encode(Boxed::Dictionary(keyed)), R"({"1":2})");

    auto list = BoxedList::Create(TypeRegistry::Instance().ListOf(Builtin(TypeKind::Object)));
    list->Add(Boxed("a"));
    list->Add(Boxed());
    list->Add(Boxed(true));
    list->Add(Boxed(false));
    EXPECT_EQ(Json::Encode(Boxed::List(list)), R"(["a", null, true, false])");
    EXPECT_EQ(Json::Encode(Boxed::Bytes({1, 200})), "[1, 200]");
    EXPECT_EQ(Json::Encode(Boxed()), "null");
}

TEST_F(JsonWriterTest, NumbersAreExactExceptSinglesInTheirGeneralForm)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        Boxed value;
        const char* text;
    };
    // Singles keep at most seven significant digits: 1234567 is written whole, 12345678 becomes
    // 1.234568E+07. Doubles may take 17, as 1.0 / 3 shows. JSON has no NaN or infinity, so both
    // turn into null. The Decimal holds 12345 with two decimal places and the sign bit in its last
    // word, hence -123.45.
    const Case cases[] = {
        {Boxed(0.1f), "0.1"},
        {Boxed(1.0f / 3), "0.3333333"},
        {Boxed(1234567.0f), "1234567"},
        {Boxed(12345678.0f), "1.234568E+07"},
        {Boxed(0.00001f), "1E-05"},
        {Boxed(nan), "null"},
        {Boxed(1545730000), "1545730000"},
        {Boxed(int32_t{-7}), "-7"},
        {Boxed(uint32_t{4000000000u}), "4000000000"},
        {Boxed(std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Boxed(std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Boxed(uint8_t{200}), "200"},
        {Boxed(int16_t{-5}), "-5"},
        {Boxed(0.1), "0.1"},
        {Boxed(1.0 / 3), "0.33333333333333331"},
        {Boxed(1545730000.5), "1545730000.5"},
        {Boxed(1e300), "1E+300"},
        {Boxed(-std::numeric_limits<double>::infinity()), "null"},
        {Boxed(Decimal{12345, 0, 0, 0x80020000}), "-123.45"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Json::Encode(c.value), c.text) << c.text;
        // Only finite doubles are read back here. An infinity was written as null, and a single
        // may have lost digits: the text for 12345678 stands for 12345680.
        if (c.value.Type()->Kind() == TypeKind::Double && std::isfinite(c.value.Get<double>()))
        {
            EXPECT_TRUE(Json::Decode(c.text).Equals(c.value)) << c.text; // doubles read back exactly
        }
    }
}

TEST_F(JsonWriterTest, StringsEscapePerUtf16Unit)
{
    struct Case
    {
        const char* text;
        const char* json;
    };
    for (const Case& c : {
             Case{"\xC3\xA9\n", R"("\u00e9\n")"},
             Case{"a/b", R"("a/b")"},
             Case{"\"\\\b\f\r\t", R"("\"\\\b\f\r\t")"},
             Case{"\x01\x1f\x7f", R"("\u0001\u001f\u007f")"},
             Case{"\xE4\xB8\xAD", R"("\u4e2d")"},
             Case{"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},
             Case{"\xFF", R"("\ufffd")"},
             Case{"", R"("")"},
         })
    {
        EXPECT_EQ(Json::Encode(Boxed(c.text)), c.json) << c.text;
        // The byte 0xFF is not valid UTF-8 and is the one case that does not come back as it went
        // in: reading gives the three UTF-8 bytes of U+FFFD.
        EXPECT_EQ(Json::Decode(c.json).Get<std::string>(),
                  std::string(c.text) == "\xFF" ? "\xEF\xBF\xBD" : c.text);
    }
    // A single UTF-16 unit is written as a text of one character, not as a number.
    EXPECT_EQ(Json::Encode(Boxed(char16_t{u'A'})), R"("A")");
}

TEST_F(JsonWriterTest, EngineValuesAreArraysAndEnumerationsTheirNames)
{
    EXPECT_EQ(Json::Encode(Boxed::From(Platform::Engine::Vector3(1, 2.5f, 3))), "[1, 2.5, 3]");
    EXPECT_EQ(Json::Encode(Boxed::From(Platform::Engine::Vector2(-1, 0.1f))), "[-1, 0.1]");
    EXPECT_EQ(Json::Encode(Boxed::From(Platform::Engine::Vector4(1, 2, 3, 4))), "[1, 2, 3, 4]");
    // A quaternion gives three numbers, not its four components: the components of the identity
    // would include a 1.
    EXPECT_EQ(Json::Encode(Boxed::From(Platform::Engine::Quaternion::identity())), "[0, 0, 0]");
    EXPECT_EQ(Json::Encode(Boxed::From(JsonRecords::Mood::Glad)), R"("Glad")");
    // No member has the value 7, so the number takes the place of the name, still in quotes.
    EXPECT_EQ(Json::Encode(Boxed::From(static_cast<JsonRecords::Mood>(7))), R"("7")");
}

// Date-times in their ISO form by kind, bit arrays as arrays of booleans, key/value pairs as records.
TEST_F(JsonWriterTest, DateTimesBitArraysAndPairs)
{
    // 2027-01-04 08:05:09 and 1234567 ticks.
    constexpr int64_t ticks = 639'346'467'090'000'000 + 1'234'567;
    // A tick is 100 ns, so 1234567 ticks are the decimals .1234567, and all seven digits are
    // written even when they are zero. The offset is in minutes and does not shift the clock time:
    // 480 gives +08:00, -90 gives -01:30.
    const std::vector<std::pair<DateTime, const char*>> times = {
        {{ticks, DateTimeKind::Utc, 0}, R"("2027-01-04T08:05:09.1234567Z")"},
        {{ticks, DateTimeKind::Local, 480}, R"("2027-01-04T08:05:09.1234567+08:00")"},
        {{ticks, DateTimeKind::Local, -90}, R"("2027-01-04T08:05:09.1234567-01:30")"},
        {{ticks - 1'234'567, DateTimeKind::Unspecified, 0}, R"("2027-01-04T08:05:09.0000000")"},
        {{}, R"("0001-01-01T00:00:00.0000000")"},
    };
    for (const auto& [time, json] : times)
    {
        EXPECT_EQ(Json::Encode(Boxed::From(time)), json);
    }
    auto table = BoxedDictionary::Create(*TypeRegistry::Instance().Find("System.Collections.Hashtable"));
    table->Add(Boxed("at"), Boxed::From(times[0].first));
    table->Add(Boxed("flags"), Boxed::From(std::make_shared<BitArray>(std::vector<bool>{true, false, true})));
    EXPECT_EQ(Json::Encode(Boxed::Dictionary(table)),
              R"({"at":"2027-01-04T08:05:09.1234567Z", "flags":[true, false, true]})");

    using Pair = KeyValuePair<int32_t, std::string>;
    EXPECT_EQ(Json::Encode(Boxed::From(Pair{1, "x"})),
              R"({"Key":1, "Value":"x", "__type":")" + TypeOf<Pair>().FullName() + R"("})");
    // Read back, the pair's properties cannot be set, and a date-time has none to set.
    const Boxed pair = Json::Decode(*Json::Encode(Boxed::From(Pair{1, "x"})));
    ASSERT_EQ(pair.Type(), &TypeOf<Pair>());
    EXPECT_TRUE(pair.Get<Pair>() == Pair{});
    const Boxed time = Json::Decode(R"({"Ticks":5, "__type":"System.DateTime"})");
    ASSERT_EQ(time.Type(), &TypeOf<DateTime>());
    EXPECT_TRUE(time.Get<DateTime>() == DateTime{});
}

TEST_F(JsonWriterTest, RecordsWriteTheirFieldsPropertiesAndType)
{
    // Collects the log, so that the end of the test can show that writing and reading logged no
    // error, not even for Length, which has no setter.
    CorvaTest::CDebugCapture log;
    auto profile = std::make_shared<JsonRecords::Profile>();
    profile->name = "Ann";
    profile->level = 3;
    profile->ratio = 0.5f;
    profile->id = 1545730000123;
    profile->mood = JsonRecords::Mood::Glad;
    profile->position = {1, 2, 3};
    profile->secret = "s";
    profile->cache = "c";
    profile->title = "Dr";
    // Members follow the order of registration, fields before properties, and the type name comes
    // last. The private secret and the non-serialised cache hold values here, so their absence
    // from the text shows that they are left out. Length is computed from the name: 3 for Ann.
    const std::string json = Json::Encode(Boxed::From(profile)).value();
    EXPECT_EQ(json, R"({"name":"Ann", "level":3, "ratio":0.5, "score":0, "id":1545730000123, "mood":"Glad", )"
                    R"("position":[1, 2, 3], "Title":"Dr", "Length":3, "__type":"CorvaTest.JsonProfile"})");

    // It reads back as the same record through its "__type".
    const auto back = Json::Decode(json).Get<std::shared_ptr<JsonRecords::Profile>>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->name, "Ann");
    EXPECT_EQ(back->id, 1545730000123);
    EXPECT_EQ(back->mood, JsonRecords::Mood::Glad);
    EXPECT_EQ(back->title, "Dr");
    EXPECT_EQ(back->cache, "");

    auto team = std::make_shared<JsonRecords::Team>();
    // The leader stays unset and is written as null, while the nested Point is a record of its own
    // and carries its own type name.
    team->spot = {1, 2};
    EXPECT_EQ(Json::Encode(Boxed::From(team)),
              R"({"name":"", "leader":null, "spot":{"x":1, "y":2, "__type":"CorvaTest.JsonPoint"}, )"
              R"("__type":"CorvaTest.JsonTeam"})");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(JsonWriterTest, NestingBeyondTheLimitIsNotWritten)
{
    const TypeInfo& listType = TypeRegistry::Instance().ListOf(Builtin(TypeKind::Object));
    // The list holds itself, so only the depth limit ends the writer's descent. The result is then
    // no text at all, not one cut short.
    auto cycle = BoxedList::Create(listType);
    cycle->Add(Boxed::List(cycle));
    EXPECT_EQ(Json::Encode(Boxed::List(cycle)), std::nullopt);
    cycle->Clear(); // break the cycle so the list is freed

    Boxed deepest = Boxed(1);
    // Wraps the number in MAX_DEPTH lists, the deepest graph that is still written; one more list
    // around it fails below. The limit thus counts the lists and not the number inside.
    for (int i = 0; i < Json::MAX_DEPTH; ++i)
    {
        auto outer = BoxedList::Create(listType);
        outer->Add(deepest);
        deepest = Boxed::List(outer);
    }
    EXPECT_TRUE(Json::Encode(deepest).has_value());
    auto outer = BoxedList::Create(listType);
    outer->Add(deepest);
    EXPECT_EQ(Json::Encode(Boxed::List(outer)), std::nullopt);
}

} // namespace
