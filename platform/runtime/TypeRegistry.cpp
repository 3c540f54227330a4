/*
 * Keeps one runtime description per type, so that code can look types up by name or C++ type, read
 * and write fields, call methods, and create, compare and print values. Setup fills a
 * TypeInfoData; AddLocked turns it into a heap-held TypeInfo, checks it, links its members to it
 * and enters it in the name and C++ type maps. Arrays, lists, dictionaries and nullables go
 * through Constructed, which hands back the existing entry when the name is already known. Type
 * comparison is therefore by address. The maps share one reader-writer lock, and functions ending
 * in Locked expect the caller to hold it.
 */
#include "platform/runtime/TypeRegistry.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "platform/runtime/TypeRegistryName.h"

namespace Platform::Runtime
{

namespace
{

// The number after the backtick is the count of type arguments. These texts become part of the
// registered full name, so a lookup must spell them in exactly this way.
constexpr std::string_view kListDefinition = "System.Collections.Generic.List`1";
constexpr std::string_view kDictionaryDefinition = "System.Collections.Generic.Dictionary`2";
constexpr std::string_view kNullableDefinition = "System.Nullable`1";

// For "A.B.Outer+Inner" this gives the namespace "A.B" and the name "Inner". A name with neither
// dot nor plus gets an empty namespace and is kept whole.
void SplitName(std::string_view fullName, std::string& name, std::string& ns)
{
    const size_t plus = fullName.find('+');
    // The dot is searched only before the first plus, so a nested part cannot be taken for
    // namespace text. Without a plus, substr receives npos and yields the whole name.
    const std::string_view outer = fullName.substr(0, plus);
    const size_t dot = outer.rfind('.');
    ns = dot == std::string_view::npos ? std::string() : std::string(outer.substr(0, dot));
    const size_t last = plus == std::string_view::npos ? dot : fullName.rfind('+');
    name = std::string(last == std::string_view::npos ? fullName : fullName.substr(last + 1));
}

// Apart, so that a call by name does not set up the frame of the message it never builds.
[[noreturn, gnu::noinline, gnu::cold]] void ThrowArgumentCount(const std::string& method, size_t wanted,
                                                               size_t given)
{
    throw std::invalid_argument("method " + method + " takes " + std::to_string(wanted) +
                                " arguments, given " + std::to_string(given));
}

} // namespace

// Turns "Core, Culture=neutral" into "Core". The result is a view into the argument, so the
// caller's text must outlive it.
std::string_view AssemblySimpleName(std::string_view assembly)
{
    assembly = assembly.substr(0, assembly.find(','));
    while (!assembly.empty() && assembly.front() == ' ')
    {
        assembly.remove_prefix(1);
    }
    while (!assembly.empty() && assembly.back() == ' ')
    {
        assembly.remove_suffix(1);
    }
    return assembly;
}

// Builds the name under which a constructed type is registered: a definition D`2 with arguments K
// from assembly A and V from assembly B becomes "D`2[[K, A],[V, B]]". Registration and Resolve
// both use this function, so changing the format here keeps them in step, while exact lookups with
// stored names would stop matching.
std::string GenericFullName(std::string_view definition, const std::vector<const TypeInfo*>& arguments)
{
    std::string name(definition);
    name += '[';
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        name += i == 0 ? "[" : ",[";
        name += arguments[i]->FullName();
        name += ", ";
        name += arguments[i]->Assembly();
        name += ']';
    }
    name += ']';
    return name;
}

// --- FieldInfo ---

FieldInfo::FieldInfo(std::string name, const TypeInfo& fieldType, std::shared_ptr<const FieldAccessor> access,
                     Options options)
    : m_Name(std::move(name)), m_Type(&fieldType), m_Access(std::move(access)), m_Options(std::move(options))
{
}

// Works on an instance of the declaring type or of a type derived from it. m_Declaring is set by
// TypeInfo::Link, so a field must belong to a registered type before it is read.
Boxed FieldInfo::GetValue(const Boxed& instance) const
{
    // The accessor expects the address of the declaring type's part of the object, which can
    // differ from the address of the whole object, hence the upcast. The result is null for an
    // unrelated type.
    const void* part =
        instance.IsNull() ? nullptr : instance.Type()->UpcastTo(instance.Address(), *m_Declaring);
    if (part == nullptr || !m_Options.canRead)
    {
        throw BoxedCastError("field " + m_Declaring->FullName() + "." + m_Name + " cannot be read from " +
                             (instance.IsNull() ? std::string("null") : instance.Type()->FullName()));
    }
    return m_Access->Get(part);
}

void FieldInfo::SetValue(Boxed& instance, const Boxed& value) const
{
    // Checked before anything else, since the lines below dereference the instance's type and ask
    // for its mutable address.
    if (instance.IsNull() || !m_Options.canWrite)
    {
        throw BoxedCastError("field " + m_Declaring->FullName() + "." + m_Name + " cannot be set");
    }
    void* own = instance.MutableAddress();
    const void* part = instance.Type()->UpcastTo(own, *m_Declaring);
    if (part == nullptr)
    {
        throw BoxedCastError("field " + m_Declaring->FullName() + "." + m_Name + " is not a member of " +
                             instance.Type()->FullName());
    }
    // UpcastTo takes and returns const pointers; the cast restores the write access that
    // MutableAddress gave.
    m_Access->Set(const_cast<void*>(part), value);
}

// --- TypeInfo ---

TypeInfo::TypeInfo(TypeInfoData data) : m_Data(std::move(data))
{
    // A constructed type may arrive with just its definition and arguments; its full name is then
    // derived from them.
    if (m_Data.fullName.empty() && !m_Data.genericDefinition.empty())
    {
        m_Data.fullName = GenericFullName(m_Data.genericDefinition, m_Data.genericArguments);
    }
    // An array takes its names from its element, so an array of System.Int32 is "Int32[]" in
    // namespace "System", and an array of that is "Int32[][]".
    if (Kind() == TypeKind::Array)
    {
        m_Name = m_Data.element->Name() + "[]";
        m_Namespace = m_Data.element->Namespace();
    }
    else
    {
        // The definition is split rather than the full name, because the bracketed arguments hold
        // dots and pluses of their own and the last of them would be taken for the separator.
        SplitName(m_Data.genericDefinition.empty() ? m_Data.fullName : m_Data.genericDefinition, m_Name,
                  m_Namespace);
    }
}

MethodInfo::MethodInfo(std::string name, std::vector<ParameterInfo> parameters, const TypeInfo* returnType,
                       Invoker invoke)
    : m_Name(std::move(name)), m_Parameters(std::move(parameters)), m_Return(returnType), m_Invoke(invoke)
{
    // Invoke calls the pointer without a test, so a missing invoker is refused at construction.
    if (m_Invoke == nullptr)
    {
        throw std::logic_error("a method needs an invoker: " + m_Name);
    }
    for (const ParameterInfo& parameter : m_Parameters)
    {
        if (parameter.type == nullptr)
        {
            throw std::logic_error("a parameter needs a type: " + m_Name + " (" + parameter.name + ")");
        }
    }
}

// Checks just the number of arguments; whether each one fits its parameter's type is left to the
// invoker.
Boxed MethodInfo::Invoke(std::span<const Boxed> arguments) const
{
    if (arguments.size() != m_Parameters.size())
    {
        ThrowArgumentCount(m_Name, m_Parameters.size(), arguments.size());
    }
    return m_Invoke(arguments);
}

// Returns every overload of that name declared by this type, in stored order; base types are not
// searched. The pointers lead into this TypeInfo's own list and stay valid as long as it does.
std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view name) const
{
    std::vector<const MethodInfo*> found;
    for (const MethodInfo& method : m_Data.methods)
    {
        if (method.Name() == name)
        {
            found.push_back(&method);
        }
    }
    return found;
}

// Stores this object's address in its members and the members' addresses in m_AllFields, so it
// must run once, after the TypeInfo has reached its final place in memory. AddLocked calls it
// right after the heap allocation. A second run would list the fields twice.
void TypeInfo::Link()
{
    for (MethodInfo& method : m_Data.methods)
    {
        method.m_Declaring = this;
    }
    for (FieldInfo& field : m_Data.fields)
    {
        field.m_Declaring = this;
        m_AllFields.push_back(&field);
    }
    if (m_Data.base != nullptr)
    {
        // The base's fields are copied as they stand now, so the base must be linked first. They
        // follow the type's own fields, which makes FindField prefer a derived field over a base
        // field of the same name.
        const auto& inherited = m_Data.base->Fields();
        m_AllFields.insert(m_AllFields.end(), inherited.begin(), inherited.end());
    }
}

std::string TypeInfo::AssemblyQualifiedName() const
{
    return FullName() + ", " + Assembly();
}

// The readable form of the name, without assemblies: a list of int shows as
// "System.Collections.Generic.List`1[System.Int32]". It is not the registered name of a
// constructed type.
std::string TypeInfo::DisplayName() const
{
    if (IsArray())
    {
        return m_Data.element->DisplayName() + "[]";
    }
    if (m_Data.genericDefinition.empty())
    {
        return FullName();
    }
    std::string text = m_Data.genericDefinition + "[";
    for (size_t i = 0; i < m_Data.genericArguments.size(); ++i)
    {
        text += (i == 0 ? "" : ",") + m_Data.genericArguments[i]->DisplayName();
    }
    return text + "]";
}

// This test and the next two rest on the order of the TypeKind enumerators. A kind inserted inside
// one of these ranges changes their answers.
bool TypeInfo::IsPrimitive() const
{
    return Kind() >= TypeKind::Boolean && Kind() <= TypeKind::Double;
}

bool TypeInfo::IsNumeric() const
{
    return Kind() >= TypeKind::SByte && Kind() <= TypeKind::Decimal;
}

bool TypeInfo::IsValueType() const
{
    // Nullable counts as a value type here, which is why NullableOf has to turn it away with a
    // separate test.
    return (Kind() >= TypeKind::Boolean && Kind() <= TypeKind::Decimal) || Kind() == TypeKind::Enum ||
           Kind() == TypeKind::ValueRecord || Kind() == TypeKind::Nullable;
}

// Follows the base chain and compares addresses, which works because the registry holds one
// TypeInfo per full name. Interfaces are not considered; Implements answers for those.
bool TypeInfo::IsAssignableTo(const TypeInfo& target) const
{
    if (target.Kind() == TypeKind::Object)
    {
        return true;
    }
    for (const TypeInfo* type = this; type != nullptr; type = type->m_Data.base)
    {
        if (type == &target)
        {
            return true;
        }
    }
    return false;
}

// Looks for the exact name in the interface list of this type and of each base. An interface
// inherited through another interface is found only if it is listed itself.
bool TypeInfo::Implements(std::string_view interfaceFullName) const
{
    for (const TypeInfo* type = this; type != nullptr; type = type->m_Data.base)
    {
        const auto& names = type->m_Data.interfaces;
        if (std::find(names.begin(), names.end(), interfaceFullName) != names.end())
        {
            return true;
        }
    }
    return false;
}

// Walks from this type to the target, letting each toBase step convert the address for the next
// base. The answer is null when the target is not on the chain or the instance is null.
const void* TypeInfo::UpcastTo(const void* instance, const TypeInfo& target) const
{
    if (target.Kind() == TypeKind::Object)
    {
        return instance;
    }
    const TypeInfo* type = this;
    while (type != nullptr && instance != nullptr)
    {
        if (type == &target)
        {
            return instance;
        }
        // A base can be recorded without a conversion, as ArrayOf does with the array base. Such a
        // type is assignable to its base, yet no address of a base part can be given.
        if (type->m_Data.base == nullptr || type->m_Data.toBase == nullptr)
        {
            return nullptr;
        }
        instance = type->m_Data.toBase(instance);
        type = type->m_Data.base;
    }
    return nullptr;
}

const EnumMember* TypeInfo::FindEnumMember(std::string_view name) const
{
    for (const EnumMember& member : m_Data.enumMembers)
    {
        if (member.name == name)
        {
            return &member;
        }
    }
    return nullptr;
}

// When several members share the value, the first in stored order is returned.
const EnumMember* TypeInfo::FindEnumMember(int64_t value) const
{
    for (const EnumMember& member : m_Data.enumMembers)
    {
        if (member.value == value)
        {
            return &member;
        }
    }
    return nullptr;
}

std::string TypeInfo::EnumToString(int64_t value) const
{
    // The value is carried as int64_t, so an enum over UInt64 must be printed as unsigned: stored
    // -1 reads 18446744073709551615.
    const auto number = [&]
    {
        return EnumUnderlyingType() != nullptr && EnumUnderlyingType()->Kind() == TypeKind::UInt64
                   ? std::to_string(static_cast<uint64_t>(value))
                   : std::to_string(value);
    };
    if (!IsFlags())
    {
        const EnumMember* member = FindEnumMember(value);
        return member != nullptr ? member->name : number();
    }
    // The runtime's flag text: members by unsigned value, highest first, each taken when all its
    // bits are still set; names joined in ascending order.
    std::vector<const EnumMember*> sorted;
    for (const EnumMember& member : m_Data.enumMembers)
    {
        sorted.push_back(&member);
    }
    // Comparing as unsigned puts a member that uses the top bit last instead of first. The walk
    // below starts at the back, so among members of equal value the later declared one is taken.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EnumMember* a, const EnumMember* b)
                     { return static_cast<uint64_t>(a->value) < static_cast<uint64_t>(b->value); });
    uint64_t rest = static_cast<uint64_t>(value);
    std::vector<const std::string*> names;
    for (size_t i = sorted.size(); i-- > 0;)
    {
        const uint64_t bits = static_cast<uint64_t>(sorted[i]->value);
        // A lowest member of zero would match whatever bits are left and add its name to every
        // text, so the walk stops there.
        if (i == 0 && bits == 0)
        {
            break;
        }
        // With Read = 1, Write = 2 and All = 3, the value 3 takes All and leaves nothing for the
        // other two. Without All it takes Write, then Read.
        if ((rest & bits) == bits)
        {
            rest -= bits;
            names.push_back(&sorted[i]->name);
        }
    }
    // Bits that no member covers make the whole text a number: 5 with only Read = 1 and Write = 2
    // leaves 4 and gives "5", not "Read".
    if (rest != 0)
    {
        return number();
    }
    if (value == 0)
    {
        return !sorted.empty() && sorted[0]->value == 0 ? sorted[0]->name : "0";
    }
    std::string text;
    // Names were gathered from the highest value down, so reading them backwards gives "Read,
    // Write".
    for (size_t i = names.size(); i-- > 0;)
    {
        text += *names[i];
        if (i != 0)
        {
            text += ", ";
        }
    }
    return text;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const
{
    for (const FieldInfo* field : m_AllFields)
    {
        if (field->Name() == name)
        {
            return field;
        }
    }
    return nullptr;
}

// Value kinds give their zero value; reference kinds and Nullable reach the default branch and
// give an empty Boxed.
Boxed TypeInfo::CreateDefault() const
{
    switch (Kind())
    {
    case TypeKind::Boolean:
        return Boxed(false);
    case TypeKind::Char:
        return Boxed(char16_t{0});
    case TypeKind::SByte:
        return Boxed(int8_t{0});
    case TypeKind::Byte:
        return Boxed(uint8_t{0});
    case TypeKind::Int16:
        return Boxed(int16_t{0});
    case TypeKind::UInt16:
        return Boxed(uint16_t{0});
    case TypeKind::Int32:
        return Boxed(int32_t{0});
    case TypeKind::UInt32:
        return Boxed(uint32_t{0});
    case TypeKind::Int64:
        return Boxed(int64_t{0});
    case TypeKind::UInt64:
        return Boxed(uint64_t{0});
    case TypeKind::Single:
        return Boxed(0.0f);
    case TypeKind::Double:
        return Boxed(0.0);
    case TypeKind::Decimal:
        return Boxed(Decimal{});
    case TypeKind::Enum:
        // Zero is used even when the enum has no member of that value.
        return Boxed::Enum(*this, 0);
    case TypeKind::ValueRecord:
        if (!m_Data.createDefault)
        {
            throw std::logic_error("no default value for " + FullName());
        }
        return m_Data.createDefault();
    default:
        return Boxed();
    }
}

// Value types need no constructor and take their default, so a Nullable comes out empty. A String,
// an Array, an Object or a class record without a factory ends in the throw.
Boxed TypeInfo::CreateInstance() const
{
    if (IsValueType())
    {
        return CreateDefault();
    }
    switch (Kind())
    {
    case TypeKind::ClassRecord:
        if (m_Data.createInstance)
        {
            return m_Data.createInstance();
        }
        break;
    case TypeKind::List:
        return Boxed::List(BoxedList::Create(*this));
    case TypeKind::Dictionary:
        return Boxed::Dictionary(BoxedDictionary::Create(*this));
    default:
        break;
    }
    throw std::logic_error("no parameterless constructor for " + FullName());
}

// Compares two instances of this type field by field, inherited fields included, each read through
// the accessor at its declaring type's address.
bool TypeInfo::RecordEquals(const void* a, const void* b) const
{
    if (a == b)
    {
        return true;
    }
    // Without fields there is nothing to compare, so the type's own equality decides; if it has
    // none, two separate instances are unequal. A type with fields does not consult that function.
    if (m_AllFields.empty())
    {
        return m_Data.equals ? m_Data.equals(a, b) : false;
    }
    for (const FieldInfo* field : m_AllFields)
    {
        const TypeInfo& declaring = field->DeclaringType();
        if (!field->m_Access->Get(UpcastTo(a, declaring))
                 .Equals(field->m_Access->Get(UpcastTo(b, declaring))))
        {
            return false;
        }
    }
    return true;
}

// Walks the same fields as RecordEquals so that the two agree, provided Boxed's Hash agrees with
// its Equals. All instances of a type without fields share one hash, which fits whatever equality
// that type supplies.
std::size_t TypeInfo::RecordHash(const void* a) const
{
    std::size_t hash = std::hash<std::string>()(FullName());
    for (const FieldInfo* field : m_AllFields)
    {
        hash = hash * 31 + field->m_Access->Get(UpcastTo(a, field->DeclaringType())).Hash();
    }
    return hash;
}

std::string TypeInfo::RecordToString(const void* a) const
{
    return m_Data.toString ? m_Data.toString(a) : DisplayName();
}

std::shared_ptr<void> TypeInfo::CopyRecord(const void* a) const
{
    if (!m_Data.copy)
    {
        throw std::logic_error("no copy of " + FullName());
    }
    return m_Data.copy(a);
}

// --- TypeRegistry ---

TypeRegistry& TypeRegistry::Instance()
{
    // A function-local static is constructed once, on first use, even if several threads arrive
    // together.
    static TypeRegistry registry;
    return registry;
}

TypeRegistry::TypeRegistry()
{
    RegisterBuiltins();
}

// Runs inside the constructor, before the registry can be reached by others, so AddLocked is
// called without the lock. Do not take the lock around this function: ArrayOf and its siblings
// lock it themselves through Constructed, and it is not recursive.
void TypeRegistry::RegisterBuiltins()
{
    struct Entry
    {
        TypeKind kind;
        const char* name;
        std::optional<std::type_index> cpp;
    };
    const Entry builtins[] = {
        {TypeKind::Object, "System.Object", std::nullopt},
        {TypeKind::Boolean, "System.Boolean", typeid(bool)},
        {TypeKind::Char, "System.Char", typeid(char16_t)},
        {TypeKind::SByte, "System.SByte", typeid(int8_t)},
        {TypeKind::Byte, "System.Byte", typeid(uint8_t)},
        {TypeKind::Int16, "System.Int16", typeid(int16_t)},
        {TypeKind::UInt16, "System.UInt16", typeid(uint16_t)},
        {TypeKind::Int32, "System.Int32", typeid(int32_t)},
        {TypeKind::UInt32, "System.UInt32", typeid(uint32_t)},
        {TypeKind::Int64, "System.Int64", typeid(int64_t)},
        {TypeKind::UInt64, "System.UInt64", typeid(uint64_t)},
        {TypeKind::Single, "System.Single", typeid(float)},
        {TypeKind::Double, "System.Double", typeid(double)},
        {TypeKind::Decimal, "System.Decimal", typeid(Decimal)},
        {TypeKind::String, "System.String", typeid(std::string)},
    };
    for (const Entry& builtin : builtins)
    {
        TypeInfoData data;
        data.kind = builtin.kind;
        data.fullName = builtin.name;
        data.assembly = kCoreLibrary;
        data.cppType = builtin.cpp;
        data.serializable = true;
        m_Builtins[static_cast<int>(builtin.kind)] = &AddLocked(std::move(data));
    }
    // The common base of every array type: a class of no fields that nothing makes on its own.
    TypeInfoData arrayBase;
    arrayBase.kind = TypeKind::ClassRecord;
    arrayBase.fullName = "System.Array";
    arrayBase.assembly = kCoreLibrary;
    arrayBase.serializable = true;
    // Must be set before the loop below, because ArrayOf copies this pointer into each array type
    // it makes.
    m_ArrayBase = &AddLocked(std::move(arrayBase));
    // Lookup by name finds registered types and does not construct any, so the common arrays,
    // lists and nullables are made up front. This needs a second pass, after the built-ins and the
    // array base exist.
    for (const Entry& builtin : builtins)
    {
        const TypeInfo& type = *m_Builtins[static_cast<int>(builtin.kind)];
        ArrayOf(type);
        if (builtin.kind != TypeKind::Decimal)
        {
            ListOf(type);
        }
        // Object and String are skipped because NullableOf throws for a type that is not a value
        // type.
        if (type.IsValueType())
        {
            NullableOf(type);
        }
    }
    // The loop has already made this array type, so the call returns the existing entry.
    const TypeInfo& bytes = ArrayOf(Builtin(TypeKind::Byte));
    ArrayOf(bytes);
    ListOf(bytes);
    DictionaryOf(Builtin(TypeKind::String), bytes);
    DictionaryOf(Builtin(TypeKind::String), Builtin(TypeKind::Object));

    // A dictionary kind without generic arguments: its full name is given directly, and both key
    // and value are Object.
    TypeInfoData table;
    table.kind = TypeKind::Dictionary;
    table.fullName = "System.Collections.Hashtable";
    table.assembly = kCoreLibrary;
    table.key = &Builtin(TypeKind::Object);
    table.value = &Builtin(TypeKind::Object);
    table.serializable = true;
    AddLocked(std::move(table));
}

const TypeInfo& TypeRegistry::Builtin(TypeKind kind) const
{
    const int index = static_cast<int>(kind);
    // A kind can lie within the table and still have no entry, so the null test is needed besides
    // the bound.
    if (index >= static_cast<int>(std::size(m_Builtins)) || m_Builtins[index] == nullptr)
    {
        throw std::logic_error("not a built-in kind");
    }
    return *m_Builtins[index];
}

// Returns a copied list in registration order, so the caller can go through it without the lock
// while other types are added.
std::vector<const TypeInfo*> TypeRegistry::Types() const
{
    std::shared_lock lock(m_Lock);
    std::vector<const TypeInfo*> types;
    types.reserve(m_Types.size());
    for (const auto& type : m_Types)
    {
        types.push_back(type.get());
    }
    return types;
}

const TypeInfo* TypeRegistry::FindLocked(std::string_view fullName) const
{
    const auto found = m_ByName.find(fullName);
    return found == m_ByName.end() ? nullptr : found->second;
}

// Tries the text as a registered name first and parses it only if that fails. The inner scope
// releases the lock before Resolve takes it again, since one thread must not lock a shared mutex
// twice.
const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    {
        std::shared_lock lock(m_Lock);
        if (const TypeInfo* exact = FindLocked(name))
        {
            return exact;
        }
    }
    const std::optional<TypeNameParts> parts = ParseTypeName(name);
    return parts ? Resolve(*parts) : nullptr;
}

const TypeInfo* TypeRegistry::Resolve(const TypeNameParts& name) const
{
    // Held for the whole resolution; the recursion goes through the lambda rather than through
    // Resolve so that the lock is taken once.
    std::shared_lock lock(m_Lock);
    // Nesting is bounded by the name parser, so this recursion is too.
    const auto resolve = [this](const TypeNameParts& parts, const auto& self) -> const TypeInfo*
    {
        const TypeInfo* type = nullptr;
        if (parts.arguments.empty())
        {
            type = FindLocked(parts.name);
        }
        else
        {
            std::vector<const TypeInfo*> arguments;
            for (const TypeNameParts& argument : parts.arguments)
            {
                const TypeInfo* resolved = self(argument, self);
                if (resolved == nullptr)
                {
                    return nullptr;
                }
                arguments.push_back(resolved);
            }
            // The name is rebuilt from the resolved arguments, so a request that leaves out or
            // shortens an argument's assembly still arrives at the registered spelling. A
            // combination that has not been constructed yet gives null.
            type = FindLocked(GenericFullName(parts.name, arguments));
        }
        // Each level is looked up in turn: depth 2 on System.Byte needs "System.Byte[]" and then
        // "System.Byte[][]", and a missing level ends in null.
        for (int i = 0; type != nullptr && i < parts.arrayDepth; ++i)
        {
            type = FindLocked(type->FullName() + "[]");
        }
        // An assembly is compared only when the request names one, and then by simple name, so
        // version or culture text after the comma does not matter.
        if (type != nullptr && !parts.assembly.empty() &&
            AssemblySimpleName(parts.assembly) != AssemblySimpleName(type->Assembly()))
        {
            return nullptr;
        }
        return type;
    };
    return resolve(name, resolve);
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) const
{
    std::shared_lock lock(m_Lock);
    const auto found = m_ByCppType.find(cppType);
    return found == m_ByCppType.end() ? nullptr : found->second;
}

const TypeInfo& TypeRegistry::Require(std::type_index cppType) const
{
    if (const TypeInfo* type = Find(cppType))
    {
        return *type;
    }
    throw std::logic_error(std::string("type not registered: ") + cppType.name());
}

// Registering a name or C++ type twice throws here, whereas Constructed returns the entry it
// finds.
const TypeInfo& TypeRegistry::Add(TypeInfoData data)
{
    std::unique_lock lock(m_Lock);
    return AddLocked(std::move(data));
}

// The caller holds the lock exclusively, except during construction. All checks come before the
// maps are touched, so a rejected type leaves the registry as it was.
const TypeInfo& TypeRegistry::AddLocked(TypeInfoData data)
{
    auto type = std::make_unique<TypeInfo>(std::move(data));
    if (type->FullName().empty())
    {
        throw std::logic_error("a type needs a full name");
    }
    if (m_ByName.count(type->FullName()) != 0)
    {
        throw std::logic_error("type already registered: " + type->FullName());
    }
    if (type->CppType() && m_ByCppType.count(*type->CppType()) != 0)
    {
        throw std::logic_error("C++ type already registered as " +
                               m_ByCppType.at(*type->CppType())->FullName());
    }
    if (type->IsEnum() && (type->ElementType() == nullptr || !type->ElementType()->IsPrimitive()))
    {
        throw std::logic_error("an enum needs an integer underlying type: " + type->FullName());
    }
    type->Link();
    // The reference stays good after the move below, because moving a unique_ptr does not move the
    // object it owns.
    const TypeInfo& added = *type;
    m_ByName.emplace(added.FullName(), &added);
    if (added.CppType())
    {
        m_ByCppType.emplace(*added.CppType(), &added);
    }
    m_Types.push_back(std::move(type));
    return added;
}

const TypeInfo& TypeRegistry::Constructed(TypeInfoData data)
{
    // The lookup needs the name before a TypeInfo exists to derive it.
    if (data.fullName.empty())
    {
        data.fullName = GenericFullName(data.genericDefinition, data.genericArguments);
    }
    {
        std::shared_lock lock(m_Lock);
        if (const TypeInfo* existing = FindLocked(data.fullName))
        {
            return *existing;
        }
    }
    std::unique_lock lock(m_Lock);
    // The shared lock cannot be upgraded, so between the two locks another thread may have
    // registered the same type. Without this second look AddLocked would throw for a duplicate.
    if (const TypeInfo* existing = FindLocked(data.fullName))
    {
        return *existing;
    }
    return AddLocked(std::move(data));
}

// The new type keeps a pointer to its element, so the element must live as long as the registry; a
// reference obtained from the registry does. The array belongs to its element's assembly.
const TypeInfo& TypeRegistry::ArrayOf(const TypeInfo& element)
{
    TypeInfoData data;
    data.kind = TypeKind::Array;
    data.fullName = element.FullName() + "[]";
    data.assembly = element.Assembly();
    data.element = &element;
    data.base = m_ArrayBase;
    data.serializable = true;
    return Constructed(std::move(data));
}

// The full name is left unset, and Constructed derives it from the definition and the argument.
const TypeInfo& TypeRegistry::ListOf(const TypeInfo& element)
{
    TypeInfoData data;
    data.kind = TypeKind::List;
    data.assembly = kCoreLibrary;
    data.genericDefinition = kListDefinition;
    data.genericArguments = {&element};
    data.element = &element;
    data.serializable = true;
    return Constructed(std::move(data));
}

const TypeInfo& TypeRegistry::DictionaryOf(const TypeInfo& key, const TypeInfo& value)
{
    TypeInfoData data;
    data.kind = TypeKind::Dictionary;
    data.assembly = kCoreLibrary;
    data.genericDefinition = kDictionaryDefinition;
    // Key first, then value: the order is part of the registered name.
    data.genericArguments = {&key, &value};
    data.key = &key;
    data.value = &value;
    data.serializable = true;
    return Constructed(std::move(data));
}

const TypeInfo& TypeRegistry::NullableOf(const TypeInfo& value)
{
    // Rejects reference types and a Nullable of a Nullable before anything is registered.
    if (!value.IsValueType() || value.IsNullable())
    {
        throw std::logic_error("Nullable needs a value type: " + value.FullName());
    }
    TypeInfoData data;
    data.kind = TypeKind::Nullable;
    data.assembly = kCoreLibrary;
    data.genericDefinition = kNullableDefinition;
    data.genericArguments = {&value};
    data.element = &value;
    data.serializable = true;
    return Constructed(std::move(data));
}

} // namespace Platform::Runtime
