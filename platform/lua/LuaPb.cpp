// "pb": every function answers a clear error until a script needs protocol buffers.
#include <lua.hpp>

#include "platform/lua/LuaModules.h"
#include "platform/lua/LuaObject.h"

namespace Platform::Lua::Detail
{
namespace
{

int Unavailable(lua_State* L)
{
    return luaL_error(L, "pb.%s: protocol buffers are not available in this client",
                      lua_tostring(L, lua_upvalueindex(1)));
}

int Index(lua_State* L)
{
    if (lua_isstring(L, 2))
        lua_pushvalue(L, 2);
    else
        lua_pushstring(L, "?");
    lua_pushcclosure(L, Unavailable, 1);
    return 1;
}

} // namespace

int OpenPb(lua_State* L)
{
    lua_newtable(L);
    lua_newtable(L);
    lua_pushcfunction(L, Index);
    lua_setfield(L, -2, "__index");
    ProtectMetatable(L, -1);
    lua_setmetatable(L, -2);
    return 1;
}

} // namespace Platform::Lua::Detail
