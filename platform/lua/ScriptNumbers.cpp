#include "platform/lua/ScriptNumbers.h"

#include <cmath>
#include <string>

#include <lua.hpp>

#include "platform/lua/LuaException.h"
#include "platform/runtime/NumberText.h"

namespace Platform::Lua
{
namespace
{

// Pushes the text in a call of its own, so that no C++ object is alive when lua_error leaves.
void PushNoIntegerText(lua_State* L, double value, int bits, bool isUnsigned, bool checked)
{
    const std::string text = NoIntegerText(value, bits, isUnsigned, checked);
    lua_pushlstring(L, text.data(), text.size());
}

} // namespace

std::optional<int32_t> TryTruncateToInt32(double value)
{
    if (!std::isfinite(value))
    {
        return std::nullopt;
    }
    // Compared after truncation: -2147483648.9 still has the integer -2^31.
    const double whole = std::trunc(value);
    if (whole < -2147483648.0 || whole > 2147483647.0)
    {
        return std::nullopt;
    }
    return static_cast<int32_t>(whole);
}

std::optional<int64_t> TryTruncateToInt64(double value)
{
    if (!std::isfinite(value))
    {
        return std::nullopt;
    }
    // 2^63 itself is a double; the largest int64 is not.
    const double whole = std::trunc(value);
    if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0)
    {
        return std::nullopt;
    }
    return static_cast<int64_t>(whole);
}

std::optional<uint64_t> TryTruncateToUInt64(double value)
{
    if (!std::isfinite(value))
    {
        return std::nullopt;
    }
    const double whole = std::trunc(value);
    if (whole < 0.0)
    {
        const std::optional<int64_t> negative = TryTruncateToInt64(whole);
        if (!negative)
        {
            return std::nullopt;
        }
        return static_cast<uint64_t>(*negative);
    }
    if (whole >= 18446744073709551616.0)
    {
        return std::nullopt;
    }
    return static_cast<uint64_t>(whole);
}

std::string NoIntegerText(double value, int bits, bool isUnsigned, bool checked)
{
    return std::string(checked ? "number out of range: " : "") + "the number " + Runtime::ToString(value) +
           " has no " + std::to_string(bits) + "-bit " + (isUnsigned ? "unsigned " : "") + "integer";
}

void ThrowNoInteger(double value, int bits, bool isUnsigned, bool checked)
{
    throw LuaException(NoIntegerText(value, bits, isUnsigned, checked));
}

int RaiseNoInteger(lua_State* L, double value, int bits, bool isUnsigned, bool checked)
{
    PushNoIntegerText(L, value, bits, isUnsigned, checked);
    return lua_error(L);
}

} // namespace Platform::Lua
