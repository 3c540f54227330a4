#pragma once
// Typed read-only views of a pool's row containers, for the table code above the pools: the rows come
// out as the pool's row type. A view reads the pool's own container, so it is valid until the pool
// changes; a row itself (a shared pointer) may be kept as long as wanted, and so may a key list view,
// which shares the pool's list.

#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "framework/config/KeyComparer.h"
#include "framework/serialization/IData.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

namespace PoolViews
{
// An input iterator that hands out Make{}(*it) for each element of the underlying range.
template <class It, class Make> class ViewIterator
{
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = decltype(Make{}(*std::declval<It>()));
    using difference_type = std::ptrdiff_t;
    using reference = value_type;
    using pointer = void;

    ViewIterator() = default;
    explicit ViewIterator(It it) : m_it(it) {}
    value_type operator*() const { return Make{}(*m_it); }
    ViewIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    ViewIterator operator++(int)
    {
        ViewIterator old = *this;
        ++m_it;
        return old;
    }
    friend bool operator==(const ViewIterator& a, const ViewIterator& b) { return a.m_it == b.m_it; }

private:
    It m_it;
};

template <class Container, class Make> class View
{
public:
    using iterator = ViewIterator<typename Container::const_iterator, Make>;

    explicit View(const Container& container) : m_container(&container) {}
    iterator begin() const { return iterator(m_container->begin()); }
    iterator end() const { return iterator(m_container->end()); }

protected:
    const Container* m_container;
};

template <class V> struct MakeRow
{
    std::shared_ptr<V> operator()(const std::shared_ptr<IData>& row) const
    {
        return std::static_pointer_cast<V>(row);
    }
};
template <class K, class V> struct MakeKeyedRow
{
    template <class Entry> std::pair<const K&, std::shared_ptr<V>> operator()(const Entry& entry) const
    {
        return {entry.first, MakeRow<V>{}(entry.second)};
    }
};
} // namespace PoolViews

// Keys and rows of a map from key to row, in the map's order.
template <class K, class V>
class RowMapView
    : public PoolViews::View<ComparedDictionary<K, std::shared_ptr<IData>>, PoolViews::MakeKeyedRow<K, V>>
{
public:
    using Map = ComparedDictionary<K, std::shared_ptr<IData>>;

    explicit RowMapView(const Map& map) : PoolViews::View<Map, PoolViews::MakeKeyedRow<K, V>>(map) {}

    int32_t Count() const { return this->m_container->Count(); }
    bool Has(const K& key) const { return this->m_container->ContainsKey(key); }
    // The row under the key, or null.
    std::shared_ptr<V> Get(const K& key) const
    {
        const auto* row = this->m_container->Find(key);
        return row != nullptr ? std::static_pointer_cast<V>(*row) : nullptr;
    }
    // The map itself, which a pool of the same row type may take as its rows (its SetData).
    const Map& Source() const { return *this->m_container; }
};

namespace PoolViews
{
template <class K1, class K2, class V> struct MakeGroup
{
    template <class Entry> std::pair<const K1&, RowMapView<K2, V>> operator()(const Entry& entry) const
    {
        return {entry.first, RowMapView<K2, V>(*entry.second)};
    }
};
} // namespace PoolViews

// The groups of a map from first key to (second key to row), in the map's order.
template <class K1, class K2, class V>
class GroupMapView
    : public PoolViews::View<ComparedDictionary<K1, std::shared_ptr<typename RowMapView<K2, V>::Map>>,
                             PoolViews::MakeGroup<K1, K2, V>>
{
public:
    using Map = ComparedDictionary<K1, std::shared_ptr<typename RowMapView<K2, V>::Map>>;

    explicit GroupMapView(const Map& map) : PoolViews::View<Map, PoolViews::MakeGroup<K1, K2, V>>(map) {}

    int32_t Count() const { return this->m_container->Count(); }
    // The map itself, which a pool of the same row type may take as its rows (its SetData).
    const Map& Source() const { return *this->m_container; }
};

// The rows of a list, in order; an entry may be null.
template <class V>
class RowListView : public PoolViews::View<std::vector<std::shared_ptr<IData>>, PoolViews::MakeRow<V>>
{
public:
    using List = std::vector<std::shared_ptr<IData>>;

    explicit RowListView(const List& list) : PoolViews::View<List, PoolViews::MakeRow<V>>(list) {}

    int32_t Count() const { return static_cast<int32_t>(this->m_container->size()); }
    // The list itself, which a pool of the same row type may take as its rows (its SetData).
    const List& Source() const { return *this->m_container; }
};

// A pool's key list as scripts and other holders share it: the pool's own list, read only. A reload
// gives the pool a new list; this one then keeps what it held for as long as it is held.
template <class K> class KeyListView
{
public:
    explicit KeyListView(std::shared_ptr<const std::vector<K>> keys) : m_keys(std::move(keys)) {}

    int32_t Count() const { return static_cast<int32_t>(m_keys->size()); }
    const std::vector<K>& Keys() const { return *m_keys; }
    const std::shared_ptr<const std::vector<K>>& Shared() const { return m_keys; }

private:
    std::shared_ptr<const std::vector<K>> m_keys;
};

} // namespace CorvaFramework
