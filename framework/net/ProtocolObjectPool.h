#pragma once
// Spare message and record objects, one stack per class. Objects come out as owning handles
// (ProtocolPtr) that reset the object and give it back to this pool when they let go, on every
// path. Used on the main thread only; not locked.

#include "framework/net/BaseProtocol.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaFramework
{

class ProtocolObjectPool;

struct ProtocolReturn
{
    ProtocolObjectPool* pool = nullptr;
    size_t type = 0;
    void operator()(BaseProtocol* object) const noexcept;
};

template <class T> using ProtocolPtr = std::unique_ptr<T, ProtocolReturn>;

class ProtocolObjectPool
{
public:
    explicit ProtocolObjectPool(int32_t maxCount = 50) : m_MaxCount(maxCount) {}
    ~ProtocolObjectPool();
    ProtocolObjectPool(const ProtocolObjectPool&) = delete;
    ProtocolObjectPool& operator=(const ProtocolObjectPool&) = delete;

    // The most recently returned T, or a new one; the first Pop of a class makes its stack.
    template <class T> ProtocolPtr<T> Pop()
    {
        std::unique_ptr<BaseProtocol> spare = OnPop(TypeKey<T>());
        T* object = spare ? static_cast<T*>(spare.release()) : new T();
        return ProtocolPtr<T>(object, ProtocolReturn{this, TypeKey<T>()});
    }

    // Takes an object that did not come from this pool; it is reset, and kept only when its class
    // has a stack here with room.
    template <class T> void Push(std::unique_ptr<T> object)
    {
        if (object)
        {
            OnPush(TypeKey<T>(), object.release());
        }
    }

    // Spare objects of class T.
    template <class T> int32_t Count() const { return CountOf(TypeKey<T>()); }

private:
    friend struct ProtocolReturn;

    // A dense number per class, the same in every pool, so that finding a class's stack is an index.
    template <class T> static size_t TypeKey()
    {
        static const size_t key = NextTypeKey();
        return key;
    }
    static size_t NextTypeKey();

    struct Stack
    {
        bool made = false;
        std::vector<std::unique_ptr<BaseProtocol>> objects;
    };

    std::unique_ptr<BaseProtocol> OnPop(size_t type);
    void OnPush(size_t type, BaseProtocol* object) noexcept;
    int32_t CountOf(size_t type) const;

    const int32_t m_MaxCount;
    std::vector<Stack> m_DictStack;
};

} // namespace CorvaFramework
