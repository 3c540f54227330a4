#pragma once
// A map held inside a shared object, as scripts receive it: a read-only userdata over the owner's own
// map. view[key] reads the value (nil for no key), #view the count, and ipairs(view) walks the entries
// in the map's order, each as a new table {Key = key, Value = value}. A list value goes out as a key
// list view sharing the owner, so a script keeping any part of it keeps the owner alive. Also the
// text pair a list of addresses holds, as a new table {Key, Value}.

#include <cmath>
#include <cstddef>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/script/PoolKeyListStack.h"
#include "platform/lua/LuaArrayViews.h"
#include "platform/lua/LuaStack.h"

namespace CorvaGame
{

template <class Map> class SharedMapView
{
public:
    explicit SharedMapView(std::shared_ptr<const Map> map) : m_Map(std::move(map)) {}
    const std::shared_ptr<const Map>& Shared() const { return m_Map; }

private:
    std::shared_ptr<const Map> m_Map;
};

} // namespace CorvaGame

namespace Platform::Lua
{

template <> struct Stack<std::pair<std::string, std::string>>
{
    static void Push(lua_State* L, const std::pair<std::string, std::string>& value)
    {
        lua_createtable(L, 0, 2);
        lua_pushlstring(L, value.first.data(), value.first.size());
        lua_setfield(L, -2, "Key");
        lua_pushlstring(L, value.second.data(), value.second.size());
        lua_setfield(L, -2, "Value");
    }
};

namespace Detail
{

template <class Map> struct SharedMapBox
{
    std::shared_ptr<const Map> map;
};

template <class Map> const void* SharedMapMetaKey()
{
    static const char key = 0;
    return &key;
}

template <class T> struct IsVector : std::false_type
{
};
template <class T> struct IsVector<std::vector<T>> : std::true_type
{
};

template <class Map> void PushSharedMapMetatable(lua_State* L);

// The map's key type, from its entries (a std::map or an ordered list of key and value pairs).
template <class Map>
using MapKey = std::remove_const_t<
    typename std::remove_cvref_t<decltype(*std::declval<const Map&>().begin())>::first_type>;

template <class Map> SharedMapBox<Map>& CheckedSharedMapBox(lua_State* L)
{
    void* box = lua_touserdata(L, 1);
    bool ours = false;
    if (box != nullptr && lua_getmetatable(L, 1))
    {
        PushSharedMapMetatable<Map>(L);
        ours = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
    }
    if (!ours)
        luaL_error(L, "map view expected");
    return *static_cast<SharedMapBox<Map>*>(box);
}

template <class Map, class V>
void PushMapValue(lua_State* L, const std::shared_ptr<const Map>& map, const V& value)
{
    if constexpr (IsVector<V>::value)
        Stack<CorvaFramework::KeyListView<typename V::value_type>>::Push(
            L, CorvaFramework::KeyListView<typename V::value_type>(std::shared_ptr<const V>(map, &value)));
    else
        Stack<V>::Push(L, value);
}

// The key at index 2 as the map's key type; false for a value of another type.
template <class K> bool ReadMapKey(lua_State* L, K& key)
{
    if constexpr (std::is_enum_v<K>)
    {
        if (!Stack<K>::Is(L, 2))
            return false;
        key = Stack<K>::Get(L, 2);
        return true;
    }
    else
    {
        static_assert(std::is_same_v<K, std::string>, "a map view's keys are enumeration values or texts");
        if (lua_type(L, 2) != LUA_TSTRING)
            return false;
        size_t size = 0;
        const char* text = lua_tolstring(L, 2, &size);
        key.assign(text, size);
        return true;
    }
}

template <class Map> int SharedMapIndex(lua_State* L)
{
    const SharedMapBox<Map>& box = CheckedSharedMapBox<Map>(L);
    MapKey<Map> key{};
    if (!box.map || !ReadMapKey<MapKey<Map>>(L, key))
    {
        lua_pushnil(L);
        return 1;
    }
    const auto found = box.map->find(key);
    if (found == box.map->end())
        lua_pushnil(L);
    else
        PushMapValue(L, box.map, found->second);
    return 1;
}

template <class Map> int SharedMapNext(lua_State* L)
{
    const SharedMapBox<Map>& box = CheckedSharedMapBox<Map>(L);
    const lua_Number at = luaL_checknumber(L, 2) + 1;
    if (!box.map || at < 1 || at > static_cast<lua_Number>(box.map->size()) || std::floor(at) != at)
        return 0;
    const auto entry = std::next(box.map->begin(), static_cast<std::ptrdiff_t>(at) - 1);
    lua_pushnumber(L, at);
    lua_createtable(L, 0, 2);
    Stack<MapKey<Map>>::Push(L, entry->first);
    lua_setfield(L, -2, "Key");
    PushMapValue(L, box.map, entry->second);
    lua_setfield(L, -2, "Value");
    return 2;
}

template <class Map> int SharedMapLength(lua_State* L)
{
    const SharedMapBox<Map>& box = CheckedSharedMapBox<Map>(L);
    lua_pushnumber(L, static_cast<lua_Number>(box.map ? box.map->size() : 0));
    return 1;
}

template <class Map> int SharedMapRefuseWrite(lua_State* L)
{
    CheckedSharedMapBox<Map>(L);
    return luaL_error(L, "a document's map is read only");
}

// The collector's release; a script calling it by hand leaves an empty view.
template <class Map> int SharedMapGc(lua_State* L)
{
    void* box = lua_touserdata(L, 1);
    if (box != nullptr && lua_getmetatable(L, 1))
    {
        PushSharedMapMetatable<Map>(L);
        const bool ours = lua_rawequal(L, -1, -2) != 0;
        lua_pop(L, 2);
        if (ours)
            static_cast<SharedMapBox<Map>*>(box)->map.reset();
    }
    return 0;
}

template <class Map> void PushSharedMapMetatable(lua_State* L)
{
    lua_pushlightuserdata(L, const_cast<void*>(SharedMapMetaKey<Map>()));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!lua_isnil(L, -1))
        return;
    lua_pop(L, 1);
    lua_createtable(L, 0, 4);
    lua_pushcfunction(L, &SharedMapIndex<Map>);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &SharedMapLength<Map>);
    lua_setfield(L, -2, "__len");
    lua_pushcfunction(L, &SharedMapRefuseWrite<Map>);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, &SharedMapGc<Map>);
    lua_setfield(L, -2, "__gc");
    SetArrayWalker(L, -1, &SharedMapNext<Map>);
    lua_pushlightuserdata(L, const_cast<void*>(SharedMapMetaKey<Map>()));
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

} // namespace Detail

template <class Map> struct Stack<CorvaGame::SharedMapView<Map>>
{
    static void Push(lua_State* L, const CorvaGame::SharedMapView<Map>& view)
    {
        if (!view.Shared())
        {
            lua_pushnil(L);
            return;
        }
        void* memory = lua_newuserdata(L, sizeof(Detail::SharedMapBox<Map>));
        new (memory) Detail::SharedMapBox<Map>{view.Shared()};
        Detail::PushSharedMapMetatable<Map>(L);
        lua_setmetatable(L, -2);
    }
};

} // namespace Platform::Lua
