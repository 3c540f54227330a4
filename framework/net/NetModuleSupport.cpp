/*
 * Glue between the network code and the engine, settings, profiler and thread library. The flow
 * limits built here bound the receive queue, and the budget sets how many queued packages one
 * frame may dispatch.
 */
#include "framework/net/NetModuleSupport.h"

#include <algorithm>
#include <pthread.h>
#include <string>

#include "framework/kernel/ProfilerModule.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/runtime/NumberText.h"

namespace CorvaFramework
{

// Runs from both Start and the destructor, so it must cope with an empty slot; clearing both
// members makes a repeated call do nothing.
void NetRoutine::Stop()
{
    // The host may have died before this slot; then there is nothing to stop and the handle is
    // merely dropped.
    if (Platform::Engine::Behaviour* host = m_Host.Get())
    {
        host->StopRoutine(m_Handle);
    }
    m_Host.Reset();
    m_Handle.Reset();
}

void SetCurrentThreadName(std::string_view name)
{
    // Linux allows 16 bytes including the terminator and rejects a longer name outright, so an
    // uncut name would not be set at all.
    constexpr std::size_t kSystemLimit = 15;
    const std::string cut(name.substr(0, kSystemLimit));
    pthread_setname_np(pthread_self(), cut.c_str());
}

namespace
{

// One warning per bad value per run, however often the limits are read.
size_t LimitSetting(std::string_view key, size_t fallback)
{
    return static_cast<size_t>(DeploymentSettings::GetPositive(key, static_cast<int64_t>(fallback)));
}

} // namespace

NetFlowLimits NetFlowLimits::FromSettings()
{
    const NetFlowLimits defaults;
    NetFlowLimits limits;
    limits.recvHighCount = LimitSetting("net.recv.high.count", defaults.recvHighCount);
    limits.recvHighBytes = LimitSetting("net.recv.high.bytes", defaults.recvHighBytes);
    // The high mark must be read first, since it caps the low one: with a high count of 1000 and
    // the default low of 1024, the low becomes 1000. Otherwise a paused reader could resume while
    // the queue is still above its high mark.
    limits.recvLowCount =
        std::min(LimitSetting("net.recv.low.count", defaults.recvLowCount), limits.recvHighCount);
    limits.recvLowBytes =
        std::min(LimitSetting("net.recv.low.bytes", defaults.recvLowBytes), limits.recvHighBytes);
    limits.sendBufferBytes = LimitSetting("net.send.buffer.bytes", defaults.sendBufferBytes);
    limits.malformedMax = LimitSetting("net.malformed.max", defaults.malformedMax);
    return limits;
}

Platform::Net::SocketResult<Platform::Net::TcpSocket> ConnectThrough(const NetConnector& connector,
                                                                     const Platform::Net::Endpoint& to,
                                                                     std::chrono::milliseconds timeout,
                                                                     const Platform::Net::TcpOptions& options)
{
    return connector ? connector(to, timeout, options)
                     : Platform::Net::TcpSocket::Connect(to, timeout, options);
}

int64_t NetNowMs()
{
    return NetworkUtility::GetTickCountM();
}

size_t NetBudget()
{
    // A negative value would turn into a huge size_t and lift the budget; as 0 it makes TakeInto
    // move nothing that frame.
    return static_cast<size_t>(std::max(0, ProfilerModule::Instance().NetBalanceConcurrencyValue()));
}

} // namespace CorvaFramework
