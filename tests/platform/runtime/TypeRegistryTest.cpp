/*
 * Checks the runtime type registry from both sides: C++ types asked for through TypeOf and runtime
 * names looked up through Find must lead to the same TypeInfo objects. The fixture registers its
 * enums, struct and classes once, and the tests then read names, defaults, enum texts, fields and
 * boxed objects from that shared registry. Since the registry outlives each test, an array or list
 * type made by one test stays visible to those after it. The last tests cover the name parser on
 * its own and lookups from several threads.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistryBuilder.h"
#include "platform/runtime/TypeRegistryName.h"

using namespace Platform::Runtime;

namespace
{

enum class Pattern : int32_t
{
    Once = 0,
    Loop = 1,
    PingPong = 2,
};
enum class Access : uint8_t
{
    None = 0,
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    Execute = 4,
};
// The one member has only the top bit of 64 set, so its value turns negative when held as int64_t.
// The enum text test uses it to check that unsigned enums keep their meaning.
enum class Wide : uint64_t
{
    Top = 0x8000000000000000ull,
};

struct Point
{
    int32_t x = 0;
    int32_t y = 0;
};
struct Base
{
    // The virtual destructor makes Base polymorphic, which lets a pointer to Base be boxed as the
    // type of the object behind it.
    virtual ~Base() = default;
    int32_t id = 0;
    std::string hidden;
};
struct Derived : Base
{
    std::string name;
    std::shared_ptr<Base> next;
};
struct Unregistered
{
};

class TypeRegistryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static std::once_flag once;
        // A second pass through this setup must not register again, because the registry refuses a
        // name or a C++ type that is already taken.
        std::call_once(once,
                       []
                       {
                           DefineEnum<Pattern>("CorvaFramework.UpdateModule+Pattern")
                               .Member("Once", Pattern::Once)
                               .Member("Loop", Pattern::Loop)
                               .Member("PingPong", Pattern::PingPong)
                               .Register();
                           DefineEnum<Access>("CorvaFramework.Access")
                               .Flags()
                               .Member("None", Access::None)
                               .Member("Read", Access::Read)
                               .Member("Write", Access::Write)
                               .Member("ReadWrite", Access::ReadWrite)
                               .Member("Execute", Access::Execute)
                               .Register();
                           DefineEnum<Wide>("CorvaFramework.Wide").Member("Top", Wide::Top).Register();
                           DefineStruct<Point>("CorvaFramework.Point")
                               .Field("x", &Point::x)
                               .Field("y", &Point::y)
                               .Register();
                           FieldInfo::Options hidden;
                           hidden.isPrivate = true;
                           hidden.nonSerialized = true;
                           DefineClass<Base>("CorvaFramework.Base")
                               .Serializable()
                               .Interface("CorvaFramework.IData")
                               .Field("id", &Base::id)
                               .Field("hidden", &Base::hidden, hidden)
                               .Register();
                           // Serializable and the interface are declared on Base only. The field
                           // test expects Derived to inherit the interface but not the
                           // serializable mark.
                           DefineClass<Derived>("CorvaFramework.Derived")
                               .Base<Base>()
                               .Field("name", &Derived::name)
                               .Field("next", &Derived::next)
                               .Register();
                       });
    }

    static const TypeInfo* Find(std::string_view name) { return TypeRegistry::Instance().Find(name); }
};

// Copied into a std::string so that the expected names can be put together with the plus operator.
const std::string kCore = std::string(kCoreLibrary);

TEST_F(TypeRegistryTest, FindsBuiltinsByTheirRuntimeNames)
{
    struct Case
    {
        std::string name;
        TypeKind kind;
        const char* shortName;
        // Null where a case checks only kind and short name; otherwise the lookup must return this
        // very object, not merely an equal one.
        const TypeInfo* same;
    };
    // Several spellings lead to one type: a name may carry an assembly or not, and a generic
    // argument may stand in single or double brackets. Short names drop the namespace and the
    // arguments but keep array brackets, as in Byte[][].
    const Case cases[] = {
        {"System.Int32", TypeKind::Int32, "Int32", &TypeOf<int32_t>()},
        {"System.Int32, mscorlib", TypeKind::Int32, "Int32", &TypeOf<int>()},
        {"System.String[]", TypeKind::Array, "String[]", &TypeOf<std::vector<std::string>>()},
        {"System.Byte[][]", TypeKind::Array, "Byte[][]", &TypeOf<std::vector<std::vector<uint8_t>>>()},
        {"System.Collections.Generic.List`1[[System.String, " + kCore + "]]", TypeKind::List, "List`1",
         nullptr},
        {"System.Collections.Generic.List`1[System.String]", TypeKind::List, "List`1", nullptr},
        {"System.Collections.Generic.List`1[[System.String, mscorlib, Version=2.0.0.0]]", TypeKind::List,
         "List`1", nullptr},
        {"System.Nullable`1[[System.Single, mscorlib]]", TypeKind::Nullable, "Nullable`1",
         &TypeOf<std::optional<float>>()},
        {"System.Collections.Generic.Dictionary`2[System.String,System.Byte[]]", TypeKind::Dictionary,
         "Dictionary`2", nullptr},
        {"System.Collections.Hashtable", TypeKind::Dictionary, "Hashtable", nullptr},
        {"System.Decimal", TypeKind::Decimal, "Decimal", &TypeOf<Decimal>()},
        {"System.Char", TypeKind::Char, "Char", &TypeOf<char16_t>()},
        {"System.Object", TypeKind::Object, "Object", &TypeOf<Boxed>()},
    };
    for (const Case& c : cases)
    {
        const TypeInfo* type = Find(c.name);
        ASSERT_NE(type, nullptr) << c.name;
        EXPECT_EQ(type->Kind(), c.kind) << c.name;
        EXPECT_EQ(type->Name(), c.shortName) << c.name;
        if (c.same != nullptr)
        {
            EXPECT_EQ(type, c.same) << c.name;
        }
    }
    const TypeInfo& list = *Find("System.Collections.Generic.List`1[System.String]");
    // The full name is normalized: the argument was given without an assembly and comes back with
    // the core library's. The display name leaves assemblies out.
    EXPECT_EQ(list.FullName(), "System.Collections.Generic.List`1[[System.String, " + kCore + "]]");
    EXPECT_EQ(list.DisplayName(), "System.Collections.Generic.List`1[System.String]");
    EXPECT_EQ(list.Namespace(), "System.Collections.Generic");
    EXPECT_EQ(list.ElementType(), &TypeOf<std::string>());
    EXPECT_EQ(TypeOf<long long>().Kind(), TypeKind::Int64);
    EXPECT_EQ(TypeOf<unsigned char>().Kind(), TypeKind::Byte);
    // A string can already be null, so optional adds nothing and maps to String itself, whereas
    // optional float has a Nullable type of its own.
    EXPECT_EQ(TypeOf<std::optional<std::string>>().Kind(), TypeKind::String);
}

TEST_F(TypeRegistryTest, NamesOutsideTheRegistryFindNothing)
{
    // Wraps System.Int32 in forty lists. The brackets balance, so the name is well formed, and the
    // lookup must still answer null.
    const std::string deep = []
    {
        std::string name = "System.Int32";
        for (int i = 0; i < 40; ++i)
        {
            name = "System.Collections.Generic.List`1[[" + name + "]]";
        }
        return name;
    }();
    for (const std::string& name : {
             std::string("System.Foo"),
             std::string(""),
             std::string("int"),
             std::string("System.Int32, OtherLibrary"),
             std::string("System.Collections.Generic.List`1[[System.String, OtherLibrary]]"),
             std::string("System.Collections.Generic.List`1["),
             std::string("System.Int32[,]"),
             std::string("System.Int32*"),
             std::string("System.Int32[]]"),
             std::string("CorvaFramework.Point[]"), // never asked for by code, so never made
             std::string(
                 "System.Collections.Generic.List`1[[System.Collections.Generic.List`1[[System.Int32]]]]"),
             deep,
         })
    {
        EXPECT_EQ(Find(name), nullptr) << name;
    }
    // Asking a second time shows that the failed lookup in the loop did not create the array type.
    // GenericNamesAndRegistrationRules does create it, so this test counts on running first, which
    // is the default order of definition.
    EXPECT_EQ(Find("CorvaFramework.Point[]"), nullptr);
    // The type stays unregistered for the whole run: the one attempt to define it, in
    // GenericNamesAndRegistrationRules, uses a taken name and is refused.
    EXPECT_THROW(TypeOf<Unregistered>(), std::logic_error);
}

TEST_F(TypeRegistryTest, DefaultsAreTheZeroOfTheirOwnWidth)
{
    const TypeKind numbers[] = {TypeKind::SByte,  TypeKind::Byte,   TypeKind::Int16,   TypeKind::UInt16,
                                TypeKind::Int32,  TypeKind::UInt32, TypeKind::Int64,   TypeKind::UInt64,
                                TypeKind::Single, TypeKind::Double, TypeKind::Decimal, TypeKind::Char};
    for (TypeKind kind : numbers)
    {
        const TypeInfo& type = TypeRegistry::Instance().Builtin(kind);
        const Boxed zero = type.CreateDefault();
        EXPECT_EQ(zero.Type(), &type) << type.FullName();
        // A zero Char would print as a character rather than a digit, so its code unit is turned
        // into a number first. The others must print plain 0, including Single, Double and
        // Decimal.
        EXPECT_EQ(kind == TypeKind::Char ? std::to_string(zero.Get<char16_t>()) : zero.ToString(), "0")
            << type.FullName();
        EXPECT_TRUE(type.IsValueType());
    }
    EXPECT_EQ(TypeOf<bool>().CreateDefault().ToString(), "False");
    // Strings, nullables, arrays and classes default to null, while the enum and struct below
    // default to a real value made of zeros.
    EXPECT_TRUE(TypeOf<std::string>().CreateDefault().IsNull());
    EXPECT_TRUE(TypeOf<std::optional<float>>().CreateDefault().IsNull());
    EXPECT_TRUE(TypeOf<std::vector<int>>().CreateDefault().IsNull());
    EXPECT_TRUE(TypeOf<Derived>().CreateDefault().IsNull());

    const Boxed pattern = TypeOf<Pattern>().CreateDefault();
    EXPECT_EQ(pattern.Get<Pattern>(), Pattern::Once);
    const Boxed point = TypeOf<Point>().CreateDefault();
    EXPECT_EQ(point.Get<Point>().x, 0);

    // A new instance of a class is an object; of a list an empty container.
    const Boxed derived = TypeOf<Derived>().CreateInstance();
    ASSERT_EQ(derived.Type(), &TypeOf<Derived>());
    // An instance of a class is held in the box as a shared_ptr, so that is the type to ask for,
    // unlike Point above, which is read by value.
    EXPECT_EQ(derived.Get<std::shared_ptr<Derived>>()->name, "");
    EXPECT_EQ(TypeRegistry::Instance().ListOf(TypeOf<int>()).CreateInstance().AsList()->Count(), 0u);
    // For a string only the null default exists; creating an instance is refused.
    EXPECT_THROW(TypeOf<std::string>().CreateInstance(), std::logic_error);
}

TEST_F(TypeRegistryTest, NestedTypesAndEnumNameTables)
{
    const TypeInfo* pattern = Find("CorvaFramework.UpdateModule+Pattern");
    ASSERT_EQ(pattern, &TypeOf<Pattern>());
    // The short name starts after the plus sign and the namespace ends before the last dot, so the
    // enclosing UpdateModule appears in neither.
    EXPECT_EQ(pattern->Name(), "Pattern");
    EXPECT_EQ(pattern->Namespace(), "CorvaFramework");
    EXPECT_EQ(pattern->EnumUnderlyingType(), &TypeOf<int32_t>());
    // A nested type is found only with the plus sign; a dot in its place makes a different name.
    EXPECT_EQ(Find("CorvaFramework.UpdateModule.Pattern"), nullptr);

    std::vector<std::string> names;
    for (const EnumMember& member : pattern->EnumMembers())
    {
        names.push_back(member.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Once", "Loop", "PingPong"}));
    EXPECT_EQ(pattern->FindEnumMember("Loop")->value, 1);
    // Member names are matched with case.
    EXPECT_EQ(pattern->FindEnumMember("loop"), nullptr);
    EXPECT_EQ(pattern->FindEnumMember(2)->name, "PingPong");

    struct Case
    {
        const TypeInfo* type;
        int64_t value;
        const char* text;
    };
    const TypeInfo* access = &TypeOf<Access>();
    // Exact members win, so 3 is ReadWrite. For flags, 5 splits into 1 and 4, while 7 takes the
    // larger ReadWrite first and leaves 4 for Execute, with names listed in ascending value. Bit 8
    // has no name, so the number is printed. For Wide, -1 means all 64 bits set and prints as the
    // unsigned maximum.
    const Case cases[] = {
        {pattern, 2, "PingPong"},
        {pattern, 7, "7"},
        {pattern, -1, "-1"},
        {access, 0, "None"},
        {access, 3, "ReadWrite"},
        {access, 5, "Read, Execute"},
        {access, 7, "ReadWrite, Execute"},
        {access, 8, "8"},
        {&TypeOf<Wide>(), static_cast<int64_t>(Wide::Top), "Top"},
        {&TypeOf<Wide>(), -1, "18446744073709551615"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.type->EnumToString(c.value), c.text) << c.value;
        // A boxed enum has to print the same text as its type does.
        EXPECT_EQ(Boxed::Enum(*c.type, c.value).ToString(), c.text);
    }
}

TEST_F(TypeRegistryTest, RecordFieldsInReflectionOrderThroughTheBase)
{
    const TypeInfo& derived = TypeOf<Derived>();
    std::vector<std::string> names;
    // A class lists its own fields first, in the order they were registered, and then those of its
    // base. The shared_ptr field next reports Base as its type, not a pointer type.
    for (const FieldInfo* field : derived.Fields())
    {
        names.push_back(field->Name() + ":" + field->FieldType().Name() + ":" +
                        field->DeclaringType().Name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"name:String:Derived", "next:Base:Derived", "id:Int32:Base",
                                               "hidden:String:Base"}));
    EXPECT_TRUE(derived.FindField("hidden")->IsNotSerialized());
    EXPECT_FALSE(derived.FindField("hidden")->IsPublic());
    EXPECT_TRUE(derived.Implements("CorvaFramework.IData"));
    EXPECT_FALSE(derived.IsSerializable());
    EXPECT_TRUE(derived.IsAssignableTo(TypeOf<Base>()));
    EXPECT_FALSE(TypeOf<Base>().IsAssignableTo(derived));

    // Inherited fields read and write the base part of a derived object.
    auto object = std::make_shared<Derived>();
    // The box refers to the same object instead of a copy, which is why the values set through it
    // can be read from object below.
    Boxed boxed = Boxed::From(object);
    derived.FindField("id")->SetValue(boxed, 42);
    derived.FindField("name")->SetValue(boxed, "n");
    EXPECT_EQ(object->id, 42);
    EXPECT_EQ(derived.FindField("id")->GetValue(boxed).Get<int32_t>(), 42);
    EXPECT_EQ(derived.FindField("name")->GetValue(boxed).ToString(), "n");
    // The value 1 would fit, but a field accepts its exact type only and nothing is narrowed on
    // the way in.
    EXPECT_THROW(derived.FindField("id")->SetValue(boxed, int64_t{1}), BoxedCastError);

    // A polymorphic object boxes as its dynamic type and unboxes as any of its bases.
    std::shared_ptr<Base> asBase = object;
    const Boxed dynamic = Boxed::From(asBase);
    EXPECT_EQ(dynamic.Type(), &derived);
    EXPECT_EQ(dynamic.Get<std::shared_ptr<Base>>().get(), asBase.get());
    EXPECT_EQ(dynamic.Get<std::shared_ptr<Derived>>().get(), object.get());
    // Unboxing goes by the real object: this one is a plain Base, so it cannot be taken as
    // Derived, although the same request succeeded on the line above.
    EXPECT_THROW(Boxed::From(std::make_shared<Base>()).Get<std::shared_ptr<Derived>>(), BoxedCastError);
    // One box was made from a Base pointer and the other from a Derived pointer; they are equal
    // because both hold the same object.
    EXPECT_TRUE(dynamic.Equals(Boxed::From(object)));
}

TEST_F(TypeRegistryTest, GenericNamesAndRegistrationRules)
{
    // This only composes text from the arguments' names. The fixture registers no Pair type, and
    // none is needed.
    const std::string pairName = GenericTypeName<float, std::string>("CorvaFramework.Pair`2");
    EXPECT_EQ(pairName,
              "CorvaFramework.Pair`2[[System.Single, " + kCore + "],[System.String, " + kCore + "]]");
    // Each argument carries its own assembly: built-in types name the core library, types
    // registered by the fixture name Assembly-CSharp.
    EXPECT_EQ(TypeRegistry::Instance().DictionaryOf(TypeOf<std::string>(), TypeOf<Point>()).FullName(),
              "System.Collections.Generic.Dictionary`2[[System.String, " + kCore +
                  "],[CorvaFramework.Point, Assembly-CSharp, Version=0.0.0.0, Culture=neutral, "
                  "PublicKeyToken=null]]");
    EXPECT_EQ(TypeOf<std::vector<Point>>().FullName(), "CorvaFramework.Point[]");
    EXPECT_EQ(Find("CorvaFramework.Point[]"), &TypeOf<std::vector<Point>>()); // now made by code

    // Names and C++ types pair one to one. The first attempt reuses a name for another type, the
    // second gives Point another name, and both are refused.
    EXPECT_THROW(DefineStruct<Unregistered>("CorvaFramework.Point").Register(), std::logic_error);
    EXPECT_THROW(DefineStruct<Point>("CorvaFramework.Point2").Register(), std::logic_error);
    // Only a type that cannot be null by itself can be wrapped, and a string already can.
    EXPECT_THROW(TypeRegistry::Instance().NullableOf(TypeOf<std::string>()), std::logic_error);
}

TEST_F(TypeRegistryTest, TypeNameSyntax)
{
    // The two argument groups are split at the comma between their brackets. Within the first,
    // everything after the first comma is the assembly, version included. The [] inside the second
    // belongs to Ns.V and gives depth 1, while the [][] after the whole list gives the outer type
    // depth 2, and Other is the outer assembly.
    const auto parts = ParseTypeName("Ns.Map`2[[Ns.K, Lib, Version=1.0],[Ns.V[]]][][], Other");
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->name, "Ns.Map`2");
    ASSERT_EQ(parts->arguments.size(), 2u);
    EXPECT_EQ(parts->arguments[0].assembly, "Lib, Version=1.0");
    EXPECT_EQ(parts->arguments[1].name, "Ns.V");
    EXPECT_EQ(parts->arguments[1].arrayDepth, 1);
    EXPECT_EQ(parts->arrayDepth, 2);
    EXPECT_EQ(parts->assembly, "Other");
    // Two names are the same when only the assembly version differs, but a different library name
    // keeps them apart, even inside an argument.
    EXPECT_TRUE(
        SameTypeName(*ParseTypeName("A`1[[B, Lib, Version=2]]"), *ParseTypeName("A`1[[B, Lib, Version=4]]")));
    EXPECT_FALSE(SameTypeName(*ParseTypeName("A`1[[B, Lib]]"), *ParseTypeName("A`1[[B, Other]]")));
    // The parser must reject an empty name, array brackets with nothing before them, brackets left
    // open or closed too often, text inside single brackets where no generic count is given, and a
    // comma with no assembly after it.
    for (const char* bad : {"", "[]", "A[", "A`1[B", "A[x]", "A`1[[B, ]]", "A, ", "A]"})
    {
        EXPECT_FALSE(ParseTypeName(bad)) << bad;
    }
}

TEST_F(TypeRegistryTest, ConcurrentLookupsAndConstruction)
{
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&failures]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // All four threads ask for the same array and list, so the early rounds
                    // compete to create them and later ones find them made. Whoever creates the
                    // list, its full name must lead back to that same address.
                    const TypeInfo& array = TypeRegistry::Instance().ArrayOf(TypeOf<Pattern>());
                    const TypeInfo& list = TypeRegistry::Instance().ListOf(array);
                    if (TypeRegistry::Instance().Find(list.FullName()) != &list ||
                        TypeRegistry::Instance().Find("System.Int32") != &TypeOf<int>())
                    {
                        // Threads only count mismatches, in an atomic since they share it; the
                        // result is checked once, after all of them have been joined.
                        ++failures;
                    }
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
