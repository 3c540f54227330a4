#pragma once
// The key-name map of the two-key companion pools: a row's KeyName to its (Id, Level), set by every row a
// load reads (also one whose keys were refused), so a name points at the keys of the last row that bore it.

#include <string>
#include <utility>

namespace CorvaTables::KeyNamePairs
{

template <class Map, class Row> void Enter(Map& map, const Row& row)
{
    map.Set(row.KeyName, std::pair{row.Id, row.Level});
}

// The row stored under the keys the name points at, or null.
template <class Pool, class Map>
typename Pool::Row Find(const Pool& pool, const Map& map, const std::string& name)
{
    const auto* keys = map.Find(name);
    return keys != nullptr ? pool.Get(keys->first, keys->second) : nullptr;
}

} // namespace CorvaTables::KeyNamePairs
