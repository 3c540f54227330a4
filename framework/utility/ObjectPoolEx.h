#pragma once

#include "framework/utility/PoolStore.h"

#include <deque>
#include <functional>
#include <memory>

namespace CorvaFramework
{

// Idle objects for reuse, first returned first handed out. The reset callback runs when an object comes
// back and again when it goes out. Without a create callback an empty pool answers nullptr. Returning an
// object twice is not detected. Not thread-safe.
template <class T> class ObjectPoolEx
{
public:
    using OnCreateObject = std::function<std::shared_ptr<T>()>;
    using Action = std::function<void(T&)>;

    explicit ObjectPoolEx(OnCreateObject actionOnCreate = nullptr, Action actionOnReset = nullptr,
                          int maxCount = 50)
        : m_MaxCount(PoolStore::CheckedCapacity(maxCount)), m_ActionOnCreate(std::move(actionOnCreate)),
          m_ActionOnReset(std::move(actionOnReset))
    {
    }

    std::shared_ptr<T> New();
    void Delete(std::shared_ptr<T> obj);

private:
    int m_MaxCount;
    std::deque<std::shared_ptr<T>> m_Datas; // returned objects go in at the front, New takes the back
    OnCreateObject m_ActionOnCreate;
    Action m_ActionOnReset;
};

template <class T> std::shared_ptr<T> ObjectPoolEx<T>::New()
{
    PoolStore::DropShared(m_Datas);
    if (m_Datas.empty())
    {
        return m_ActionOnCreate ? m_ActionOnCreate() : nullptr;
    }
    std::shared_ptr<T> obj = std::move(m_Datas.back());
    m_Datas.pop_back();
    if (m_ActionOnReset)
    {
        m_ActionOnReset(*obj);
    }
    return obj;
}

template <class T> void ObjectPoolEx<T>::Delete(std::shared_ptr<T> obj)
{
    if (!obj)
    {
        return;
    }
    if (m_ActionOnReset)
    {
        m_ActionOnReset(*obj);
    }
    if (static_cast<int>(m_Datas.size()) < m_MaxCount)
    {
        m_Datas.push_front(std::move(obj));
    }
}

} // namespace CorvaFramework
