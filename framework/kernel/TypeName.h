#pragma once
// The full class name a type writes itself with ("CorvaFramework.SimpleTimerModule").

#include <string>
#include <typeinfo>

namespace CorvaFramework
{

std::string FullTypeName(const std::type_info& type);

template <class T> const std::string& FullTypeNameOf()
{
    static const std::string name = FullTypeName(typeid(T));
    return name;
}

} // namespace CorvaFramework
