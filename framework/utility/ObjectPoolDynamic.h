#pragma once

#include "framework/base/TypeName.h"
#include "framework/utility/PoolStore.h"

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace CorvaFramework
{

namespace PoolStore
{
[[noreturn]] void ThrowDynamicTypeError();
} // namespace PoolStore

// Idle objects of one concrete class derived from T, fixed by the first New, the object returned last
// handed out first. The create callback is given that class. The idle store grows with use, up to
// maxCount. Not thread-safe.
template <class T> class ObjectPoolDynamic
{
    static_assert(std::is_polymorphic_v<T>, "the pool tells concrete classes apart by their dynamic type");

public:
    using OnCreateObject = std::function<std::shared_ptr<T>(std::type_index)>;
    using Action = std::function<void(T&)>;

    explicit ObjectPoolDynamic(OnCreateObject actionOnCreate = nullptr, Action actionOnReset = nullptr,
                               int maxCount = 50);

    // An idle object, a new one from the create callback, or nullptr without one. Throws std::logic_error
    // when the pool serves another class than V.
    template <std::derived_from<T> V> std::shared_ptr<V> New();
    // Throws std::logic_error for an object of another class, or for the object given back last.
    void Delete(std::shared_ptr<T> obj);

private:
    template <class V> static std::shared_ptr<V> As(std::shared_ptr<T> obj);

    int m_MaxCount;
    std::vector<std::shared_ptr<T>> m_Stack;
    OnCreateObject m_ActionOnCreate;
    Action m_ActionOnReset;
    std::optional<std::type_index> m_SafeCheckType;
};

template <class T>
ObjectPoolDynamic<T>::ObjectPoolDynamic(OnCreateObject actionOnCreate, Action actionOnReset, int maxCount)
    : m_MaxCount(PoolStore::CheckedCapacity(maxCount)), m_ActionOnCreate(std::move(actionOnCreate)),
      m_ActionOnReset(std::move(actionOnReset))
{
}

template <class T> template <std::derived_from<T> V> std::shared_ptr<V> ObjectPoolDynamic<T>::New()
{
    if (!m_SafeCheckType)
    {
        m_SafeCheckType = std::type_index(typeid(V));
    }
    else if (*m_SafeCheckType != std::type_index(typeid(V)))
    {
        PoolStore::ThrowDynamicTypeError();
    }
    PoolStore::DropShared(m_Stack);
    if (m_Stack.empty())
    {
        return m_ActionOnCreate ? As<V>(m_ActionOnCreate(*m_SafeCheckType)) : nullptr;
    }
    // Objects given back before the first New were not checked.
    std::shared_ptr<V> obj = As<V>(m_Stack.back());
    m_Stack.pop_back();
    if (m_ActionOnReset)
    {
        m_ActionOnReset(*obj);
    }
    return obj;
}

template <class T> void ObjectPoolDynamic<T>::Delete(std::shared_ptr<T> obj)
{
    if (!obj)
    {
        return;
    }
    if (m_SafeCheckType && *m_SafeCheckType != std::type_index(typeid(*obj)))
    {
        PoolStore::ThrowDynamicTypeError();
    }
    if (!m_Stack.empty() && m_Stack.back() == obj)
    {
        throw std::logic_error(
            FullTypeName(typeid(*obj)) +
            " : Internal error. Trying to destroy object that is already released to pool.");
    }
    if (m_ActionOnReset)
    {
        m_ActionOnReset(*obj);
    }
    PoolStore::KeepCapped(m_Stack, std::move(obj), m_MaxCount);
}

template <class T> template <class V> std::shared_ptr<V> ObjectPoolDynamic<T>::As(std::shared_ptr<T> obj)
{
    if (obj && std::type_index(typeid(*obj)) != std::type_index(typeid(V)))
    {
        PoolStore::ThrowDynamicTypeError();
    }
    return std::static_pointer_cast<V>(std::move(obj));
}

} // namespace CorvaFramework
