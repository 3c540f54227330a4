#pragma once

#include "framework/utility/PoolStore.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace CorvaFramework
{

// Idle objects of one class for reuse, the object returned last handed out first. A caller gives an object
// back with Delete and keeps no reference of its own; an idle object that is still held elsewhere is not
// handed out again. Callbacks run on hand-out, on return (also when a full pool drops the object) and for
// creation. The idle store grows as objects come back, up to maxCount; nothing is set aside up front.
// Not thread-safe.
template <class T> class ObjectPool
{
public:
    using Action = std::function<void(T&)>;
    using ActionOnCreate = std::function<std::shared_ptr<T>()>;

    ObjectPool() : ObjectPool(50) {}
    explicit ObjectPool(int maxCount) : ObjectPool(nullptr, nullptr, maxCount) {}
    ObjectPool(Action actionOnGet, Action actionOnRelease, int maxCount = 50,
               ActionOnCreate create = nullptr);

    int GetCurCount() const { return static_cast<int>(m_Stack.size()); }
    int GetMaxCount() const { return m_MaxCount; }
    // Room the idle store holds now: what came back so far, never more than maxCount.
    std::size_t GetStoreCapacity() const { return m_Stack.capacity(); }
    std::shared_ptr<T> New();
    // Throws std::logic_error when `obj` is the object given back last (a double return).
    void Delete(std::shared_ptr<T> obj);

private:
    int m_MaxCount;
    std::vector<std::shared_ptr<T>> m_Stack;
    Action m_ActionOnGet;
    Action m_ActionOnRelease;
    ActionOnCreate m_ActionOnCreate;
};

template <class T>
ObjectPool<T>::ObjectPool(Action actionOnGet, Action actionOnRelease, int maxCount, ActionOnCreate create)
    : m_MaxCount(PoolStore::CheckedCapacity(maxCount)), m_ActionOnGet(std::move(actionOnGet)),
      m_ActionOnRelease(std::move(actionOnRelease)), m_ActionOnCreate(std::move(create))
{
}

template <class T> std::shared_ptr<T> ObjectPool<T>::New()
{
    PoolStore::DropShared(m_Stack);
    std::shared_ptr<T> obj;
    if (m_Stack.empty())
    {
        obj = m_ActionOnCreate ? m_ActionOnCreate() : std::make_shared<T>();
    }
    else
    {
        obj = std::move(m_Stack.back());
        m_Stack.pop_back();
    }
    if (obj && m_ActionOnGet)
    {
        m_ActionOnGet(*obj);
    }
    return obj;
}

template <class T> void ObjectPool<T>::Delete(std::shared_ptr<T> obj)
{
    if (!obj)
    {
        return;
    }
    if (!m_Stack.empty() && m_Stack.back() == obj)
    {
        throw std::logic_error("Internal error. Trying to destroy object that is already released to pool.");
    }
    if (m_ActionOnRelease)
    {
        m_ActionOnRelease(*obj);
    }
    PoolStore::KeepCapped(m_Stack, std::move(obj), m_MaxCount);
}

} // namespace CorvaFramework
