#include "ai/SerializedMethodCall.h"

#include "framework/log/CDebug.h"
#include "platform/runtime/NumberText.h"

namespace BehaviorTree
{

using Platform::Runtime::Boxed;
using Platform::Runtime::BoxedCastError;
using Platform::Runtime::TypeInfo;
using Platform::Runtime::TypeKind;
using Platform::Runtime::TypeRegistry;

Boxed ConvertArgument(const Boxed& value, const TypeInfo& type)
{
    if (value.Type() == &type || type.Kind() == TypeKind::Object)
    {
        return value;
    }
    if (type.IsEnum())
    {
        const std::string* text = value.AsString();
        if (text == nullptr)
        {
            throw BoxedCastError("an argument of enumeration " + type.FullName() + " must be given as text");
        }
        if (const auto* member = type.FindEnumMember(*text))
        {
            return Boxed::Enum(type, member->value);
        }
        int64_t number = 0;
        if (Platform::Runtime::TryParse(*text, number))
        {
            return Boxed::Enum(type, number);
        }
        throw BoxedCastError("'" + *text + "' names no member of " + type.FullName());
    }
    switch (type.Kind())
    {
    case TypeKind::Boolean:
        return Boxed(value.ConvertTo<bool>());
    case TypeKind::Char:
        return Boxed(value.ConvertTo<char16_t>());
    case TypeKind::SByte:
        return Boxed(value.ConvertTo<int8_t>());
    case TypeKind::Byte:
        return Boxed(value.ConvertTo<uint8_t>());
    case TypeKind::Int16:
        return Boxed(value.ConvertTo<int16_t>());
    case TypeKind::UInt16:
        return Boxed(value.ConvertTo<uint16_t>());
    case TypeKind::Int32:
        return Boxed(value.ConvertTo<int32_t>());
    case TypeKind::UInt32:
        return Boxed(value.ConvertTo<uint32_t>());
    case TypeKind::Int64:
        return Boxed(value.ConvertTo<int64_t>());
    case TypeKind::UInt64:
        return Boxed(value.ConvertTo<uint64_t>());
    case TypeKind::Single:
        return Boxed(value.ConvertTo<float>());
    case TypeKind::Double:
        return Boxed(value.ConvertTo<double>());
    case TypeKind::String:
        return value.IsNull() ? Boxed() : Boxed(value.ConvertTo<std::string>());
    default:
        if (value.IsNull() || (value.Type() != nullptr && value.Type()->IsAssignableTo(type)))
        {
            return value;
        }
        throw BoxedCastError("cannot convert " +
                             (value.Type() ? value.Type()->FullName() : std::string("null")) + " to " +
                             type.FullName());
    }
}

const TypeInfo* SerializedMethodCall::MethodType() const
{
    if (!m_StaticClass)
    {
        return nullptr;
    }
    // Nothing assigns the namespace, so an empty one means a class of the global namespace. Full names
    // are unique in the registry, so one lookup covers the game's types and all others.
    const std::string nameSpace = m_NameSpace.value_or("");
    const std::string qualified = nameSpace.empty() ? *m_StaticClass : nameSpace + "." + *m_StaticClass;
    return TypeRegistry::Instance().Find(qualified);
}

const Platform::Runtime::MethodInfo* SerializedMethodCall::MethodInfo() const
{
    const TypeInfo* type = MethodType();
    if (type == nullptr || !method)
    {
        return nullptr;
    }
    const auto found = type->FindMethods(*method);
    if (found.size() == 1)
    {
        return found.front();
    }
    for (const auto* candidate : found)
    {
        if (candidate->Parameters().empty())
        {
            return candidate;
        }
    }
    return nullptr;
}

bool SerializedMethodCall::Set(const std::string& staticClass, const std::string& methodName)
{
    m_StaticClass = staticClass;
    method = methodName;
    if (MethodType() == nullptr)
    {
        CorvaFramework::CDebug::LogError("Could not load type: {0}.{1}.{2}.", m_NameSpace, m_StaticClass,
                                         method);
        return false;
    }
    methodInfo = MethodInfo();
    if (methodInfo == nullptr)
    {
        CorvaFramework::CDebug::LogError("Could not find method {0} in {1}", method, m_StaticClass);
        return false;
    }
    const auto& declared = methodInfo->Parameters();
    if (declared.empty())
    {
        parameterList.reset();
        return true;
    }
    parameterList.emplace(declared.size());
    for (size_t i = 0; i < declared.size(); ++i)
    {
        const auto found = parameters.find(declared[i].name);
        if (found == parameters.end())
        {
            CorvaFramework::CDebug::LogError("Missing parameter for {0}.{1} ({2}", m_StaticClass, method,
                                             declared[i].name);
            return false;
        }
        (*parameterList)[i] = ConvertArgument(found->second, *declared[i].type);
    }
    return true;
}

std::string SerializedMethodCall::Tag() const
{
    return m_StaticClass.value_or("") + "." + method.value_or("");
}

} // namespace BehaviorTree
