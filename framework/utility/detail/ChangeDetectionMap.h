#pragma once

#include "framework/utility/Pair.h"
#include "framework/utility/detail/ChangeEquality.h"
#include "framework/utility/detail/ChangeNotifier.h"
#include "platform/runtime/Event.h"

#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace CorvaFramework::detail
{

// The map form of the change-detecting holders: values by key, with listeners of single keys (called
// first) and of the whole map. Only a real change notifies: storing an equal value does not, the first
// store of a key does, also of the default value.
template <class KEY, class VALUE, class Hash, class Equal>
class ChangeDetectionMap : public ChangeNotifier<Pair3<KEY, VALUE, VALUE>, KEY, VALUE, VALUE>
{
    using Notifier = ChangeNotifier<Pair3<KEY, VALUE, VALUE>, KEY, VALUE, VALUE>;

public:
    using Notifier::Register;
    using Notifier::UnRegister;
    using typename Notifier::OnDataChanged;

    // Reads as Get; writes go through Set.
    VALUE operator[](const KEY& key) const { return Get(key); }

    void Set(const KEY& key, VALUE value);
    // VALUE's default for an absent key.
    VALUE Get(const KEY& key) const;
    bool Has(const KEY& key) const { return m_Data.contains(key); }
    // Notifies nobody.
    bool Remove(const KEY& key) { return m_Data.erase(key) != 0; }
    // Removes the timer, the data, the queued changes, every listener and the delay; notifies nobody.
    void Clear();
    // Drops the queued changes undelivered and empties the data; listeners, delay and timer stay.
    void ClearData();
    // Empties this map, then takes over every entry of `data` (values shared, not cloned) without
    // notifying; listeners, delay and queue stay. Onto itself it leaves the map empty.
    void Copy(const ChangeDetectionMap& data);

    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    bool Register(const KEY& key, C* receiver, Method method)
    {
        m_DataReceives[key].Add(receiver, method);
        return true;
    }
    bool Register(const KEY& key, OnDataChanged* function)
    {
        m_DataReceives[key].Add(function);
        return true;
    }
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void UnRegister(const KEY& key, C* receiver, Method method)
    {
        if (auto found = m_DataReceives.find(key); found != m_DataReceives.end())
        {
            found->second.Remove(receiver, method);
        }
    }
    void UnRegister(const KEY& key, OnDataChanged* function)
    {
        if (auto found = m_DataReceives.find(key); found != m_DataReceives.end())
        {
            found->second.Remove(function);
        }
    }

protected:
    using Listeners = Platform::Runtime::Event<KEY, VALUE, VALUE>;

    ChangeDetectionMap(std::string_view keyPrefix, int maxPoolCount)
        : Notifier(keyPrefix, maxPoolCount,
                   [](Notifier& holder, KEY key, VALUE oldvalue, VALUE newvalue)
                   { static_cast<ChangeDetectionMap&>(holder).ExcuteNotify(key, oldvalue, newvalue); })
    {
    }

    void ExcuteNotify(KEY key, VALUE oldvalue, VALUE newvalue);

    std::unordered_map<KEY, VALUE, Hash, Equal> m_Data;
    // An entry, once made, stays until Clear, also when its list has become empty.
    std::unordered_map<KEY, Listeners, Hash, Equal> m_DataReceives;
};

template <class KEY, class VALUE, class Hash, class Equal>
void ChangeDetectionMap<KEY, VALUE, Hash, Equal>::Set(const KEY& key, VALUE value)
{
    VALUE oldvalue{};
    if (auto found = m_Data.find(key); found != m_Data.end())
    {
        if (!IsEmptyValue(found->second) && SameValue(found->second, value))
        {
            return;
        }
        oldvalue = std::exchange(found->second, value);
    }
    else
    {
        m_Data.emplace(key, value);
    }
    this->OnNotifyChanged(key, std::move(oldvalue), std::move(value));
}

template <class KEY, class VALUE, class Hash, class Equal>
VALUE ChangeDetectionMap<KEY, VALUE, Hash, Equal>::Get(const KEY& key) const
{
    const auto found = m_Data.find(key);
    return found != m_Data.end() ? found->second : VALUE{};
}

template <class KEY, class VALUE, class Hash, class Equal>
void ChangeDetectionMap<KEY, VALUE, Hash, Equal>::Clear()
{
    this->ResetNotifier();
    m_Data.clear();
    m_DataReceives.clear();
}

template <class KEY, class VALUE, class Hash, class Equal>
void ChangeDetectionMap<KEY, VALUE, Hash, Equal>::ClearData()
{
    this->DropQueue();
    m_Data.clear();
}

template <class KEY, class VALUE, class Hash, class Equal>
void ChangeDetectionMap<KEY, VALUE, Hash, Equal>::Copy(const ChangeDetectionMap& data)
{
    m_Data.clear();
    for (const auto& [key, value] : data.m_Data)
    {
        m_Data.emplace(key, value);
    }
}

template <class KEY, class VALUE, class Hash, class Equal>
void ChangeDetectionMap<KEY, VALUE, Hash, Equal>::ExcuteNotify(KEY key, VALUE oldvalue, VALUE newvalue)
{
    if (auto found = m_DataReceives.find(key); found != m_DataReceives.end())
    {
        const auto life = this->Life();
        found->second.Invoke(key, oldvalue, newvalue);
        if (!*life)
        {
            return;
        }
    }
    this->NotifyAll(key, oldvalue, newvalue);
}

} // namespace CorvaFramework::detail
