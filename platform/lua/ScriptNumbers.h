#pragma once
// Script numbers (doubles) turned into the integers C++ takes: truncated toward zero to a signed 32-bit
// integer, then narrowed to a smaller type by keeping its low bits, as an unchecked cast does. A number
// with no 32-bit integer (NaN, the infinities, a truncated value outside [-2^31, 2^31 - 1]) has no
// result, where a plain cast would be undefined: the Try forms give none, the others throw.
#include <concepts>
#include <cstdint>
#include <optional>

namespace Platform::Lua
{

std::optional<int32_t> TryTruncateToInt32(double value);

// Truncated, then the low bits of T (65537 gives 1 and -1 gives 65535 for uint16_t).
template <std::integral T>
requires(sizeof(T) <= sizeof(int32_t)) std::optional<T> TryScriptInteger(double value)
{
    const std::optional<int32_t> whole = TryTruncateToInt32(value);
    if (!whole)
    {
        return std::nullopt;
    }
    return static_cast<T>(static_cast<uint32_t>(*whole));
}

// Throws LuaException naming the number when it has no 32-bit integer.
[[noreturn]] void ThrowNotAnInt32(double value);

template <std::integral T>
requires(sizeof(T) <= sizeof(int32_t)) T ScriptInteger(double value)
{
    const std::optional<T> result = TryScriptInteger<T>(value);
    if (!result)
    {
        ThrowNotAnInt32(value);
    }
    return *result;
}

} // namespace Platform::Lua
