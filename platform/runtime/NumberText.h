#pragma once

// Numbers as text with the runtime's invariant-culture rules. Every layer writes and reads numbers
// through here, never through printf, iostream or strtod, whose results follow the locale.
//
// Writing:
// - float in the general form with at most 7 significant digits, double with at most 15: the value's
//   17 leading decimal digits are first rounded half away from zero to that many, trailing zeros are
//   dropped, and the exponent form "1E-05", "1.234568E+07" is used when the decimal exponent is below -4
//   or at least the precision. "NaN", "Infinity", "-Infinity". Negative zero is written "0", as the
//   runtime writes it, and so is a negative value that a fixed format rounds to zero ("0.0", not "-0.0").
// - Booleans "True"/"False"; integers of every width in plain decimal.
// - Format strings: "G"/"g"[n], "R"/"r", "F"/"f"[n] (2 decimals when n is left out), for integers also
//   "D"/"d"[n] and "X"/"x"[n] (two's complement of the type's width for negatives), and custom patterns
//   made of '#' and '0' with at most one '.' ("0", "00", "0.0", "0.##", "#.00"). Fixed and custom
//   formats round the 7- (float) or 15-digit (double) decimal half away from zero: 0.35f with "F1"
//   gives "0.4", 1.25f gives "1.3". "R" is the general form when it reads back as the same value, else
//   the general form with 9 (float) or 17 (double) digits. Any other format string (including "E", "N",
//   "P", "C") raises FormatException.
//
// Reading (the runtime's invariant Parse/TryParse for the forms the client uses):
// - White space (space and U+0009 to U+000D) is allowed at both ends, then NUL characters at the end.
// - Integers: an optional "+" or "-" and at least one decimal digit; nothing else (no grouping, no
//   decimal point, no hexadecimal). A value outside the type's range overflows; "-0" is 0 also for
//   unsigned types.
// - float and double: an optional "+" or "-", digits with at most one "." (at least one digit in all),
//   then optionally "e" or "E", an optional sign and at least one digit; or exactly "NaN", "Infinity" or
//   "-Infinity". No grouping separators, no hexadecimal. The value is rounded correctly to the nearest
//   float or double; a finite text beyond the type's range overflows, a tiny one reads as zero.
// - Booleans: "True" or "False" in any letter case, with white space (Unicode included) and NULs
//   allowed at both ends.
// TryParse never throws and gives 0 (false) on failure; Parse throws FormatException for a text of the
// wrong form and OverflowException for a number out of range.

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/runtime/FormatException.h"

namespace Platform::Runtime
{

// Integer types written and read as numbers; bool and the character types are not among them.
template <class T>
concept Integer = std::integral<T> && !std::same_as<std::remove_cv_t<T>, bool> &&
                  !std::same_as<std::remove_cv_t<T>, char> && !std::same_as<std::remove_cv_t<T>, char8_t> &&
                  !std::same_as<std::remove_cv_t<T>, char16_t> &&
                  !std::same_as<std::remove_cv_t<T>, char32_t> && !std::same_as<std::remove_cv_t<T>, wchar_t>;

enum class ParseResult
{
    Ok,
    BadFormat,
    Overflow,
};

// Appending forms; an empty format is the type's ToString().
void AppendNumber(std::string& out, float value, std::string_view format = {});
void AppendNumber(std::string& out, double value, std::string_view format = {});
// byteWidth is the integer type's size, which the hexadecimal form of a negative value needs.
void AppendInteger(std::string& out, std::int64_t value, int byteWidth, std::string_view format = {});
void AppendInteger(std::string& out, std::uint64_t value, int byteWidth, std::string_view format = {});
void AppendBoolean(std::string& out, bool value);

std::string ToString(bool value);
std::string ToString(float value);
std::string ToString(double value);
std::string ToString(float value, std::string_view format);
std::string ToString(double value, std::string_view format);

template <Integer T> std::string ToString(T value, std::string_view format = {})
{
    std::string out;
    if constexpr (std::is_signed_v<T>)
        AppendInteger(out, static_cast<std::int64_t>(value), sizeof(T), format);
    else
        AppendInteger(out, static_cast<std::uint64_t>(value), sizeof(T), format);
    return out;
}

ParseResult ReadNumber(std::string_view text, float& value);
ParseResult ReadNumber(std::string_view text, double& value);
ParseResult ReadInteger(std::string_view text, std::int64_t min, std::int64_t max, std::int64_t& value);
ParseResult ReadUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& value);
bool ReadBoolean(std::string_view text, bool& value);

namespace Detail
{
template <class T> ParseResult Read(std::string_view text, T& value)
{
    if constexpr (std::same_as<T, bool>)
    {
        return ReadBoolean(text, value) ? ParseResult::Ok : ParseResult::BadFormat;
    }
    else if constexpr (std::floating_point<T>)
    {
        static_assert(std::same_as<T, float> || std::same_as<T, double>);
        return ReadNumber(text, value);
    }
    else if constexpr (std::is_signed_v<T>)
    {
        static_assert(Integer<T>);
        std::int64_t wide = 0;
        const ParseResult result =
            ReadInteger(text, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), wide);
        value = static_cast<T>(wide);
        return result;
    }
    else
    {
        static_assert(Integer<T>);
        std::uint64_t wide = 0;
        const ParseResult result = ReadUnsigned(text, std::numeric_limits<T>::max(), wide);
        value = static_cast<T>(wide);
        return result;
    }
}

// The runtime's name of the type in its overflow message ("an Int32", "a Single").
template <class T> constexpr std::string_view OverflowName()
{
    if constexpr (std::floating_point<T>)
        return sizeof(T) == 4 ? "a Single" : "a Double";
    else if constexpr (sizeof(T) == 1)
        return std::is_signed_v<T> ? "a signed byte" : "an unsigned byte";
    else if constexpr (std::is_signed_v<T>)
        return sizeof(T) == 2 ? "an Int16" : sizeof(T) == 4 ? "an Int32" : "an Int64";
    else
        return sizeof(T) == 2 ? "a UInt16" : sizeof(T) == 4 ? "a UInt32" : "a UInt64";
}

// AppendNumber for a float always through its 17 leading digits, never the 9-digit fast path; the
// reference the fast path is tested against.
void AppendSingleFromLeadingDigits(std::string& out, float value, std::string_view format);

[[noreturn]] void ThrowReadError(ParseResult result, bool isBoolean, std::string_view typeName);
} // namespace Detail

// T: bool, an Integer, float or double.
template <class T> bool TryParse(std::string_view text, T& value)
{
    if (Detail::Read(text, value) == ParseResult::Ok)
        return true;
    value = T{};
    return false;
}

template <class T> T Parse(std::string_view text)
{
    T value{};
    const ParseResult result = Detail::Read(text, value);
    if (result != ParseResult::Ok)
        Detail::ThrowReadError(result, std::same_as<T, bool>, Detail::OverflowName<T>());
    return value;
}

} // namespace Platform::Runtime
