#include "framework/net/BodyBufferPool.h"

#include <bit>

namespace CorvaFramework
{

std::vector<uint8_t> BodyBufferPool::Alloc(size_t size)
{
    // One named result, built in the caller's place: a buffer moves once on its way out.
    std::vector<uint8_t> buffer;
    if (!m_Buffers.empty())
    {
        buffer = std::move(m_Buffers.back());
        m_Buffers.pop_back();
    }
    if (buffer.empty() || buffer.size() < size)
    {
        buffer = NewBuffer(size);
    }
    return buffer;
}

std::vector<uint8_t> BodyBufferPool::NewBuffer(size_t size)
{
    return std::vector<uint8_t>(std::bit_ceil(size < MinBufferSize ? MinBufferSize : size));
}

void BodyBufferPool::Free(std::vector<uint8_t>&& buffer)
{
    if (buffer.empty())
    {
        return;
    }
    if (m_MaxCount > 0 && m_Buffers.size() >= static_cast<size_t>(m_MaxCount))
    {
        return;
    }
    m_Buffers.push_back(std::move(buffer));
}

} // namespace CorvaFramework
