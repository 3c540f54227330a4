/*
 * Holds the pool's less frequent paths: making a class's stack, deleting objects that were not
 * kept, and numbering classes. Pop and OnPush deal with the usual case themselves.
 */
#include "framework/net/ProtocolObjectPool.h"

#include "framework/log/CDebug.h"

#include <atomic>

namespace CorvaFramework
{

ProtocolObjectPool::~ProtocolObjectPool()
{
    for (Stack& stack : m_DictStack)
    {
        // The slot array frees only its pointers, so the spares are deleted one by one.
        for (size_t i = 0; i < stack.count; ++i)
        {
            delete stack.slots[i];
        }
    }
}

size_t ProtocolObjectPool::NextTypeKey()
{
    static std::atomic<size_t> next{0};
    return next++;
}

BaseProtocol* ProtocolObjectPool::OnPop(size_t type)
{
    if (type >= m_DictStack.size())
    {
        // Class numbers are shared by all pools, so gaps occur: number 5 in an empty pool makes
        // six entries, five without slots.
        m_DictStack.resize(type + 1);
    }
    Stack& stack = m_DictStack[type];
    if (!stack.made)
    {
        stack.slots = std::make_unique<BaseProtocol*[]>(m_Slots);
        stack.made = true;
    }
    return stack.count == 0 ? nullptr : TakeLast(stack);
}

void ProtocolObjectPool::Drop(size_t type, BaseProtocol* object) noexcept
{
    // A full stack is no error; its surplus object is deleted without a log line.
    if (type >= m_DictStack.size() || !m_DictStack[type].made)
    {
        CDebug::LogError("Internal error. Trying to destroy object that is already released to pool.");
    }
    delete object;
}

int32_t ProtocolObjectPool::CountOf(size_t type) const
{
    return type < m_DictStack.size() ? static_cast<int32_t>(m_DictStack[type].count) : 0;
}

} // namespace CorvaFramework
