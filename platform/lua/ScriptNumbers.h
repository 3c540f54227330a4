#pragma once
// Script numbers (doubles) turned into the integers C++ takes; every conversion of a script number to an
// integer goes through these, so NaN, the infinities and numbers out of range have one defined answer
// where a plain cast would be undefined. Fractions are always cut off toward zero first.
//   ScriptInteger<T>: the cast form - a signed 32-bit integer, then the low bits of a smaller T (64-bit
//     T: the whole 64-bit integer; negative numbers give an unsigned T the bits of their int64).
//   CheckedInteger<T>: a declared parameter of T - the truncated number must fit T itself.
// The Try forms give none where the others throw a LuaException naming the number.
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

struct lua_State;

namespace Platform::Lua
{

std::optional<int32_t> TryTruncateToInt32(double value);
std::optional<int64_t> TryTruncateToInt64(double value);
// Numbers in [-2^63, 2^64); a negative one gives the bits of its int64 (-1 gives 2^64 - 1).
std::optional<uint64_t> TryTruncateToUInt64(double value);

// Truncated, then the low bits of T (65537 gives 1 and -1 gives 65535 for uint16_t).
template <std::integral T> std::optional<T> TryScriptInteger(double value)
{
    if constexpr (sizeof(T) == 8 && std::is_signed_v<T>)
        return TryTruncateToInt64(value);
    else if constexpr (sizeof(T) == 8)
        return TryTruncateToUInt64(value);
    else
    {
        const std::optional<int32_t> whole = TryTruncateToInt32(value);
        if (!whole)
            return std::nullopt;
        return static_cast<T>(static_cast<uint32_t>(*whole));
    }
}

// Truncated, and none unless it fits T (a negative number has no unsigned value up to 32 bits; a uint64
// takes it as the 64-bit values of scripts do, with the bits of its int64).
template <std::integral T> std::optional<T> TryCheckedInteger(double value)
{
    if constexpr (std::is_same_v<T, uint64_t>)
        return TryTruncateToUInt64(value);
    else
    {
        const std::optional<int64_t> whole = TryTruncateToInt64(value);
        if (!whole || *whole < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            *whole > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return std::nullopt;
        return static_cast<T>(*whole);
    }
}

// "the number 1E+300 has no 32-bit integer" ("... unsigned ..." for an unsigned width); a checked width
// says "number out of range: " first.
std::string NoIntegerText(double value, int bits, bool isUnsigned, bool checked);
[[noreturn]] void ThrowNoInteger(double value, int bits, bool isUnsigned, bool checked);
// For functions of the C API: pushes the same text on the stack and raises it as the script error.
int RaiseNoInteger(lua_State* L, double value, int bits, bool isUnsigned, bool checked);

template <std::integral T> T ScriptInteger(double value)
{
    const std::optional<T> result = TryScriptInteger<T>(value);
    if (!result)
        ThrowNoInteger(value, sizeof(T) == 8 ? 64 : 32, sizeof(T) == 8 && std::is_unsigned_v<T>, false);
    return *result;
}

template <std::integral T> T CheckedInteger(double value)
{
    const std::optional<T> result = TryCheckedInteger<T>(value);
    if (!result)
        ThrowNoInteger(value, static_cast<int>(sizeof(T) * 8), std::is_unsigned_v<T>, true);
    return *result;
}

} // namespace Platform::Lua
