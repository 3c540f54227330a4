#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Platform::Runtime
{

// Add of a key that is already present.
class ArgumentException : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

// Read of a key that is absent.
class KeyNotFoundException : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// The one insertion-ordered map of the client. It enumerates exactly as the C# runtime's Dictionary<K, V>:
// entries sit in slots in the order they were added; a removed entry's slot goes on a free list and the
// next insertion reuses the most recently freed slot, so the new entry appears at that position. Clear
// starts afresh. Lookup is O(1) on average.
//
// Iterators hold the map and a slot index, so adding or removing while enumerating never crashes and
// never skips a surviving entry; a reference to an entry, though, does not survive the next insertion.
// A loop whose body (or anything it calls) may change the map iterates Snapshot() or KeysSnapshot().
// Not thread-safe.
template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>>
class OrderedDictionary
{
    template <bool Const> class Iterator;
    template <class It, class Part> class PartIterator;
    template <class It> class View;
    struct KeyPart;
    struct ValuePart;

public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    OrderedDictionary() = default;
    explicit OrderedDictionary(Hash hash, KeyEqual equal = KeyEqual());

    int Count() const { return m_count - m_freeCount; }
    bool ContainsKey(const K& key) const { return FindSlot(key) >= 0; }
    // Copies the value into `value` and answers true, or answers false and leaves `value` alone.
    bool TryGetValue(const K& key, V& value) const;
    // The value under `key`, or nullptr.
    V* Find(const K& key);
    const V* Find(const K& key) const;
    // The indexer's read: throws KeyNotFoundException for an absent key.
    V& At(const K& key);
    const V& At(const K& key) const;

    // Throws ArgumentException when the key is present.
    void Add(K key, V value);
    // Add without the throw: false, changing nothing, when the key is present (one lookup).
    bool TryAdd(K key, V value);
    // Room for `count` entries without growing.
    void Reserve(std::size_t count);
    // The indexer's write: replaces the value in place (the entry keeps its position) or adds the entry.
    void Set(K key, V value);
    bool Remove(const K& key);
    void Clear();

    iterator begin() { return iterator(this, FirstUsed(0)); }
    iterator end() { return iterator(this, m_count); }
    const_iterator begin() const { return const_iterator(this, FirstUsed(0)); }
    const_iterator end() const { return const_iterator(this, m_count); }

    // Live views in enumeration order.
    auto Keys() const { return View<PartIterator<const_iterator, KeyPart>>(begin(), end(), Count()); }
    auto Values() { return View<PartIterator<iterator, ValuePart>>(begin(), end(), Count()); }
    auto Values() const { return View<PartIterator<const_iterator, ValuePart>>(begin(), end(), Count()); }

    // Copies in enumeration order, for loops that may change the map.
    std::vector<std::pair<K, V>> Snapshot() const;
    std::vector<K> KeysSnapshot() const;

private:
    struct Slot
    {
        std::optional<value_type> item; // empty while the slot is on the free list
        std::size_t hash = 0;
        int next = -1; // next slot of the bucket chain, or of the free list

        Slot() = default;
        Slot(const Slot&) = default;
        Slot(Slot&&) = default;
        // The key is const, so assignment rebuilds the entry.
        Slot& operator=(const Slot& other) { return Assign(other.item, other); }
        Slot& operator=(Slot&& other) { return Assign(std::move(other.item), other); }

    private:
        template <class Item> Slot& Assign(Item&& from, const Slot& other)
        {
            if (this != &other)
            {
                item.reset();
                if (from)
                {
                    item.emplace(*std::forward<Item>(from));
                }
                hash = other.hash;
                next = other.next;
            }
            return *this;
        }
    };

    enum class InsertMode
    {
        AddOnly,
        AddOrReplace,
        AddIfAbsent
    };

    // False when the key was present and the mode keeps it.
    bool Insert(K&& key, V&& value, InsertMode mode);
    int FindSlot(const K& key) const;
    int FirstUsed(int from) const;
    std::size_t BucketOf(std::size_t hash) const;
    void Rehash(std::size_t bucketCount);

    std::vector<Slot> m_slots;
    std::vector<int> m_buckets; // first slot of each chain, -1 when empty; a power of two in size
    int m_count = 0;            // slots in use or freed since the last Clear
    int m_freeList = -1;
    int m_freeCount = 0;
    [[no_unique_address]] Hash m_hash;
    [[no_unique_address]] KeyEqual m_equal;
};

// ---- Iterators and views ------------------------------------------------------------------------------

template <class K, class V, class H, class E>
template <bool Const>
class OrderedDictionary<K, V, H, E>::Iterator
{
    using Map = std::conditional_t<Const, const OrderedDictionary, OrderedDictionary>;

public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = typename OrderedDictionary::value_type;
    using difference_type = std::ptrdiff_t;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;

    Iterator() = default;
    Iterator(Map* map, int index) : m_map(map), m_index(index) {}

    reference operator*() const { return *m_map->m_slots[static_cast<std::size_t>(m_index)].item; }
    pointer operator->() const { return &**this; }
    Iterator& operator++()
    {
        m_index = m_map->FirstUsed(m_index + 1);
        return *this;
    }
    Iterator operator++(int)
    {
        Iterator old = *this;
        ++*this;
        return old;
    }
    // Every position at or past the last used slot is the end, so a Clear during a loop ends it.
    friend bool operator==(const Iterator& a, const Iterator& b)
    {
        return a.AtEnd() == b.AtEnd() && (a.AtEnd() || a.m_index == b.m_index);
    }

private:
    bool AtEnd() const { return m_map == nullptr || m_index >= m_map->m_count; }

    Map* m_map = nullptr;
    int m_index = 0;
};

template <class K, class V, class H, class E> struct OrderedDictionary<K, V, H, E>::KeyPart
{
    template <class P> decltype(auto) operator()(P& entry) const { return (entry.first); }
};

template <class K, class V, class H, class E> struct OrderedDictionary<K, V, H, E>::ValuePart
{
    template <class P> decltype(auto) operator()(P& entry) const { return (entry.second); }
};

template <class K, class V, class H, class E>
template <class It, class Part>
class OrderedDictionary<K, V, H, E>::PartIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using reference = decltype(Part{}(*std::declval<It>()));
    using value_type = std::remove_cvref_t<reference>;
    using difference_type = std::ptrdiff_t;
    using pointer = std::remove_reference_t<reference>*;

    PartIterator() = default;
    explicit PartIterator(It it) : m_it(it) {}
    reference operator*() const { return Part{}(*m_it); }
    pointer operator->() const { return &**this; }
    PartIterator& operator++()
    {
        ++m_it;
        return *this;
    }
    PartIterator operator++(int)
    {
        PartIterator old = *this;
        ++m_it;
        return old;
    }
    friend bool operator==(const PartIterator& a, const PartIterator& b) { return a.m_it == b.m_it; }

private:
    It m_it;
};

template <class K, class V, class H, class E> template <class It> class OrderedDictionary<K, V, H, E>::View
{
public:
    template <class Base> View(Base first, Base last, int count) : m_begin(first), m_end(last), m_count(count)
    {
    }
    It begin() const { return m_begin; }
    It end() const { return m_end; }
    int Count() const { return m_count; }

private:
    It m_begin;
    It m_end;
    int m_count;
};

// ---- Implementation -----------------------------------------------------------------------------------

template <class K, class V, class H, class E>
OrderedDictionary<K, V, H, E>::OrderedDictionary(H hash, E equal)
    : m_hash(std::move(hash)), m_equal(std::move(equal))
{
}

template <class K, class V, class H, class E>
bool OrderedDictionary<K, V, H, E>::TryGetValue(const K& key, V& value) const
{
    const V* found = Find(key);
    if (found == nullptr)
    {
        return false;
    }
    value = *found;
    return true;
}

template <class K, class V, class H, class E> V* OrderedDictionary<K, V, H, E>::Find(const K& key)
{
    const int slot = FindSlot(key);
    return slot < 0 ? nullptr : &m_slots[static_cast<std::size_t>(slot)].item->second;
}

template <class K, class V, class H, class E> const V* OrderedDictionary<K, V, H, E>::Find(const K& key) const
{
    const int slot = FindSlot(key);
    return slot < 0 ? nullptr : &m_slots[static_cast<std::size_t>(slot)].item->second;
}

template <class K, class V, class H, class E> V& OrderedDictionary<K, V, H, E>::At(const K& key)
{
    V* found = Find(key);
    if (found == nullptr)
    {
        throw KeyNotFoundException("The given key was not present in the dictionary.");
    }
    return *found;
}

template <class K, class V, class H, class E> const V& OrderedDictionary<K, V, H, E>::At(const K& key) const
{
    return const_cast<OrderedDictionary*>(this)->At(key);
}

template <class K, class V, class H, class E> void OrderedDictionary<K, V, H, E>::Add(K key, V value)
{
    Insert(std::move(key), std::move(value), InsertMode::AddOnly);
}

template <class K, class V, class H, class E> bool OrderedDictionary<K, V, H, E>::TryAdd(K key, V value)
{
    return Insert(std::move(key), std::move(value), InsertMode::AddIfAbsent);
}

template <class K, class V, class H, class E> void OrderedDictionary<K, V, H, E>::Reserve(std::size_t count)
{
    m_slots.reserve(count);
    std::size_t buckets = m_buckets.empty() ? 8 : m_buckets.size();
    while (buckets < count)
    {
        buckets *= 2;
    }
    if (buckets != m_buckets.size())
    {
        Rehash(buckets);
    }
}

template <class K, class V, class H, class E> void OrderedDictionary<K, V, H, E>::Set(K key, V value)
{
    Insert(std::move(key), std::move(value), InsertMode::AddOrReplace);
}

template <class K, class V, class H, class E> bool OrderedDictionary<K, V, H, E>::Remove(const K& key)
{
    if (m_buckets.empty())
    {
        return false;
    }
    const std::size_t hash = m_hash(key);
    int* link = &m_buckets[BucketOf(hash)];
    while (*link >= 0)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(*link)];
        if (slot.hash == hash && m_equal(slot.item->first, key))
        {
            const int index = *link;
            *link = slot.next;
            slot.item.reset();
            slot.next = m_freeList;
            m_freeList = index;
            ++m_freeCount;
            return true;
        }
        link = &slot.next;
    }
    return false;
}

template <class K, class V, class H, class E> void OrderedDictionary<K, V, H, E>::Clear()
{
    m_slots.clear();
    std::fill(m_buckets.begin(), m_buckets.end(), -1);
    m_count = 0;
    m_freeList = -1;
    m_freeCount = 0;
}

template <class K, class V, class H, class E>
std::vector<std::pair<K, V>> OrderedDictionary<K, V, H, E>::Snapshot() const
{
    std::vector<std::pair<K, V>> copy;
    copy.reserve(static_cast<std::size_t>(Count()));
    for (const auto& entry : *this)
    {
        copy.emplace_back(entry.first, entry.second);
    }
    return copy;
}

template <class K, class V, class H, class E>
std::vector<K> OrderedDictionary<K, V, H, E>::KeysSnapshot() const
{
    std::vector<K> copy;
    copy.reserve(static_cast<std::size_t>(Count()));
    for (const auto& entry : *this)
    {
        copy.push_back(entry.first);
    }
    return copy;
}

template <class K, class V, class H, class E>
bool OrderedDictionary<K, V, H, E>::Insert(K&& key, V&& value, InsertMode mode)
{
    if (m_buckets.empty())
    {
        Rehash(8);
    }
    const std::size_t hash = m_hash(key);
    for (int i = m_buckets[BucketOf(hash)]; i >= 0; i = m_slots[static_cast<std::size_t>(i)].next)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.hash == hash && m_equal(slot.item->first, key))
        {
            if (mode == InsertMode::AddOnly)
            {
                throw ArgumentException("An item with the same key has already been added.");
            }
            if (mode == InsertMode::AddIfAbsent)
            {
                return false;
            }
            slot.item->second = std::move(value);
            return true;
        }
    }

    // The most recently freed slot first, so the entry takes that place in the enumeration.
    const bool reuse = m_freeCount > 0;
    const int index = reuse ? m_freeList : m_count;
    if (!reuse && static_cast<std::size_t>(index) == m_slots.size())
    {
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[static_cast<std::size_t>(index)];
    slot.item.emplace(std::move(key), std::move(value));
    if (reuse)
    {
        m_freeList = slot.next;
        --m_freeCount;
    }
    else
    {
        ++m_count;
    }
    slot.hash = hash;
    if (static_cast<std::size_t>(m_count) > m_buckets.size())
    {
        Rehash(m_buckets.size() * 2); // links every used slot, this one included
        return true;
    }
    int& head = m_buckets[BucketOf(hash)];
    slot.next = head;
    head = index;
    return true;
}

template <class K, class V, class H, class E> int OrderedDictionary<K, V, H, E>::FindSlot(const K& key) const
{
    if (m_buckets.empty())
    {
        return -1;
    }
    const std::size_t hash = m_hash(key);
    for (int i = m_buckets[BucketOf(hash)]; i >= 0; i = m_slots[static_cast<std::size_t>(i)].next)
    {
        const Slot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.hash == hash && m_equal(slot.item->first, key))
        {
            return i;
        }
    }
    return -1;
}

template <class K, class V, class H, class E> int OrderedDictionary<K, V, H, E>::FirstUsed(int from) const
{
    while (from < m_count && !m_slots[static_cast<std::size_t>(from)].item)
    {
        ++from;
    }
    return from;
}

template <class K, class V, class H, class E>
std::size_t OrderedDictionary<K, V, H, E>::BucketOf(std::size_t hash) const
{
    // The low bits pick the bucket, shifted by a Fibonacci mix of the bits above them: consecutive keys
    // (GUIDs, ids) fill neighbouring buckets, so a run of inserts or lookups stays in a few cache lines,
    // while identity hashes of strided integers still spread over the buckets.
    const std::uint64_t above = static_cast<std::uint64_t>(hash) >> std::countr_zero(m_buckets.size());
    const std::uint64_t offset = (above * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<std::size_t>(static_cast<std::uint64_t>(hash) + offset) & (m_buckets.size() - 1);
}

template <class K, class V, class H, class E>
void OrderedDictionary<K, V, H, E>::Rehash(std::size_t bucketCount)
{
    m_buckets.assign(bucketCount, -1);
    for (int i = 0; i < m_count; ++i)
    {
        Slot& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot.item)
        {
            int& head = m_buckets[BucketOf(slot.hash)];
            slot.next = head;
            head = i;
        }
    }
}

} // namespace Platform::Runtime
