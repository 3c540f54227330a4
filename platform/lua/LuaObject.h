#pragma once
// The metamethods of object and enumeration userdata, for the binder that builds their metatables.
#include "platform/lua/LuaStack.h"

namespace Platform::Lua::Detail
{

// Pushes the per-state metatable registered under a type key (nil when the state has none).
void PushTypeMetatable(lua_State* L, const void* key);

int ObjectGc(lua_State* L);
int ObjectEq(lua_State* L);
int ObjectToString(lua_State* L);

int EnumToString(lua_State* L);
int EnumToInt(lua_State* L);
int EnumEq(lua_State* L);
int EnumFromInt(lua_State* L);

} // namespace Platform::Lua::Detail
