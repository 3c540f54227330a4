/*
 * Collects a type's description through chained calls and hands it to TypeRegistry::Add when
 * Register is called. C++ types are erased on the way: members become accessors over void
 * pointers, static functions become invokers over boxed arguments, and construction, copying and
 * equality become lambdas. Field, base, parameter and return types are looked up with TypeOf while
 * the chain runs, so records and enums among them must already be registered, or the lookup throws
 * std::logic_error. Values cross between C++ and Boxed through BoxTraits.
 */
#pragma once
// Registration of the client's own types, written once per type by the layer that owns it:
//
//   DefineClass<Pair3f>(GenericTypeName<float, float, float>("CorvaFramework.Pair3`3"))
//       .Serializable().Field("Value1", &Pair3f::Value1).Field("Value2", &Pair3f::Value2)
//       .Field("Value3", &Pair3f::Value3).Register();
//   DefineClass<CVector3>("CorvaFramework.CVector3").Base<Pair3f>().Serializable().Register();
//   DefineEnum<AssetType>("CorvaFramework.AssetType").Member("Unknown", AssetType::Unknown)...Register();
//
// Classes are boxed as std::shared_ptr<T>, structs by value. Fields are listed in declaration
// order; a base must be registered before the types that derive from it.
//
// Static methods that code may call by name, and class attributes, stand beside the fields:
//
//   DefineStaticClass("Game.Combat").Method<&Combat::Hit>("Hit", {"target", "damage"}).Register();
//   DefineClass<Node>("Game.Node").Attribute(std::make_shared<NodeMark>(true)).Register();

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace Platform::Runtime
{

namespace Detail
{
// The casts from void* adjust nothing, so the instance must be the address of the T part itself.
// For a field declared by a base, the address has to be moved there first, as TypeInfo::UpcastTo
// does.
template <class T, class M> class MemberAccessor final : public FieldAccessor
{
public:
    explicit MemberAccessor(M T::*member) : m_Member(member) {}
    Boxed Get(const void* instance) const override
    {
        return BoxTraits<M>::ToBoxed(static_cast<const T*>(instance)->*m_Member);
    }
    void Set(void* instance, const Boxed& value) const override
    {
        static_cast<T*>(instance)->*m_Member = BoxTraits<M>::FromBoxed(value);
    }

private:
    M T::*m_Member;
};

template <class T, class M> class PropertyAccessor final : public FieldAccessor
{
public:
    PropertyAccessor(std::function<M(const T&)> get, std::function<void(T&, M)> set)
        : m_Get(std::move(get)), m_Set(std::move(set))
    {
    }
    Boxed Get(const void* instance) const override
    {
        return BoxTraits<M>::ToBoxed(m_Get(*static_cast<const T*>(instance)));
    }
    void Set(void* instance, const Boxed& value) const override
    {
        // For a read-only property m_Set is empty and this call throws std::bad_function_call;
        // FieldInfo::CanWrite tells beforehand.
        m_Set(*static_cast<T*>(instance), BoxTraits<M>::FromBoxed(value));
    }

private:
    std::function<M(const T&)> m_Get;
    std::function<void(T&, M)> m_Set;
};
template <class F> struct StaticSignature;
// References and const are stripped, so a function taking (const std::string&, int) gives a tuple
// of std::string and int, the types that BoxTraits and TypeOf are asked for.
template <class R, class... A> struct StaticSignature<R (*)(A...)>
{
    using Return = R;
    using Arguments = std::tuple<std::remove_cvref_t<A>...>;
};
// Since C++17 noexcept is part of a function's type, so a noexcept function would not match the
// form above.
template <class R, class... A> struct StaticSignature<R (*)(A...) noexcept> : StaticSignature<R (*)(A...)>
{
};

template <auto F, std::size_t... I>
Boxed InvokeStatic(std::span<const Boxed> arguments, std::index_sequence<I...>)
{
    using Signature = StaticSignature<decltype(F)>;
    using Return = typename Signature::Return;
    using Arguments = typename Signature::Arguments;
    if constexpr (std::is_void_v<Return>)
    {
        F(BoxTraits<std::tuple_element_t<I, Arguments>>::FromBoxed(arguments[I])...);
        return Boxed();
    }
    else
    {
        return BoxTraits<std::remove_cvref_t<Return>>::ToBoxed(
            F(BoxTraits<std::tuple_element_t<I, Arguments>>::FromBoxed(arguments[I])...));
    }
}

// F is built into the function itself, so its address fits MethodInfo::Invoker, a plain pointer
// with no room for captured state.
template <auto F> Boxed StaticThunk(std::span<const Boxed> arguments)
{
    constexpr std::size_t count = std::tuple_size_v<typename StaticSignature<decltype(F)>::Arguments>;
    return InvokeStatic<F>(arguments, std::make_index_sequence<count>());
}

template <class Arguments, std::size_t... I>
std::vector<ParameterInfo> ParametersOf(std::vector<std::string> names, std::index_sequence<I...>)
{
    // Needs one name for each position in I, which MakeStaticMethod checks before calling; with
    // fewer, names[I] would read past the end.
    return {ParameterInfo{std::move(names[I]), &TypeOf<std::tuple_element_t<I, Arguments>>()}...};
}

// A static method from a function pointer; one parameter name per parameter.
template <auto F> MethodInfo MakeStaticMethod(std::string name, std::vector<std::string> parameterNames)
{
    using Signature = StaticSignature<decltype(F)>;
    using Arguments = typename Signature::Arguments;
    using Return = std::remove_cvref_t<typename Signature::Return>;
    constexpr std::size_t count = std::tuple_size_v<Arguments>;
    if (parameterNames.size() != count)
    {
        throw std::logic_error("method " + name + " needs one name per parameter");
    }
    const TypeInfo* returnType = nullptr;
    if constexpr (!std::is_void_v<Return>)
    {
        returnType = &TypeOf<Return>();
    }
    return MethodInfo(std::move(name),
                      ParametersOf<Arguments>(std::move(parameterNames), std::make_index_sequence<count>()),
                      returnType, &StaticThunk<F>);
}
} // namespace Detail

template <class T> class RecordBuilder
{
public:
    RecordBuilder(TypeKind kind, std::string fullName)
    {
        m_Data.kind = kind;
        m_Data.fullName = std::move(fullName);
        m_Data.cppType = std::type_index(typeid(T));
        // A T that is abstract or lacks a default constructor gets no factory. Structs fill
        // createDefault and classes createInstance, since a class defaults to null. make_shared
        // value-initialises, so a T without constructors or member initialisers starts with its
        // numbers at zero.
        if constexpr (std::is_default_constructible_v<T>)
        {
            if (kind == TypeKind::ValueRecord)
            {
                // TypeOf runs inside the lambda, when a value is wanted; in this constructor T is
                // not registered yet and the lookup would throw.
                m_Data.createDefault = [] { return Boxed::Record(TypeOf<T>(), std::make_shared<T>()); };
            }
            else
            {
                m_Data.createInstance = [] { return Boxed::Object(TypeOf<T>(), std::make_shared<T>()); };
            }
        }
        if constexpr (std::is_copy_constructible_v<T>)
        {
            // The shared_ptr to void keeps the deleter made for T, so the copy is still destroyed
            // as a T.
            m_Data.copy = [](const void* value) -> std::shared_ptr<void>
            { return std::make_shared<T>(*static_cast<const T*>(value)); };
        }
        if constexpr (std::equality_comparable<T>)
        {
            m_Data.equals = [](const void* a, const void* b)
            { return *static_cast<const T*>(a) == *static_cast<const T*>(b); };
        }
    }

    RecordBuilder& Assembly(std::string assembly)
    {
        m_Data.assembly = std::move(assembly);
        return *this;
    }
    RecordBuilder& Serializable()
    {
        m_Data.serializable = true;
        return *this;
    }
    RecordBuilder& Interface(std::string fullName)
    {
        m_Data.interfaces.push_back(std::move(fullName));
        return *this;
    }
    template <class B> RecordBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        m_Data.base = &TypeOf<B>();
        // Going through T lets the compiler add B's offset: if B lies 16 bytes into T, address
        // 1000 becomes 1016, while casting the void pointer straight to B would keep 1000. The
        // lambda captures nothing because toBase is a plain function pointer.
        m_Data.toBase = [](const void* instance) -> const void*
        { return static_cast<const B*>(static_cast<const T*>(instance)); };
        return *this;
    }
    template <class M> RecordBuilder& Field(std::string name, M T::*member, FieldInfo::Options options = {})
    {
        options.isProperty = false;
        m_Data.fields.emplace_back(std::move(name), TypeOf<M>(),
                                   std::make_shared<Detail::MemberAccessor<T, M>>(member),
                                   std::move(options));
        return *this;
    }
    // A public property: `set` may be empty for a read-only one.
    template <class M>
    RecordBuilder& Property(std::string name, std::function<M(const T&)> get,
                            std::function<void(T&, M)> set = {})
    {
        FieldInfo::Options options;
        options.isProperty = true;
        // Must be read before set is moved into the accessor below, which leaves it in an
        // unspecified state.
        options.canWrite = static_cast<bool>(set);
        m_Data.fields.emplace_back(
            std::move(name), TypeOf<M>(),
            std::make_shared<Detail::PropertyAccessor<T, M>>(std::move(get), std::move(set)),
            std::move(options));
        return *this;
    }
    // The record's own text form instead of its type name.
    RecordBuilder& Text(std::function<std::string(const T&)> toString)
    {
        m_Data.toString = [toString = std::move(toString)](const void* value)
        { return toString(*static_cast<const T*>(value)); };
        return *this;
    }

    // A public static method, callable by name with boxed arguments.
    template <auto F> RecordBuilder& Method(std::string name, std::vector<std::string> parameterNames = {})
    {
        m_Data.methods.push_back(Detail::MakeStaticMethod<F>(std::move(name), std::move(parameterNames)));
        return *this;
    }
    // The parameter type is spelled in full because this method's name hides the Attribute class
    // here. Order counts: GetAttribute returns the first match.
    RecordBuilder& Attribute(std::shared_ptr<const Platform::Runtime::Attribute> attribute)
    {
        m_Data.attributes.push_back(std::move(attribute));
        return *this;
    }

    // Moves the collected data out, so this is the last call on a builder and is made once. When
    // Add throws because the full name or C++ type is taken, the data has already left the
    // builder.
    const TypeInfo& Register() { return TypeRegistry::Instance().Add(std::move(m_Data)); }

private:
    TypeInfoData m_Data;
};

// A class that only holds static methods (no instances, no C++ type of its own).
class StaticClassBuilder
{
public:
    explicit StaticClassBuilder(std::string fullName)
    {
        // cppType stays unset, so the class is found by name and not through TypeOf.
        m_Data.kind = TypeKind::ClassRecord;
        m_Data.fullName = std::move(fullName);
    }
    StaticClassBuilder& Assembly(std::string assembly)
    {
        m_Data.assembly = std::move(assembly);
        return *this;
    }
    template <auto F>
    StaticClassBuilder& Method(std::string name, std::vector<std::string> parameterNames = {})
    {
        m_Data.methods.push_back(Detail::MakeStaticMethod<F>(std::move(name), std::move(parameterNames)));
        return *this;
    }
    StaticClassBuilder& Attribute(std::shared_ptr<const Platform::Runtime::Attribute> attribute)
    {
        m_Data.attributes.push_back(std::move(attribute));
        return *this;
    }
    const TypeInfo& Register() { return TypeRegistry::Instance().Add(std::move(m_Data)); }

private:
    TypeInfoData m_Data;
};

inline StaticClassBuilder DefineStaticClass(std::string fullName)
{
    return StaticClassBuilder(std::move(fullName));
}

template <class E> class EnumBuilder
{
    static_assert(std::is_enum_v<E>);

public:
    explicit EnumBuilder(std::string fullName)
    {
        m_Data.kind = TypeKind::Enum;
        m_Data.fullName = std::move(fullName);
        m_Data.cppType = std::type_index(typeid(E));
        // An enum class with no declared underlying type gives Int32; one declared as uint8_t
        // gives Byte.
        m_Data.element = &TypeOf<std::underlying_type_t<E>>();
        m_Data.serializable = true;
    }
    EnumBuilder& Assembly(std::string assembly)
    {
        m_Data.assembly = std::move(assembly);
        return *this;
    }
    EnumBuilder& Flags()
    {
        m_Data.flags = true;
        return *this;
    }
    EnumBuilder& Member(std::string name, E value)
    {
        // A uint64_t member with all bits set is kept as -1, while a uint8_t member of 255 stays
        // 255. When members share a value, lookup by value returns the one added first.
        m_Data.enumMembers.push_back({std::move(name), static_cast<int64_t>(value)});
        return *this;
    }
    const TypeInfo& Register() { return TypeRegistry::Instance().Add(std::move(m_Data)); }

private:
    TypeInfoData m_Data;
};

// Chained calls return a reference to this temporary builder, which ends with the full expression.
// Call Register in the same chain, or first store the builder itself in a variable, not the
// reference.
template <class T> RecordBuilder<T> DefineClass(std::string fullName)
{
    return RecordBuilder<T>(TypeKind::ClassRecord, std::move(fullName));
}
template <class T> RecordBuilder<T> DefineStruct(std::string fullName)
{
    return RecordBuilder<T>(TypeKind::ValueRecord, std::move(fullName));
}
template <class E> EnumBuilder<E> DefineEnum(std::string fullName)
{
    return EnumBuilder<E>(std::move(fullName));
}

} // namespace Platform::Runtime
