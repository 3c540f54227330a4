#pragma once
// The project's boxed values in Lua (message parameters and other "object" values):
//   to Lua: null is nil; booleans, numbers of up to 32 bits, floats and decimals are numbers;
//   64-bit integers are the 64-bit userdata; enumeration values arrive as their integer value;
//   texts are strings, byte blocks strings of their bytes; objects and records of registered
//   classes are shared objects; arrays and lists are copied into Lua arrays.
//   from Lua: nil, booleans, numbers (as double), strings, 64-bit values, enumeration values (as
//   their integer), objects of registered classes known to the type registry, and tables as object
//   arrays (up to a nesting depth, so cycles end in an error).
#include "platform/lua/LuaStack.h"
#include "platform/runtime/Boxed.h"

namespace Platform::Lua
{

namespace Detail
{
void PushBoxed(lua_State* L, const Runtime::Boxed& value);
bool IsBoxable(lua_State* L, int index);
Runtime::Boxed ToBoxed(lua_State* L, int index);
} // namespace Detail

template <> struct Stack<Runtime::Boxed>
{
    static void Push(lua_State* L, const Runtime::Boxed& value) { Detail::PushBoxed(L, value); }
    static bool Is(lua_State* L, int index) { return Detail::IsBoxable(L, index); }
    static Runtime::Boxed Get(lua_State* L, int index) { return Detail::ToBoxed(L, index); }
};

} // namespace Platform::Lua
