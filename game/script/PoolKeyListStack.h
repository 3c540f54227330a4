#pragma once
// A pool's key list as scripts receive it: one read-only userdata per list and state, so scripts that ask for it
// every frame get the same object without a copy. It reads as a 1-based array (keys[i], #keys, ipairs(keys));
// writes raise an error. It shares the pool's own list, one for the pool's life, so a script keeping it across a
// reload reads the new keys. A weak cache in the metatable maps each list to its userdata; the userdata holds
// the list, so no other list can take its address while the entry lives.

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <type_traits>
#include <vector>

#include "framework/config/RowMapView.h"
#include "platform/lua/LuaArrayViews.h"
#include "platform/lua/LuaStack.h"
#include "platform/lua/ScriptNumbers.h"

namespace Platform::Lua
{

namespace Detail
{

template <class K> struct KeyListBox
{
    std::shared_ptr<const std::vector<K>> keys;
};

template <class K> const void* KeyListMetaKey()
{
    static const char key = 0;
    return &key;
}

template <class K> void PushTypeMetatableOf(lua_State* L);

// Entries that are records held by value (not shared themselves) go to scripts as shares of their list,
// so an entry a script keeps holds the list it came from and never dangles.
template <class K> inline constexpr bool kEntrySharesList = std::is_class_v<K>&& std::is_aggregate_v<K>;

template <class K>
void PushEntry(lua_State* L, const std::shared_ptr<const std::vector<K>>& keys, std::size_t at)
{
    if constexpr (kEntrySharesList<K>)
    {
        Stack<std::shared_ptr<const K>>::Push(L, std::shared_ptr<const K>(keys, &(*keys)[at]));
    }
    else
    {
        Stack<K>::Push(L, (*keys)[at]);
    }
}

// The box of the view at index 1; null for any other value (a metamethod called by hand).
template <class K> KeyListBox<K>* KeyListBoxAt(lua_State* L)
{
    void* box = lua_touserdata(L, 1);
    bool ours = false;
    if (box != nullptr && lua_getmetatable(L, 1))
    {
        PushTypeMetatableOf<K>(L);
        ours = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
    }
    return ours ? static_cast<KeyListBox<K>*>(box) : nullptr;
}

// The box of the view at index 1; an error for any other value.
template <class K> KeyListBox<K>& CheckedKeyListBox(lua_State* L)
{
    KeyListBox<K>* box = KeyListBoxAt<K>(L);
    if (box == nullptr)
    {
        luaL_error(L, "key list expected");
    }
    return *box;
}

// Pushes the entry at a 1-based position given as a Lua number; false (nothing pushed) when the
// position is not a whole number inside the list as it is now. A released view reads as empty.
template <class K> bool PushEntryAt(lua_State* L, const KeyListBox<K>& box, lua_Number at)
{
    const std::optional<int64_t> whole = Platform::Lua::TryTruncateToInt64(at);
    if (!box.keys || !whole || static_cast<lua_Number>(*whole) != at || *whole < 1 ||
        static_cast<uint64_t>(*whole) > box.keys->size())
    {
        return false;
    }
    PushEntry<K>(L, box.keys, static_cast<std::size_t>(*whole) - 1);
    return true;
}

template <class K> int KeyListIndex(lua_State* L)
{
    const KeyListBox<K>& box = CheckedKeyListBox<K>(L);
    // As a table: a position that is not a whole number in range reads nil.
    if (lua_type(L, 2) != LUA_TNUMBER || !PushEntryAt<K>(L, box, lua_tonumber(L, 2)))
    {
        lua_pushnil(L);
    }
    return 1;
}

// The walker ipairs hands out: each step reads the list as it is then, so a live list that shrinks or
// grows under the walk ends early or goes on to its new end.
template <class K> int KeyListNext(lua_State* L)
{
    const KeyListBox<K>& box = CheckedKeyListBox<K>(L);
    const lua_Number at = luaL_checknumber(L, 2) + 1;
    lua_pushnumber(L, at);
    return PushEntryAt<K>(L, box, at) ? 2 : 0;
}

template <class K> int KeyListLength(lua_State* L)
{
    const KeyListBox<K>& box = CheckedKeyListBox<K>(L);
    lua_pushnumber(L, static_cast<lua_Number>(box.keys ? box.keys->size() : 0));
    return 1;
}

template <class K> int KeyListRefuseWrite(lua_State* L)
{
    CheckedKeyListBox<K>(L);
    return luaL_error(L, "a table's key list is read only");
}

// The collector's release of a view; a script can reach it too (getmetatable(keys).__gc), so it only
// lets go of the list, which leaves the box a valid, empty view, and ignores other values.
template <class K> int KeyListGc(lua_State* L)
{
    if (KeyListBox<K>* box = KeyListBoxAt<K>(L))
    {
        box->keys.reset();
    }
    return 0;
}

// Pushes the state's metatable of key lists of K, made on first use.
template <class K> void PushTypeMetatableOf(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<void*>(KeyListMetaKey<K>()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
    {
        return;
    }
    lua_pop(L, 1);
    lua_createtable(L, 0, 5);
    lua_pushcfunction(L, &KeyListIndex<K>);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &KeyListLength<K>);
    lua_setfield(L, -2, "__len");
    lua_pushcfunction(L, &KeyListRefuseWrite<K>);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &KeyListGc<K>);
    lua_setfield(L, -2, "__gc");
    lua_createtable(L, 0, 0);
    lua_createtable(L, 0, 1);
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, -2, "__views");
    SetArrayWalker(L, -1, &KeyListNext<K>);
    lua_pushlightuserdata(L, const_cast<void*>(KeyListMetaKey<K>()));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace Detail

template <class K> struct Stack<CorvaFramework::KeyListView<K>>
{
    static void Push(lua_State* L, const CorvaFramework::KeyListView<K>& view)
    {
        const std::shared_ptr<const std::vector<K>>& keys = view.Shared();
        if (!keys)
        {
            lua_pushnil(L);
            return;
        }
        void* address = const_cast<std::vector<K>*>(keys.get());
        Detail::PushTypeMetatableOf<K>(L); // meta
        lua_getfield(L, -1, "__views");    // meta, views
        lua_pushlightuserdata(L, address);
        lua_rawget(L, -2); // meta, views, cached or nil
        // A view a script released by hand (its __gc) gives way to a new one.
        if (lua_isnil(L, -1) || !static_cast<Detail::KeyListBox<K>*>(lua_touserdata(L, -1))->keys)
        {
            lua_pop(L, 1);
            void* memory = lua_newuserdata(L, sizeof(Detail::KeyListBox<K>));
            new (memory) Detail::KeyListBox<K>{keys};
            lua_pushvalue(L, -3);
            lua_setmetatable(L, -2); // meta, views, view
            lua_pushlightuserdata(L, address);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        }
        lua_replace(L, -3); // view, views
        lua_pop(L, 1);
    }
};

} // namespace Platform::Lua
