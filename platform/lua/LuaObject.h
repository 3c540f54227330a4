#pragma once
// The metamethods of object and enumeration userdata, for the binder that builds their metatables.
#include "platform/lua/LuaStack.h"

namespace Platform::Lua::Detail
{

// Pushes the per-state metatable registered under a type key (nil when the state has none); a class
// whose rows were deferred is made first.
void PushTypeMetatable(lua_State* L, const void* key);
// The class's number, handed out on first use: its objects' boxes name the class by it, and the class's
// metatable also sits at its negative as a registry key, so that pushing an object finds it without
// interning a light userdata and hashing it.
int ClassSlot(const ClassInfo* info);
// Stores the value on top (the class's metatable, or nil to clear it) under both of the class's registry
// keys, and pops it.
void SetClassMetatable(lua_State* L, const ClassInfo* info);
// Makes the deferred class or static table under key (a class key or a static table's address) with
// its rows; false when nothing waits under it.
bool MakeDeferred(lua_State* L, const void* key);
// Makes the deferred class or static table at index (a waiting table read raw); false when none waits
// there or making it failed.
bool MakeDeferredTable(lua_State* L, int index);
// Scripts share the binder's metatables and the tables they lead to: getmetatable answers a plain
// text for the metatable at index, so that no script can change what another one reads.
void ProtectMetatable(lua_State* L, int index);
// Replaces the read-only class table at index (what a class's global holds) with the class's own
// table of functions; false, leaving it, for any other value.
bool ToClassMembers(lua_State* L, int index);

int ObjectGc(lua_State* L);
int ObjectEq(lua_State* L);
int ObjectToString(lua_State* L);

int EnumToString(lua_State* L);
int EnumToInt(lua_State* L);
int EnumEq(lua_State* L);
int EnumFromInt(lua_State* L);

} // namespace Platform::Lua::Detail
