/*
 * Pings one target repeatedly from a background thread and publishes the latest round trip, time
 * to live and display text. OnStart prepares the payload, starts Probe and passes on the address
 * NetModule reports; SetTestIP stores a target and has CreatePing build a sender for it. Each pass
 * copies what it needs under m_PingLock and sends without the lock. StopThread raises m_Exit,
 * wakes a waiting probe and joins it.
 */
#include "framework/net/NetworkLatencyTestUtility.h"

#include "framework/base/ClassStatic.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "framework/net/NetModuleSupport.h"
#include "framework/net/NetworkUtility.h"
#include "framework/text/Utf16.h"
#include "platform/net/AddressResolver.h"
#include "platform/net/IcmpEchoSocket.h"

namespace CorvaFramework
{

namespace
{

// A pass whose ping is not due returns at once, so without this pause the thread would spin.
constexpr std::chrono::milliseconds kPassPause{1};

// The default sender. It opens its socket on the first Send and keeps it; after a failed open the
// next Send tries again. The address is resolved anew for each ping.
class IcmpPingSender final : public NetworkLatencyTestUtility::IPingSender
{
public:
    Platform::Net::SocketResult<NetworkLatencyTestUtility::PingReply> Send(const std::string& address,
                                                                           int32_t timeoutMs,
                                                                           std::span<const uint8_t> buffer,
                                                                           bool dontFragment) override
    {
        if (!m_Socket.IsOpen())
        {
            auto opened = Platform::Net::IcmpEchoSocket::Open();
            if (!opened.Ok())
            {
                return opened.Error();
            }
            m_Socket = opened.TakeValue();
        }
        const auto endpoints =
            Platform::Net::AddressResolver::Resolve(address, 0, Platform::Net::AddressFamily::IPv4);
        if (!endpoints.Ok() || endpoints.Value().empty())
        {
            return endpoints.Error();
        }
        // The first echo carries sequence 1; the 16-bit counter wraps from 65535 to 0.
        const auto reply = m_Socket.Echo(endpoints.Value().front(), ++m_Sequence, buffer,
                                         std::chrono::milliseconds(timeoutMs), dontFragment);
        if (!reply.Ok())
        {
            return reply.Error();
        }
        // Fractions of a millisecond are dropped. A reply in under 1 ms counts as 0, which makes
        // the next ping due on the very next pass.
        return NetworkLatencyTestUtility::PingReply{
            std::chrono::duration_cast<std::chrono::milliseconds>(reply.Value().roundTrip).count(),
            reply.Value().timeToLive};
    }

private:
    Platform::Net::IcmpEchoSocket m_Socket;
    uint16_t m_Sequence = 0;
};

NetworkLatencyTestUtility::PingSenderFactory& Factory()
{
    return ClassStatic<NetworkLatencyTestUtility::PingSenderFactory>();
}

// The runtime's ASCII encoding: every character outside it becomes "?".
std::vector<uint8_t> EncodeAscii(const std::string& text)
{
    std::vector<uint8_t> bytes;
    for (size_t offset = 0; offset < text.size();)
    {
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(text, offset);
        // One byte per decoded character, not per input byte: "é" takes two bytes in UTF-8 and
        // gives a single "?".
        bytes.push_back(decoded.codePoint < 0x80 ? static_cast<uint8_t>(decoded.codePoint) : uint8_t{'?'});
        offset += decoded.byteLength;
    }
    return bytes;
}

} // namespace

void NetworkLatencyTestUtility::SetPingSenderFactory(PingSenderFactory factory)
{
    // Takes effect at the next CreatePing; a sender already made stays in use.
    Factory() = std::move(factory);
}

NetworkLatencyTestUtility::~NetworkLatencyTestUtility()
{
    // Destroying a joinable std::thread ends the process, so the join must happen even if
    // OnInheritDestroy did not run. A second call finds nothing to join.
    StopThread();
}

std::string NetworkLatencyTestUtility::Info() const
{
    std::lock_guard<std::mutex> guard(m_InfoLock);
    return m_Info;
}

std::string NetworkLatencyTestUtility::CurrentTestIP() const
{
    std::lock_guard<std::mutex> guard(m_PingLock);
    return currentTestIP;
}

void NetworkLatencyTestUtility::OnStart()
{
    // Must come before the thread starts: it lowers m_Exit, and a flag still raised would end
    // Probe at once. Until a target is set, passes find no sender and do nothing.
    Clear();
    SetTestBuffer(mData);
    m_Thread = std::thread(&NetworkLatencyTestUtility::Probe, this);
    if (NetModule* net = Modules::Net())
    {
        SetTestIP(net->CurrentIP());
    }
}

void NetworkLatencyTestUtility::OnInheritDestroy()
{
    StopThread();
}

void NetworkLatencyTestUtility::StopThread()
{
    {
        // The flag changes under the lock so that it cannot slip in between a waiter's check and
        // its sleep, where the notification would be lost. The join still waits for a Send in
        // progress, which the notification does not interrupt.
        std::lock_guard<std::mutex> guard(m_ExitLock);
        m_Exit = true;
    }
    m_ExitWake.notify_all();
    if (m_Thread.joinable())
    {
        m_Thread.join();
    }
}

void NetworkLatencyTestUtility::Clear()
{
    m_Exit = false;
    mLastTime = 0;
    m_RoundTripTime = 0;
    m_TimeToLive = 0;
    {
        std::lock_guard<std::mutex> guard(m_InfoLock);
        m_Info.clear();
    }
    std::lock_guard<std::mutex> guard(m_PingLock);
    // The sender stays, but an empty target is enough to stop the pings. It also lets SetTestIP
    // accept the same address again.
    currentTestIP.clear();
}

void NetworkLatencyTestUtility::SetTestIP(const std::string& ip)
{
    {
        std::lock_guard<std::mutex> guard(m_PingLock);
        if (ip.empty() || ip == currentTestIP)
        {
            return;
        }
        currentTestIP = ip;
    }
    // Called after m_PingLock is released, since CreatePing takes it again and std::mutex is not
    // recursive.
    CreatePing();
}

void NetworkLatencyTestUtility::CreatePing()
{
    std::lock_guard<std::mutex> guard(m_PingLock);
    if (currentTestIP.empty())
    {
        return;
    }
    const PingSenderFactory& factory = Factory();
    mPingSender = factory ? factory() : std::make_unique<IcmpPingSender>();
    mDontFragment = true;
}

void NetworkLatencyTestUtility::SetTestBuffer(const std::string& text)
{
    std::lock_guard<std::mutex> guard(m_PingLock);
    mData = text;
    mBuffer = EncodeAscii(text);
}

void NetworkLatencyTestUtility::Probe()
{
    SetCurrentThreadName("net-latency");
    while (!m_Exit)
    {
        PingOnce();
        WaitForExit(kPassPause);
    }
}

void NetworkLatencyTestUtility::PingOnce()
{
    std::shared_ptr<IPingSender> sender;
    std::string target;
    std::vector<uint8_t> buffer;
    bool dontFragment = true;
    {
        // Send may block, so it works on copies and SetTestIP need not wait for it. The shared
        // pointer keeps this sender alive if CreatePing replaces it meanwhile.
        std::lock_guard<std::mutex> guard(m_PingLock);
        sender = mPingSender;
        target = currentTestIP;
        buffer = mBuffer;
        dontFragment = mDontFragment;
    }
    const int64_t now = NetworkUtility::GetTickCountM();
    // With a last round trip of 40 ms and a ping started at 1000, a pass at 1030 returns and one
    // at 1040 sends.
    if (!sender || target.empty() || now - mLastTime < RoundTripTime())
    {
        return;
    }
    mLastTime = now;
    std::string error;
    // An exception leaving the thread function would end the process, so a throwing sender is
    // treated as a failed ping.
    try
    {
        const auto reply = sender->Send(target, PingTimeOutMs, buffer, dontFragment);
        if (reply.Ok())
        {
            m_RoundTripTime = reply.Value().roundTripTime;
            if (reply.Value().timeToLive)
            {
                m_TimeToLive = *reply.Value().timeToLive;
            }
            std::lock_guard<std::mutex> guard(m_InfoLock);
            m_Info = FormatLogText("{0} ms  {1} ttl  {2}", RoundTripTime(), TimeToLive(), target);
            return;
        }
        // A missing reply is not logged and adds no wait; the last good results stay in place.
        if (reply.Error().Is(Platform::Net::SocketErrorKind::TimedOut))
        {
            return;
        }
        error = reply.Error().Text();
    }
    catch (const std::exception& e)
    {
        error = e.what();
    }
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(m_PingLock);
        // exchange yields the target logged before, so failures on A, A, B, A log the first, third
        // and fourth.
        first = std::exchange(mLoggedErrorTarget, target) != target;
    }
    if (first)
    {
        CDebug::LogWarning("Ping {0} failed: {1}", target, error);
    }
    // A failed ping takes as long as one that timed out.
    WaitForExit(std::chrono::milliseconds(PingTimeOutMs));
}

bool NetworkLatencyTestUtility::WaitForExit(std::chrono::milliseconds time)
{
    std::unique_lock<std::mutex> lock(m_ExitLock);
    // The predicate is tested before sleeping and after each wake, so a raised m_Exit returns true
    // at once and a spurious wake does not shorten the wait.
    return m_ExitWake.wait_for(lock, time, [this] { return m_Exit.load(); });
}

} // namespace CorvaFramework
