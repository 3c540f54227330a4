#pragma once
// The game's enumerations in the type registry, so their members are written by name.

#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "platform/runtime/TypeRegistry.h"
#include "platform/runtime/TypeRegistryBuilder.h"

namespace CorvaGame
{

// The type in the registry, registered with its members on the first call; the names are the members'
// own spelling, so a renamed member renames its text and a removed one fails the build.
template <class E>
const Platform::Runtime::TypeInfo& Registered(const char* fullName,
                                              std::initializer_list<std::pair<const char*, E>> members)
{
    if (const Platform::Runtime::TypeInfo* known =
            Platform::Runtime::TypeRegistry::Instance().Find(typeid(E)))
    {
        return *known;
    }
    auto builder = Platform::Runtime::DefineEnum<E>(fullName);
    for (const auto& [name, value] : members)
    {
        builder.Member(name, value);
    }
    return builder.Register();
}

// One member as a pair of its own spelling and its value.
// clang-format off
#define CORVA_ENUM_MEMBER(E, name) std::pair<const char*, E>{#name, E::name}
// clang-format on

} // namespace CorvaGame
