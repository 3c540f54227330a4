#include "framework/net/ProtocolObjectPool.h"

#include "framework/log/CDebug.h"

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

std::unique_ptr<BaseProtocol> ProtocolObjectPool::OnPop(const void* type)
{
    auto found = m_DictStack.find(type);
    if (found == m_DictStack.end())
    {
        found = m_DictStack.emplace(type, std::vector<std::unique_ptr<BaseProtocol>>()).first;
        found->second.reserve(m_MaxCount > 0 ? static_cast<size_t>(m_MaxCount) : 0);
    }
    auto& stack = found->second;
    if (stack.empty())
    {
        return nullptr;
    }
    std::unique_ptr<BaseProtocol> object = std::move(stack.back());
    stack.pop_back();
    return object;
}

void ProtocolObjectPool::OnPush(const void* type, BaseProtocol* raw) noexcept
{
    std::unique_ptr<BaseProtocol> object(raw);
    // Reset first: it returns held records, possibly to this very pool.
    object->Reset();
    auto found = m_DictStack.find(type);
    if (found == m_DictStack.end())
    {
        CDebug::LogError("Internal error. Trying to destroy object that is already released to pool.");
        return;
    }
    if (found->second.size() < static_cast<size_t>(m_MaxCount))
    {
        found->second.push_back(std::move(object));
    }
}

int32_t ProtocolObjectPool::CountOf(const void* type) const
{
    auto found = m_DictStack.find(type);
    return found == m_DictStack.end() ? 0 : static_cast<int32_t>(found->second.size());
}

} // namespace CorvaFramework
