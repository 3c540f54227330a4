#pragma once
// The one way class names are written in log lines and errors: the full name with dots
// ("CorvaFramework.SimpleTimerModule"), the short name without its namespace, and the text of an
// enumeration value as the type registry names it.

#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace CorvaFramework
{

// The demangled C++ name with "." for "::" (the raw name when it does not demangle).
std::string FullTypeName(const std::type_info& type);
// FullTypeName without its namespaces and enclosing classes; template arguments are kept whole.
std::string ShortTypeName(const std::type_info& type);

template <class T> const std::string& FullTypeNameOf()
{
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

// The registry's text of an enumeration value (member names, joined for flags, else the number), or
// none when the registry does not list the type as an enumeration.
std::optional<std::string> RegisteredEnumText(std::type_index type, int64_t value);

} // namespace CorvaFramework
