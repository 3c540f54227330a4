#pragma once
// The one exception type for deliberate script errors: a bound function throws it and the calling
// script sees its text as a Lua error. Any other std::exception becomes a Lua error the same way.
#include <stdexcept>

namespace Platform::Lua
{

class LuaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform::Lua
