/*
 * Turns type information into the names used in logs. FullTypeName demangles and swaps the
 * separators, ShortTypeName cuts that result down, and RegisteredEnumText asks the type registry
 * instead.
 */
#include "framework/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework
{

std::string FullTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its buffer with malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string cpp = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(cpp.size());
    for (size_t i = 0; i < cpp.size(); ++i)
    {
        if (cpp[i] == ':' && i + 1 < cpp.size() && cpp[i + 1] == ':')
        {
            name.push_back('.');
            ++i;
        }
        else
        {
            name.push_back(cpp[i]);
        }
    }
    return name;
}

std::string ShortTypeName(const std::type_info& type)
{
    const std::string full = FullTypeName(type);
    const auto templateStart = full.find('<');
    // The search starts at the first "<" and goes backwards, so dots inside template arguments
    // don't count: "A.B<C.D>" gives "B<C.D>", not "D>".
    const auto dot = full.rfind('.', templateStart == std::string::npos ? std::string::npos : templateStart);
    return dot == std::string::npos ? full : full.substr(dot + 1);
}

std::optional<std::string> RegisteredEnumText(std::type_index type, int64_t value)
{
    const Platform::Runtime::TypeInfo* info = Platform::Runtime::TypeRegistry::Instance().Find(type);
    if (info == nullptr || !info->IsEnum())
    {
        // None lets EnumText::Name fall back to the plain number.
        return std::nullopt;
    }
    return info->EnumToString(value);
}

} // namespace CorvaFramework
