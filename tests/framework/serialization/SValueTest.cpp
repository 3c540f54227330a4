/*
 * Checks how SValue, a value tagged with a kind, is made, compared, hashed and read back. Small
 * helpers build values of kind Object or Enum by hand, since those carry a shared object instead
 * of a plain payload. Separate tests cover comparison within one kind, between differing kinds,
 * and of Object or Nil with the rest. Results are judged by the returned value and by messages,
 * which land either in the engine log of the harness or in the debug capture. The last tests cover
 * the cleared payload and the dictionary pool.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/SValue.h"
#include "platform/engine/math/Color32.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

using namespace CorvaFramework;
using Platform::Engine::Color;
using Platform::Engine::LogType;
using Platform::Engine::Quaternion;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;
using Platform::Runtime::Boxed;
using Type = SValue::Type;

namespace
{

// Makes a new shared object on each call, so two calls with the same value give equal contents but
// separate identities. The identity tests depend on that.
SObject Obj(Boxed value)
{
    return std::make_shared<const Boxed>(std::move(value));
}

// Sets kind and object directly instead of calling SValue::FromObject, which logs a message for a
// boxed number or enumeration and turns null into Nil. Tests that count messages need a value made
// without one.
SValue ObjectValue(Boxed value)
{
    SValue v;
    v.type = Type::Object;
    v.obj = Obj(std::move(value));
    return v;
}

enum class Mood : int32_t
{
    Calm = 0,
    Angry = 1,
};

// The function-local static registers the enumeration on the first call and hands back the same
// type afterwards, so tests can run in any order without registering the name twice.
const Platform::Runtime::TypeInfo& MoodType()
{
    static const auto& type = Platform::Runtime::DefineEnum<Mood>("CorvaTest.Mood")
                                  .Member("Calm", Mood::Calm)
                                  .Member("Angry", Mood::Angry)
                                  .Register();
    return type;
}

class SValueTest : public ::testing::Test
{
protected:
    CorvaTest::EngineHarness harness;
    CorvaTest::CDebugCapture debug;

    // The text need only be part of a message: "SValue 7 is ValueType" is also counted under "is
    // ValueType".
    size_t EngineErrors(const std::string& text) { return harness.Logs().Count(LogType::Error, text); }
    size_t EngineWarnings(const std::string& text) { return harness.Logs().Count(LogType::Warning, text); }
};

// One row per kind: a value, another equal to it, and one that differs.
struct SameKindRow
{
    const char* name;
    SValue a;
    SValue equal;
    SValue differs;
};

TEST_F(SValueTest, SameKindEqualityTable)
{
    SValue enumA;
    enumA.type = Type::Enum;
    enumA.obj = Obj(Boxed::Enum(MoodType(), 1));
    SValue enumOther = enumA;
    enumOther.obj = Obj(Boxed::Enum(MoodType(), 1)); // another object with the same member

    // The C++ type of each initializer picks the kind, so 7 gives Int32, 7u gives UInt32 and 0.5f
    // gives Single. The vector rows fix a tolerance: an offset of 0.000001 still counts as equal,
    // while 0.001 or 0.01 does not.
    const std::vector<SameKindRow> rows = {
        {"Nil", SValue::Nil, SValue(), SValue()},
        {"Boolean", true, true, false},
        {"Int8", SValue::Ctor(int8_t{-1}), SValue::Ctor(int8_t{-1}), SValue::Ctor(int8_t{1})},
        {"UInt8", SValue::Ctor(uint8_t{200}), SValue::Ctor(uint8_t{200}), SValue::Ctor(uint8_t{201})},
        {"Char", SValue::Ctor(u'A'), SValue::Ctor(u'A'), SValue::Ctor(u'B')},
        {"Int16", SValue::Ctor(int16_t{-300}), SValue::Ctor(int16_t{-300}), SValue::Ctor(int16_t{300})},
        {"UInt16", SValue::Ctor(uint16_t{60000}), SValue::Ctor(uint16_t{60000}), SValue::Ctor(uint16_t{1})},
        {"Int32", 7, 7, 8},
        {"UInt32", 7u, 7u, 8u},
        {"Int64", int64_t{1} << 40, int64_t{1} << 40, int64_t{1}},
        {"UInt64", uint64_t{1} << 63, uint64_t{1} << 63, uint64_t{1}},
        {"Single", 0.5f, 0.5f, 0.25f},
        {"Double", 0.1, 0.1, 0.2},
        {"String", "abc", std::string("abc"), "abd"},
        {"Vector2", Vector2(0, 0), Vector2(0.000001f, 0), Vector2(0.001f, 0)},
        {"Vector3", Vector3(1, 2, 3), Vector3(1, 2, 3.000001f), Vector3(1, 2, 3.01f)},
        {"Quaternion", Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1)},
        {"Color", Color(1, 0, 0, 1), Color(1, 0, 0, 1), Color(1, 0, 0, 0.5f)},
        {"SingleNull", std::optional<float>(2.5f), std::optional<float>(2.5f), std::optional<float>()},
        {"ColorNull", std::optional<Color>(), std::optional<Color>(), std::optional<Color>(Color())},
        {"BooleanNull", std::optional<bool>(false), std::optional<bool>(false), std::optional<bool>()},
        {"Enum", enumA, enumA, enumOther},
    };
    // The number is written out, not derived from the enumeration, so a new kind needs both a row
    // and a new count.
    ASSERT_EQ(rows.size(), 22u); // every kind but Object, which has its own test
    for (const SameKindRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Proves that the initializer chose the intended kind; without it a row could pass while
        // testing another one.
        EXPECT_EQ(ToString(row.a.type), row.name);
        EXPECT_TRUE(row.a == row.equal);
        EXPECT_FALSE(row.a != row.equal);
        EXPECT_TRUE(row.a.Equals(row.equal));
        // Equal values must hash alike even when their floats differ slightly, as in the vector
        // rows, so the hash cannot rest on the exact components.
        EXPECT_EQ(row.a.GetHashCode(), row.equal.GetHashCode());
        // Nil has a single value, so its third column is only a filler and would compare equal.
        if (row.a.type != Type::Nil)
        {
            EXPECT_FALSE(row.a == row.differs);
            EXPECT_TRUE(row.a != row.differs);
        }
    }
    EXPECT_EQ(EngineErrors("error compare"), 0u);
}

TEST_F(SValueTest, EdgeCasesOfSameKind)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(SValue(nan) == SValue(nan));
    EXPECT_TRUE(SValue(nan) != SValue(nan));
    // A rotation and its negation describe the same turn, but their dot product is -1.
    const Quaternion q(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(SValue(q) == SValue(Quaternion(-q.x, -q.y, -q.z, -q.w)));
    EXPECT_FALSE(SValue(std::optional<float>()) == SValue(std::optional<float>(0.0f)));
    // A String value without text equals one holding "".
    EXPECT_TRUE(SValue::Ctor(std::optional<std::string>()) == SValue(""));
    // Zeros of either sign have different bits, so this shows that doubles are compared as numbers
    // and not as raw payload.
    EXPECT_TRUE(SValue(0.0) == SValue(-0.0));
}

TEST_F(SValueTest, RoutingBetweenKinds)
{
    // A value of kind String that holds no text. It counts as empty beside Nil, while a String
    // holding "" does not. Equality is therefore not transitive: this value equals both Nil and
    // "", yet those two differ.
    const SValue noText = SValue::Ctor(std::optional<std::string>());
    EXPECT_TRUE(SValue::Nil == SValue::Nil);
    EXPECT_FALSE(SValue::Nil == SValue(0));
    EXPECT_TRUE(SValue::Nil == noText);
    EXPECT_TRUE(noText == SValue::Nil);
    EXPECT_FALSE(SValue::Nil == SValue(""));
    EXPECT_TRUE(SValue::Nil == SValue(std::optional<float>()));
    EXPECT_TRUE(SValue(std::optional<bool>()) == SValue::Nil);
    EXPECT_FALSE(SValue::Nil == SValue(std::optional<Color>(Color())));
    EXPECT_FALSE(SValue::Nil == SValue(Vector2()));

    // Different kinds that are neither Object nor Nil: not equal, and no message.
    EXPECT_FALSE(SValue(7) == SValue(int64_t{7}));
    EXPECT_TRUE(SValue(7) != SValue(int64_t{7}));
    EXPECT_FALSE(SValue(1.0f) == SValue(1.0));
    // Must run before the Equals call below, because messages add up over the test and that call
    // logs one.
    EXPECT_EQ(EngineErrors("error compare :Svalue type not equal"), 0u);
    // Equals compares kinds strictly and says so.
    EXPECT_FALSE(SValue(7).Equals(SValue(int64_t{7})));
    EXPECT_EQ(EngineErrors("error compare :Svalue type not equal"), 1u);
}

TEST_F(SValueTest, IsNilAnswersAsTheComparisonWithNil)
{
    const SValue values[] = {SValue::Nil,
                             SValue(0),
                             SValue(int64_t{-1}),
                             SValue(0.0f),
                             SValue(true),
                             SValue(""),
                             SValue("x"),
                             SValue::Ctor(std::optional<std::string>()),
                             SValue(std::optional<float>()),
                             SValue(std::optional<float>(0.0f)),
                             SValue(std::optional<bool>()),
                             SValue(std::optional<Color>()),
                             SValue(std::optional<Color>(Color())),
                             SValue(Vector2()),
                             SValue(Quaternion(0.0f, 0.0f, 0.0f, 1.0f)),
                             ObjectValue(Boxed(int32_t{7})),
                             SValue::FromObject(nullptr)};
    for (const SValue& value : values)
    {
        EXPECT_EQ(value.IsNil(), value == SValue::Nil) << ToString(value.type);
    }
    // The loop only shows that the two answers agree, so these lines pin one true and one false
    // result.
    EXPECT_TRUE(SValue::Nil.IsNil());
    EXPECT_FALSE(SValue(0).IsNil());
}

TEST_F(SValueTest, ObjectValuesCompareWithTheOtherKind)
{
    const SValue seven = ObjectValue(Boxed(int32_t{7}));
    EXPECT_TRUE(seven == SValue(7));
    EXPECT_TRUE(SValue(7) == seven);
    EXPECT_FALSE(seven != SValue(7));
    // Another payload type answers "not equal" instead of failing.
    EXPECT_FALSE(seven == SValue(7.0f));
    EXPECT_TRUE(seven != SValue(7.0f));
    EXPECT_FALSE(seven == SValue(7u));
    // Both payloads are the single byte 0xFE, since -2 wraps to 254 as an unsigned byte, yet they
    // differ because the boxed type must match the kind exactly.
    EXPECT_FALSE(ObjectValue(Boxed(int8_t{-2})) == SValue::Ctor(uint8_t{254}));
    EXPECT_TRUE(ObjectValue(Boxed(int8_t{-2})) == SValue::Ctor(int8_t{-2}));

    // Texts by their characters against a String value, by identity between two Object values.
    const SValue abc = ObjectValue(Boxed("abc"));
    EXPECT_TRUE(SValue("abc") == abc);
    EXPECT_FALSE(ObjectValue(Boxed("abc")) == abc);
    EXPECT_TRUE(abc == abc);
    EXPECT_FALSE(SValue::Ctor(std::optional<std::string>()) == abc);

    // Doubles need an object; engine values must be boxes of exactly their type.
    EXPECT_TRUE(ObjectValue(Boxed(0.5)) == SValue(0.5));
    EXPECT_FALSE(SValue::FromObject(nullptr) == SValue(0.5));
    EXPECT_TRUE(SValue::Nil == SValue::FromObject(nullptr));

    // Optionals: none counts as empty.
    SValue none;
    // Set by hand because FromObject(nullptr) yields kind Nil, and this case needs kind Object
    // with no object in it.
    none.type = Type::Object;
    EXPECT_TRUE(none == SValue(std::optional<float>()));
    EXPECT_FALSE(none == SValue(std::optional<float>(1.0f)));
    EXPECT_TRUE(ObjectValue(Boxed(1.0f)) == SValue(std::optional<float>(1.0f)));
    EXPECT_TRUE(ObjectValue(Boxed(true)) == SValue(std::optional<bool>(true)));
    EXPECT_FALSE(ObjectValue(Boxed(true)) == SValue(std::optional<bool>()));
    EXPECT_TRUE(none == SValue::Nil);
    EXPECT_EQ(EngineWarnings("SValue type undef"), 0u);
}

TEST_F(SValueTest, ObjectIdentityFollowsReferencesNotHandles)
{
    const auto& listType =
        Platform::Runtime::TypeRegistry::Instance().ListOf(Platform::Runtime::TypeOf<int32_t>());
    // Copying the box copies a handle. Each ObjectValue(list) wraps its copy in a new SObject, so
    // comparing SObject pointers would call them different; identity has to come from the list
    // inside.
    const Boxed list = Boxed::List(Platform::Runtime::BoxedList::Create(listType));
    // Two handles on one list are the same object; two lists with equal contents are not.
    EXPECT_TRUE(ObjectValue(list) == ObjectValue(list));
    EXPECT_FALSE(ObjectValue(list) ==
                 ObjectValue(Boxed::List(Platform::Runtime::BoxedList::Create(listType))));
    EXPECT_EQ(ObjectValue(list).GetHashCode(), ObjectValue(list).GetHashCode());
}

TEST_F(SValueTest, EnumValuesCompareByIdentity)
{
    const SObject angry = Obj(Boxed::Enum(MoodType(), 1));
    SValue value;
    value.type = Type::Enum;
    value.obj = angry;
    SValue same = value;
    EXPECT_TRUE(value == same);
    EXPECT_TRUE(value.Equals(angry));
    EXPECT_FALSE(value.Equals(Obj(Boxed::Enum(MoodType(), 1))));
    EXPECT_FALSE(value.Equals(Obj(Boxed(1))));
    SValue empty;
    empty.type = Type::Enum;
    EXPECT_TRUE(empty.Equals(SObject()));
    EXPECT_TRUE(empty == SValue::Nil);
}

TEST_F(SValueTest, ObjectAgainstObjectKindIsUndefined)
{
    // Equals with an object has no rule for a value that is itself of kind Object, so it answers
    // false and warns, although both boxes hold 1.
    SValue holder = ObjectValue(Boxed(1));
    EXPECT_FALSE(holder.Equals(Obj(Boxed(1))));
    EXPECT_EQ(EngineWarnings("SValue type undef"), 1u);
    SValue bad;
    bad.type = static_cast<Type>(40);
    // Both sides have the same kind, so the false answer comes from the unknown kind alone, whose
    // number ends the warning.
    EXPECT_FALSE(bad.Equals(bad));
    EXPECT_EQ(EngineWarnings("SValue type undef 40"), 1u);
}

TEST_F(SValueTest, ReadingsAcceptOnlyTheirKinds)
{
    // Acceptance goes by kind, not by value: 5 would fit an Int32, but a UInt32 is refused and
    // reads as 0 without a message.
    EXPECT_EQ(SValue(5u).ToInt32(), 0);
    EXPECT_EQ(SValue(uint64_t{5}).ToInt64(), 0);
    EXPECT_EQ(SValue(1.5).ToSingle(), 0.0f);
    EXPECT_EQ(SValue::Ctor(u'A').ToDouble(), 0.0);
    EXPECT_EQ(SValue::Ctor(u'A').ToChar(), u'A');
    const Quaternion zero = SValue::Nil.ToQuaternion();
    EXPECT_EQ(zero.w, 0.0f);
    EXPECT_FALSE(SValue(true).ToInt32());

    EXPECT_EQ(SValue::Ctor(int8_t{-3}).ToInt16(), -3);
    EXPECT_EQ(SValue::Ctor(int8_t{-3}).ToInt64(), -3);
    EXPECT_EQ(SValue::Ctor(int16_t{-3}).ToInt32(), -3);
    EXPECT_EQ(SValue::Ctor(uint16_t{65535}).ToInt32(), 65535);
    EXPECT_EQ(SValue::Ctor(int8_t{-3}).ToUInt16(), 0);
    EXPECT_EQ(SValue::Ctor(uint8_t{250}).ToUInt64(), 250u);
    EXPECT_EQ(SValue(4000000000u).ToInt64(), 4000000000);
    // 16777217 is 2^24 + 1, one more than a float's 24-bit precision can hold, so the accepted
    // reading still rounds to 16777216.
    EXPECT_EQ(SValue(16777217).ToSingle(), 16777216.0f);
    EXPECT_EQ(SValue(0.5f).ToDouble(), 0.5);
    EXPECT_EQ(SValue(uint64_t{1} << 63).ToDouble(), 9223372036854775808.0);
    EXPECT_EQ(SValue(std::optional<float>(2.5f)).ToSingleNull(), 2.5f);
    EXPECT_EQ(SValue(std::optional<float>(2.5f)).ToSingle(), 0.0f);
    EXPECT_EQ(SValue(std::optional<bool>()).ToBooleanNull(), std::nullopt);
    EXPECT_EQ(SValue(std::optional<Color>(Color::red())).ToColor().r, 0.0f);
    EXPECT_EQ(static_cast<float>(SValue(0.25f)), 0.25f);
    EXPECT_EQ(SValueHelp::ToEnum(SValue::Ctor(int16_t{3})), 3);
    EXPECT_TRUE(debug.Errors().empty());
}

TEST_F(SValueTest, TextsAndObjects)
{
    EXPECT_EQ(SValue("abc").ToString(), "abc");
    EXPECT_EQ(SValue(3).ToString(), "");
    EXPECT_EQ(SValue::Ctor(static_cast<const char*>(nullptr)).ToString(), "");
    EXPECT_EQ(SValue::Nil.ToObject(), nullptr);
    const SObject box = Obj(Boxed(2.0));
    EXPECT_EQ(ObjectValue(Boxed()).ToObject()->IsNull(), true);
    SValue holder;
    holder.type = Type::Object;
    holder.obj = box;
    EXPECT_EQ(holder.ToObject(), box);
    // Checked before the next call, since reading an Int32 as an object is what logs. The expected
    // text must match to the character, with its double space and trailing space.
    EXPECT_TRUE(debug.Errors().empty());
    EXPECT_EQ(SValue(3).ToObject(), nullptr);
    EXPECT_EQ(debug.Errors(), std::vector<std::string>{"SValue Int32 is not  ObjType "});
}

TEST_F(SValueTest, FromObjectKeepsEveryObjectAsKindObject)
{
    EXPECT_EQ(SValue::FromObject(nullptr).type, Type::Nil);
    const SValue number = SValue::FromObject(Obj(Boxed(int32_t{7})));
    EXPECT_EQ(number.type, Type::Object);
    EXPECT_EQ(EngineErrors("SValue 7 is ValueType"), 1u);
    const SValue text = SValue::FromObject(Obj(Boxed("x")));
    EXPECT_EQ(text.type, Type::Object);
    EXPECT_EQ(text.ToString(), "");
    const SValue mood = SValue::FromObject(Obj(Boxed::Enum(MoodType(), 1)));
    EXPECT_EQ(mood.type, Type::Object);
    // The enumeration reports through the debug capture and the number through the engine log; the
    // unchanged count below shows that the text and the enumeration added no such message there.
    EXPECT_EQ(debug.Errors(), std::vector<std::string>{"SValue Angry is  Enum "});
    EXPECT_EQ(EngineErrors("is ValueType"), 1u);
}

TEST_F(SValueTest, MakingAValueClearsThePayload)
{
    const SValue small = SValue::Ctor(uint8_t{0xFF});
    // Byte 0 holds 0xFF, so the check starts at 1. The rest must be zero instead of keeping
    // whatever the storage held before.
    for (size_t i = 1; i < sizeof(small._val._bytes); ++i)
    {
        EXPECT_EQ(small._val._bytes[i], 0) << i;
    }
    EXPECT_EQ(small.obj, nullptr);
}

TEST_F(SValueTest, DictionaryPoolEmptiesGivenBackDictionaries)
{
    auto& pool = SValueDictionaryPool::Pool();
    auto values = pool.New();
    values->Set(1, SValue(2.0f));
    pool.Delete(values);
    // Drops the test's own handle after giving the dictionary back. Whichever one New returns next
    // must be empty: the entry under key 1 must not reappear.
    values.reset();
    const auto again = pool.New();
    EXPECT_EQ(again->Count(), 0);
    EXPECT_TRUE(!again->Find(1));
    pool.Delete(again);
}

} // namespace
