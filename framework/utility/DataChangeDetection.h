#pragma once

#include "framework/utility/detail/ChangeDetectionMap.h"

#include <functional>

namespace CorvaFramework
{

// A map from keys to values that tells listeners of single keys, then listeners of the whole map, about
// every real change with (key, old value, new value): at once, or paced by a repeating timer after
// SetDelayed. Class values are held as shared_ptr and compare by their own == if they have one, else
// by identity. Main thread only.
// The change-detecting classes (this map, the value and the list, and the tile, position and attribute
// kinds) share their machinery through the non-virtual bases in detail/ instead of each carrying the
// whole contract by itself: one copy of the listener, pacing and pooling rules, so the kinds cannot
// drift apart. No base is virtual or reachable as a common type, so each class keeps its own contract
// and its own nested OnDataChanged.
template <class KEY, class VALUE>
class DataChangeDetection final
    : public detail::ChangeDetectionMap<KEY, VALUE, std::hash<KEY>, std::equal_to<KEY>>
{
public:
    using OnDataChanged = void(KEY key, VALUE oldValue, VALUE newValue);

    // maxPoolCount: how many free change records are kept for reuse.
    explicit DataChangeDetection(int maxPoolCount)
        : detail::ChangeDetectionMap<KEY, VALUE, std::hash<KEY>, std::equal_to<KEY>>("DataChangeDetection_",
                                                                                     maxPoolCount)
    {
    }
};

} // namespace CorvaFramework
