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

#include <utility>
#include <vector>

namespace Platform::Lua
{

namespace Detail
{
void PushBoxed(lua_State* L, const Runtime::Boxed& value);
bool IsBoxable(lua_State* L, int index);
Runtime::Boxed ToBoxed(lua_State* L, int index);
// Any script value as a boxed value that goes back to scripts as that same value: nil is null;
// booleans, numbers and strings are plain values; functions, tables, userdata and coroutines are
// held by reference (a held value pushes nil once its state is gone).
Runtime::Boxed HoldScriptValue(lua_State* L, int index);
// A message argument: enumeration values become their integer and 64-bit values the boxed 64-bit
// integer, so that native handlers read them as numbers; any other value as HoldScriptValue.
Runtime::Boxed HoldMessageValue(lua_State* L, int index);
// The array part of the table at index, each element a message argument (HoldMessageValue).
std::vector<Runtime::Boxed> HoldMessageValues(lua_State* L, int index);
} // namespace Detail

// Pushes the value a boxed value holds by reference (HoldScriptValue); false, pushing nothing, for
// any other boxed value.
bool PushHeldScriptValue(lua_State* L, const Runtime::Boxed& value);

// A parameter that takes any script value and passes it through untouched (HoldScriptValue); native
// callers hand over any boxed value.
struct ScriptValue
{
    Runtime::Boxed value;

    ScriptValue() = default;
    ScriptValue(Runtime::Boxed boxed) : value(std::move(boxed)) {} // NOLINT: native callers pass boxed values
    operator const Runtime::Boxed&() const { return value; }
};

// One message argument (a parameter "list of values"): any script value, as HoldMessageValue keeps it.
struct MessageValue
{
    Runtime::Boxed value;
    operator const Runtime::Boxed&() const { return value; } // NOLINT: stored as boxed values
};

// A script table of message arguments: its array part in order (HoldMessageValue); nil elements are
// null.
struct ScriptValues
{
    std::vector<Runtime::Boxed> values;
};

template <> struct Stack<Runtime::Boxed>
{
    static void Push(lua_State* L, const Runtime::Boxed& value) { Detail::PushBoxed(L, value); }
    static bool Is(lua_State* L, int index) { return Detail::IsBoxable(L, index); }
    static Runtime::Boxed Get(lua_State* L, int index) { return Detail::ToBoxed(L, index); }
};

template <> struct Stack<ScriptValue>
{
    static void Push(lua_State* L, const ScriptValue& value) { Detail::PushBoxed(L, value.value); }
    // Every value, nil included; only a missing argument is not one.
    static bool Is(lua_State* L, int index) { return lua_type(L, index) != LUA_TNONE; }
    static ScriptValue Get(lua_State* L, int index) { return ScriptValue(Detail::HoldScriptValue(L, index)); }
};

template <> struct Stack<MessageValue>
{
    static void Push(lua_State* L, const MessageValue& value) { Detail::PushBoxed(L, value.value); }
    static bool Is(lua_State* L, int index) { return lua_type(L, index) != LUA_TNONE; }
    static MessageValue Get(lua_State* L, int index)
    {
        return MessageValue{Detail::HoldMessageValue(L, index)};
    }
};

template <> struct Stack<ScriptValues>
{
    static void Push(lua_State* L, const ScriptValues& list)
    {
        Stack<std::vector<Runtime::Boxed>>::Push(L, list.values);
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static ScriptValues Get(lua_State* L, int index)
    {
        return ScriptValues{Detail::HoldMessageValues(L, index)};
    }
};

} // namespace Platform::Lua
