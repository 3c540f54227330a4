#include "platform/lua/ScriptNumbers.h"

#include <cmath>
#include <string>

#include "platform/lua/LuaException.h"
#include "platform/runtime/NumberText.h"

namespace Platform::Lua
{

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

void ThrowNotAnInt32(double value)
{
    throw LuaException("the number " + Runtime::ToString(value) + " has no 32-bit integer");
}

} // namespace Platform::Lua
