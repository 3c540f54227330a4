#pragma once
// A two-key pool's group as scripts receive it: a new Lua table from second key to row, filled at the
// call. The view itself points into the pool and must not outlive a reload; the rows it hands over are
// shared, so a script keeping the table keeps the old rows alive.

#include "framework/config/RowMapView.h"
#include "platform/lua/LuaStack.h"

namespace Platform::Lua
{

template <class K, class V> struct Stack<CorvaFramework::RowMapView<K, V>>
{
    static void Push(lua_State* L, const CorvaFramework::RowMapView<K, V>& group)
    {
        lua_createtable(L, 0, group.Count());
        for (const auto& [key, row] : group)
        {
            Stack<K>::Push(L, key);
            Stack<std::shared_ptr<V>>::Push(L, row);
            lua_rawset(L, -3);
        }
    }
};

} // namespace Platform::Lua
