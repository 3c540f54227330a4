#pragma once

#include "framework/utility/detail/ChangeDetectionMap.h"

#include <functional>

namespace CorvaFramework
{

// A map from keys to values that tells listeners of single keys, then listeners of the whole map, about
// every real change with (key, old value, new value): at once, or paced by a repeating timer after
// SetDelayed. Class values are held as shared_ptr and compare by their own == if they have one, else
// by identity. Main thread only.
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
