#pragma once

#include "framework/utility/Pair.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <type_traits>

namespace CorvaFramework
{

namespace SafeOPDetail
{

template <class T> struct IsNullable : std::false_type
{
};
template <class T> struct IsNullable<T*> : std::true_type
{
};
template <class T> struct IsNullable<std::shared_ptr<T>> : std::true_type
{
};
template <class T, class D> struct IsNullable<std::unique_ptr<T, D>> : std::true_type
{
};
template <class T> struct IsNullable<std::optional<T>> : std::true_type
{
};

// A key of a reference-like type that refers to nothing.
template <class K> bool IsMissing(const K& key)
{
    if constexpr (IsNullable<K>::value)
    {
        return !key;
    }
    else
    {
        return false;
    }
}

// Lists hold their records by value or through a pointer (shared_ptr) to them.
template <class Element> struct RecordOf
{
    using Type = Element;
    static const Type* Get(const Element& element) { return &element; }
    template <class... Members> static Element Make(Members&&... members)
    {
        return Element(std::forward<Members>(members)...);
    }
};
template <class Record> struct RecordOf<std::shared_ptr<Record>>
{
    using Type = Record;
    static const Type* Get(const std::shared_ptr<Record>& element) { return element.get(); }
    template <class... Members> static std::shared_ptr<Record> Make(Members&&... members)
    {
        return std::make_shared<Record>(std::forward<Members>(members)...);
    }
};

template <class List> using Record = typename RecordOf<typename List::value_type>::Type;

template <class V> struct IsSharedPtr : std::false_type
{
};
template <class T> struct IsSharedPtr<std::shared_ptr<T>> : std::true_type
{
};

// `new TValue()`: a fresh object also where the value is held through a shared_ptr.
template <class V> V MakeValue()
{
    if constexpr (IsSharedPtr<V>::value)
    {
        return std::make_shared<typename V::element_type>();
    }
    else
    {
        return V();
    }
}

template <class Map, class K> auto* Lookup(Map& map, const K& key)
{
    if constexpr (requires { map.Find(key); })
    {
        return map.Find(key);
    }
    else
    {
        const auto at = map.find(key);
        return at == map.end() ? nullptr : &at->second;
    }
}

template <class Map, class K, class V> void Store(Map& map, const K& key, V&& value)
{
    if constexpr (requires { map.Set(key, std::forward<V>(value)); })
    {
        map.Set(key, std::forward<V>(value));
    }
    else
    {
        map.insert_or_assign(key, std::forward<V>(value));
    }
}

// Member by member in order, stopping at the first that differs; a missing record matches nothing.
template <class K, class V> bool MatchesMembers(const Pair<K, V>* record, const K& key, const V& value)
{
    return record != nullptr && record->Key == key && record->Value == value;
}

template <class V1, class V2, class V3, class V4>
bool MatchesMembers(const Pair4<V1, V2, V3, V4>* record, const V1& v1, const V2& v2, const V3& v3,
                    const V4& v4)
{
    return record != nullptr && record->Value1 == v1 && record->Value2 == v2 && record->Value3 == v3 &&
           record->Value4 == v4;
}

template <class List, class... Members> bool AddOnce(List* list, const Members&... members)
{
    using Access = RecordOf<typename List::value_type>;
    if (list == nullptr)
    {
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i)
    {
        if (MatchesMembers(Access::Get((*list)[i]), members...))
        {
            return false;
        }
    }
    list->push_back(Access::Make(members...));
    return true;
}

template <class List, class... Members> bool RemoveAll(List* list, const Members&... members)
{
    using Access = RecordOf<typename List::value_type>;
    if (list == nullptr)
    {
        return false;
    }
    for (std::size_t i = list->size(); i-- > 0;)
    {
        if (MatchesMembers(Access::Get((*list)[i]), members...))
        {
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return true;
}

} // namespace SafeOPDetail

// Container operations that answer false, a default or nothing instead of failing on a missing container,
// a missing key, a duplicate or a bad index. A missing container is a null pointer. Maps are std::map,
// std::unordered_map or Platform::Runtime::OrderedDictionary; lists are vectors of Pair or Pair4 records,
// held by value or through shared_ptr, matched member by member with ==. No state, no locks.
class SafeOPUtility
{
public:
    template <class Map> using Key = typename Map::key_type;
    template <class Map> using Value = typename Map::mapped_type;
    template <class List> using Rec = SafeOPDetail::Record<List>;

    // Stores `val` under `key`, replacing or adding; false for a missing map or key.
    template <class Map> static bool SafeAddDictionary(Map* dict, const Key<Map>& key, Value<Map> val)
    {
        if (dict == nullptr || SafeOPDetail::IsMissing(key))
        {
            return false;
        }
        SafeOPDetail::Store(*dict, key, std::move(val));
        return true;
    }

    template <class Map> static void SafeAddValueDictionary(Map& dict, const Key<Map>& key, Value<Map> value)
    {
        SafeOPDetail::Store(dict, key, std::move(value));
    }

    // The value under `key`, added fresh when absent, so the caller can fill what the map holds; nullptr
    // for a missing map or key.
    template <class Map> static Value<Map>* SafeGetValueDictionary(Map* dict, const Key<Map>& key)
    {
        if (dict == nullptr || SafeOPDetail::IsMissing(key))
        {
            return nullptr;
        }
        if (auto* found = SafeOPDetail::Lookup(*dict, key))
        {
            return found;
        }
        SafeOPDetail::Store(*dict, key, SafeOPDetail::MakeValue<Value<Map>>());
        return SafeOPDetail::Lookup(*dict, key);
    }

    // The value under `key`, or `defult` at every miss; adds nothing.
    template <class Map>
    static Value<Map> SafeGetValueDictionary(const Map* dict, const Key<Map>& key, Value<Map> defult)
    {
        if (dict == nullptr || SafeOPDetail::IsMissing(key))
        {
            return defult;
        }
        const auto* found = SafeOPDetail::Lookup(*dict, key);
        return found != nullptr ? *found : defult;
    }

    // Appends (key, val) unless an equal pair is present; false then, or for a missing list.
    template <class List>
    static bool SafeAddListPair(List* lst, const decltype(Rec<List>::Key)& key,
                                const decltype(Rec<List>::Value)& val)
    {
        return SafeOPDetail::AddOnce(lst, key, val);
    }

    template <class List>
    static bool SafeAddListPair4(List* lst, const decltype(Rec<List>::Value1)& key,
                                 const decltype(Rec<List>::Value2)& val,
                                 const decltype(Rec<List>::Value3)& val2,
                                 const decltype(Rec<List>::Value4)& val3)
    {
        return SafeOPDetail::AddOnce(lst, key, val, val2, val3);
    }

    // Removes every pair equal to (key, val); true unless the list is missing.
    template <class List>
    static bool SafeRemoveListPair(List* lst, const decltype(Rec<List>::Key)& key,
                                   const decltype(Rec<List>::Value)& val)
    {
        return SafeOPDetail::RemoveAll(lst, key, val);
    }

    template <class List>
    static bool SafeRemoveListPair4(List* lst, const decltype(Rec<List>::Value1)& key,
                                    const decltype(Rec<List>::Value2)& val,
                                    const decltype(Rec<List>::Value3)& val2,
                                    const decltype(Rec<List>::Value4)& val3)
    {
        return SafeOPDetail::RemoveAll(lst, key, val, val2, val3);
    }

    // The free-list forms take any list with the same count, indexed read, append and erase.
    template <class List, class... Members>
    static bool SafeAddFreeListPair(List* lst, const Members&... members)
    {
        return SafeAddListPair(lst, members...);
    }
    template <class List, class... Members>
    static bool SafeAddFreeListPair4(List* lst, const Members&... members)
    {
        return SafeAddListPair4(lst, members...);
    }
    template <class List, class... Members>
    static bool SafeRemoveFreeListPair(List* lst, const Members&... members)
    {
        return SafeRemoveListPair(lst, members...);
    }
    template <class List, class... Members>
    static bool SafeRemoveFreeListPair4(List* lst, const Members&... members)
    {
        return SafeRemoveListPair4(lst, members...);
    }

    template <class Array>
    static typename Array::value_type SafeGetArray(const Array* arr, int index,
                                                   typename Array::value_type def)
    {
        if (arr == nullptr || index < 0 || static_cast<std::size_t>(index) >= arr->size())
        {
            return def;
        }
        return (*arr)[static_cast<std::size_t>(index)];
    }

    template <class Array> static bool SafeSetArray(Array* arr, int index, typename Array::value_type val)
    {
        if (arr == nullptr || index < 0 || static_cast<std::size_t>(index) >= arr->size())
        {
            return false;
        }
        (*arr)[static_cast<std::size_t>(index)] = std::move(val);
        return true;
    }
};

} // namespace CorvaFramework
