#include "framework/utility/ObjectPoolDynamic.h"

#include <cstdlib>
#include <cxxabi.h>

namespace CorvaFramework::PoolStore
{

std::string FullClassName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    std::free(demangled);
    return name;
}

void ThrowDynamicTypeError()
{
    throw std::logic_error("Internal error. ObjectPoolDynamic type error!");
}

} // namespace CorvaFramework::PoolStore
