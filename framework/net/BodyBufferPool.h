#pragma once
// Spare body buffers of power-of-two sizes, so that one buffer serves frames of many sizes.
// Not locked itself: its package pool holds its own lock around every call.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace CorvaFramework
{

class BodyBufferPool
{
public:
    static constexpr size_t MinBufferSize = 16;

    // maxCount 0 keeps any number of buffers; maxBytes 0 keeps buffers of any size in all.
    explicit BodyBufferPool(int32_t maxCount, size_t maxBytes = 0)
        : m_MaxCount(maxCount), m_MaxBytes(maxBytes)
    {
    }

    // The most recently returned buffer when it holds size bytes (it is dropped otherwise), else a
    // new buffer of the smallest power of two that holds size, never under 16 bytes.
    std::vector<uint8_t> Alloc(size_t size)
    {
        // One named result, built in the caller's place: a buffer moves once on its way out.
        std::vector<uint8_t> buffer;
        if (!m_Buffers.empty())
        {
            buffer = std::move(m_Buffers.back());
            m_Buffers.pop_back();
            m_Bytes -= buffer.size();
        }
        if (buffer.empty() || buffer.size() < size)
        {
            buffer = NewBuffer(size);
        }
        return buffer;
    }
    // Moves up to count spare buffers to the end of out, the most recently returned first.
    void TakeLast(size_t count, std::vector<std::vector<uint8_t>>& out)
    {
        for (; count > 0 && !m_Buffers.empty(); --count)
        {
            m_Bytes -= m_Buffers.back().size();
            out.push_back(std::move(m_Buffers.back()));
            m_Buffers.pop_back();
        }
    }
    // A fresh buffer for size bytes: the smallest power of two that holds it, never under 16 bytes.
    static std::vector<uint8_t> NewBuffer(size_t size);
    // Keeps the buffer unless the pool is full (in count or bytes); empty buffers are ignored.
    void Free(std::vector<uint8_t>&& buffer)
    {
        if (!buffer.empty() && (m_MaxCount <= 0 || m_Buffers.size() < static_cast<size_t>(m_MaxCount)) &&
            (m_MaxBytes == 0 || m_Bytes + buffer.size() <= m_MaxBytes))
        {
            m_Bytes += buffer.size();
            m_Buffers.push_back(std::move(buffer));
        }
    }

    int32_t MaxCount() const { return m_MaxCount; }
    size_t MaxBytes() const { return m_MaxBytes; }
    size_t Count() const { return m_Buffers.size(); }
    // Bytes of the spare buffers.
    size_t Bytes() const { return m_Bytes; }

private:
    int32_t m_MaxCount;
    size_t m_MaxBytes;
    size_t m_Bytes = 0;
    std::vector<std::vector<uint8_t>> m_Buffers;
};

} // namespace CorvaFramework
