#pragma once
// An equality of keys in place of the key type's own, as a keyed pool may give its keys and a two-key
// pool its first keys (Comparer): a hash and an equality that agree. A map keyed through KeyHash and
// KeyEquals given no comparer uses the key type's own.

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{

template <class K> class KeyComparer
{
public:
    virtual ~KeyComparer() = default;
    virtual size_t Hash(const K& key) const = 0;
    virtual bool Equals(const K& a, const K& b) const = 0;
};
template <class K> using KeyComparerPtr = std::shared_ptr<const KeyComparer<K>>;

template <class K> struct KeyHash
{
    KeyComparerPtr<K> comparer;
    size_t operator()(const K& key) const { return comparer ? comparer->Hash(key) : std::hash<K>()(key); }
};
template <class K> struct KeyEquals
{
    KeyComparerPtr<K> comparer;
    bool operator()(const K& a, const K& b) const { return comparer ? comparer->Equals(a, b) : a == b; }
};

// An insertion-ordered map whose keys compare through `comparer` (their own equality for none).
template <class K, class V>
using ComparedDictionary = Platform::Runtime::OrderedDictionary<K, V, KeyHash<K>, KeyEquals<K>>;
template <class K, class V> ComparedDictionary<K, V> MakeComparedDictionary(const KeyComparerPtr<K>& comparer)
{
    return ComparedDictionary<K, V>(KeyHash<K>{comparer}, KeyEquals<K>{comparer});
}

} // namespace CorvaFramework
