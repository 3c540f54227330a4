#pragma once

#include <stdexcept>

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

inline int CheckedCapacity(int maxCount)
{
    if (maxCount < 0)
    {
        throw std::invalid_argument("pool capacity must not be negative");
    }
    return maxCount;
}

} // namespace CorvaFramework::PoolStore
