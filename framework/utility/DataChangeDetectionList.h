#pragma once

#include "framework/utility/Pair.h"
#include "framework/utility/detail/ChangeEquality.h"
#include "framework/utility/detail/ChangeNotifier.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// A list addressed by position that tells its listeners about every real change of an element with
// (position, old value, new value): at once, or paced by a repeating timer after SetDelayed. Appending
// notifies nobody. Main thread only.
template <class VALUE>
class DataChangeDetectionList final
    : public detail::ChangeNotifier<Pair3<int, VALUE, VALUE>, int, VALUE, VALUE>
{
    using Notifier = detail::ChangeNotifier<Pair3<int, VALUE, VALUE>, int, VALUE, VALUE>;

public:
    using OnDataChanged = void(int index, VALUE oldValue, VALUE newValue);

    explicit DataChangeDetectionList(int maxPoolCount)
        : Notifier("DataChangeDetectionList_", maxPoolCount,
                   [](Notifier& holder, int index, VALUE oldvalue, VALUE newvalue)
                   { static_cast<DataChangeDetectionList&>(holder).ExcuteNotify(index, oldvalue, newvalue); })
    {
    }

    int Count() const { return static_cast<int>(m_Data.size()); }
    // Reads as Get; writes go through Set.
    VALUE operator[](int index) const { return Get(index); }

    // index -1 appends and answers the new count; another index outside the list changes nothing and
    // is answered back, as is an equal value; otherwise the element changes and the index is answered.
    int Set(VALUE value, int index);
    // VALUE's default outside 0 to Count - 1.
    VALUE Get(int index) const { return Has(index) ? m_Data[static_cast<std::size_t>(index)] : VALUE{}; }
    bool Has(int index) const { return index >= 0 && index < Count(); }
    // Takes the element out, moving the later ones down; nothing at an invalid position. Notifies nobody.
    void Remove(int index)
    {
        if (Has(index))
        {
            m_Data.erase(m_Data.begin() + index);
        }
    }
    // Removes the timer, the elements, the queued changes, the listeners and the delay.
    void Clear()
    {
        this->ResetNotifier();
        m_Data.clear();
    }
    // Drops the queued changes undelivered and the elements; listeners, delay and timer stay.
    void ClearData()
    {
        this->DropQueue();
        m_Data.clear();
    }

protected:
    void ExcuteNotify(int index, VALUE oldvalue, VALUE newvalue)
    {
        this->NotifyAll(index, oldvalue, newvalue);
    }

private:
    std::vector<VALUE> m_Data;
};

template <class VALUE> int DataChangeDetectionList<VALUE>::Set(VALUE value, int index)
{
    if (index == -1)
    {
        m_Data.push_back(std::move(value));
        return Count();
    }
    if (!Has(index))
    {
        return index;
    }
    VALUE& held = m_Data[static_cast<std::size_t>(index)];
    if (!detail::IsEmptyValue(held) && detail::SameValue(held, value))
    {
        return index;
    }
    VALUE oldvalue = std::exchange(held, value);
    this->OnNotifyChanged(index, std::move(oldvalue), std::move(value));
    return index;
}

} // namespace CorvaFramework
