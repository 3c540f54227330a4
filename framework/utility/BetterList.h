#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace CorvaFramework
{

// A growable list over a plain array whose storage and count are public, with a stable exchange sort.
// Slots freed by Remove, RemoveAt and Pop are reset to T(); Clear only sets the count to 0.
template <class T> class BetterList
{
    class Iterator;

public:
    // Greater than 0 when `left` belongs after `right`.
    using CompareFunc = std::function<int(const T& left, const T& right)>;

    std::vector<T> buffer; // the storage; its size is the capacity, empty when there is none
    int size = 0;          // elements in use, the first `size` slots

    // Reads the storage directly: an index at or past the count reads a stale slot; one past the
    // capacity throws std::out_of_range.
    T& operator[](int i) { return buffer.at(static_cast<std::size_t>(i)); }
    const T& operator[](int i) const { return buffer.at(static_cast<std::size_t>(i)); }

    // Rereads the storage and the count at every step: elements appended meanwhile are visited, Clear ends
    // it.
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, -1); }

    void Clear() { size = 0; }
    void Release();
    void Add(T item);
    // Appends for an index that is negative or not below the count.
    void Insert(int index, T item);
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const T& item) const;
    bool Remove(const T& item);
    void RemoveAt(int index);
    T Pop();
    // Fits the storage to the count and hands out the storage itself, not a copy.
    std::vector<T>& ToArray();
    // `comparer` must be consistent (a strict weak ordering in its "> 0"), or the sort may not end.
    void Sort(const CompareFunc& comparer);

private:
    void AllocateMore();
    void Trim();
};

template <class T> class BetterList<T>::Iterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = const T&;
    using pointer = const T*;

    Iterator() = default;
    Iterator(const BetterList* list, int index) : m_list(list), m_index(index) {}
    const T& operator*() const { return m_list->buffer[static_cast<std::size_t>(m_index)]; }
    const T* operator->() const { return &**this; }
    Iterator& operator++()
    {
        ++m_index;
        return *this;
    }
    void operator++(int) { ++m_index; }
    friend bool operator==(const Iterator& a, const Iterator& b)
    {
        return a.AtEnd() == b.AtEnd() && (a.AtEnd() || a.m_index == b.m_index);
    }

private:
    bool AtEnd() const { return m_index < 0 || m_index >= m_list->size; }

    const BetterList* m_list = nullptr;
    int m_index = -1;
};

template <class T> void BetterList<T>::Release()
{
    std::vector<T>().swap(buffer);
    size = 0;
}

template <class T> void BetterList<T>::Add(T item)
{
    if (buffer.empty() || static_cast<std::size_t>(size) == buffer.size())
    {
        AllocateMore();
    }
    buffer[static_cast<std::size_t>(size++)] = std::move(item);
}

template <class T> void BetterList<T>::Insert(int index, T item)
{
    if (buffer.empty() || static_cast<std::size_t>(size) == buffer.size())
    {
        AllocateMore();
    }
    if (index < 0 || index >= size)
    {
        Add(std::move(item));
        return;
    }
    for (int i = size; i > index; --i)
    {
        buffer[static_cast<std::size_t>(i)] = std::move(buffer[static_cast<std::size_t>(i - 1)]);
    }
    buffer[static_cast<std::size_t>(index)] = std::move(item);
    ++size;
}

template <class T> int BetterList<T>::IndexOf(const T& item) const
{
    for (int i = 0; i < size && !buffer.empty(); ++i)
    {
        if (buffer[static_cast<std::size_t>(i)] == item)
        {
            return i;
        }
    }
    return -1;
}

template <class T> bool BetterList<T>::Remove(const T& item)
{
    const int index = IndexOf(item);
    if (index < 0)
    {
        return false;
    }
    RemoveAt(index);
    return true;
}

template <class T> void BetterList<T>::RemoveAt(int index)
{
    if (buffer.empty() || index < 0 || index >= size)
    {
        return;
    }
    --size;
    for (int i = index; i < size; ++i)
    {
        buffer[static_cast<std::size_t>(i)] = std::move(buffer[static_cast<std::size_t>(i + 1)]);
    }
    buffer[static_cast<std::size_t>(size)] = T();
}

template <class T> T BetterList<T>::Pop()
{
    if (buffer.empty() || size == 0)
    {
        return T();
    }
    T last = std::move(buffer[static_cast<std::size_t>(--size)]);
    buffer[static_cast<std::size_t>(size)] = T();
    return last;
}

template <class T> std::vector<T>& BetterList<T>::ToArray()
{
    Trim();
    return buffer;
}

template <class T> void BetterList<T>::Sort(const CompareFunc& comparer)
{
    // Exchange sort that restarts each pass just before the first disorder; only "> 0" exchanges, so
    // equal elements keep their order.
    int start = 0;
    const int last = size - 1;
    bool changed = true;
    while (changed)
    {
        changed = false;
        for (int i = start; i < last; ++i)
        {
            auto& left = buffer[static_cast<std::size_t>(i)];
            auto& right = buffer[static_cast<std::size_t>(i + 1)];
            if (comparer(left, right) > 0)
            {
                std::swap(left, right);
                changed = true;
            }
            else if (!changed)
            {
                start = i == 0 ? 0 : i - 1;
            }
        }
    }
}

template <class T> void BetterList<T>::AllocateMore()
{
    const std::size_t capacity = buffer.empty() ? 32 : std::max<std::size_t>(buffer.size() * 2, 32);
    std::vector<T> grown(capacity);
    std::move(buffer.begin(), buffer.end(), grown.begin());
    buffer.swap(grown);
}

template <class T> void BetterList<T>::Trim()
{
    if (size == 0)
    {
        Release();
        return;
    }
    if (static_cast<std::size_t>(size) < buffer.size())
    {
        std::vector<T> fitted(std::make_move_iterator(buffer.begin()),
                              std::make_move_iterator(buffer.begin() + size));
        buffer.swap(fitted);
    }
}

} // namespace CorvaFramework
