#include "framework/net/ProtocolPackagePool.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

namespace CorvaFramework
{

void PackageReturn::operator()(ProtocolPackage* package) const noexcept
{
    if (pool != nullptr)
    {
        pool->OnPush(package);
    }
    else
    {
        delete package;
    }
}

ProtocolPackagePool::ProtocolPackagePool(int32_t maxCount, Sharing sharing)
    : m_MaxCount(maxCount), m_Slots(maxCount > 0 ? static_cast<size_t>(maxCount) : 0),
      m_Shared(sharing == Sharing::Threads),
      m_Stack(std::make_unique<ProtocolPackage*[]>(m_Slots))
{
}

ProtocolPackagePool::~ProtocolPackagePool()
{
    for (size_t i = 0; i < m_SpareCount; ++i)
    {
        delete m_Stack[i];
    }
}

int32_t ProtocolPackagePool::Count() const
{
    const auto guard = Guard();
    return static_cast<int32_t>(m_SpareCount);
}

PackagePtr ProtocolPackagePool::Pop(uint16_t moudleid, uint16_t protocolid)
{
    return OnPop(moudleid, protocolid, nullptr, 0, false);
}

PackagePtr ProtocolPackagePool::PopLock(uint16_t moudleid, uint16_t protocolid)
{
    return OnPop(moudleid, protocolid, nullptr, 0, true);
}

PackagePtr ProtocolPackagePool::PopByBuffer(uint16_t moudleid, uint16_t protocolid,
                                            std::vector<uint8_t> buffer, size_t length)
{
    return OnPop(moudleid, protocolid, &buffer, length, false);
}

PackagePtr ProtocolPackagePool::PopByBufferLock(uint16_t moudleid, uint16_t protocolid,
                                                std::vector<uint8_t> buffer, size_t length)
{
    return OnPop(moudleid, protocolid, &buffer, length, true);
}

PackagePtr ProtocolPackagePool::OnPop(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t>* buffer,
                                      size_t length, bool isLock)
{
    std::unique_ptr<ProtocolPackage> package;
    {
        const auto guard = Guard();
        // A full stack lends too: refusing it, as a pop from a stack of exactly the maximum would, stops
        // pooling for good after one burst (no pop takes one, every push drops one), so every frame of
        // the rest of the run allocates.
        if (m_SpareCount > 0)
        {
            package.reset(TakeSpare());
            // Its kept buffer goes to the buffer pool (where it fits, as the count of spares is the
            // same): a pop lends a package without body, or with the caller's.
            if (!package->body.empty())
            {
                Pool->Free(std::move(package->body));
                package->body = {};
            }
        }
    }
    if (!package)
    {
        package = std::make_unique<ProtocolPackage>();
    }
    Prepare(*package, moudleid, protocolid, buffer, length, isLock);
    return PackagePtr(package.release(), PackageReturn{this});
}

void ProtocolPackagePool::Prepare(ProtocolPackage& package, uint16_t moudleid, uint16_t protocolid,
                                  std::vector<uint8_t>* buffer, size_t length, bool isLock)
{
    if (buffer != nullptr)
    {
        package.Set(moudleid, protocolid, std::move(*buffer), length);
    }
    else
    {
        package.Set(moudleid, protocolid);
    }
    package.NeedLock = isLock;
}

void ProtocolPackagePool::TakeSpares(size_t count, std::vector<std::unique_ptr<ProtocolPackage>>& packages,
                                     std::vector<std::vector<uint8_t>>& buffers)
{
    const auto guard = Guard();
    // Last first, as single takes would come; room first, so that no spare is lost to a failed growth.
    const size_t take = std::min(count, m_SpareCount);
    packages.reserve(packages.size() + take);
    for (size_t i = 0; i < take; ++i)
    {
        packages.emplace_back(TakeSpare());
    }
    if (Pool)
    {
        // Every idle buffer holds at least one byte, so each of these takes the last one as it is.
        for (size_t i = 0; i < count && Pool->GetBufCount() > 0; ++i)
        {
            buffers.push_back(Pool->Alloc(1));
        }
    }
}

void ProtocolPackagePool::ReturnAll(std::vector<PackagePtr>& packages)
{
    {
        // Packages read in place come in runs of the same chunk: each run gives its references back at once.
        RecvChunk* run = nullptr;
        uint32_t runCount = 0;
        const auto guard = Guard();
        for (PackagePtr& package : packages)
        {
            // Others' packages stay for the clear below, outside this pool's lock: they go back to their
            // own pools.
            if (!package || package.get_deleter().pool != this)
            {
                continue;
            }
            if (RecvChunk* chunk = package->TakeChunk(); chunk != nullptr)
            {
                if (chunk != run)
                {
                    if (run != nullptr)
                    {
                        run->Release(runCount);
                    }
                    run = chunk;
                    runCount = 0;
                }
                ++runCount;
            }
            Keep(package.release());
        }
        if (run != nullptr)
        {
            run->Release(runCount);
        }
    }
    packages.clear();
}

void ProtocolPackagePool::OnPush(ProtocolPackage* package) noexcept
{
    const auto guard = Guard();
    Keep(package);
}

std::vector<uint8_t> ProtocolPackagePool::Alloc(size_t size)
{
    const auto guard = Guard();
    if (!Pool)
    {
        return NewBody(size);
    }
    if (Pool->GetBufCount() == 0 && m_SpareCount > 0 && !m_Stack[m_SpareCount - 1]->body.empty())
    {
        // The last spare's kept buffer, as the buffer pool would lend its last one: dropped when short.
        std::vector<uint8_t> kept = TakeSpareBuffer();
        if (kept.size() >= size)
        {
            return kept;
        }
        return NewBody(size);
    }
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
    {
        throw std::length_error("a body buffer too long for the buffer pool was requested");
    }
    return Pool->Alloc(static_cast<int>(size));
}

std::vector<uint8_t> ProtocolPackagePool::TakeSpareBuffer() noexcept
{
    ProtocolPackage& top = *m_Stack[m_SpareCount - 1];
    --m_KeptBuffers;
    m_KeptBytes -= top.body.size();
    std::vector<uint8_t> kept;
    kept.swap(top.body);
    return kept;
}

void ProtocolPackagePool::Free(std::vector<uint8_t>&& buffer)
{
    const auto guard = Guard();
    if (Pool && !buffer.empty() && BufferFits(buffer.size()))
    {
        Pool->Free(std::move(buffer));
    }
}

void ProtocolPackagePool::SetBufferPoolCount(int32_t count, size_t maxBytes)
{
    const auto guard = Guard();
    if (!Pool)
    {
        Pool = std::make_unique<MemoryPoolPow2>(count > 0 ? count : 0);
        m_BufferMaxCount = count;
        m_BufferMaxBytes = maxBytes;
    }
}

std::vector<uint8_t> ProtocolPackagePool::NewBody(size_t size)
{
    return std::vector<uint8_t>(std::bit_ceil(size < 16 ? size_t{16} : size));
}

size_t ProtocolPackagePool::BufferCount() const
{
    const auto guard = Guard();
    return Pool ? static_cast<size_t>(Pool->GetBufCount()) + m_KeptBuffers : 0;
}

std::optional<int32_t> ProtocolPackagePool::BufferPoolMaxCount() const
{
    const auto guard = Guard();
    return Pool ? std::optional<int32_t>(m_BufferMaxCount) : std::nullopt;
}

} // namespace CorvaFramework
