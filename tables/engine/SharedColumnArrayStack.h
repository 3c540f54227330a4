#pragma once
// A row's shared array column in Lua: as its array (ColumnArrayStack.h); a list written from a script
// is a new array of the row's.
#include <lua.hpp>

#include "platform/lua/LuaStack.h"
#include "tables/engine/ColumnArrayStack.h"
#include "tables/engine/SharedColumnArray.h"

namespace Platform::Lua
{

template <class T> struct Stack<CorvaFramework::Columns::SharedColumnArray<T>>
{
    using Shared = CorvaFramework::Columns::SharedColumnArray<T>;
    using Array = CorvaFramework::Columns::ColumnArray<T>;

    static void Push(lua_State* L, const Shared& values) { Stack<Array>::Push(L, values.Get()); }
    static bool Is(lua_State* L, int index) { return Stack<Array>::Is(L, index); }
    static Shared Get(lua_State* L, int index) { return Shared(Stack<Array>::Get(L, index)); }
};

} // namespace Platform::Lua
