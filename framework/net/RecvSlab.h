#pragma once
// The receive thread's own stock of spare packages and body buffers, refilled from the shared
// receive pool under one lock for many frames at a time, so that cutting a frame takes no lock. A frame
// that came whole in one read is lent in place (LendInPlace) and needs no buffer.
// The main thread gives dispatched packages back in bulk (ProtocolPackagePool::ReturnAll); what the
// stock still holds when the thread ends is freed with it.

#include "framework/net/ProtocolPackagePool.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace CorvaFramework
{

class RecvSlab
{
public:
    static constexpr size_t kRefill = 64;

    explicit RecvSlab(ProtocolPackagePool& pool) : m_Pool(pool) {}

    // A buffer of at least size bytes: the one the package lent next kept when it is large enough,
    // else, as ProtocolPackagePool::Alloc, the last loose spare buffer when it holds size bytes (it is
    // dropped otherwise), else a fresh one. A kept buffer too short is dropped when its package is lent.
    std::vector<uint8_t> Alloc(size_t size)
    {
        // In line for the usual cases; one named result, so it moves once.
        std::vector<uint8_t> buffer;
        if (!m_Packages.empty() && m_Packages.back()->body.size() >= size)
        {
            buffer.swap(m_Packages.back()->body);
        }
        else if (!m_Buffers.empty() && m_Buffers.back().size() >= size)
        {
            buffer = std::move(m_Buffers.back());
            m_Buffers.pop_back();
        }
        else
        {
            buffer = AllocOther(size);
        }
        return buffer;
    }
    // The time the packages lent next are stamped with: the reader takes it once per read.
    void Stamp(std::chrono::system_clock::time_point time) { m_Stamp = time; }
    // As ProtocolPackagePool::PopByBufferLock, stamped with the last Stamp.
    PackagePtr Lend(uint16_t moudleid, uint16_t protocolid, std::vector<uint8_t>&& buffer, size_t length)
    {
        if (m_Packages.empty())
        {
            Refill();
        }
        std::unique_ptr<ProtocolPackage> package;
        if (!m_Packages.empty())
        {
            package = std::move(m_Packages.back());
            m_Packages.pop_back();
        }
        return m_Pool.Lend(std::move(package), moudleid, protocolid, std::move(buffer), length, true,
                           m_Stamp);
    }

    // A package whose body is length bytes at offset in the chunk, read in place (the chunk is this
    // thread's own: see ProtocolPackage::SetInPlace); otherwise as Lend.
    PackagePtr LendInPlace(uint16_t moudleid, uint16_t protocolid, RecvChunk& chunk, size_t offset,
                           size_t length)
    {
        if (m_Packages.empty())
        {
            Refill();
        }
        ProtocolPackage* package;
        if (!m_Packages.empty())
        {
            package = m_Packages.back().release();
            m_Packages.pop_back();
        }
        else
        {
            package = new ProtocolPackage();
        }
        package->SetInPlace(moudleid, protocolid, chunk, offset, length, m_Stamp);
        package->NeedLock = true;
        return PackagePtr(package, PackageReturn{&m_Pool});
    }

private:
    // Alloc without a spare at hand that fits.
    std::vector<uint8_t> AllocOther(size_t size);
    // Takes spares from the pool; after a refill that brought nothing, the next kRefill asks make new
    // ones without asking the pool again, so a burst larger than the pool does not lock per frame.
    void Refill();

    ProtocolPackagePool& m_Pool;
    std::vector<std::unique_ptr<ProtocolPackage>> m_Packages;
    std::vector<std::vector<uint8_t>> m_Buffers;
    size_t m_SkipRefills = 0;
    std::chrono::system_clock::time_point m_Stamp = ProtocolPackage::StampNow();
};

} // namespace CorvaFramework
