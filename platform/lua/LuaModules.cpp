/*
 * Opens the C modules of a Lua state, either at once into package.loaded or as loaders that wait
 * for the first require. Each public function hands one opener to Protected, which runs it inside
 * lua_cpcall. The openers may therefore raise Lua errors freely, and the caller gets a
 * LuaException instead. The standard package library must be open first, since both ways of
 * registering use its tables.
 */
#include "platform/lua/LuaModules.h"

#include <lua.hpp>

#include "platform/lua/LuaException.h"

extern "C"
{
    int luaopen_lpeg(lua_State* L);
    int luaopen_cjson(lua_State* L);
    int luaopen_cjson_safe(lua_State* L);
    int luaopen_socket_core(lua_State* L);
    int luaopen_mime_core(lua_State* L);
}

namespace Platform::Lua::Detail
{
namespace
{

// Does the work of require by hand: calls the opener with the module's name and stores its one
// result under that name in the registry's table of loaded modules.
void Load(lua_State* L, const char* name, lua_CFunction opener)
{
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    lua_pushcfunction(L, opener);
    lua_pushstring(L, name);
    lua_call(L, 1, 1);
    lua_setfield(L, -2, name);
    lua_pop(L, 1);
}

// Only stores the opener; it runs when a script first requires the name.
void Preload(lua_State* L, const char* name, lua_CFunction opener)
{
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, opener);
    lua_setfield(L, -2, name);
    lua_pop(L, 2);
}

int OpenAll(lua_State* L)
{
    OpenInt64(L);
    Load(L, "pb", OpenPb);
    Load(L, "struct", OpenStruct);
    Load(L, "lpeg", luaopen_lpeg);
    Preload(L, "profiler", OpenProfiler);
    return 0;
}

int LoadCJson(lua_State* L)
{
    Load(L, "cjson", luaopen_cjson);
    Load(L, "cjson.safe", luaopen_cjson_safe);
    return 0;
}

int PreloadSockets(lua_State* L)
{
    Preload(L, "socket.core", luaopen_socket_core);
    Preload(L, "mime.core", luaopen_mime_core);
    return 0;
}

void Protected(lua_State* L, lua_CFunction opener)
{
    // Without the protected call, an error raised while opening would reach Lua's panic function,
    // which ends the process.
    if (lua_cpcall(L, opener, nullptr) != 0)
    {
        const char* message = lua_tostring(L, -1);
        // The text is copied into the exception, so it does not depend on Lua's string staying
        // alive.
        throw LuaException(std::string("cannot open the Lua modules: ") +
                           (message != nullptr ? message : "?"));
    }
}

} // namespace

void OpenModules(lua_State* L)
{
    Protected(L, OpenAll);
}

void OpenSockets(lua_State* L)
{
    Protected(L, PreloadSockets);
}

void OpenCJson(lua_State* L)
{
    Protected(L, LoadCJson);
}

} // namespace Platform::Lua::Detail
