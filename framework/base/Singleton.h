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
    static inline std::unique_ptr<T> m_Instance;
};

} // namespace CorvaFramework
