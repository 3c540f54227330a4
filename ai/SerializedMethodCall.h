#pragma once
// A static method named by class and method, looked up in the type registry (only registered methods
// are callable), with its arguments prepared once from values stored by parameter name.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/runtime/Boxed.h"
#include "platform/runtime/TypeRegistry.h"

namespace BehaviorTree
{

class SerializedMethodCall
{
public:
    // Stores the names, resolves the method and prepares its arguments; false (with a logged error)
    // when the class, the method or an argument is missing. A value that does not convert to its
    // parameter's type throws.
    bool Set(const std::string& staticClass, const std::string& methodName);

    // The registered class "namespace.class" (the class name alone while the namespace is empty).
    const Platform::Runtime::TypeInfo* MethodType() const;
    // The public method of that name; of several, the one without parameters.
    const Platform::Runtime::MethodInfo* MethodInfo() const;
    // Calls the resolved method with the prepared arguments; null without a resolved method.
    Platform::Runtime::Boxed Invoke() const
    {
        if (methodInfo == nullptr)
        {
            return {};
        }
        if (parameterList)
        {
            return methodInfo->Invoke(*parameterList);
        }
        return methodInfo->Invoke({});
    }

    // "class.method".
    std::string Tag() const;
    std::string ToString() const { return Tag(); }

    std::optional<std::string> m_NameSpace;
    std::optional<std::string> m_StaticClass;
    std::optional<std::string> method;
    std::map<std::string, Platform::Runtime::Boxed, std::less<>> parameters;
    const Platform::Runtime::MethodInfo* methodInfo = nullptr;
    std::optional<std::vector<Platform::Runtime::Boxed>> parameterList;
};

// The stored value as the parameter's type: unchanged when it has that type already, else converted
// between numbers, booleans, characters and texts; an enumeration is read from a member's name or number.
Platform::Runtime::Boxed ConvertArgument(const Platform::Runtime::Boxed& value,
                                         const Platform::Runtime::TypeInfo& type);

} // namespace BehaviorTree
