#pragma once
// A dictionary of boxed keys and values (Dictionary<K,V>, Hashtable): a shared object that
// enumerates in insertion order; setting an existing key keeps its place. Keys are never null.

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/runtime/Boxed.h"

namespace Platform::Runtime
{

class BoxedDictionary
{
public:
    static std::shared_ptr<BoxedDictionary> Create(const TypeInfo& type);
    explicit BoxedDictionary(const TypeInfo& type);

    const TypeInfo& Type() const { return *m_Type; }
    const TypeInfo& KeyType() const { return *m_Type->KeyType(); }
    const TypeInfo& ValueType() const { return *m_Type->ValueType(); }
    size_t Count() const { return m_Entries.size(); }
    const std::vector<std::pair<Boxed, Boxed>>& Entries() const { return m_Entries; }

    // Throw BoxedCastError for a key or value of another type, std::invalid_argument for a null
    // key and, from Add, for a key that is already there.
    void Add(Boxed key, Boxed value);
    void Set(Boxed key, Boxed value);
    const Boxed* Find(const Boxed& key) const;
    bool ContainsKey(const Boxed& key) const { return Find(key) != nullptr; }
    void Clear();
    void Reserve(size_t count);

private:
    void Check(const Boxed& key, const Boxed& value) const;

    const TypeInfo* m_Type;
    std::vector<std::pair<Boxed, Boxed>> m_Entries;
    std::unordered_map<Boxed, size_t, BoxedHash> m_Index;
};

} // namespace Platform::Runtime
