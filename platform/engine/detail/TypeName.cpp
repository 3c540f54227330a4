/*
 * Turns runtime type information into readable class names for log text, falling back to the raw
 * name when demangling fails.
 */
#include "platform/engine/detail/TypeName.h"

#include "platform/engine/Behaviour.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Platform::Engine::detail
{

std::string TypeName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates its result with malloc, so it is released with free rather than
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeNameOf(const Object& object)
{
    return TypeName(typeid(object));
}

std::string Describe(const Behaviour& behaviour)
{
    return TypeNameOf(behaviour) + " on scene object '" + behaviour.Name() + "'";
}

} // namespace Platform::Engine::detail
