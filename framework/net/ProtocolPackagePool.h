#pragma once
// Spare packages and their body buffers. A shared pool (the pool of received frames, which the
// receive thread and the main thread both use) holds its lock for every take and return; a pool
// of the main thread alone (each protocol module's) takes no lock.
// Packages come out as owning handles and go back to this pool when the handle lets go, so in C++ the
// pool has no public Push: a package cannot be given back twice, and the "already released" line has
// no case to report. Alloc answers the buffer (no out argument) and Free locks as the pool's sharing
// says, not by a flag.

#include "framework/net/ProtocolPackage.h"
#include "framework/utility/MemoryPoolPow2.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace CorvaFramework
{

class ProtocolPackagePool
{
public:
    enum class Sharing
    {
        Threads,    // used from more than one thread: locked
        MainThread, // used from the main thread only: not locked
    };

    explicit ProtocolPackagePool(int32_t maxCount = 50, Sharing sharing = Sharing::Threads);
    ~ProtocolPackagePool();
    ProtocolPackagePool(const ProtocolPackagePool&) = delete;
    ProtocolPackagePool& operator=(const ProtocolPackagePool&) = delete;

    // Spare packages on the stack.
    int32_t Count() const;

    // A spare package (a new one when the stack is empty) set to the
    // ids; Pop and PopByBuffer leave NeedLock false, the Lock forms set it.
    PackagePtr Pop(uint16_t moudleid, uint16_t protocolid);
    PackagePtr PopLock(uint16_t moudleid, uint16_t protocolid);
    PackagePtr PopByBuffer(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> buffer,
                           size_t length);
    PackagePtr PopByBufferLock(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t> buffer,
                               size_t length);

    // Up to count spare packages, each with the buffer it kept if any, and up to count loose spare body
    // buffers, under one lock: for a reader that lends many frames in a row (RecvSlab) and so does not
    // lock per frame.
    void TakeSpares(size_t count, std::vector<std::unique_ptr<ProtocolPackage>>& packages,
                    std::vector<std::vector<uint8_t>>& buffers);
    // Lends a package taken with TakeSpares (a new one when null) as PopByBuffer or PopByBufferLock
    // would, without locking, stamped with `stamp` (a reader stamps a whole read with one clock read).
    PackagePtr Lend(std::unique_ptr<ProtocolPackage>&& package, uint16_t moudleid, uint16_t protocolid,
                    std::vector<uint8_t>&& buffer, size_t length, bool isLock,
                    std::chrono::system_clock::time_point stamp = ProtocolPackage::StampNow())
    {
        ProtocolPackage* lent = package ? package.release() : new ProtocolPackage();
        lent->Set(moudleid, protocolid, std::move(buffer), length, stamp);
        lent->NeedLock = isLock;
        return PackagePtr(lent, PackageReturn{this});
    }
    // Gives every package of the list back; those of this pool under one lock. The list is empty after.
    void ReturnAll(std::vector<PackagePtr>& packages);

    // A body buffer of at least size bytes from the buffer pool (a fresh one when there is none).
    std::vector<uint8_t> Alloc(size_t size);
    // A fresh body buffer: the smallest power of two that holds size, never under 16 bytes, as the
    // buffer pool makes them.
    static std::vector<uint8_t> NewBody(size_t size);
    // Returns a buffer to the buffer pool; without buffer pool, or past its bounds, it is dropped. An
    // empty buffer is ignored: it stands for a body of no bytes as well as for none, and a message of
    // no fields is sent with a body of no bytes.
    void Free(std::vector<uint8_t>&& buffer);

    // Makes the buffer pool with that maximum (and at most maxBytes of spare buffers, 0: any); later
    // calls keep the first.
    void SetBufferPoolCount(int32_t count, size_t maxBytes = 0);
    // Spare buffers (loose, and kept by spare packages), and the buffer pool's maximum (empty without
    // buffer pool).
    size_t BufferCount() const;
    std::optional<int32_t> BufferPoolMaxCount() const;

private:
    friend struct PackageReturn;
    // buffer null: the package keeps its body.
    PackagePtr OnPop(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t>* buffer, size_t length,
                     bool isLock);
    void OnPush(ProtocolPackage* package) noexcept;
    // OnPush with the lock held (or none needed): the package is reset and kept while there is room,
    // deleted otherwise. With a buffer pool it keeps its buffer while the spare buffers stay within
    // the pool's bounds, so that a reader lends it again with its buffer (no trip through the pool).
    void Keep(ProtocolPackage* package) noexcept
    {
        if (m_SpareCount >= m_Slots)
        {
            delete package;
            return;
        }
        if (Pool && !package->body.empty() && BufferFits(package->body.size()))
        {
            ++m_KeptBuffers;
            m_KeptBytes += package->body.size();
            package->ResetKeepingBuffer();
        }
        else
        {
            package->Reset();
        }
        m_Stack[m_SpareCount++] = package;
    }
    // The top spare package, lock held; what it kept is the caller's now. Only a spare with a kept
    // buffer has a body.
    ProtocolPackage* TakeSpare() noexcept
    {
        ProtocolPackage* package = m_Stack[--m_SpareCount];
        if (!package->body.empty())
        {
            --m_KeptBuffers;
            m_KeptBytes -= package->body.size();
        }
        return package;
    }
    // Moves the kept buffer out of the top spare package (which has one), lock held.
    std::vector<uint8_t> TakeSpareBuffer() noexcept;
    // One more spare buffer of that size stays within the buffer pool's count and bytes (lock held).
    bool BufferFits(size_t bytes) const noexcept
    {
        const size_t idle = static_cast<size_t>(Pool->GetBufCount());
        return (m_BufferMaxCount <= 0 || idle + m_KeptBuffers < static_cast<size_t>(m_BufferMaxCount)) &&
               (m_BufferMaxBytes == 0 || Pool->GetBufBytes() + m_KeptBytes + bytes <= m_BufferMaxBytes);
    }
    static void Prepare(ProtocolPackage& package, uint16_t moudleid, uint16_t protocolid,
                        std::vector<uint8_t>* buffer, size_t length, bool isLock);

    // Holds the lock of a shared pool; empty for a main-thread pool.
    std::unique_lock<std::mutex> Guard() const
    {
        return m_Shared ? std::unique_lock<std::mutex>(_lock) : std::unique_lock<std::mutex>();
    }

    [[maybe_unused]] const int32_t m_MaxCount = 50; // most packages kept, as the constructor sets it
    const size_t m_Slots;                           // the same, 0 when it is not positive
    [[maybe_unused]] int32_t m_Count = 0;           // not used by any operation
    const bool m_Shared;
    mutable std::mutex _lock;
    // The spare packages, owned, the last kept on top: slots for the maximum, so that keeping one is
    // a store, with no growth to handle.
    std::unique_ptr<ProtocolPackage*[]> m_Stack;
    size_t m_SpareCount = 0;
    // Spare packages holding a buffer, and its bytes: they count as the buffer pool's spares.
    size_t m_KeptBuffers = 0;
    size_t m_KeptBytes = 0;
    std::unique_ptr<MemoryPoolPow2> Pool;
    // The buffer pool's maximum of spare buffers (0: any), and of their bytes (0: any). The receive
    // pool keeps as many spares as a frame's budget of packages (NetModuleSupport.h); by count alone a
    // peer sending bodies of the largest accepted size (64 KiB) would have the client hold that many
    // times 64 KiB for good, so its spares are bounded in bytes too.
    int32_t m_BufferMaxCount = 0;
    size_t m_BufferMaxBytes = 0;
};

} // namespace CorvaFramework
