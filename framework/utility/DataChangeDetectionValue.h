#pragma once

#include "framework/utility/detail/ChangeDetectionHolder.h"

namespace CorvaFramework
{

// One value that tells its listeners about every real change with (old value, new value): at once, or
// paced by a repeating timer after SetDelayed. Class values are held as shared_ptr; an empty holder is
// never compared, so its first Set always notifies. Main thread only.
template <class VALUE> class DataChangeDetectionValue final : public detail::ChangeDetectionHolder<VALUE>
{
public:
    using OnDataChanged = void(VALUE oldValue, VALUE newValue);

    explicit DataChangeDetectionValue(int maxPoolCount)
        : detail::ChangeDetectionHolder<VALUE>("DataChangeDetectionValue_", maxPoolCount)
    {
    }

    // Drops this holder's queued changes and takes over the value `value` holds, without notifying, as
    // the map's Copy takes over entries.
    void Copy(const DataChangeDetectionValue& value)
    {
        this->DropQueue();
        this->m_Data = value.m_Data;
    }
};

} // namespace CorvaFramework
