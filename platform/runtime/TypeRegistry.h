#pragma once
// The client's run-time type system: one TypeInfo per type, found by its full name as the C#
// runtime writes it or by its C++ type. It stands in for reflection: kinds, enum name tables,
// record fields in the runtime's order with their marks, factories of default values.
// Layers register their types at start-up; lookups by name never create a type.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform::Runtime
{

class Boxed;
class TypeInfo;
struct TypeNameParts;

enum class TypeKind : uint8_t
{
    Object, // System.Object, only as a declared type
    Boolean,
    Char, // one UTF-16 unit
    SByte,
    Byte,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Single,
    Double,
    Decimal,
    String,
    Enum,
    ValueRecord, // a struct: copied whole, boxed by value
    ClassRecord, // a class: shared by reference
    Array,
    List,
    Dictionary,
    Nullable,
};

// The display names of the assemblies that the byte form records.
inline constexpr std::string_view kCoreLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kGameAssembly =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The assembly's simple name: the text before its first comma, trimmed.
std::string_view AssemblySimpleName(std::string_view assembly);

struct EnumMember
{
    std::string name;
    int64_t value = 0; // the underlying value; unsigned 64-bit members keep their bit pattern
};

// The XML mapper's per-field mark (name used instead of the field's, default text, count, expansion).
struct SerializedAttribute
{
    SerializedAttribute(std::string name, std::string defaultValue, int32_t count, bool forceExpend)
        : name(std::move(name)), defaultValue(std::move(defaultValue)), count(count), forceExpend(forceExpend)
    {
    }

    std::string name;
    std::string defaultValue;
    int32_t count = 0;
    bool forceExpend = false;
};

// The base of the marks that stand on classes and fields (the runtime's custom attributes); a layer
// derives its own and finds them again with GetAttribute.
class Attribute
{
public:
    virtual ~Attribute() = default;
};

using AttributeList = std::vector<std::shared_ptr<const Attribute>>;

namespace Detail
{
template <class A> const A* FindAttribute(const AttributeList& attributes)
{
    for (const auto& attribute : attributes)
    {
        if (const A* found = dynamic_cast<const A*>(attribute.get()))
        {
            return found;
        }
    }
    return nullptr;
}
} // namespace Detail

struct ParameterInfo
{
    std::string name;
    const TypeInfo* type = nullptr;
};

// A public static method that code may call by name: its parameters in order and one invoker over
// boxed arguments, which receive exactly the parameter types (callers convert first).
class MethodInfo
{
public:
    using Invoker = Boxed (*)(std::span<const Boxed> arguments);

    MethodInfo(std::string name, std::vector<ParameterInfo> parameters, const TypeInfo* returnType,
               Invoker invoke);

    const std::string& Name() const { return m_Name; }
    const std::vector<ParameterInfo>& Parameters() const { return m_Parameters; }
    // Null for a method that returns nothing.
    const TypeInfo* ReturnType() const { return m_Return; }
    const TypeInfo& DeclaringType() const { return *m_Declaring; }
    // Only static methods are registered; there is no instance to call them on.
    bool IsStatic() const { return true; }

    // Throws std::invalid_argument for a wrong argument count; the method's own errors pass through.
    Boxed Invoke(std::span<const Boxed> arguments) const;

private:
    friend class TypeInfo;
    std::string m_Name;
    std::vector<ParameterInfo> m_Parameters;
    const TypeInfo* m_Return;
    const TypeInfo* m_Declaring = nullptr;
    Invoker m_Invoke;
};

// Reads and writes one field of an instance given as the address of its declaring type.
class FieldAccessor
{
public:
    virtual ~FieldAccessor() = default;
    virtual Boxed Get(const void* instance) const = 0;
    virtual void Set(void* instance, const Boxed& value) const = 0;
};

class FieldInfo
{
public:
    struct Options
    {
        bool nonSerialized = false;
        bool isPrivate = false;
        bool isProperty = false;
        bool canRead = true;
        bool canWrite = true;
        std::optional<SerializedAttribute> serialized;
        AttributeList attributes;
    };

    FieldInfo(std::string name, const TypeInfo& fieldType, std::shared_ptr<const FieldAccessor> access,
              Options options);

    const std::string& Name() const { return m_Name; }
    const TypeInfo& FieldType() const { return *m_Type; }
    const TypeInfo& DeclaringType() const { return *m_Declaring; }
    bool IsPublic() const { return !m_Options.isPrivate; }
    bool IsNotSerialized() const { return m_Options.nonSerialized; }
    bool IsProperty() const { return m_Options.isProperty; }
    bool CanRead() const { return m_Options.canRead; }
    bool CanWrite() const { return m_Options.canWrite; }
    const std::optional<SerializedAttribute>& SerializedMark() const { return m_Options.serialized; }
    const AttributeList& Attributes() const { return m_Options.attributes; }
    template <class A> const A* GetAttribute() const
    {
        return Detail::FindAttribute<A>(m_Options.attributes);
    }

    // The instance is a record or object of the declaring type or of a type derived from it.
    Boxed GetValue(const Boxed& instance) const;
    // Objects change in place; a value record is unshared first, so other copies keep their value.
    void SetValue(Boxed& instance, const Boxed& value) const;

private:
    friend class TypeInfo;
    std::string m_Name;
    const TypeInfo* m_Type;
    const TypeInfo* m_Declaring = nullptr;
    std::shared_ptr<const FieldAccessor> m_Access;
    Options m_Options;
};

// Everything a registration says about a type; the registry turns it into a TypeInfo.
struct TypeInfoData
{
    TypeKind kind = TypeKind::ClassRecord;
    std::string fullName; // for constructed generics, filled from definition and arguments
    std::string assembly{kGameAssembly};
    std::optional<std::type_index> cppType;
    std::string genericDefinition;
    std::vector<const TypeInfo*> genericArguments;
    const TypeInfo* element = nullptr; // array, list and nullable element; enum underlying type
    const TypeInfo* key = nullptr;     // dictionary key
    const TypeInfo* value = nullptr;   // dictionary value
    const TypeInfo* base = nullptr;
    const void* (*toBase)(const void*) = nullptr; // this type's address to its base part's address
    bool serializable = false;
    bool flags = false;
    std::vector<std::string> interfaces;
    std::vector<EnumMember> enumMembers;
    std::vector<FieldInfo> fields;   // declared by this type, in declaration order
    std::vector<MethodInfo> methods; // public static methods, in declaration order
    AttributeList attributes;        // class attributes declared on this type
    std::function<Boxed()> createDefault;
    std::function<Boxed()> createInstance;
    std::function<std::shared_ptr<void>(const void*)> copy; // value records
    std::function<bool(const void*, const void*)> equals;   // records without listed fields
    std::function<std::string(const void*)> toString;       // records with their own text form
};

class TypeInfo
{
public:
    explicit TypeInfo(TypeInfoData data);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    TypeKind Kind() const { return m_Data.kind; }
    // As Type.FullName: namespace, nesting with "+", generic arguments assembly-qualified.
    const std::string& FullName() const { return m_Data.fullName; }
    // As Type.Name: "Int32", "Pattern", "List`1", "Byte[]".
    const std::string& Name() const { return m_Name; }
    const std::string& Namespace() const { return m_Namespace; }
    const std::string& Assembly() const { return m_Data.assembly; }
    std::string AssemblyQualifiedName() const;
    // As Type.ToString(): generic arguments by their display names, without assemblies.
    std::string DisplayName() const;
    const std::optional<std::type_index>& CppType() const { return m_Data.cppType; }

    bool IsPrimitive() const; // boolean, integers, char, single, double
    bool IsNumeric() const;   // integers, single, double, decimal
    bool IsValueType() const;
    bool IsEnum() const { return Kind() == TypeKind::Enum; }
    bool IsString() const { return Kind() == TypeKind::String; }
    bool IsRecord() const { return Kind() == TypeKind::ValueRecord || Kind() == TypeKind::ClassRecord; }
    bool IsArray() const { return Kind() == TypeKind::Array; }
    bool IsList() const { return Kind() == TypeKind::List; }
    bool IsDictionary() const { return Kind() == TypeKind::Dictionary; }
    bool IsNullable() const { return Kind() == TypeKind::Nullable; }
    bool IsSerializable() const { return m_Data.serializable; }
    bool IsFlags() const { return m_Data.flags; }

    const TypeInfo* ElementType() const { return m_Data.element; }
    const TypeInfo* KeyType() const { return m_Data.key; }
    const TypeInfo* ValueType() const { return m_Data.value; }
    const TypeInfo* EnumUnderlyingType() const { return IsEnum() ? m_Data.element : nullptr; }
    const std::string& GenericDefinition() const { return m_Data.genericDefinition; }
    const std::vector<const TypeInfo*>& GenericArguments() const { return m_Data.genericArguments; }
    const TypeInfo* BaseType() const { return m_Data.base; }
    bool IsAssignableTo(const TypeInfo& target) const; // the same type, a base, or Object
    bool Implements(std::string_view interfaceFullName) const;
    // The address of the part of `target` type inside an instance of this type, or null.
    const void* UpcastTo(const void* instance, const TypeInfo& target) const;

    // Members in declaration order.
    const std::vector<EnumMember>& EnumMembers() const { return m_Data.enumMembers; }
    const EnumMember* FindEnumMember(std::string_view name) const; // exact letter case
    const EnumMember* FindEnumMember(int64_t value) const;         // first declared with that value
    // Enum.ToString: the member name, names joined by ", " for flags, else the number.
    std::string EnumToString(int64_t value) const;

    // Instance fields as reflection lists them: this type's own, then those of its bases.
    const std::vector<const FieldInfo*>& Fields() const { return m_AllFields; }
    const std::vector<FieldInfo>& DeclaredFields() const { return m_Data.fields; }
    const FieldInfo* FindField(std::string_view name) const;

    // Public static methods declared by this type, in declaration order; overloads share a name.
    const std::vector<MethodInfo>& Methods() const { return m_Data.methods; }
    std::vector<const MethodInfo*> FindMethods(std::string_view name) const;

    // Class attributes declared on this type.
    const AttributeList& Attributes() const { return m_Data.attributes; }
    // The first attribute of kind A on this type; with `inherit`, else the nearest base's.
    template <class A> const A* GetAttribute(bool inherit = true) const
    {
        for (const TypeInfo* type = this; type != nullptr; type = inherit ? type->BaseType() : nullptr)
        {
            if (const A* found = Detail::FindAttribute<A>(type->Attributes()))
            {
                return found;
            }
        }
        return nullptr;
    }

    // default(T): zero of the right width, false, a zeroed record, member 0 of an enum, or null.
    Boxed CreateDefault() const;
    // new T(): a new object or empty container; value types give their default. Throws for
    // types without a parameterless constructor (strings, arrays, Object).
    Boxed CreateInstance() const;

    // Used by Boxed for records.
    bool RecordEquals(const void* a, const void* b) const;
    std::size_t RecordHash(const void* a) const;
    std::string RecordToString(const void* a) const;
    std::shared_ptr<void> CopyRecord(const void* a) const;

private:
    friend class TypeRegistry;
    void Link(); // after the registry has fixed this type's address

    TypeInfoData m_Data;
    std::string m_Name;
    std::string m_Namespace;
    std::vector<const FieldInfo*> m_AllFields;
};

class TypeRegistry
{
public:
    static TypeRegistry& Instance();

    // A type by its full name; generic arguments may be assembly-qualified or plain, as
    // Type.GetType accepts them; a trailing ", Assembly" must name the type's assembly.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Resolve(const TypeNameParts& name) const;
    const TypeInfo* Find(std::type_index cppType) const;
    const TypeInfo& Require(std::type_index cppType) const;    // throws std::logic_error
    const TypeInfo& Builtin(TypeKind kind) const;              // primitives, decimal, string, object
    const TypeInfo& ArrayBase() const { return *m_ArrayBase; } // System.Array, the base of every array
    // Every type in the order of registration (built-ins first), as a snapshot.
    std::vector<const TypeInfo*> Types() const;

    // Constructed types, made once on first request from code.
    const TypeInfo& ArrayOf(const TypeInfo& element);
    const TypeInfo& ListOf(const TypeInfo& element);
    const TypeInfo& DictionaryOf(const TypeInfo& key, const TypeInfo& value);
    const TypeInfo& NullableOf(const TypeInfo& value);

    // Throws std::logic_error when the full name or the C++ type is taken.
    const TypeInfo& Add(TypeInfoData data);

private:
    TypeRegistry();
    const TypeInfo* FindLocked(std::string_view fullName) const;
    const TypeInfo& AddLocked(TypeInfoData data);
    const TypeInfo& Constructed(TypeInfoData data);
    void RegisterBuiltins();

    mutable std::shared_mutex m_Lock;
    std::vector<std::unique_ptr<TypeInfo>> m_Types;
    std::map<std::string, const TypeInfo*, std::less<>> m_ByName;
    std::unordered_map<std::type_index, const TypeInfo*> m_ByCppType;
    const TypeInfo* m_Builtins[static_cast<int>(TypeKind::String) + 1] = {};
    const TypeInfo* m_ArrayBase = nullptr;
};

// The C# full name of a constructed generic type: "Ns.List`1[[Arg, Assembly],...]".
std::string GenericFullName(std::string_view definition, const std::vector<const TypeInfo*>& arguments);

template <class T> struct TypeOfTraits;

// The TypeInfo of a C++ type: built-ins by their C# counterparts (std::string is String,
// std::vector<T> is T[], std::optional<T> is Nullable<T>, std::shared_ptr<T> is T), others as
// registered. Throws std::logic_error for a type that nobody registered.
// Inline: boxing a value asks for its type each time, and the answer is one load once made.
template <class T> [[gnu::always_inline]] inline const TypeInfo& TypeOf()
{
    static const TypeInfo* const info = &TypeOfTraits<std::remove_cv_t<T>>::Get();
    return *info;
}

template <class T> struct TypeOfTraits
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Require(typeid(T)); }
};

namespace Detail
{
template <class T> constexpr TypeKind IntegerKind()
{
    static_assert(!std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                      !std::is_same_v<T, char32_t>,
                  "plain character types have no C# counterpart; use char16_t or a sized integer");
    if constexpr (std::is_same_v<T, bool>)
        return TypeKind::Boolean;
    else if constexpr (std::is_same_v<T, char16_t>)
        return TypeKind::Char;
    else if constexpr (std::is_signed_v<T>)
        return sizeof(T) == 1   ? TypeKind::SByte
               : sizeof(T) == 2 ? TypeKind::Int16
               : sizeof(T) == 4 ? TypeKind::Int32
                                : TypeKind::Int64;
    else
        return sizeof(T) == 1   ? TypeKind::Byte
               : sizeof(T) == 2 ? TypeKind::UInt16
               : sizeof(T) == 4 ? TypeKind::UInt32
                                : TypeKind::UInt64;
}
template <class T> struct IsOptional : std::false_type
{
};
template <class T> struct IsOptional<std::optional<T>> : std::true_type
{
};
} // namespace Detail

template <class T>
requires std::is_integral_v<T>
struct TypeOfTraits<T>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(Detail::IntegerKind<T>()); }
};
template <> struct TypeOfTraits<float>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::Single); }
};
template <> struct TypeOfTraits<double>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::Double); }
};
template <> struct TypeOfTraits<std::string>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::String); }
};
template <> struct TypeOfTraits<std::optional<std::string>>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::String); }
};
template <> struct TypeOfTraits<Boxed>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().Builtin(TypeKind::Object); }
};
template <class T> struct TypeOfTraits<std::vector<T>>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().ArrayOf(TypeOf<T>()); }
};
template <class T> struct TypeOfTraits<std::optional<T>>
{
    static const TypeInfo& Get() { return TypeRegistry::Instance().NullableOf(TypeOf<T>()); }
};
template <class T> struct TypeOfTraits<std::shared_ptr<T>>
{
    static const TypeInfo& Get() { return TypeOf<T>(); }
};

// The full name of a generic instantiation from C++ type arguments.
template <class... Args> std::string GenericTypeName(std::string_view definition)
{
    return GenericFullName(definition, {&TypeOf<Args>()...});
}

} // namespace Platform::Runtime
