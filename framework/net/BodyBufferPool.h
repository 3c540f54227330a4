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

    // maxCount 0 keeps any number of buffers.
    explicit BodyBufferPool(int32_t maxCount) : m_MaxCount(maxCount) {}

    // The most recently returned buffer when it holds size bytes (it is dropped otherwise), else a
    // new buffer of the smallest power of two that holds size, never under 16 bytes.
    std::vector<uint8_t> Alloc(size_t size);
    // A fresh buffer for size bytes: the smallest power of two that holds it, never under 16 bytes.
    static std::vector<uint8_t> NewBuffer(size_t size);
    // Keeps the buffer unless the pool is full; empty buffers are ignored.
    void Free(std::vector<uint8_t>&& buffer);

    int32_t MaxCount() const { return m_MaxCount; }
    size_t Count() const { return m_Buffers.size(); }

private:
    int32_t m_MaxCount;
    std::vector<std::vector<uint8_t>> m_Buffers;
};

} // namespace CorvaFramework
