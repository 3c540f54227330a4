#pragma once
// A row's text column in Lua: nil when the row holds no text, else the string (the empty one too). Nil
// written gives no text; a string, the empty one too, gives that text.
#include <lua.hpp>

#include "platform/lua/LuaStack.h"
#include "tables/engine/ColumnText.h"

namespace Platform::Lua
{

template <> struct Stack<CorvaFramework::Columns::ColumnText>
{
    using Text = CorvaFramework::Columns::ColumnText;

    static void Push(lua_State* L, const Text& value)
    {
        if (value.Absent())
            lua_pushnil(L);
        else
            Stack<std::string>::Push(L, value);
    }
    static bool Is(lua_State* L, int index) { return Stack<std::string>::Is(L, index); }
    static Text Get(lua_State* L, int index)
    {
        if (lua_isnil(L, index))
            return Text();
        return Text(Stack<std::string>::Get(L, index));
    }
};

} // namespace Platform::Lua
