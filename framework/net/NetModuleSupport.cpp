#include "framework/net/NetModuleSupport.h"

#include <algorithm>
#include <pthread.h>
#include <string>

#include "framework/kernel/ProfilerModule.h"
#include "framework/log/CDebug.h"
#include "framework/net/BaseProtocol.h"
#include "framework/net/NetworkDefine.h"
#include "framework/net/NetworkUtility.h"
#include "framework/settings/DeploymentSettings.h"
#include "platform/runtime/NumberText.h"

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

namespace
{

// The writer looks at its deadline and its stop flag at least this often while the peer reads nothing.
constexpr std::chrono::milliseconds kWriteSlice{100};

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
    limits.recvLowCount =
        std::min(LimitSetting("net.recv.low.count", defaults.recvLowCount), limits.recvHighCount);
    limits.recvLowBytes =
        std::min(LimitSetting("net.recv.low.bytes", defaults.recvLowBytes), limits.recvHighBytes);
    limits.sendBufferBytes = LimitSetting("net.send.buffer.bytes", defaults.sendBufferBytes);
    limits.malformedMax = LimitSetting("net.malformed.max", defaults.malformedMax);
    return limits;
}

void NetRecvQueue::SetLimits(const NetFlowLimits& limits)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Limits = limits;
}

size_t NetRecvQueue::WireSize(const ProtocolPackage& package)
{
    return NetworkDefine::HEAD_LEN + package.bodyLength;
}

bool NetRecvQueue::AboveHighLocked() const
{
    return m_Packages.size() >= m_Limits.recvHighCount || m_Bytes >= m_Limits.recvHighBytes;
}

void NetRecvQueue::ResumeIfDrainedLocked()
{
    if (m_Paused && m_Packages.size() <= m_Limits.recvLowCount && m_Bytes <= m_Limits.recvLowBytes)
    {
        m_Paused = false;
        m_Changed.notify_all();
    }
}

void NetRecvQueue::Push(PackagePtr package)
{
    bool waited = false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Bytes += WireSize(*package);
        m_Packages.push_back(std::move(package));
        waited = m_Waiters > 0;
    }
    if (waited)
    {
        m_Changed.notify_all();
    }
}

NetRecvQueue::Level NetRecvQueue::PushAll(std::vector<PackagePtr>& batch)
{
    bool waited = false;
    Level level;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        for (PackagePtr& package : batch)
        {
            m_Bytes += WireSize(*package);
            m_Packages.push_back(std::move(package));
        }
        waited = m_Waiters > 0 && !batch.empty();
        level = {m_Packages.size(), m_Bytes, m_Limits.recvHighCount, m_Limits.recvHighBytes};
    }
    batch.clear();
    if (waited)
    {
        m_Changed.notify_all();
    }
    return level;
}

NetRecvQueue::Level NetRecvQueue::CurrentLevel() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return {m_Packages.size(), m_Bytes, m_Limits.recvHighCount, m_Limits.recvHighBytes};
}

size_t NetRecvQueue::Count() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Packages.size();
}

size_t NetRecvQueue::Bytes() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Bytes;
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
    m_Bytes = 0;
    ResumeIfDrainedLocked();
}

void NetRecvQueue::Wake()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Changed.notify_all();
}

bool NetRecvQueue::IsPaused() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Paused;
}

bool NetRecvQueue::WaitForPaused(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Paused; });
}

NetWriter::NetWriter(std::shared_ptr<Platform::Net::TcpSocket> socket, size_t capacity, int64_t deadlineMs,
                     WrittenCallback written, FailureCallback failed)
    : m_Socket(std::move(socket)), m_Capacity(capacity), m_DeadlineMs(deadlineMs),
      m_Written(std::move(written)), m_Failed(std::move(failed))
{
}

NetWriter::~NetWriter()
{
    Stop();
}

void NetWriter::Start(std::string_view threadName)
{
    m_Thread = std::thread(&NetWriter::Run, this, std::string(threadName));
}

void NetWriter::Stop()
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

bool NetWriter::Push(std::vector<uint8_t> frame, uint16_t moudleid, uint16_t protocolid, bool urgent)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Stop || m_Broken || m_Bytes + frame.size() > m_Capacity)
        {
            return false;
        }
        m_Bytes += frame.size();
        (urgent ? m_Urgent : m_Normal)
            .push_back(Frame{std::move(frame), moudleid, protocolid, NetNowMs() + m_DeadlineMs});
    }
    m_Changed.notify_all();
    return true;
}

bool NetWriter::HasRoom(size_t bytes) const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return !m_Stop && !m_Broken && m_Bytes + bytes <= m_Capacity;
}

size_t NetWriter::PendingBytes() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Bytes;
}

bool NetWriter::IsStalled() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Stalled;
}

bool NetWriter::WaitForStalled(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Stalled; });
}

bool NetWriter::WaitForDrained(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout, [this] { return m_Stop || m_Broken || m_Bytes == 0; }) &&
           !m_Broken && m_Bytes == 0;
}

bool NetWriter::WaitForUrgentOut(std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, timeout,
                              [this]
                              { return m_Stop || m_Broken || (m_Urgent.empty() && !m_WritingUrgent); }) &&
           !m_Broken && m_Urgent.empty() && !m_WritingUrgent;
}

void NetWriter::SetStalled(bool stalled)
{
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (m_Stalled == stalled)
        {
            return;
        }
        m_Stalled = stalled;
    }
    m_Changed.notify_all();
}

void NetWriter::Run(std::string name)
{
    SetCurrentThreadName(name);
    while (true)
    {
        Frame frame;
        {
            std::unique_lock<std::mutex> lock(m_Lock);
            m_Changed.wait(lock, [this] { return m_Stop || !m_Urgent.empty() || !m_Normal.empty(); });
            if (m_Stop)
            {
                return;
            }
            m_WritingUrgent = !m_Urgent.empty();
            std::deque<Frame>& lane = m_WritingUrgent ? m_Urgent : m_Normal;
            frame = std::move(lane.front());
            lane.pop_front();
        }
        const std::optional<Platform::Net::SocketError> error = Write(frame);
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Bytes -= frame.bytes.size();
            m_Stalled = false;
            m_WritingUrgent = false;
            if (m_Stop)
            {
                return;
            }
            if (error)
            {
                // The stream cannot be trusted after part of a frame: nothing more goes out.
                m_Broken = true;
                m_Urgent.clear();
                m_Normal.clear();
                m_Bytes = 0;
            }
        }
        m_Changed.notify_all();
        if (error)
        {
            if (m_Failed)
            {
                m_Failed(Failure{*error, frame.moudleid, frame.protocolid, frame.bytes.size()});
            }
            return;
        }
        if (m_Written)
        {
            m_Written();
        }
    }
}

std::optional<Platform::Net::SocketError> NetWriter::Write(const Frame& frame)
{
    std::span<const uint8_t> rest(frame.bytes);
    while (!rest.empty())
    {
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Stop)
            {
                return std::nullopt;
            }
        }
        const auto sent = m_Socket->Send(rest, kWriteSlice);
        if (!sent.Ok() && !sent.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
        {
            return sent.Error();
        }
        if (sent.Ok())
        {
            rest = rest.subspan(sent.Value());
        }
        SetStalled(!sent.Ok());
        // A peer that takes a trickle is as good as gone once a frame is this late.
        if (!rest.empty() && NetNowMs() > frame.deadlineMs)
        {
            return Platform::Net::SocketError(Platform::Net::SocketErrorKind::TimedOut, "send", 0,
                                              "the frame was not out within the stream deadline");
        }
    }
    return std::nullopt;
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
    return static_cast<size_t>(std::max(0, ProfilerModule::Instance().NetBalanceConcurrencyValue()));
}

} // namespace CorvaFramework
