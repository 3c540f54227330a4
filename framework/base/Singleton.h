#pragma once
// Lazy single instance of a plain object, created on first access on the main thread.

#include <memory>

#include "framework/base/ClassState.h"

namespace CorvaFramework
{

template <class T> class Singleton
{
public:
    static T& Instance()
    {
        if (!m_Instance)
        {
            static const bool registered = [] {
                ClassState::Register([] { m_Instance.reset(); });
                return true;
            }();
            (void)registered;
            m_Instance = std::make_unique<T>();
        }
        return *m_Instance;
    }

    static bool Exists() { return m_Instance != nullptr; }

    // Tests start each case from a fresh instance (ClassState::ResetAll does this for every plain
    // singleton); the running client never releases one.
    static void ResetInstanceForTests() { m_Instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    // At exit the instances go in an order of their own; emptying the pointer before the object goes
    // makes Exists() false for an instance destroyed earlier, so a later one's destructor that looks for
    // it finds nothing instead of a freed object.
    struct Holder
    {
        std::unique_ptr<T> instance;
        ~Holder() { instance.reset(); }
        explicit operator bool() const { return instance != nullptr; }
        T& operator*() const { return *instance; }
        Holder& operator=(std::unique_ptr<T> made)
        {
            instance = std::move(made);
            return *this;
        }
        void reset() { instance.reset(); }
        bool operator!=(std::nullptr_t) const { return instance != nullptr; }
    };
    static inline Holder m_Instance;
};

} // namespace CorvaFramework
