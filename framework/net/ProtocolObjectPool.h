#pragma once
// Spare message and record objects, one stack per class. Objects come out as owning handles
// (ProtocolPtr) that reset the object and give it back to this pool when they let go, on every
// path, so in C++ an object cannot be given back twice: the "already released" line is written only
// for an object of a class this pool never lent (Push). The stacks are found by a dense class number,
// not by a map from the type. Used on the main thread only; not locked.

#include "framework/net/BaseProtocol.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace CorvaFramework
{

class ProtocolObjectPool;

struct ProtocolReturn
{
    ProtocolObjectPool* pool = nullptr;
    size_t type = 0;
    inline void operator()(BaseProtocol* object) const noexcept;
};

template <class T> using ProtocolPtr = std::unique_ptr<T, ProtocolReturn>;

class ProtocolObjectPool
{
public:
    explicit ProtocolObjectPool(int32_t maxCount = 50)
        : m_MaxCount(maxCount), m_Slots(maxCount > 0 ? static_cast<size_t>(maxCount) : 0)
    {
    }
    ~ProtocolObjectPool();
    ProtocolObjectPool(const ProtocolObjectPool&) = delete;
    ProtocolObjectPool& operator=(const ProtocolObjectPool&) = delete;

    // The most recently returned T, or a new one; the first Pop of a class makes its stack.
    template <class T> ProtocolPtr<T> Pop()
    {
        const size_t type = TypeKey<T>();
        // A stack with spares was made already; anything else takes the slow path once per class.
        BaseProtocol* spare = type < m_DictStack.size() && m_DictStack[type].count > 0
                                  ? TakeLast(m_DictStack[type])
                                  : OnPop(type);
        T* object = spare != nullptr ? static_cast<T*>(spare) : new T();
        return ProtocolPtr<T>(object, ProtocolReturn{this, type});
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

    // Owns the objects it holds (raw pointers, so that moving them in and out costs nothing), in
    // slots for the pool's maximum made with the stack: a push is one store, with no growth to handle.
    struct Stack
    {
        bool made = false;
        size_t count = 0;
        std::unique_ptr<BaseProtocol*[]> slots;
    };

    static BaseProtocol* TakeLast(Stack& stack) noexcept { return stack.slots[--stack.count]; }
    // Makes the class's stack when it has none; a spare object or null.
    BaseProtocol* OnPop(size_t type);
    // Resets the object, then keeps it when its stack has room (deletes it otherwise).
    void OnPush(size_t type, BaseProtocol* object) noexcept
    {
        // Reset first: it returns held records, possibly to this very pool.
        object->Reset();
        if (type < m_DictStack.size())
        {
            Stack& stack = m_DictStack[type];
            if (stack.made && stack.count < m_Slots)
            {
                stack.slots[stack.count++] = object;
                return;
            }
        }
        Drop(type, object);
    }
    void Drop(size_t type, BaseProtocol* object) noexcept;
    int32_t CountOf(size_t type) const;

    [[maybe_unused]] const int32_t m_MaxCount;
    const size_t m_Slots; // the maximum, 0 when it is not positive
    [[maybe_unused]] int32_t m_Count = 0; // not used by any operation
    std::vector<Stack> m_DictStack;

public:
    // Not used by any operation.
    static inline std::string Error;
};

void ProtocolReturn::operator()(BaseProtocol* object) const noexcept
{
    if (pool != nullptr)
    {
        pool->OnPush(type, object);
    }
    else
    {
        delete object;
    }
}

} // namespace CorvaFramework
