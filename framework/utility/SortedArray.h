#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// Items kept in order by a comparer while they are added one by one; items that compare equal stay in
// the order they were added. Changing the array during an enumeration makes the enumeration throw
// std::logic_error at its next step.
template <class T> class SortedArray
{
    class Iterator;

public:
    // Below 0 when `x` belongs before `y`.
    using Comparer = std::function<int(const T& x, const T& y)>;

    // Without a comparer, the natural ordering of T.
    explicit SortedArray(Comparer comparer = nullptr);

    int Count() const { return static_cast<int>(m_Items.size()); }
    const std::vector<T>& Items() const { return m_Items; }
    // After every item that does not compare after it.
    void Add(T item);
    // The first item equal to `item`, if any.
    void Remove(const T& item);
    // Re-sorts after the compared properties changed; stable as well.
    void Sort();

    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, m_Items.size()); }

private:
    static Comparer NaturalOrder();

    std::vector<T> m_Items;
    Comparer m_Comparer;
    std::uint64_t m_Version = 0;
};

template <class T> class SortedArray<T>::Iterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;

    Iterator() = default;
    Iterator(const SortedArray* array, std::size_t index)
        : m_array(array), m_index(index), m_version(array->m_Version)
    {
    }
    const T& operator*() const
    {
        Check();
        return m_array->m_Items[m_index];
    }
    const T* operator->() const { return &**this; }
    Iterator& operator++()
    {
        Check();
        ++m_index;
        return *this;
    }
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_index == b.m_index; }

private:
    void Check() const
    {
        if (m_version != m_array->m_Version)
        {
            throw std::logic_error("Collection was modified; enumeration operation may not execute.");
        }
    }

    const SortedArray* m_array = nullptr;
    std::size_t m_index = 0;
    std::uint64_t m_version = 0;
};

template <class T>
SortedArray<T>::SortedArray(Comparer comparer) : m_Comparer(comparer ? std::move(comparer) : NaturalOrder())
{
}

template <class T> void SortedArray<T>::Add(T item)
{
    auto at = m_Items.begin();
    while (at != m_Items.end() && m_Comparer(item, *at) >= 0)
    {
        ++at;
    }
    m_Items.insert(at, std::move(item));
    ++m_Version;
}

template <class T> void SortedArray<T>::Remove(const T& item)
{
    const auto at = std::find(m_Items.begin(), m_Items.end(), item);
    if (at != m_Items.end())
    {
        m_Items.erase(at);
        ++m_Version;
    }
}

template <class T> void SortedArray<T>::Sort()
{
    // Merge sort: a comparer that is not a strict weak ordering gives a poor order, never a fault.
    std::stable_sort(m_Items.begin(), m_Items.end(),
                     [this](const T& x, const T& y) { return m_Comparer(x, y) < 0; });
    ++m_Version;
}

template <class T> typename SortedArray<T>::Comparer SortedArray<T>::NaturalOrder()
{
    if constexpr (requires(const T& x, const T& y) { x < y; })
    {
        return [](const T& x, const T& y) { return x < y ? -1 : (y < x ? 1 : 0); };
    }
    else
    {
        return [](const T&, const T&) -> int
        { throw std::logic_error("the item type has no natural ordering"); };
    }
}

} // namespace CorvaFramework
