#include "framework/net/ProtocolObjectPool.h"

#include "framework/log/CDebug.h"

#include <atomic>

namespace CorvaFramework
{

ProtocolObjectPool::~ProtocolObjectPool()
{
    for (Stack& stack : m_DictStack)
    {
        for (BaseProtocol* object : stack.objects)
        {
            delete object;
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
        m_DictStack.resize(type + 1);
    }
    Stack& stack = m_DictStack[type];
    if (!stack.made)
    {
        stack.made = true;
        stack.objects.reserve(m_MaxCount > 0 ? static_cast<size_t>(m_MaxCount) : 0);
    }
    return stack.objects.empty() ? nullptr : TakeLast(stack);
}

void ProtocolObjectPool::Drop(size_t type, BaseProtocol* object) noexcept
{
    if (type >= m_DictStack.size() || !m_DictStack[type].made)
    {
        CDebug::LogError("Internal error. Trying to destroy object that is already released to pool.");
    }
    delete object;
}

int32_t ProtocolObjectPool::CountOf(size_t type) const
{
    return type < m_DictStack.size() ? static_cast<int32_t>(m_DictStack[type].objects.size()) : 0;
}

} // namespace CorvaFramework
