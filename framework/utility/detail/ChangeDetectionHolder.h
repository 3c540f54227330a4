#pragma once

#include "framework/utility/Pair.h"
#include "framework/utility/detail/ChangeEquality.h"
#include "framework/utility/detail/ChangeNotifier.h"

#include <string_view>
#include <utility>

namespace CorvaFramework::detail
{

// The single-value form of the change-detecting holders: one value and the listeners of it, called with
// (old value, new value) on every real change. A held value that is none is not compared, so setting it
// always notifies.
template <class VALUE> class ChangeDetectionHolder : public ChangeNotifier<Pair<VALUE, VALUE>, VALUE, VALUE>
{
    using Notifier = ChangeNotifier<Pair<VALUE, VALUE>, VALUE, VALUE>;

public:
    void Set(VALUE value)
    {
        if (!IsEmptyValue(m_Data) && SameValue(m_Data, value))
        {
            return;
        }
        Store(std::move(value));
    }
    VALUE Get() const { return m_Data; }
    // Removes the timer, the value, the queued changes, the listeners and the delay; notifies nobody.
    void Clear()
    {
        this->ResetNotifier();
        m_Data = VALUE{};
    }
    // Drops the queued changes undelivered and returns to VALUE's default; notifies nobody.
    void ClearData()
    {
        this->DropQueue();
        m_Data = VALUE{};
    }

protected:
    ChangeDetectionHolder(std::string_view keyPrefix, int maxPoolCount)
        : Notifier(keyPrefix, maxPoolCount,
                   [](Notifier& holder, VALUE oldvalue, VALUE newvalue)
                   { static_cast<ChangeDetectionHolder&>(holder).ExcuteNotify(oldvalue, newvalue); })
    {
    }

    // Stores `value` as a change from the held value.
    void Store(VALUE value)
    {
        VALUE oldvalue = std::exchange(m_Data, value);
        this->OnNotifyChanged(std::move(oldvalue), std::move(value));
    }
    void ExcuteNotify(VALUE oldvalue, VALUE newvalue) { this->NotifyAll(oldvalue, newvalue); }

    VALUE m_Data{};
};

} // namespace CorvaFramework::detail
