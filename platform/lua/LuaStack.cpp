/*
 * Turns failed Lua calls into reports on the state's core. The traceback handler goes onto the
 * stack below the function and its arguments; on an error it replaces the error value with a text
 * and stack trace, which is then popped and reported. A result of the wrong type is reported too,
 * but stays on the stack.
 */
#include "platform/lua/LuaStack.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

#include "platform/lua/LuaCore.h"

namespace Platform::Lua::Detail
{

int Traceback(lua_State* L)
{
    const char* message = lua_tostring(L, 1);
    if (message == nullptr)
    {
        if (luaL_callmeta(L, 1, "__tostring") && lua_isstring(L, -1))
            message = lua_tostring(L, -1);
        else
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    }
    // Level 1 leaves this handler itself out of the trace.
    luaL_traceback(L, L, message, 1);
    return 1;
}

void PushTraceback(lua_State* L)
{
    StateCore* core = CoreOf(L);
    if (core != nullptr && core->tracebackRef >= 0)
        lua_rawgeti(L, LUA_REGISTRYINDEX, core->tracebackRef);
    else
        lua_pushcfunction(L, Traceback);
}

void ReportCallFailure(lua_State* L, StateCore* core)
{
    size_t size = 0;
    const char* text = lua_tolstring(L, -1, &size);
    // Copied before the pop, after which Lua may collect the string.
    std::string message =
        text != nullptr ? std::string(text, size) : std::string("(error object is not a string)");
    lua_pop(L, 1);
    if (core != nullptr)
        core->ReportCallError(std::move(message));
}

bool ProtectedCall(lua_State* L, int nargs, int nresults, int handler)
{
    return ProtectedCallWith(L, CoreOf(L), nargs, nresults, handler);
}

void ReportWrongResult(lua_State* L, const char* expected)
{
    // expected is a type_info name; the report shows it as C++ spells it.
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free. For int, "i" becomes "int"; if
    // demangling fails, the raw name is reported.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(expected, nullptr, nullptr, &status),
                                                    std::free);
    std::string message = std::string("Lua result is a ") + luaL_typename(L, -1) + ", not " +
                          (status == 0 && readable ? readable.get() : expected);
    if (StateCore* core = CoreOf(L))
        core->Report(std::move(message));
}

} // namespace Platform::Lua::Detail
