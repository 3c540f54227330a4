// Type names with short names, arrays and generics, the type-name predicates and the defaults.
#include "framework/serialization/TypeUtility.h"

#include "framework/app/KernelModules.h"
#include "framework/message/MessageIds.h"
#include "framework/serialization/ConvertUtility.h"
#include "tests/fixtures/EngineHarness.h"

#include "platform/engine/math/Vector3.h"
#include "platform/runtime/OrderedDictionary.h"
#include "platform/runtime/TypeRegistryBuilder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

using namespace CorvaFramework;
using namespace Platform::Runtime;

namespace
{

// The one-byte base matters: GetUnderlyingType must name it "byte" below.
enum class Shade : uint8_t
{
    Dark = 0,
    Light = 1,
};

// Its name holds "int" inside a word.
struct Print
{
    int32_t pages = 0;
};

class TypeUtilityTest : public ::testing::Test
{
protected:
    // Registers the sample types and builds a uint-to-int dictionary type before the first test.
    // The registry is one shared instance that outlives the suite, so call_once keeps a repeated
    // run in the same process from defining the types again.
    static void SetUpTestSuite()
    {
        static std::once_flag once;
        std::call_once(once,
                       []
                       {
                           DefineEnum<Shade>("CorvaTest.TypeShade")
                               .Member("Dark", Shade::Dark)
                               .Member("Light", Shade::Light)
                               .Register();
                           DefineStruct<Print>("CorvaTest.Print").Field("pages", &Print::pages).Register();
                           TypeRegistry& registry = TypeRegistry::Instance();
                           registry.DictionaryOf(registry.Builtin(TypeKind::UInt32),
                                                 registry.Builtin(TypeKind::Int32));
                       });
    }

    static const TypeInfo& Builtin(TypeKind kind) { return TypeRegistry::Instance().Builtin(kind); }
    static const TypeInfo& ArrayOf(const TypeInfo& element)
    {
        return TypeRegistry::Instance().ArrayOf(element);
    }
};

// Names are resolved to pointers and compared by address, so each type must have exactly one
// TypeInfo, however its name was spelled.
TEST_F(TypeUtilityTest, GetTypeResolvesShortNamesArraysAndGenerics)
{
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo& int32 = Builtin(TypeKind::Int32);
    const TypeInfo& text = Builtin(TypeKind::String);
    const TypeInfo& bytes = ArrayOf(Builtin(TypeKind::Byte));
    struct Case
    {
        const char* name;
        const TypeInfo* type;
    };
    // Short names are replaced only as whole words and are case-sensitive. "CorvaTest.Print"
    // covers the word rule: swapping the "int" inside it would look for "CorvaTest.PrSystem.Int32"
    // and find nothing. Short names also work inside generic arguments and before "[]". Engine
    // types answer with or without their namespace, and a name that cannot be resolved gives null
    // instead of throwing.
    const Case cases[] = {
        {"int", &int32},
        {"int[]", &ArrayOf(int32)},
        {"uint", &Builtin(TypeKind::UInt32)}, // "int" inside "uint" is no whole word
        {"sbyte", &Builtin(TypeKind::SByte)},
        {"ushort", &Builtin(TypeKind::UInt16)},
        {"ulong", &Builtin(TypeKind::UInt64)},
        {"char", &Builtin(TypeKind::Char)},
        {"bool", &Builtin(TypeKind::Boolean)},
        {"float", &Builtin(TypeKind::Single)},
        {"double", &Builtin(TypeKind::Double)},
        {"decimal", &Builtin(TypeKind::Decimal)},
        {"string[]", &ArrayOf(text)},
        {"byte[][]", &ArrayOf(bytes)},
        {"System.Int32", &int32},
        {"System.Collections.Generic.List`1[int]", &registry.ListOf(int32)},
        {"System.Collections.Generic.Dictionary`2[string,byte[]]", &registry.DictionaryOf(text, bytes)},
        {"System.Collections.Generic.Dictionary`2[uint,int]",
         &registry.DictionaryOf(Builtin(TypeKind::UInt32), int32)},
        {"CorvaTest.Print", registry.Find("CorvaTest.Print")},
        {"Vector3", TypeUtility::EngineTypes().vector3},
        {"Vector3[]", &ArrayOf(*TypeUtility::EngineTypes().vector3)},
        {"Platform.Engine.Color", TypeUtility::EngineTypes().color},
        {"SceneObject", TypeUtility::EngineTypes().sceneObject},
        {"Int", nullptr},
        {"integer", nullptr},
        {"nosuch", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TypeUtility::GetType(c.name), c.type) << c.name;
    }
    // Had the registration failed, the Print case above would compare null with null and still
    // pass, so its presence is checked separately.
    ASSERT_NE(registry.Find("CorvaTest.Print"), nullptr);
}

TEST_F(TypeUtilityTest, GetTypeNameGivesShortNamesBackAndRoundTrips)
{
    TypeRegistry& registry = TypeRegistry::Instance();
    const TypeInfo& int32 = Builtin(TypeKind::Int32);
    const TypeInfo& text = Builtin(TypeKind::String);
    // Generic arguments that are core types are followed by the library name inside their own
    // brackets, so a list of int reads "List`1[[int" + core + "]]".
    const std::string core = ", " + std::string(kCoreLibrary);
    struct Case
    {
        const TypeInfo* type;
        std::string name;
    };
    // Short names appear at every level, also inside arrays and generic arguments. The engine and
    // sample types are written with their full names and no library part.
    const Case cases[] = {
        {&int32, "int"},
        {&Builtin(TypeKind::UInt32), "uint"},
        {&ArrayOf(int32), "int[]"},
        {&ArrayOf(text), "string[]"},
        {&ArrayOf(ArrayOf(Builtin(TypeKind::Byte))), "byte[][]"},
        {&registry.ListOf(int32), "System.Collections.Generic.List`1[[int" + core + "]]"},
        {&registry.DictionaryOf(text, ArrayOf(Builtin(TypeKind::Byte))),
         "System.Collections.Generic.Dictionary`2[[string" + core + "],[byte[]" + core + "]]"},
        {&registry.DictionaryOf(Builtin(TypeKind::UInt32), int32),
         "System.Collections.Generic.Dictionary`2[[uint" + core + "],[int" + core + "]]"},
        {&registry.NullableOf(Builtin(TypeKind::Single)), "System.Nullable`1[[float" + core + "]]"},
        {TypeUtility::EngineTypes().vector3, "Platform.Engine.Vector3"},
        {registry.Find("CorvaTest.Print"), "CorvaTest.Print"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(TypeUtility::GetTypeName(*c.type), c.name);
        // The name has to lead back to the same type object. This also proves that GetType reads
        // the double-bracket form with library names, besides the single-bracket form of the
        // previous test.
        EXPECT_EQ(TypeUtility::GetType(c.name), c.type) << c.name;
    }
}

TEST_F(TypeUtilityTest, NamePredicatesAskTheResolvedType)
{
    EXPECT_TRUE(TypeUtility::IsPrimitive("int"));
    EXPECT_TRUE(TypeUtility::IsPrimitive("bool"));
    // The primitives leave out decimal and string, although both have short names. An unknown name
    // answers false.
    EXPECT_FALSE(TypeUtility::IsPrimitive("decimal"));
    EXPECT_FALSE(TypeUtility::IsPrimitive("string"));
    EXPECT_FALSE(TypeUtility::IsPrimitive("nosuch"));
    EXPECT_TRUE(TypeUtility::IsString("string"));
    EXPECT_FALSE(TypeUtility::IsString("string[]"));
    EXPECT_TRUE(TypeUtility::IsEnum("CorvaTest.TypeShade"));
    EXPECT_FALSE(TypeUtility::IsEnum("int"));
    EXPECT_FALSE(TypeUtility::IsEnum("nosuch"));

    EXPECT_TRUE(TypeUtility::IsArray("int[]"));
    // IsArray goes by the text alone: "nosuch[]" counts as an array although its element type does
    // not exist. A true answer is therefore no proof that GetType will find the type.
    EXPECT_TRUE(TypeUtility::IsArray("nosuch[]"));
    EXPECT_FALSE(TypeUtility::IsArray("int"));
    EXPECT_FALSE(TypeUtility::IsArray(""));
    EXPECT_EQ(TypeUtility::GetElementType("int[]"), "int");
    // One pair of brackets is removed per call, so a nested array gives its inner array first.
    EXPECT_EQ(TypeUtility::GetElementType("byte[][]"), "byte[]");
    EXPECT_THROW(TypeUtility::GetElementType("int"), ArgumentException);

    // The answer is a short name, in the same form GetTypeName uses.
    EXPECT_EQ(TypeUtility::GetUnderlyingType("CorvaTest.TypeShade"), "byte");
    EXPECT_THROW(TypeUtility::GetUnderlyingType("int"), ArgumentException);
    // An unknown name throws here, while IsEnum simply answers false for it. Callers that are
    // unsure of a name should ask IsEnum first.
    EXPECT_THROW(TypeUtility::GetUnderlyingType("nosuch"), ArgumentException);
}

TEST_F(TypeUtilityTest, DefaultsAreTheZeroOfEachTypeOrNull)
{
    TypeRegistry& registry = TypeRegistry::Instance();
    const EngineTypeSet& engine = TypeUtility::EngineTypes();
    struct Case
    {
        const TypeInfo* type;
        Boxed value;
    };
    // Value types, including enumerations and structs, give a boxed zero of their own type.
    // Strings, objects, arrays, the scene object and every nullable listed give an empty Boxed,
    // which stands for null. So float gives 0, while a nullable float gives null.
    const Case cases[] = {
        {&Builtin(TypeKind::Boolean), Boxed(false)},
        {&Builtin(TypeKind::SByte), Boxed(int8_t{0})},
        {&Builtin(TypeKind::Byte), Boxed(uint8_t{0})},
        {&Builtin(TypeKind::Int16), Boxed(int16_t{0})},
        {&Builtin(TypeKind::UInt16), Boxed(uint16_t{0})},
        {&Builtin(TypeKind::Int32), Boxed(int32_t{0})},
        {&Builtin(TypeKind::UInt32), Boxed(uint32_t{0})},
        {&Builtin(TypeKind::Int64), Boxed(int64_t{0})},
        {&Builtin(TypeKind::UInt64), Boxed(uint64_t{0})},
        {&Builtin(TypeKind::Single), Boxed(0.0f)},
        {&Builtin(TypeKind::Double), Boxed(0.0)},
        {&Builtin(TypeKind::Char), Boxed(char16_t{0})},
        {&Builtin(TypeKind::Decimal), Boxed(Decimal{})},
        {registry.Find("CorvaTest.TypeShade"), Boxed::Enum(*registry.Find("CorvaTest.TypeShade"), 0)},
        {engine.vector3, Boxed::From(Platform::Engine::Vector3())},
        {registry.Find("CorvaTest.Print"), Boxed::From(Print{})},
        {&Builtin(TypeKind::String), Boxed()},
        {&Builtin(TypeKind::Object), Boxed()},
        {&ArrayOf(Builtin(TypeKind::Int32)), Boxed()},
        {&registry.NullableOf(Builtin(TypeKind::Single)), Boxed()},
        {&registry.NullableOf(Builtin(TypeKind::Boolean)), Boxed()},
        {&registry.NullableOf(*engine.vector3), Boxed()},
        {&registry.NullableOf(*engine.color), Boxed()},
        {engine.sceneObject, Boxed()},
    };
    for (const Case& c : cases)
    {
        const Boxed value = TypeUtility::GetDefault(*c.type);
        // The type is compared as well as the value, so a zero of the wrong width, or a plain byte
        // in place of the enumeration, does not pass.
        EXPECT_EQ(value.Type(), c.value.Type()) << c.type->FullName();
        EXPECT_TRUE(value.Equals(c.value)) << c.type->FullName();
    }
}

TEST_F(TypeUtilityTest, ArrayTypeIsTheCommonBaseOfEveryArray)
{
    // System.Array has no element type of its own. It is a reference type, so its default is null.
    const TypeInfo& array = TypeUtility::ArrayType();
    EXPECT_EQ(array.FullName(), "System.Array");
    EXPECT_EQ(TypeUtility::GetType("System.Array"), &array);
    EXPECT_FALSE(array.IsValueType());
    EXPECT_TRUE(TypeUtility::GetDefault(array).IsNull());
    // Arrays of values, of references and of other arrays must all be assignable to this one base.
    for (const char* name : {"int[]", "string[]", "byte[][]", "System.Object[]"})
    {
        const TypeInfo* type = TypeUtility::GetType(name);
        ASSERT_NE(type, nullptr) << name;
        EXPECT_TRUE(type->IsAssignableTo(array)) << name;
    }
    // Made on first request, after the registry's own arrays.
    EXPECT_TRUE(ArrayOf(*TypeUtility::GetType("CorvaTest.TypeShade")).IsAssignableTo(array));
    // Strings and lists also hold sequences, but they are not arrays, so a check against this base
    // must turn them away.
    EXPECT_FALSE(Builtin(TypeKind::String).IsAssignableTo(array));
    EXPECT_FALSE(TypeRegistry::Instance().ListOf(Builtin(TypeKind::Int32)).IsAssignableTo(array));
}

// The kernel's start-up registration puts the bus's id enumerations where the fields find them.
TEST_F(TypeUtilityTest, TheMessageIdFieldsAnswerTheEnumerationsOnceTheKernelRegistered)
{
    // The harness forgets the kernel's module classes again at the end.
    CorvaTest::EngineHarness harness;
    // Registration has to come before the table below, which copies the type pointers as they are
    // when it is built.
    RegisterKernelModules();
    struct Case
    {
        const TypeInfo* type;
        const char* name;
        const char* member;
        int32_t number;
    };
    // The number 999999 appears in both enumerations, as Count in FM and as None in UM. The UI ids
    // follow it, which puts OnCloseNpcDialogUI at 1000004.
    const Case cases[] = {
        {TypeUtility::FrameworkMessageType(), "CorvaFramework.FM", "Disconnected", 2},
        {TypeUtility::FrameworkMessageType(), "CorvaFramework.FM", "Count", 999999},
        {TypeUtility::UIMessageType(), "CorvaFramework.UM", "None", 999999},
        {TypeUtility::UIMessageType(), "CorvaFramework.UM", "OnCloseNpcDialogUI", 1000004},
    };
    for (const Case& c : cases)
    {
        // Stops the test here, because the next checks dereference the pointer.
        ASSERT_NE(c.type, nullptr) << c.name;
        EXPECT_EQ(c.type->FullName(), c.name);
        EXPECT_EQ(TypeUtility::GetType(c.name), c.type);
        EXPECT_TRUE(TypeUtility::IsEnum(c.name));
        EXPECT_EQ(TypeUtility::GetUnderlyingType(c.name), "int");
        // Starts at a number that no case expects, so a lookup that leaves it unwritten cannot
        // pass by chance.
        int32_t number = -1;
        EXPECT_TRUE(ConvertUtility::TryGetIndexByEnum(*c.type, c.member, number)) << c.member;
        EXPECT_EQ(number, c.number) << c.member;
    }
    // The pointer must be the very object that TypeOf gives for the C++ enumeration. A second type
    // with the same name would pass the name checks above and still fail here.
    EXPECT_EQ(&TypeOf<FM>(), TypeUtility::FrameworkMessageType()) << "one type for the C++ enumeration";
    EXPECT_EQ(&TypeOf<UM>(), TypeUtility::UIMessageType());
    // Every number the bus accepts has its member, and no other number has one.
    for (int32_t value : {-1, 0, 4, 5, 999998, 999999, 1000000, 1000004, 1000005, 9999999})
    {
        std::string name;
        // The lookup's success is compared with IsDefined, so the registered members and the bus's
        // own check have to agree in both directions. The FM{} and UM{} arguments select by type
        // which enumeration is asked.
        EXPECT_EQ(ConvertUtility::TryGetEnumByIndex(*TypeUtility::FrameworkMessageType(), value, name),
                  IsDefined(FM{}, value))
            << value;
        EXPECT_EQ(ConvertUtility::TryGetEnumByIndex(*TypeUtility::UIMessageType(), value, name),
                  IsDefined(UM{}, value))
            << value;
    }
    RegisterKernelModules();
    EXPECT_EQ(TypeUtility::GetType("CorvaFramework.FM"), &TypeOf<FM>())
        << "a second start-up changes nothing";
}

} // namespace
