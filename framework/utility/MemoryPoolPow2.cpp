/*
 * Hands out and takes back byte buffers, keeping idle ones in a vector used as a stack and their
 * total size in `bytes`, which every push and pop must update. The lock is taken only on request,
 * so callers sharing a pool between threads must all pass islock.
 */
#include "framework/utility/MemoryPoolPow2.h"

#include "framework/log/CDebug.h"

#include <stdexcept>

namespace CorvaFramework
{

namespace
{
constexpr int kLargestLength = 1 << 30; // doubling past it would overflow a signed 32-bit length
}

MemoryPoolPow2::MemoryPoolPow2(int bufferCount) : maxBufferCount(bufferCount) {}

MemoryPoolPow2::MemoryPoolPow2(int reservesize, int reservecount) : reservesize(min_pow2(reservesize))
{
    for (int i = 0; i < reservecount; ++i)
    {
        // `this->` picks the rounded member, which the parameter of the same name hides.
        pool.emplace_back(static_cast<std::size_t>(this->reservesize));
        bytes += pool.back().size();
    }
}

MemoryPoolPow2::Buffer MemoryPoolPow2::Alloc(int size, bool islock)
{
    if (islock)
    {
        const std::lock_guard<std::mutex> guard(_lock);
        return OnAlloc(size);
    }
    return OnAlloc(size);
}

void MemoryPoolPow2::Free(Buffer&& buf, bool islock)
{
    if (buf.empty())
    {
        CDebug::LogError("buf is null");
        return;
    }
    if (islock)
    {
        const std::lock_guard<std::mutex> guard(_lock);
        OnFree(buf);
        return;
    }
    OnFree(buf);
}

void MemoryPoolPow2::OnFree(Buffer& buf)
{
    if (buf.empty())
    {
        CDebug::LogError("buf is null");
        return;
    }
    if (maxBufferCount != 0 && static_cast<int>(pool.size()) >= maxBufferCount)
    {
        // At the limit the buffer's memory is released here instead of being kept.
        buf = Buffer();
        return;
    }
    bytes += buf.size();
    pool.push_back(std::move(buf));
    buf = Buffer();
}

MemoryPoolPow2::Buffer MemoryPoolPow2::OnAlloc(int size)
{
    // Computed first, so that an oversized request throws before the pool is touched.
    const int length = min_pow2(size);
    if (!pool.empty())
    {
        Buffer last = std::move(pool.back());
        pool.pop_back();
        bytes -= last.size();
        if (static_cast<long long>(last.size()) >= size)
        {
            return last;
        }
    }
    return Buffer(static_cast<std::size_t>(length));
}

// Doubles from 16 until the size fits: 100 gives 128, 128 stays 128, and zero or less gives 16.
int MemoryPoolPow2::min_pow2(int size)
{
    if (size > kLargestLength)
    {
        throw std::length_error("MemoryPoolPow2: a buffer above 2^30 bytes was requested");
    }
    int length = 16;
    while (length < size)
    {
        length <<= 1;
    }
    return length;
}

} // namespace CorvaFramework
