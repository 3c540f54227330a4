#include "framework/serialization/TypeUtility.h"

#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

namespace
{

using Platform::Runtime::TypeRegistry;

// Letters of other scripts count as word characters too, so a non-ASCII byte is never a boundary.
bool IsWordByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
           c == '_' || byte >= 0x80;
}

bool StandsAsWord(std::string_view text, size_t at, size_t length)
{
    return (at == 0 || !IsWordByte(text[at - 1])) &&
           (at + length == text.size() || !IsWordByte(text[at + length]));
}

// Replaces the whole-word occurrences only: replacing every occurrence once one stands as a word
// would also rewrite "uint" or "Print" inside the same name.
void ReplaceWords(std::string& text, std::string_view from, std::string_view to)
{
    size_t at = text.find(from);
    while (at != std::string::npos)
    {
        if (StandsAsWord(text, at, from.size()))
        {
            text.replace(at, from.size(), to);
            at = text.find(from, at + to.size());
        }
        else
        {
            at = text.find(from, at + 1);
        }
    }
}

} // namespace

const TypeUtility::TypeInfo& TypeUtility::ArrayType()
{
    return TypeRegistry::Instance().ArrayBase();
}

const TypeUtility::TypeInfo* TypeUtility::FrameworkMessageType()
{
    return TypeRegistry::Instance().Find("CorvaFramework.FM");
}

const TypeUtility::TypeInfo* TypeUtility::UIEventType()
{
    return TypeRegistry::Instance().Find("CorvaFramework.UCE");
}

const TypeUtility::TypeInfo* TypeUtility::UIMessageType()
{
    return TypeRegistry::Instance().Find("CorvaFramework.UM");
}

const TypeUtility::TypeInfo* TypeUtility::GetType(std::string_view name)
{
    EngineTypes();
    std::string fullName(name);
    for (const NameType& entry : SHORT_NAME_TYPES)
    {
        ReplaceWords(fullName, entry.name, entry.type().FullName());
    }
    const TypeRegistry& registry = TypeRegistry::Instance();
    if (const TypeInfo* type = registry.Find(fullName))
    {
        return type;
    }
    return registry.Find(std::string(ENGINE_NAMESPACE) + "." + fullName);
}

std::string TypeUtility::GetTypeName(const TypeInfo& type)
{
    std::string name = type.FullName();
    for (const NameType& entry : SHORT_NAME_TYPES)
    {
        ReplaceWords(name, entry.type().FullName(), entry.name);
    }
    return name;
}

bool TypeUtility::IsPrimitive(std::string_view typeName)
{
    const TypeInfo* type = GetType(typeName);
    return type != nullptr && type->IsPrimitive();
}

bool TypeUtility::IsString(std::string_view typeName)
{
    const TypeInfo* type = GetType(typeName);
    return type != nullptr && type->IsString();
}

bool TypeUtility::IsEnum(std::string_view typeName)
{
    const TypeInfo* type = GetType(typeName);
    return type != nullptr && type->IsEnum();
}

bool TypeUtility::IsArray(std::string_view typeName)
{
    return !typeName.empty() && typeName.back() == ']';
}

std::string TypeUtility::GetElementType(std::string_view typeName)
{
    const size_t bracket = typeName.rfind('[');
    if (bracket == std::string_view::npos)
    {
        throw Platform::Runtime::ArgumentException("not an array type name: " + std::string(typeName));
    }
    return std::string(typeName.substr(0, bracket));
}

std::string TypeUtility::GetUnderlyingType(std::string_view typeName)
{
    const TypeInfo* type = GetType(typeName);
    if (type == nullptr || !type->IsEnum())
    {
        throw Platform::Runtime::ArgumentException("Type provided must be an Enum: " + std::string(typeName));
    }
    return GetTypeName(*type->EnumUnderlyingType());
}

Platform::Runtime::Boxed TypeUtility::GetDefault(const TypeInfo& type)
{
    // The zero of the asked width, not an Int32 0 for every number type: typed reads refuse a boxed
    // Int32 where a float or a 64-bit value is asked for. Null for references and nullables.
    return type.CreateDefault();
}

} // namespace CorvaFramework
