#pragma once
// The engine's vector and colour values in Lua: tables with number fields x, y (z) and r, g, b, a.
// Scripts build them as {x = 1, y = 2}; an argument must carry every field as a number, except a
// colour's alpha, which defaults to opaque as the engine's three-channel colour does. Quaternions and
// four-vectors {x, y, z, w}, rectangles {x, y, width, height} and curve keys {time, value, inTangent,
// outTangent} are tables too; a field an argument leaves out of those reads as 0.
#include <lua.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/math/Keyframe.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"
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

namespace Detail
{

// The value of a field of the table at index (absolute) through its stack form, or the fallback for nil.
template <class T> T FieldOr(lua_State* L, int index, const char* field, T fallback)
{
    StackGuard guard(L);
    lua_getfield(L, index, field);
    if (lua_isnil(L, -1))
        return fallback;
    return Stack<T>::Get(L, -1);
}

template <class T> void SetField(lua_State* L, const char* field, const T& value)
{
    Stack<T>::Push(L, value);
    lua_setfield(L, -2, field);
}

inline int RequireTable(lua_State* L, int index, const char* expected)
{
    index = Absolute(L, index);
    if (!lua_istable(L, index))
        ThrowExpected(L, index, expected);
    return index;
}

} // namespace Detail

namespace Detail
{

// Quaternions and four-vectors cross as tables {x, y, z, w}; a missing field reads 0.
template <class T> struct XyzwStack
{
    static void Push(lua_State* L, T value)
    {
        PushNumberFields(L, {{"x", value.x}, {"y", value.y}, {"z", value.z}, {"w", value.w}});
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static T Read(lua_State* L, int index, const char* expected)
    {
        index = RequireTable(L, index, expected);
        T value;
        value.x = FieldOr(L, index, "x", 0.0f);
        value.y = FieldOr(L, index, "y", 0.0f);
        value.z = FieldOr(L, index, "z", 0.0f);
        value.w = FieldOr(L, index, "w", 0.0f);
        return value;
    }
};

} // namespace Detail

template <> struct Stack<Engine::Quaternion> : Detail::XyzwStack<Engine::Quaternion>
{
    static Engine::Quaternion Get(lua_State* L, int index) { return Read(L, index, "Quaternion"); }
};

template <> struct Stack<Engine::Vector4> : Detail::XyzwStack<Engine::Vector4>
{
    static Engine::Vector4 Get(lua_State* L, int index) { return Read(L, index, "Vector4"); }
};

template <> struct Stack<Engine::Rect>
{
    static void Push(lua_State* L, Engine::Rect value)
    {
        Detail::PushNumberFields(
            L, {{"x", value.x}, {"y", value.y}, {"width", value.width}, {"height", value.height}});
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static Engine::Rect Get(lua_State* L, int index)
    {
        index = Detail::RequireTable(L, index, "Rect");
        return {Detail::FieldOr(L, index, "x", 0.0f), Detail::FieldOr(L, index, "y", 0.0f),
                Detail::FieldOr(L, index, "width", 0.0f), Detail::FieldOr(L, index, "height", 0.0f)};
    }
};

template <> struct Stack<Engine::Keyframe>
{
    static void Push(lua_State* L, Engine::Keyframe value)
    {
        Detail::PushNumberFields(L, {{"time", value.time},
                                     {"value", value.value},
                                     {"inTangent", value.inTangent},
                                     {"outTangent", value.outTangent}});
    }
    static bool Is(lua_State* L, int index) { return lua_istable(L, index); }
    static Engine::Keyframe Get(lua_State* L, int index)
    {
        index = Detail::RequireTable(L, index, "Keyframe");
        return {Detail::FieldOr(L, index, "time", 0.0f), Detail::FieldOr(L, index, "value", 0.0f),
                Detail::FieldOr(L, index, "inTangent", 0.0f), Detail::FieldOr(L, index, "outTangent", 0.0f)};
    }
};

} // namespace Platform::Lua
