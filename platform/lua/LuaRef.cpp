/*
 * Keeps Lua values alive from C++ by storing each in a registry slot, along with the core and
 * generation of the state it came from. The validity check compares that generation before a slot
 * is used, so a stale reference acts as nil and leaves the registry alone. Copies take a slot of
 * their own, while moves hand the slot over.
 */
#include "platform/lua/LuaRef.h"

#include <lua.hpp>

namespace Platform::Lua
{

LuaRef::LuaRef(lua_State* L, int index)
{
    Detail::StateCore* core = Detail::CoreOf(L);
    if (core == nullptr || lua_isnoneornil(L, index))
        return;
    // luaL_ref pops what it stores, so a copy goes in and the caller's stack stays as it was.
    lua_pushvalue(L, index);
    m_Ref = luaL_ref(L, LUA_REGISTRYINDEX);
    m_Core = core->shared_from_this();
    m_Generation = core->generation;
}

LuaRef::LuaRef(const LuaRef& other)
{
    *this = other;
}

LuaRef::LuaRef(LuaRef&& other) noexcept
    : m_Core(std::move(other.m_Core)), m_Generation(other.m_Generation), m_Ref(other.m_Ref)
{
    other.m_Ref = -1;
}

LuaRef& LuaRef::operator=(const LuaRef& other)
{
    // On self-assignment, the release below would free the very slot about to be read.
    if (this == &other)
        return *this;
    Release();
    if (!other.IsValid())
        return *this;
    lua_State* L = other.m_Core->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, other.m_Ref);
    m_Ref = luaL_ref(L, LUA_REGISTRYINDEX);
    m_Core = other.m_Core;
    m_Generation = other.m_Generation;
    return *this;
}

LuaRef& LuaRef::operator=(LuaRef&& other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    m_Core = std::move(other.m_Core);
    m_Generation = other.m_Generation;
    m_Ref = other.m_Ref;
    other.m_Ref = -1;
    return *this;
}

LuaRef::~LuaRef()
{
    Release();
}

void LuaRef::Release()
{
    // Once the state is replaced, the same number may name another value's slot, so a stale one is
    // forgotten without being freed.
    if (IsValid())
        luaL_unref(m_Core->L, LUA_REGISTRYINDEX, m_Ref);
    m_Core.reset();
    m_Ref = -1;
}

void LuaRef::Push(lua_State* L) const
{
    if (IsValid())
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    else
        lua_pushnil(L);
}

int LuaRef::Type() const
{
    if (!IsValid())
        return LUA_TNIL;
    lua_State* L = m_Core->L;
    lua_rawgeti(L, LUA_REGISTRYINDEX, m_Ref);
    int type = lua_type(L, -1);
    lua_pop(L, 1);
    return type;
}

lua_State* LuaRef::State() const
{
    return IsValid() ? m_Core->L : nullptr;
}

LuaFunction LuaTable::GetFunction(std::string_view key) const
{
    lua_State* L = State();
    if (L == nullptr)
        return {};
    Push(L);
    lua_pushlstring(L, key.data(), key.size());
    lua_gettable(L, -2);
    LuaFunction function;
    // Any other value, nil included, leaves the result empty.
    if (lua_isfunction(L, -1))
        function = LuaFunction(L, -1);
    lua_pop(L, 2);
    return function;
}

} // namespace Platform::Lua
