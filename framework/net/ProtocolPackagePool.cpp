#include "framework/net/ProtocolPackagePool.h"

#include <algorithm>
#include <iterator>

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
    : m_MaxCount(maxCount), m_Shared(sharing == Sharing::Threads)
{
    m_Stack.reserve(maxCount > 0 ? static_cast<size_t>(maxCount) : 0);
}

ProtocolPackagePool::~ProtocolPackagePool() = default;

int32_t ProtocolPackagePool::Count() const
{
    const auto guard = Guard();
    return static_cast<int32_t>(m_Stack.size());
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
        // A full stack lends too: refusing it would stop pooling for good after one burst.
        if (!m_Stack.empty())
        {
            package = std::move(m_Stack.back());
            m_Stack.pop_back();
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
    // Last first, as single takes would come.
    const size_t take = std::min(count, m_Stack.size());
    packages.insert(packages.end(), std::make_move_iterator(m_Stack.rbegin()),
                    std::make_move_iterator(m_Stack.rbegin() + static_cast<ptrdiff_t>(take)));
    m_Stack.resize(m_Stack.size() - take);
    if (Pool)
    {
        Pool->TakeLast(count, buffers);
    }
}

PackagePtr ProtocolPackagePool::Lend(std::unique_ptr<ProtocolPackage>&& package, uint16_t moudleid,
                                     uint16_t protocolid, std::vector<uint8_t>&& buffer, size_t length,
                                     bool isLock, std::chrono::system_clock::time_point stamp)
{
    if (!package)
    {
        package = std::make_unique<ProtocolPackage>();
    }
    package->Set(moudleid, protocolid, std::move(buffer), length, stamp);
    package->NeedLock = isLock;
    return PackagePtr(package.release(), PackageReturn{this});
}

void ProtocolPackagePool::ReturnAll(std::vector<PackagePtr>& packages)
{
    // Others' packages first, outside this pool's lock: they go back to their own pools.
    for (PackagePtr& package : packages)
    {
        if (package && package.get_deleter().pool != this)
        {
            package.reset();
        }
    }
    {
        const auto guard = Guard();
        for (PackagePtr& package : packages)
        {
            if (package)
            {
                Keep(std::unique_ptr<ProtocolPackage>(package.release()));
            }
        }
    }
    packages.clear();
}

void ProtocolPackagePool::OnPush(ProtocolPackage* raw) noexcept
{
    std::unique_ptr<ProtocolPackage> package(raw);
    const auto guard = Guard();
    Keep(std::move(package));
}

void ProtocolPackagePool::Keep(std::unique_ptr<ProtocolPackage>&& package) noexcept
{
    if (m_Stack.size() >= static_cast<size_t>(m_MaxCount))
    {
        package.reset();
        return;
    }
    if (Pool)
    {
        Pool->Free(std::move(package->body));
    }
    package->Reset();
    m_Stack.push_back(std::move(package));
}

std::vector<uint8_t> ProtocolPackagePool::Alloc(size_t size)
{
    const auto guard = Guard();
    if (!Pool)
    {
        return BodyBufferPool::NewBuffer(size);
    }
    return Pool->Alloc(size);
}

void ProtocolPackagePool::Free(std::vector<uint8_t>&& buffer)
{
    const auto guard = Guard();
    if (Pool)
    {
        Pool->Free(std::move(buffer));
    }
}

void ProtocolPackagePool::SetBufferPoolCount(int32_t count, size_t maxBytes)
{
    const auto guard = Guard();
    if (!Pool)
    {
        Pool = std::make_unique<BodyBufferPool>(count, maxBytes);
    }
}

size_t ProtocolPackagePool::BufferCount() const
{
    const auto guard = Guard();
    return Pool ? Pool->Count() : 0;
}

std::optional<int32_t> ProtocolPackagePool::BufferPoolMaxCount() const
{
    const auto guard = Guard();
    return Pool ? std::optional<int32_t>(Pool->MaxCount()) : std::nullopt;
}

} // namespace CorvaFramework
