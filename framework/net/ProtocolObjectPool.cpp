#include "framework/net/ProtocolObjectPool.h"

#include "framework/log/CDebug.h"

#include <atomic>

namespace CorvaFramework
{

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

ProtocolObjectPool::~ProtocolObjectPool() = default;

size_t ProtocolObjectPool::NextTypeKey()
{
    static std::atomic<size_t> next{0};
    return next++;
}

std::unique_ptr<BaseProtocol> ProtocolObjectPool::OnPop(size_t type)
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
    if (stack.objects.empty())
    {
        return nullptr;
    }
    std::unique_ptr<BaseProtocol> object = std::move(stack.objects.back());
    stack.objects.pop_back();
    return object;
}

void ProtocolObjectPool::OnPush(size_t type, BaseProtocol* raw) noexcept
{
    std::unique_ptr<BaseProtocol> object(raw);
    // Reset first: it returns held records, possibly to this very pool.
    object->Reset();
    if (type >= m_DictStack.size() || !m_DictStack[type].made)
    {
        CDebug::LogError("Internal error. Trying to destroy object that is already released to pool.");
        return;
    }
    auto& objects = m_DictStack[type].objects;
    if (objects.size() < static_cast<size_t>(m_MaxCount))
    {
        objects.push_back(std::move(object));
    }
}

int32_t ProtocolObjectPool::CountOf(size_t type) const
{
    return type < m_DictStack.size() ? static_cast<int32_t>(m_DictStack[type].objects.size()) : 0;
}

} // namespace CorvaFramework
