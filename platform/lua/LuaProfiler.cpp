// "profiler": counts the calls of every function while started, through the state's call hook (the
// state's own hook passes the call events on; it also counts the instruction budget).
//   profiler:start()    clears the counts and starts counting (the dot form works too)
//   profiler:stop()     stops counting; the counts stay
//   profiler:report()   a new table: "name source:line" -> calls ("?" for a function without a name)
#include <lua.hpp>

#include <string>

#include "platform/lua/LuaCore.h"
#include "platform/lua/LuaModules.h"

namespace Platform::Lua::Detail
{
namespace
{

const char* const kCountsKey = "corva.profiler.counts";

void CountCall(lua_State* L, lua_Debug* ar)
{
    if (lua_getinfo(L, "Sn", ar) == 0)
        return;
    std::string key = ar->name != nullptr ? ar->name : "?";
    key += ' ';
    key += ar->short_src;
    key += ':';
    key += std::to_string(ar->linedefined);
    lua_getfield(L, LUA_REGISTRYINDEX, kCountsKey);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return;
    }
    lua_pushlstring(L, key.data(), key.size());
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);
    const lua_Number calls = lua_tonumber(L, -1);
    lua_pop(L, 1);
    lua_pushnumber(L, calls + 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

void Hook(lua_State* L, lua_Debug* ar)
{
    if (ar->event == LUA_HOOKCALL)
        CountCall(L, ar);
}

int Start(lua_State* L)
{
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, kCountsKey);
    SetCallHook(L, Hook);
    return 0;
}

int Stop(lua_State* L)
{
    SetCallHook(L, nullptr);
    return 0;
}

int Report(lua_State* L)
{
    lua_newtable(L);
    lua_getfield(L, LUA_REGISTRYINDEX, kCountsKey);
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        return 1;
    }
    lua_pushnil(L);
    while (lua_next(L, -2) != 0)
    {
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 1);
    return 1;
}

} // namespace

int OpenProfiler(lua_State* L)
{
    const luaL_Reg functions[] = {{"start", Start}, {"stop", Stop}, {"report", Report}, {nullptr, nullptr}};
    lua_newtable(L);
    luaL_register(L, nullptr, functions);
    return 1;
}

} // namespace Platform::Lua::Detail
