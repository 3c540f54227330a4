/*
 * Registers a few small types and free functions with the runtime type registry, then checks what
 * comes back: calls made over boxed arguments, attributes on types and fields, and the order in
 * which types are listed. The first two tests call RegisterOnce before any lookup, because the
 * names they search for exist only after it has run. The third builds a static class of its own
 * and depends on neither. The ping counter is process-wide state shared by the registered function
 * and the test that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/runtime/TypeRegistryBuilder.h"

namespace
{

using namespace Platform::Runtime;

struct Mark : Attribute
{
    explicit Mark(int value) : value(value) {}
    int value;
};

struct Animal
{
    virtual ~Animal() = default;
    int legs = 4;
};
struct Dog : Animal
{
};

int32_t Add(int32_t a, int32_t b)
{
    return a + b;
}
std::string Greet(std::string name)
{
    return "hi " + name;
}
int g_Pings = 0;
void Ping()
{
    ++g_Pings;
}

void RegisterOnce()
{
    // The initializer of a function-local static runs once per process, so the tests can call this
    // in either order and no name is registered twice.
    static const bool done = []
    {
        FieldInfo::Options marked;
        marked.attributes.push_back(std::make_shared<Mark>(7));
        // Animal goes in ahead of Dog, and the attribute test relies on that order when it
        // compares their positions in Types().
        DefineClass<Animal>("RegistryMethods.Animal")
            .Attribute(std::make_shared<Mark>(1))
            .Field("legs", &Animal::legs, marked)
            .Register();
        DefineClass<Dog>("RegistryMethods.Dog").Base<Animal>().Register();
        DefineStaticClass("RegistryMethods.Math")
            .Method<&Add>("Add", {"a", "b"})
            .Method<&Greet>("Greet", {"name"})
            .Method<&Ping>("Ping")
            .Register();
        return true;
    }();
    (void)done;
}

TEST(TypeRegistryMethods, StaticMethodsAreCalledOverBoxedValues)
{
    RegisterOnce();
    const TypeInfo* math = TypeRegistry::Instance().Find("RegistryMethods.Math");
    ASSERT_NE(math, nullptr);
    ASSERT_EQ(math->Methods().size(), 3u);
    const MethodInfo* add = math->FindMethods("Add").at(0);
    EXPECT_EQ(&add->DeclaringType(), math);
    ASSERT_EQ(add->Parameters().size(), 2u);
    EXPECT_EQ(add->Parameters()[1].name, "b");
    EXPECT_EQ(add->Parameters()[1].type, &TypeOf<int32_t>());
    EXPECT_EQ(add->ReturnType(), &TypeOf<int32_t>());
    const Boxed arguments[] = {Boxed(int32_t{2}), Boxed(int32_t{40})};
    EXPECT_EQ(add->Invoke(arguments).Get<int32_t>(), 42);
    // A span of one value for two parameters is refused by count, with a different exception from
    // the one for a value of the wrong type.
    EXPECT_THROW(add->Invoke(std::span<const Boxed>(arguments, 1)), std::invalid_argument);
    const Boxed wrong[] = {Boxed("2"), Boxed(int32_t{1})}; // callers convert first
    EXPECT_THROW(add->Invoke(wrong), BoxedCastError);

    const Boxed name[] = {Boxed("tree")};
    EXPECT_EQ(math->FindMethods("Greet").at(0)->Invoke(name).Get<std::string>(), "hi tree");
    const MethodInfo* ping = math->FindMethods("Ping").at(0);
    // A void function reports a null return type and gives back a null box, so the counter is what
    // proves the call took place.
    EXPECT_EQ(ping->ReturnType(), nullptr);
    EXPECT_TRUE(ping->Invoke({}).IsNull());
    EXPECT_EQ(g_Pings, 1);
    EXPECT_TRUE(math->FindMethods("Missing").empty());
}

TEST(TypeRegistryMethods, AttributesOnClassesAndFields)
{
    RegisterOnce();
    const TypeInfo& dog = TypeOf<Dog>();
    ASSERT_NE(dog.GetAttribute<Mark>(), nullptr);
    EXPECT_EQ(dog.GetAttribute<Mark>()->value, 1); // inherited
    // Passing false leaves out the base classes, and the Mark sits on Animal alone.
    EXPECT_EQ(dog.GetAttribute<Mark>(false), nullptr);
    // The field was registered on Animal, yet Dog finds it. Its own Mark holds 7, which tells it
    // apart from the 1 on the class.
    EXPECT_EQ(dog.FindField("legs")->GetAttribute<Mark>()->value, 7);

    const auto types = TypeRegistry::Instance().Types();
    const auto animal = std::find(types.begin(), types.end(), &TypeOf<Animal>());
    const auto dogAt = std::find(types.begin(), types.end(), &dog);
    ASSERT_NE(animal, types.end());
    EXPECT_LT(animal, dogAt); // registration order
    EXPECT_EQ(types.front()->FullName(), "System.Object");
}

TEST(TypeRegistryMethods, ANameCountThatDoesNotMatchIsRefused)
{
    // Add takes two parameters and gets one name. The chain has no Register call, so the refusal
    // comes while the class is still being described.
    EXPECT_THROW(DefineStaticClass("RegistryMethods.Bad").Method<&Add>("Add", {"a"}), std::logic_error);
}

} // namespace
