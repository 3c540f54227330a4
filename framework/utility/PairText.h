#pragma once

#include "platform/runtime/NumberText.h"

#include <charconv>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace CorvaFramework::PairText
{

// The general number form of the runtime: 7 significant digits for single, 15 for double, "1E-05".

template <class T>
concept HasToStringMember = requires(const T& value)
{
    {
        value.ToString()
        } -> std::convertible_to<std::string>;
};

template <class T>
concept HasToStringFunction = requires(const T& value)
{
    {
        ToString(value)
        } -> std::convertible_to<std::string>;
};

template <class T>
concept Dereferenceable = requires(const T& value)
{
    static_cast<bool>(value);
    *value;
};

template <class> inline constexpr bool kUnsupported = false;

// A member's own text form in a record's text: integers in decimal, "True"/"False", enumeration members
// by name (an ADL ToString(E) provides it), floats in the runtime's number form, texts as they are, other
// objects by their ToString. An empty reference gives the empty text.
template <class T> std::string Of(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "True" : "False";
    }
    else if constexpr (std::is_same_v<T, char>)
    {
        return std::string(1, value);
    }
    else if constexpr (std::is_integral_v<T>)
    {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof(digits), value);
        return std::string(digits, result.ptr);
    }
    else if constexpr (std::is_floating_point_v<T>)
    {
        return Platform::Runtime::ToString(value);
    }
    else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>)
    {
        return value != nullptr ? std::string(value) : std::string();
    }
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
    {
        return std::string(std::string_view(value));
    }
    else if constexpr (HasToStringMember<T>)
    {
        return value.ToString();
    }
    else if constexpr (HasToStringFunction<T>)
    {
        return ToString(value);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        static_assert(kUnsupported<T>, "an enumeration in a record's text needs ToString(E) for its names");
        return {};
    }
    else if constexpr (Dereferenceable<T>)
    {
        return value ? Of(*value) : std::string();
    }
    else
    {
        static_assert(kUnsupported<T>, "member type without a text form");
        return {};
    }
}

// The members' text forms joined by single commas, as a record prints.
template <class First, class... Rest> std::string Join(const First& first, const Rest&... rest)
{
    std::string text = Of(first);
    ((text += ',', text += Of(rest)), ...);
    return text;
}

} // namespace CorvaFramework::PairText
