#include "framework/net/NetModuleSupport.h"

#include <algorithm>
#include <pthread.h>
#include <string>

#include "framework/kernel/ProfilerModule.h"
#include "framework/kernel/TypeName.h"
#include "framework/log/CDebug.h"
#include "framework/net/BaseProtocol.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/ProtocolRouter.h"

namespace CorvaFramework
{

void NetRoutine::Stop()
{
    if (Platform::Engine::Behaviour* host = m_Host.Get())
    {
        host->StopRoutine(m_Handle);
    }
    m_Host.Reset();
    m_Handle.Reset();
}

void SetCurrentThreadName(std::string_view name)
{
    constexpr std::size_t kSystemLimit = 15;
    const std::string cut(name.substr(0, kSystemLimit));
    pthread_setname_np(pthread_self(), cut.c_str());
}

void NetRecvQueue::Push(PackagePtr package)
{
    bool waited = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Packages.push_back(std::move(package));
        waited = m_Waiters > 0;
    }
    if (waited)
    {
        m_Changed.notify_all();
    }
}

size_t NetRecvQueue::Count() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Packages.size();
}

bool NetRecvQueue::WaitFor(size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    ++m_Waiters;
    const bool reached = m_Changed.wait_for(lock, timeout, [&] { return m_Packages.size() >= count; });
    --m_Waiters;
    return reached;
}

void NetRecvQueue::Clear()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Packages.clear();
}

PackagePtr ToSendPackage(const BaseProtocol& message)
{
    PackagePtr package = message.ToPackage();
    if (!package)
    {
        CDebug::LogError("Error : {0} , {1}", message.GetMoudleID(), message.GetProtocolID());
    }
    return package;
}

void WriteFrame(const ProtocolPackage& package, std::vector<uint8_t>& out)
{
    const std::span<const uint8_t> body = package.Body();
    out.resize(NetworkDefine::HEAD_LEN + body.size());
    FrameHeader::ForBody(package.moudleid, package.protocolid, body.size())
        .WriteTo(std::span<uint8_t>(out).first<NetworkDefine::HEAD_LEN>());
    std::copy(body.begin(), body.end(), out.begin() + NetworkDefine::HEAD_LEN);
}

void DispatchToRouter(PackagePtr& package, uint16_t moudleid, uint16_t protocolid)
{
    try
    {
        if (!ProtocolRouter::Instance().Dispatch(package.get()))
        {
            CDebug::Log("Processing received errors");
        }
    }
    catch (const std::exception& e)
    {
        CDebug::LogError("{0} : {1} --{2},{3}\n{4}", FullTypeName(typeid(e)), e.what(), moudleid, protocolid,
                         CDebug::CurrentStackTrace());
    }
    package.reset();
}

size_t NetBudget()
{
    return static_cast<size_t>(std::max(0, ProfilerModule::Instance().NetBalanceConcurrencyValue()));
}

} // namespace CorvaFramework
