#pragma once
// The C modules of the client's Lua state, opened into package.loaded (require sees only the
// script cache): lpeg, struct, pb, our call-counting "profiler" as a preload loader; plus the int64
// and uint64 tables. cjson and cjson.safe join package.loaded only through OpenCJson; LuaSocket's
// socket.core and mime.core become preload loaders only through OpenSockets.
struct lua_State;

namespace Platform::Lua::Detail
{

void OpenModules(lua_State* L);
void OpenSockets(lua_State* L);
void OpenCJson(lua_State* L);
void OpenInt64(lua_State* L);
int OpenStruct(lua_State* L);
int OpenPb(lua_State* L);
int OpenProfiler(lua_State* L);

} // namespace Platform::Lua::Detail
