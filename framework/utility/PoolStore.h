#pragma once

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <utility>

namespace CorvaFramework::PoolStore
{

// Idle objects travel as shared_ptr. One that somebody else still holds (a script, a kept reference) is
// let go at the store's end instead of being handed out to a second user.
template <class Store> void DropShared(Store& store)
{
    while (!store.empty() && store.back().use_count() > 1)
    {
        store.pop_back();
    }
}

// Keeps `obj` while the store holds fewer than `maxCount`, else drops it. The store grows with use, never
// past the cap, so a large cap costs nothing until that many objects come back.
template <class Store, class Obj> void KeepCapped(Store& store, Obj&& obj, int maxCount)
{
    const auto cap = static_cast<std::size_t>(maxCount);
    if (store.size() >= cap)
    {
        return;
    }
    if (store.size() == store.capacity())
    {
        store.reserve(std::min(cap, std::max<std::size_t>(8, 2 * store.capacity())));
    }
    store.push_back(std::forward<Obj>(obj));
}

inline int CheckedCapacity(int maxCount)
{
    if (maxCount < 0)
    {
        throw std::invalid_argument("pool capacity must not be negative");
    }
    return maxCount;
}

} // namespace CorvaFramework::PoolStore
