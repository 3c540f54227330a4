#pragma once
// A block of received bytes that the packages cut from it read in place, so that a frame's body is
// never copied on its way from the socket to its decoder.
//
// The receive thread owns the block it reads into (RecvChunkOwner). Each package it lends from the
// block holds one reference, given back when the package is reset on the main thread; the last
// reference frees the block. The owner takes references in batches (a reserve that only its thread
// touches), so that lending a package costs no atomic operation, and it may write over the block again
// only once no package holds a reference (Unshared).

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace CorvaFramework
{

class RecvChunk
{
public:
    RecvChunk(const RecvChunk&) = delete;
    RecvChunk& operator=(const RecvChunk&) = delete;

    // A block of capacity bytes (not initialised), held by its maker's one reference.
    static RecvChunk* Make(size_t capacity)
    {
        void* memory = ::operator new (sizeof(RecvChunk) + capacity, std::align_val_t{alignof(RecvChunk)});
        return new (memory) RecvChunk(capacity);
    }

    uint8_t* Data() noexcept { return reinterpret_cast<uint8_t*>(this + 1); }
    const uint8_t* Data() const noexcept { return reinterpret_cast<const uint8_t*>(this + 1); }
    size_t Capacity() const noexcept { return m_Capacity; }

    // Owner's thread: one reference for a package it lends, out of the reserve.
    void RetainForLend() noexcept
    {
        if (m_Reserve == 0)
        {
            // Relaxed: the owner holds a reference, so the block cannot go meanwhile.
            m_Refs.fetch_add(kReserveBatch, std::memory_order_relaxed);
            m_Reserve = kReserveBatch;
        }
        --m_Reserve;
    }
    // Any thread that holds a reference: one more (a copied package).
    void Retain() noexcept { m_Refs.fetch_add(1, std::memory_order_relaxed); }
    // Any thread: gives count references back; the last frees the block.
    void Release(uint32_t count = 1) noexcept
    {
        // Release, so that the reads of whoever gave a reference back come before the owner's next
        // write over the block (it checks with an acquire load) or before the block is freed.
        if (m_Refs.fetch_sub(count, std::memory_order_acq_rel) == count)
        {
            Free();
        }
    }
    // Owner's thread: no package holds a reference.
    bool Unshared() const noexcept { return m_Refs.load(std::memory_order_acquire) == 1 + m_Reserve; }
    // Owner's thread: gives back the owner's reference and the unused reserve.
    void ReleaseOwned() noexcept
    {
        const uint32_t count = 1 + std::exchange(m_Reserve, 0);
        Release(count);
    }

private:
    static constexpr uint32_t kReserveBatch = 256;

    explicit RecvChunk(size_t capacity) noexcept : m_Capacity(capacity) {}

    void Free() noexcept
    {
        this->~RecvChunk();
        ::operator delete (this, std::align_val_t{alignof(RecvChunk)});
    }

    std::atomic<uint32_t> m_Refs{1};
    uint32_t m_Reserve = 0; // the owner's thread only
    size_t m_Capacity;
};

// A package's reference of the block it reads: a copy takes one more, and letting go gives it back.
class RecvChunkRef
{
public:
    RecvChunkRef() = default;
    // Takes over a reference the caller holds.
    static RecvChunkRef Adopt(RecvChunk& chunk) noexcept
    {
        RecvChunkRef ref;
        ref.m_Chunk = &chunk;
        return ref;
    }
    RecvChunkRef(const RecvChunkRef& other) noexcept : m_Chunk(other.m_Chunk)
    {
        if (m_Chunk != nullptr)
        {
            m_Chunk->Retain();
        }
    }
    RecvChunkRef(RecvChunkRef&& other) noexcept : m_Chunk(std::exchange(other.m_Chunk, nullptr)) {}
    RecvChunkRef& operator=(RecvChunkRef other) noexcept
    {
        std::swap(m_Chunk, other.m_Chunk);
        return *this;
    }
    ~RecvChunkRef() { Reset(); }

    RecvChunk* get() const noexcept { return m_Chunk; }
    void Reset() noexcept
    {
        if (m_Chunk != nullptr)
        {
            std::exchange(m_Chunk, nullptr)->Release();
        }
    }
    // The reference is the caller's now.
    RecvChunk* Release() noexcept { return std::exchange(m_Chunk, nullptr); }

private:
    RecvChunk* m_Chunk = nullptr;
};

// The receive thread's hold on a block: moves, never copies, and gives its references back when it
// lets go.
class RecvChunkOwner
{
public:
    RecvChunkOwner() = default;
    explicit RecvChunkOwner(size_t capacity) : m_Chunk(RecvChunk::Make(capacity)) {}
    RecvChunkOwner(RecvChunkOwner&& other) noexcept : m_Chunk(std::exchange(other.m_Chunk, nullptr)) {}
    RecvChunkOwner& operator=(RecvChunkOwner&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_Chunk = std::exchange(other.m_Chunk, nullptr);
        }
        return *this;
    }
    ~RecvChunkOwner() { Reset(); }

    explicit operator bool() const noexcept { return m_Chunk != nullptr; }
    RecvChunk& operator*() const noexcept { return *m_Chunk; }
    RecvChunk* operator->() const noexcept { return m_Chunk; }
    RecvChunk* get() const noexcept { return m_Chunk; }

    void Reset() noexcept
    {
        if (m_Chunk != nullptr)
        {
            std::exchange(m_Chunk, nullptr)->ReleaseOwned();
        }
    }

private:
    RecvChunk* m_Chunk = nullptr;
};

} // namespace CorvaFramework
