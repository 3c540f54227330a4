// Decoded values converted to wanted types and records filled from tables.
#include "framework/serialization/JsonSerializerUtility.h"

#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/OrderedDictionary.h"
#include "tests/framework/serialization/JsonRecords.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace Platform::Runtime;
using Json = JsonSerializerUtility;
using JsonRecords::Mood;
using JsonRecords::Profile;
using JsonRecords::Team;

namespace
{

// The records are registered once before the first test of the suite, since decoding finds their
// fields and properties through the registry.
class JsonPopulateTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { JsonRecords::Register(); }
    static const TypeInfo& Builtin(TypeKind kind) { return TypeRegistry::Instance().Builtin(kind); }
    // Decoding and converting are done as two separate steps, so a case can aim plain decoded JSON
    // at a type for which there is no C++ type at hand, such as a list built through the registry.
    static Boxed Convert(const TypeInfo& type, std::string_view json)
    {
        return Json::PopulateObject(type, Json::Decode(json));
    }
};

TEST_F(JsonPopulateTest, RecordsFillTheirPublicFieldsAndSettableProperties)
{
    // Each member exercises a rule of its own: a fraction into an integer, a text into a float, a
    // member name into an enumeration. The fourth entry of "position" has no component to go to
    // and is ignored, as is "other", which matches no field.
    const auto profile = Json::Decode<std::shared_ptr<Profile>>(
        R"({"name":"Ann","level":2.5,"ratio":"0.25","score":1e300,"id":1545730000123,"mood":"Glad",
            "position":[1,2.5,-3,9],"secret":"s","cache":"c","Title":"Dr","Length":99,"other":1})");
    // Both layers are checked: the optional is empty when decoding gave no value of this type, and
    // the pointer inside it could still be null.
    ASSERT_TRUE(profile && *profile);
    const Profile& p = **profile;
    EXPECT_EQ(p.name, "Ann");
    EXPECT_EQ(p.level, 2); // half to even
    EXPECT_EQ(p.ratio, 0.25f);
    EXPECT_EQ(p.score, 1e300);
    // This is too large for 32 bits but below 2 to the 53rd, so it passes through the reader's
    // double without loss.
    EXPECT_EQ(p.id, 1545730000123);
    EXPECT_EQ(p.mood, Mood::Glad);
    EXPECT_EQ(p.position.x, 1);
    EXPECT_EQ(p.position.y, 2.5f);
    EXPECT_EQ(p.position.z, -3);
    EXPECT_EQ(p.secret, "");      // private
    EXPECT_EQ(p.cache, "c");      // not serialised still fills
    EXPECT_EQ(p.title, "Dr");     // settable property
    EXPECT_EQ(p.name.size(), 3u); // the read-only property is left alone

    const auto team = Json::Decode<std::shared_ptr<Team>>(
        R"({"name":"T","leader":{"name":"Bo","level":null},"spot":{"x":4}})");
    ASSERT_TRUE(team && *team);
    ASSERT_TRUE((*team)->leader);
    EXPECT_EQ((*team)->leader->name, "Bo");
    EXPECT_EQ((*team)->leader->level, 0); // null into a number field gives its default
    // Nested records fill by the same rules: the member that is given is set, and the one left out
    // keeps its default.
    EXPECT_EQ((*team)->spot.x, 4);
    EXPECT_EQ((*team)->spot.y, 0);

    // A value that fits no rule leaves the field's default: a number for a text field.
    EXPECT_EQ((*Json::Decode<std::shared_ptr<Profile>>(R"({"name":5})"))->name, "");
}

TEST_F(JsonPopulateTest, ConversionFailuresReachTheCaller)
{
    const TypeInfo& profile = TypeOf<Profile>();
    // Enumeration names are matched with their letter case, so "glad" does not find Glad.
    EXPECT_THROW(Json::Decode(profile, R"({"mood":"glad"})"), ArgumentException);
    // A JSON number is not accepted for an enumeration, although the comma-list reader takes one.
    EXPECT_THROW(Json::Decode(profile, R"({"mood":2})"), BoxedCastError);
    EXPECT_THROW(Json::Decode(profile, R"({"level":"x"})"), BoxedFormatError);
    // 3e10 is above 2147483647, the largest int32, and is reported instead of being cut down.
    EXPECT_THROW(Json::Decode(profile, R"({"level":3e10})"), BoxedOverflowError);
    // Too few entries for a vector are an error, while extra ones are ignored.
    EXPECT_THROW(Json::Decode(profile, R"({"position":[1,2]})"), BoxedCastError);
    EXPECT_THROW(Json::Decode(profile, R"({"position":"1,2,3"})"), BoxedCastError);
    EXPECT_THROW(Json::Decode(profile, R"({"name":{"a":1}})"), std::logic_error); // no new text
    // Arrays have no conversion, not even from a list with fitting entries; a list of the same
    // element type does.
    EXPECT_THROW(Convert(TypeRegistry::Instance().ArrayOf(Builtin(TypeKind::Int32)), "[1]"),
                 std::logic_error);
    EXPECT_THROW(Convert(Builtin(TypeKind::Int32), "[1]"), BoxedCastError);
}

TEST_F(JsonPopulateTest, ValuesConvertByTheTargetsKind)
{
    // Results are compared by encoding them again, so one table can cover kinds that have no
    // common C++ type. A written "null" means that the conversion made nothing.
    TypeRegistry& registry = TypeRegistry::Instance();
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    struct Case
    {
        const TypeInfo* type;
        const char* json;
        const char* written;
    };
    // Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. A text aimed at a list
    // counts as a sequence of characters, so "ab" becomes 97 and 98 in a list of integers, but a
    // lone number makes no list. A vector takes as many entries as it has components.
    const Case cases[] = {
        {&Builtin(TypeKind::Int32), "2.5", "2"},
        {&Builtin(TypeKind::Int32), "3.5", "4"},
        {&Builtin(TypeKind::Int32), R"(" 12 ")", "12"},
        {&Builtin(TypeKind::Int32), "true", "1"},
        {&Builtin(TypeKind::Int64), "1545730000123", "1545730000123"},
        {&Builtin(TypeKind::Single), R"("1.5")", "1.5"},
        {&Builtin(TypeKind::Double), "0.1", "0.1"},
        {&Builtin(TypeKind::Int16), "5", "null"}, // no rule for the width: nothing is made
        {&Builtin(TypeKind::String), "5", "null"},
        {&Builtin(TypeKind::String), R"("5")", R"("5")"},
        {&registry.ListOf(Builtin(TypeKind::Int32)), "[1, 2.5, \"3\"]", "[1, 2, 3]"},
        {&registry.ListOf(Builtin(TypeKind::Char)), R"("ab")", R"(["a", "b"])"},
        {&registry.ListOf(Builtin(TypeKind::Int32)), R"("ab")", "[97, 98]"},
        {&registry.ListOf(registry.ListOf(Builtin(TypeKind::Double))), "[[1],[2,3]]", "[[1], [2, 3]]"},
        {&registry.ListOf(Builtin(TypeKind::Int32)), "5", "null"},
        {&registry.DictionaryOf(Builtin(TypeKind::String), Builtin(TypeKind::Object)), R"({"a":1})", "{}"},
        {TypeRegistry::Instance().Find("System.Collections.Hashtable"), R"({"a":1})", R"({"a":1})"},
        {&Builtin(TypeKind::Object), "[1]", "[1]"},
        {engine.vector2, "[1, 2, 3]", "[1, 2]"},
        {engine.vector4, "[1, 2, 3, 4]", "[1, 2, 3, 4]"},
        {engine.quaternion, "[0, 0, 0]", "[0, 0, 0]"},
        {&TypeOf<Mood>(), R"("Calm")", R"("Calm")"},
        {&TypeOf<JsonRecords::Point>(), R"({"y":2})", R"({"x":0, "y":2, "__type":"CorvaTest.JsonPoint"})"},
    };
    for (const Case& c : cases)
    {
        const Boxed value = Convert(*c.type, c.json);
        EXPECT_EQ(Json::Encode(value).value_or("(not written)"), c.written)
            << c.type->FullName() << " " << c.json;
        // A null box has no type to compare, so only the conversions that made something are
        // checked.
        if (!value.IsNull())
        {
            EXPECT_TRUE(value.Type()->IsAssignableTo(*c.type)) << c.json;
        }
    }
    // The zero rotation in the table would look the same for any order of the three numbers; this
    // one shows that they are taken as Euler angles in x, y, z order.
    const auto rotation = Convert(*engine.quaternion, "[0, 90, 0]").Get<Platform::Engine::Quaternion>();
    EXPECT_TRUE(rotation == Platform::Engine::Quaternion::Euler(0, 90, 0));
}

TEST_F(JsonPopulateTest, InstancesAreFilledInPlace)
{
    auto shared = std::make_shared<Profile>();
    shared->name = "kept";
    // The box shares the record with the pointer, so what the decoder changes can be read through
    // `shared`.
    Boxed instance = Boxed::From(shared);
    Json::Decode(instance, R"({"level":7})");
    EXPECT_EQ(shared->level, 7);
    EXPECT_EQ(shared->name, "kept");

    // Point is boxed by value, so the changes land in the box's own copy and are read back from
    // the box.
    Boxed point = Boxed::From(JsonRecords::Point{1, 2});
    Json::Decode(point, R"({"y":5})");
    EXPECT_EQ(point.Get<JsonRecords::Point>().x, 1);
    EXPECT_EQ(point.Get<JsonRecords::Point>().y, 5);

    // A decoded value already of the instance's type leaves the instance as it was.
    auto list = BoxedList::Create(TypeRegistry::Instance().ListOf(Builtin(TypeKind::Object)));
    Boxed listValue = Boxed::List(list);
    Json::Decode(listValue, "[1, 2]");
    EXPECT_EQ(list->Count(), 0u);
    // Malformed text changes nothing: the level set by the first decode is still there.
    Json::Decode(instance, "[");
    EXPECT_EQ(shared->level, 7);

    // A list instance gets the entries appended.
    auto numbers = BoxedList::Create(TypeRegistry::Instance().ListOf(Builtin(TypeKind::Int32)));
    numbers->Add(Boxed(1));
    // A list of integers is not the type the reader produces, so the entries are converted one by
    // one and put behind the 1 that is already there.
    Json::PopulateObject(numbers->Type(), Json::Decode("[2, 3]"), Boxed::List(numbers));
    EXPECT_EQ(Json::Encode(Boxed::List(numbers)), "[1, 2, 3]");
}

TEST_F(JsonPopulateTest, TypedDecodeAnswersNoneForOtherTypes)
{
    EXPECT_EQ(Json::Decode<int32_t>("7"), 7);
    EXPECT_EQ(Json::Decode<std::string>(R"("x")"), "x");
    // No number is turned into text, so the answer is none, while the double 7 does convert to the
    // integer asked for above.
    EXPECT_EQ(Json::Decode<std::string>("7"), std::nullopt);
    // Malformed text and a JSON null give the same empty answer, so a caller cannot tell them
    // apart by it.
    EXPECT_EQ(Json::Decode<int32_t>("{"), std::nullopt);
    EXPECT_EQ(Json::Decode<int32_t>("null"), std::nullopt);

    EXPECT_TRUE(Json::IsNumeric(Boxed(1.5)));
    EXPECT_TRUE(Json::IsNumeric(Boxed("12")));
    // A text counts as numeric even with a thousands separator.
    EXPECT_TRUE(Json::IsNumeric(Boxed("1,000")));
    EXPECT_FALSE(Json::IsNumeric(Boxed("abc")));
    EXPECT_FALSE(Json::IsNumeric(Boxed()));
}

} // namespace
