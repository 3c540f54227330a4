#pragma once
// How log lines write an enumeration: a member by its name, the type by its full name
// ("CorvaGame.LauncherState"). Member names come from the type registry's enumeration tables; an
// enumeration the registry does not list may specialise Name beside its definition:
//     template <> std::string EnumText<LauncherState>::Name(LauncherState value);

#include <cstdint>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "framework/base/TypeName.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

template <class E> struct EnumText
{
    static_assert(std::is_enum_v<E>, "EnumText is for enumerations");

    // Default: as the registry writes it (member names), else the value as a decimal number, as the
    // runtime writes a value without a member name.
    static std::string Name(E value)
    {
        if (auto text = RegisteredEnumText(typeid(E), static_cast<int64_t>(value)))
        {
            return *std::move(text);
        }
        return Platform::Runtime::ToString(static_cast<std::underlying_type_t<E>>(value));
    }
    static const std::string& FullTypeName() { return FullTypeNameOf<E>(); }
};

} // namespace CorvaFramework
