#pragma once
// How log lines write an enumeration: a member by its name, the type by its full name
// ("CorvaGame.LauncherState"). An enumeration whose members are named in logs specialises Name beside
// its definition:
//     template <> std::string EnumText<LauncherState>::Name(LauncherState value);
// Kept minimal on purpose; the project's type registry takes over the enumeration name tables.

#include <string>
#include <type_traits>

#include "framework/kernel/TypeName.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

template <class E> struct EnumText
{
    static_assert(std::is_enum_v<E>, "EnumText is for enumerations");

    // Default: the value as a decimal number, as the runtime writes a value without a member name.
    static std::string Name(E value)
    {
        return Platform::Runtime::ToString(static_cast<std::underlying_type_t<E>>(value));
    }
    static const std::string& FullTypeName() { return FullTypeNameOf<E>(); }
};

} // namespace CorvaFramework
