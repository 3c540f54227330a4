#pragma once
// A row's array column in Lua: nil when the row holds no array, else a 1-based list of its elements
// (an empty one for an empty array). Nil read back gives an absent array.
#include <lua.hpp>

#include "platform/lua/LuaStack.h"
#include "tables/engine/ColumnArray.h"

namespace Platform::Lua
{

template <class T> struct Stack<CorvaFramework::Columns::ColumnArray<T>>
{
    using Array = CorvaFramework::Columns::ColumnArray<T>;

    static void Push(lua_State* L, const Array& values)
    {
        if (values.Absent())
            lua_pushnil(L);
        else
            Stack<std::vector<T>>::Push(L, values);
    }
    static bool Is(lua_State* L, int index)
    {
        return lua_isnil(L, index) || Stack<std::vector<T>>::Is(L, index);
    }
    static Array Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return Array();
        return Array(Stack<std::vector<T>>::Get(L, index));
    }
};

} // namespace Platform::Lua

// After the plain array's: a shared array column reads as its array.
#include "tables/engine/SharedColumnArrayStack.h"
