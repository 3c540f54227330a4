#pragma once
// The key-name map of the two-key companion pools: a row's KeyName to its (Id, Level), set by every row a
// load reads (also one whose keys were refused), so a name points at the keys of the last row that bore it.
// A map holds its keys as a CorvaFramework::Pair (Key the Id, Value the Level) or as a std::pair.

#include <string>
#include <utility>

#include "framework/utility/Pair.h"

namespace CorvaTables::KeyNamePairs
{

template <class K, class V> std::pair<K, V> KeysOf(const std::pair<K, V>& keys)
{
    return keys;
}

template <class K, class V> std::pair<K, V> KeysOf(const CorvaFramework::Pair<K, V>& keys)
{
    return {keys.Key, keys.Value};
}

template <class Map, class Row> void Enter(Map& map, const Row& row)
{
    map.Set(row.KeyName, typename Map::mapped_type(row.Id, row.Level));
}

// The row stored under the keys the name points at, or null.
template <class Pool, class Map>
typename Pool::Row Find(const Pool& pool, const Map& map, const std::string& name)
{
    const auto* keys = map.Find(name);
    if (keys == nullptr)
    {
        return nullptr;
    }
    const auto [id, level] = KeysOf(*keys);
    return pool.Get(id, level);
}

} // namespace CorvaTables::KeyNamePairs
