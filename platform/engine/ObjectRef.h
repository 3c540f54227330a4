#pragma once

#include "platform/engine/Object.h"

#include <cstddef>
#include <memory>
#include <type_traits>

namespace Platform::Engine
{

// A weak handle to an engine object: reads as none once the object is destroyed, so code that
// keeps a reference across frames never reaches freed memory. Main thread only.
template <class T> class ObjectRef
{
public:
    ObjectRef() noexcept = default;
    ObjectRef(std::nullptr_t) noexcept {}
    ObjectRef(T* object) noexcept;
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& other)
    noexcept : ObjectRef(other.Get()) {}

    // nullptr once the object is destroyed (or when the handle is empty).
    T* Get() const noexcept { return m_life && m_life->alive ? m_object : nullptr; }
    bool IsAlive() const noexcept { return Get() != nullptr; }
    // Asks for what Get reads (the life, then the object) ahead of it; reads neither.
    void Prefetch() const noexcept
    {
        __builtin_prefetch(m_life.get());
        __builtin_prefetch(m_object);
    }
    explicit operator bool() const noexcept { return IsAlive(); }
    // Throws MissingReferenceError when the object is gone.
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    void Reset() noexcept
    {
        m_life.reset();
        m_object = nullptr;
    }

    friend bool operator==(const ObjectRef& a, const ObjectRef& b) noexcept { return a.Get() == b.Get(); }
    friend bool operator==(const ObjectRef& a, std::nullptr_t) noexcept { return a.Get() == nullptr; }

private:
    T& Checked() const;

    std::shared_ptr<const detail::ObjectLife> m_life;
    T* m_object = nullptr;
};

template <class T> ObjectRef<T>::ObjectRef(T* object) noexcept
{
    if (object != nullptr && object->IsAlive())
    {
        m_life = static_cast<const Object*>(object)->m_life;
        m_object = object;
    }
}

template <class T> T& ObjectRef<T>::Checked() const
{
    T* object = Get();
    if (object == nullptr)
    {
        ThrowMissingReference(typeid(T));
    }
    return *object;
}

} // namespace Platform::Engine
