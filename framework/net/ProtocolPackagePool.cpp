#include "framework/net/ProtocolPackagePool.h"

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
    for (size_t i = 0; i < count && !m_Stack.empty(); ++i)
    {
        packages.push_back(std::move(m_Stack.back()));
        m_Stack.pop_back();
    }
    for (size_t i = 0; Pool && i < count && Pool->Count() > 0; ++i)
    {
        buffers.push_back(Pool->Alloc(0));
    }
}

PackagePtr ProtocolPackagePool::Lend(std::unique_ptr<ProtocolPackage> package, uint16_t moudleid,
                                     uint16_t protocolid, std::vector<uint8_t> buffer, size_t length,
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
    std::vector<ProtocolPackage*> mine;
    mine.reserve(packages.size());
    for (PackagePtr& package : packages)
    {
        if (package && package.get_deleter().pool == this)
        {
            mine.push_back(package.release());
        }
    }
    packages.clear(); // the others go back to their own pools
    const auto guard = Guard();
    for (ProtocolPackage* package : mine)
    {
        Keep(std::unique_ptr<ProtocolPackage>(package));
    }
}

void ProtocolPackagePool::OnPush(ProtocolPackage* raw) noexcept
{
    std::unique_ptr<ProtocolPackage> package(raw);
    const auto guard = Guard();
    Keep(std::move(package));
}

void ProtocolPackagePool::Keep(std::unique_ptr<ProtocolPackage> package) noexcept
{
    if (m_Stack.size() >= static_cast<size_t>(m_MaxCount))
    {
        package->Reset();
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
