#pragma once

// The runtime's composite format: Format("{0} and {1:X2}", a, b). "{{" and "}}" stand for braces;
// an item is "{" index ["," [-]width] [":" format] "}", blanks allowed after the index and around the
// width. The format after ":" goes to the argument's formatter (numbers: NumberText.h; a type with
// ToString(std::string_view) gets it; text, booleans and other types ignore it). A positive width pads
// on the left, a negative one on the right, counting UTF-16 code units as the runtime does. A malformed
// format raises FormatException ("Input string was not in a correct format."), an index past the
// arguments FormatException with the runtime's index message.
//
// Arguments: integers, float, double, bool, char, std::string, std::string_view, const char* (a null
// pointer formats as ""), std::optional<std::string> (empty: ""), FormatArg, and any type with a
// ToString() member or a free ToString(const T&) found by argument-dependent lookup.

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/runtime/NumberText.h"

namespace Platform::Runtime
{

class FormatArg;

namespace Detail
{
template <class T>
concept HasFormattedToString = requires(const T& v, std::string_view f)
{
    std::string(v.ToString(f));
};
template <class T>
concept HasMemberToString = requires(const T& v)
{
    std::string(v.ToString());
};
// Pointers other than text are left out: they would turn into bool and format as "True".
template <class T>
concept HasFreeToString = !std::is_pointer_v<T> && requires(const T& v)
{
    std::string(ToString(v));
};
template <class T>
concept IsText = std::convertible_to<const T&, std::string_view>;

template <class T>
concept Formattable = std::is_arithmetic_v<T> || IsText<T> || std::same_as<T, std::optional<std::string>> ||
    HasFormattedToString<T> || HasMemberToString<T> || HasFreeToString<T>;

using AppendFunction = void (*)(std::string& out, const void* value, std::string_view format);

struct ArgRef
{
    const void* value;
    AppendFunction append;
};

template <class T> void AppendValue(std::string& out, const void* value, std::string_view format)
{
    const T& v = *static_cast<const T*>(value);
    if constexpr (std::same_as<T, bool>)
        AppendBoolean(out, v);
    else if constexpr (std::same_as<T, char>)
        out += v;
    else if constexpr (Integer<T> && std::is_signed_v<T>)
        AppendInteger(out, static_cast<std::int64_t>(v), sizeof(T), format);
    else if constexpr (Integer<T>)
        AppendInteger(out, static_cast<std::uint64_t>(v), sizeof(T), format);
    else if constexpr (std::same_as<T, float> || std::same_as<T, double>)
        AppendNumber(out, v, format);
    else if constexpr (std::is_pointer_v<T> && IsText<T>)
        out += v != nullptr ? std::string_view(v) : std::string_view{};
    else if constexpr (IsText<T>)
        out += std::string_view(v);
    else if constexpr (std::same_as<T, std::optional<std::string>>)
        out += v ? std::string_view(*v) : std::string_view{};
    else if constexpr (std::same_as<T, FormatArg>)
        v.AppendTo(out, format);
    else if constexpr (HasFormattedToString<T>)
        out += v.ToString(format);
    else if constexpr (HasMemberToString<T>)
        out += v.ToString();
    else
        out += ToString(v);
}

template <class T> ArgRef MakeRef(const T& value)
{
    return {&value, &AppendValue<T>};
}

std::string FormatRefs(std::string_view format, std::span<const ArgRef> args);
} // namespace Detail

// One argument of a composite format whose argument list is only known at run time.
class FormatArg
{
public:
    FormatArg() = default; // null: formats as ""
    FormatArg(bool value) : m_Value(value) {}
    FormatArg(char value) : m_Value(value) {}
    FormatArg(float value) : m_Value(value) {}
    FormatArg(double value) : m_Value(value) {}
    template <Integer T> FormatArg(T value)
    {
        if constexpr (std::is_signed_v<T>)
            m_Value = Signed{static_cast<std::int64_t>(value), static_cast<int>(sizeof(T))};
        else
            m_Value = Unsigned{static_cast<std::uint64_t>(value), static_cast<int>(sizeof(T))};
    }
    FormatArg(std::string text) : m_Value(std::move(text)) {}
    FormatArg(std::string_view text) : m_Value(std::string(text)) {}
    FormatArg(const char* text);
    FormatArg(const std::optional<std::string>& text);
    // Other types are kept as their ToString() text.
    template <class T>
    requires(!std::is_arithmetic_v<T> && !Detail::IsText<T> && Detail::Formattable<T>)
        FormatArg(const T& value)
        : m_Value(std::string{})
    {
        Detail::AppendValue<T>(std::get<std::string>(m_Value), &value, {});
    }

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_Value); }
    void AppendTo(std::string& out, std::string_view format) const;
    std::string ToString(std::string_view format = {}) const;

private:
    struct Signed
    {
        std::int64_t value;
        int byteWidth;
    };
    struct Unsigned
    {
        std::uint64_t value;
        int byteWidth;
    };
    std::variant<std::monostate, bool, char, float, double, Signed, Unsigned, std::string> m_Value;
};

template <class... Args>
requires(Detail::Formattable<Args>&&...) std::string Format(std::string_view format, const Args&... args)
{
    const std::array<Detail::ArgRef, sizeof...(Args)> refs{Detail::MakeRef(args)...};
    return Detail::FormatRefs(format, refs);
}

// For callers whose argument list is only known at run time.
std::string Format(std::string_view format, std::span<const FormatArg> args);

} // namespace Platform::Runtime
