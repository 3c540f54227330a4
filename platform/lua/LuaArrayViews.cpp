#include "platform/lua/LuaArrayViews.h"

namespace Platform::Lua
{
namespace
{

// The registry's table from view metatable to walker.
const char kWalkersKey = 0;

void PushWalkers(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<char*>(&kWalkersKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 8);
    lua_pushlightuserdata(L, const_cast<char*>(&kWalkersKey));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Pushes the walker of the userdata at index 1 and answers true; pushes nothing for any other value.
bool PushWalkerOfFirst(lua_State* L)
{
    // lua_getmetatable reads the metatable itself, whatever a "__metatable" field says.
    if (lua_type(L, 1) != LUA_TUSERDATA || !lua_getmetatable(L, 1))
        return false;
    PushWalkers(L);
    lua_insert(L, -2);
    lua_rawget(L, -2);
    if (!lua_iscfunction(L, -1))
    {
        lua_pop(L, 2);
        return false;
    }
    lua_remove(L, -2);
    return true;
}

// ipairs: upvalue 1 is the base library's.
int ViewAwareIpairs(lua_State* L)
{
    if (PushWalkerOfFirst(L))
    {
        lua_pushvalue(L, 1);
        lua_pushinteger(L, 0);
        return 3;
    }
    // The base library's own refusal, named after the call (a call through C would name it '?').
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_settop(L, 1);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    // Its iterator is the built-in one, so a table loop runs as fast as before.
    lua_call(L, 1, LUA_MULTRET);
    return lua_gettop(L);
}

} // namespace

void SetArrayWalker(lua_State* L, int metatable, lua_CFunction walker)
{
    if (metatable < 0 && metatable > LUA_REGISTRYINDEX)
        metatable = lua_gettop(L) + metatable + 1;
    PushWalkers(L);
    lua_pushvalue(L, metatable);
    lua_pushcfunction(L, walker);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

namespace Detail
{

void OpenArrayIpairs(lua_State* L)
{
    lua_getglobal(L, "ipairs");
    lua_pushcclosure(L, ViewAwareIpairs, 1);
    lua_setglobal(L, "ipairs");
}

} // namespace Detail

} // namespace Platform::Lua
