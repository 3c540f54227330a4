#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace CorvaFramework
{

// Idle byte buffers whose lengths are powers of two from 16 up, reused last freed first. One store for
// all lengths: a request longer than the last idle buffer drops that buffer and makes a new one. A reused
// buffer is not cleared and may be longer than asked for, so callers keep their own data length.
class MemoryPoolPow2
{
public:
    using Buffer = std::vector<std::uint8_t>;

    MemoryPoolPow2() = default;
    // At most `bufferCount` idle buffers (0: no limit).
    explicit MemoryPoolPow2(int bufferCount);
    // `reservecount` buffers of min_pow2(reservesize) bytes made in advance; no limit.
    MemoryPoolPow2(int reservesize, int reservecount);
    MemoryPoolPow2(const MemoryPoolPow2&) = delete;
    MemoryPoolPow2& operator=(const MemoryPoolPow2&) = delete;

    // A buffer of at least `size` bytes. Throws std::length_error above 2^30 bytes.
    Buffer Alloc(int size, bool islock = false);
    // Takes the buffer; `buf` is left empty. An empty buffer is logged as "buf is null".
    void Free(Buffer&& buf, bool islock = false);
    void OnFree(Buffer& buf);

    int GetBufCount() const { return static_cast<int>(pool.size()); }
    // Bytes held by the idle buffers, for users that bound what they keep in bytes as well.
    std::size_t GetBufBytes() const { return bytes; }
    // Buffers already idle above a lowered limit stay until they are taken.
    void SetMaxBuffer(int count) { maxBufferCount = count; }

private:
    Buffer OnAlloc(int size);
    static int min_pow2(int size);

    std::vector<Buffer> pool; // the end is the buffer freed last
    int reservesize = 16;
    int maxBufferCount = 0;
    std::size_t bytes = 0;
    std::mutex _lock; // only with islock
};

} // namespace CorvaFramework
