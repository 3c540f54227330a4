#pragma once
// A reference count with a destroy hook, a typed weak reference and a lazily created typed pool: the
// small shared classes of the resource layer. Main thread.

#include <memory>

#include "framework/utility/ObjectPool.h"

namespace CorvaFramework
{

class RefObject
{
public:
    virtual ~RefObject() = default;

    bool IsInvalid() const noexcept { return m_IsInvalid; }
    void SetIsInvalid(bool value) noexcept { m_IsInvalid = value; }

    virtual int RefCount() const { return m_RefCount; }
    // One more; clears IsInvalid.
    virtual void AddRef();
    // One less; reaching 0 runs Destroy and then marks the object invalid. Going below 0 is not
    // prevented here (the owner reports it).
    virtual void Release();

protected:
    virtual void Destroy() {}

private:
    bool m_IsInvalid = false;
    int m_RefCount = 0;
};

// A reference that does not keep its target; Target is null once the target is gone.
// Shared ownership has no finalisation step, so a target is gone once its last owner lets go whether or
// not resurrection is tracked: the flag is kept and reported only. The platform has no formatter, so the
// serialisation form is the plain record `SerializationInfo` that `GetObjectData` fills.
template <class T> class WeakObject
{
public:
    struct SerializationInfo
    {
        std::weak_ptr<T> target;
        bool set = false;
        bool trackResurrection = false;
    };

    WeakObject() = default;
    explicit WeakObject(const std::shared_ptr<T>& target) : m_Target(target), m_Set(target != nullptr) {}
    WeakObject(const std::shared_ptr<T>& target, bool trackResurrection)
        : m_Target(target), m_Set(target != nullptr), m_TrackResurrection(trackResurrection)
    {
    }
    explicit WeakObject(const SerializationInfo& info)
        : m_Target(info.target), m_Set(info.set), m_TrackResurrection(info.trackResurrection)
    {
    }

    void GetObjectData(SerializationInfo& info) const
    {
        info.target = m_Target;
        info.set = m_Set;
        info.trackResurrection = m_TrackResurrection;
    }
    bool TrackResurrection() const noexcept { return m_TrackResurrection; }
    bool IsAlive() const noexcept { return !m_Target.expired(); }

    std::shared_ptr<T> Target() const { return m_Target.lock(); }
    void SetTarget(const std::shared_ptr<T>& target)
    {
        m_Target = target;
        m_Set = target != nullptr;
    }
    // A target was given, whether or not it is still alive.
    bool IsSet() const noexcept { return m_Set; }
    void Clear()
    {
        m_Target.reset();
        m_Set = false;
    }

private:
    std::weak_ptr<T> m_Target;
    bool m_Set = false;
    bool m_TrackResurrection = false;
};

// A pool of objects that follow the pool object contract (Initialization, Reset, Release), created on
// first use with MaxCount as its capacity.
template <class T> class PoolObject
{
public:
    PoolObject() = default;
    explicit PoolObject(int maxCount) : m_MaxCount(maxCount) {}

    int MaxCount() const noexcept { return m_MaxCount; }

    // A pooled or new object, initialised.
    std::shared_ptr<T> Create()
    {
        std::shared_ptr<T> obj = Pool().New();
        obj->Initialization();
        return obj;
    }
    // Resets the object and gives it back.
    void Delete(std::shared_ptr<T> obj)
    {
        if (!obj)
        {
            return;
        }
        obj->Reset();
        Pool().Delete(std::move(obj));
    }

private:
    ObjectPool<T>& Pool()
    {
        if (!m_Pools)
        {
            m_Pools = std::make_unique<ObjectPool<T>>(m_MaxCount);
        }
        return *m_Pools;
    }

    int m_MaxCount = 10;
    std::unique_ptr<ObjectPool<T>> m_Pools;
};

} // namespace CorvaFramework
