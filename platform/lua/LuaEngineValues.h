#pragma once
// The engine's vector and colour values in Lua: tables with number fields x, y (z) and r, g, b, a.
// Scripts build them as {x = 1, y = 2}; an argument must carry every field as a number, except a
// colour's alpha, which defaults to opaque as the engine's three-channel colour does.
#include <lua.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/lua/LuaStack.h"

namespace Platform::Lua
{

namespace Detail
{

// Whether the table at index holds a number under every one of the fields.
inline bool HasNumberFields(lua_State* L, int index, std::initializer_list<const char*> fields)
{
    if (!lua_istable(L, index))
        return false;
    StackGuard guard(L);
    for (const char* field : fields)
    {
        lua_getfield(L, index, field);
        if (lua_type(L, -1) != LUA_TNUMBER)
            return false;
        lua_pop(L, 1);
    }
    return true;
}

inline float NumberField(lua_State* L, int index, const char* field, float fallback)
{
    StackGuard guard(L);
    lua_getfield(L, index, field);
    return lua_type(L, -1) == LUA_TNUMBER ? static_cast<float>(lua_tonumber(L, -1)) : fallback;
}

inline void PushNumberFields(lua_State* L, std::initializer_list<std::pair<const char*, float>> fields)
{
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const auto& [name, value] : fields)
    {
        lua_pushnumber(L, static_cast<lua_Number>(value));
        lua_setfield(L, -2, name);
    }
}

inline int Absolute(lua_State* L, int index)
{
    return index < 0 ? lua_gettop(L) + index + 1 : index;
}

} // namespace Detail

template <> struct Stack<Engine::Vector2>
{
    static void Push(lua_State* L, Engine::Vector2 value)
    {
        Detail::PushNumberFields(L, {{"x", value.x}, {"y", value.y}});
    }
    static bool Is(lua_State* L, int index)
    {
        return Detail::HasNumberFields(L, Detail::Absolute(L, index), {"x", "y"});
    }
    static Engine::Vector2 Get(lua_State* L, int index)
    {
        index = Detail::Absolute(L, index);
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "Vector2");
        return {Detail::NumberField(L, index, "x", 0.0f), Detail::NumberField(L, index, "y", 0.0f)};
    }
};

template <> struct Stack<Engine::Vector3>
{
    static void Push(lua_State* L, Engine::Vector3 value)
    {
        Detail::PushNumberFields(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}});
    }
    static bool Is(lua_State* L, int index)
    {
        return Detail::HasNumberFields(L, Detail::Absolute(L, index), {"x", "y", "z"});
    }
    static Engine::Vector3 Get(lua_State* L, int index)
    {
        index = Detail::Absolute(L, index);
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "Vector3");
        return {Detail::NumberField(L, index, "x", 0.0f), Detail::NumberField(L, index, "y", 0.0f),
                Detail::NumberField(L, index, "z", 0.0f)};
    }
};

template <> struct Stack<Engine::Color>
{
    static void Push(lua_State* L, Engine::Color value)
    {
        Detail::PushNumberFields(L, {{"r", value.r}, {"g", value.g}, {"b", value.b}, {"a", value.a}});
    }
    static bool Is(lua_State* L, int index)
    {
        return Detail::HasNumberFields(L, Detail::Absolute(L, index), {"r", "g", "b"});
    }
    static Engine::Color Get(lua_State* L, int index)
    {
        index = Detail::Absolute(L, index);
        if (!Is(L, index))
            Detail::ThrowExpected(L, index, "Color");
        return {Detail::NumberField(L, index, "r", 0.0f), Detail::NumberField(L, index, "g", 0.0f),
                Detail::NumberField(L, index, "b", 0.0f), Detail::NumberField(L, index, "a", 1.0f)};
    }
};

} // namespace Platform::Lua
