#pragma once
// The owning handle of a pooled fight object (parameter, action, group, control): when it lets go, on
// every path, the object goes back to the pool of its class (T::Destroy). Others may keep weak
// references; a pool never hands out an object that somebody still holds.

#include <concepts>
#include <memory>
#include <utility>
#include <vector>

namespace CorvaGame
{

template <class T> class Pooled
{
public:
    Pooled() = default;
    explicit Pooled(std::shared_ptr<T> object) noexcept : m_Object(std::move(object)) {}
    template <class U>
    requires std::derived_from<U, T> Pooled(Pooled<U>&& other)
    noexcept : m_Object(std::move(other).Take()) {}
    Pooled(Pooled&& other) noexcept : m_Object(std::move(other.m_Object)) {}
    Pooled& operator=(Pooled&& other) noexcept
    {
        if (this != &other)
        {
            // Taken first: giving the old object back may end whoever held `other`.
            std::shared_ptr<T> incoming = std::move(other.m_Object);
            Release();
            m_Object = std::move(incoming);
        }
        return *this;
    }
    Pooled(const Pooled&) = delete;
    Pooled& operator=(const Pooled&) = delete;
    ~Pooled() { Release(); }

    T* get() const noexcept { return m_Object.get(); }
    T* operator->() const noexcept { return m_Object.get(); }
    T& operator*() const noexcept { return *m_Object; }
    explicit operator bool() const noexcept { return m_Object != nullptr; }
    // For weak references and for keeping the object alive across a call that may release it.
    const std::shared_ptr<T>& Shared() const noexcept { return m_Object; }

    // Gives the object back to its pool now; the handle is empty afterwards.
    void Release()
    {
        if (std::shared_ptr<T> object = std::move(m_Object))
        {
            T::Destroy(std::move(object));
        }
    }
    // The object without giving it back (it passes to another handle).
    std::shared_ptr<T> Take() && noexcept { return std::move(m_Object); }

private:
    std::shared_ptr<T> m_Object;
};

// The position of an object in an owner's list, or -1.
template <class T> int IndexOf(const std::vector<Pooled<T>>& list, const T* object)
{
    for (size_t i = 0; object != nullptr && i < list.size(); ++i)
    {
        if (list[i].get() == object)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Takes an object out of an owner's list (an index outside it does nothing); with recycle it goes back to
// its pool, else its handle is returned.
template <class T> Pooled<T> TakeOut(std::vector<Pooled<T>>& list, int index, bool recycle)
{
    if (index < 0 || index >= static_cast<int>(list.size()))
    {
        return {};
    }
    Pooled<T> removed = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    if (recycle)
    {
        removed.Release();
    }
    return removed;
}

// Gives back the objects of an owner's list, the last first.
template <class T> void ReleaseAll(std::vector<Pooled<T>>& list)
{
    while (!list.empty())
    {
        Pooled<T> object = std::move(list.back());
        list.pop_back();
        object.Release();
    }
}

} // namespace CorvaGame
