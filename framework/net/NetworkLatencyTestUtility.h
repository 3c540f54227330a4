#pragma once
// Measures the round trip to the game server with ICMP echo requests on a background thread and keeps
// the last successful result as numbers and as a display text. A single behaviour that survives scene
// loads; no flow of the client creates it, a diagnostics display may.
//
// The next ping goes out no sooner than the last round-trip time after the previous one. A ping that
// fails with an error (no permission for ICMP, an unresolvable name) changes no result and counts as
// taking the ping's whole time-out, so a failing target is not pinged in a tight loop; its first error
// is logged once per target.
//
// Threads: the probe thread writes the results while the main thread reads them; each is read and
// written atomically. SetTestIP replaces the sender on the main thread under the sender's lock; the
// probe thread takes the sender anew on every pass.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "framework/base/SingletonBehaviour.h"
#include "platform/net/SocketError.h"

namespace CorvaFramework
{

class NetworkLatencyTestUtility : public SingletonBehaviour<NetworkLatencyTestUtility>
{
public:
    struct PingReply
    {
        int64_t roundTripTime = 0;         // ms
        std::optional<int32_t> timeToLive; // none when the reply carries no options
    };
    // Sends one echo request; the reply, TimedOut when none came, or the error that prevented it.
    class IPingSender
    {
    public:
        virtual ~IPingSender() = default;
        virtual Platform::Net::SocketResult<PingReply> Send(const std::string& address, int32_t timeoutMs,
                                                            std::span<const uint8_t> buffer,
                                                            bool dontFragment) = 0;
    };
    using PingSenderFactory = std::function<std::unique_ptr<IPingSender>()>;
    // Where senders come from; the default sends ICMP echo through the platform's socket.
    static void SetPingSenderFactory(PingSenderFactory factory);

    static constexpr const char* DefaultData = "#012345testkdxgameservertest6789";
    static constexpr int32_t PingTimeOutMs = 120;

    ~NetworkLatencyTestUtility() override;

    int64_t RoundTripTime() const { return m_RoundTripTime.load(); }
    int32_t TimeToLive() const { return m_TimeToLive.load(); }
    std::string Info() const;
    std::string CurrentTestIP() const;

    void Clear();
    // Ignored when empty or the current target; otherwise a new sender for the new target.
    void SetTestIP(const std::string& ip);
    void CreatePing();
    void SetTestBuffer(const std::string& text);

protected:
    void OnStart() override;
    void OnInheritDestroy() override;

private:
    void Probe();
    void PingOnce();
    void StopThread();
    bool WaitForExit(std::chrono::milliseconds time);

    std::atomic<int64_t> m_RoundTripTime{0};
    std::atomic<int32_t> m_TimeToLive{0};
    mutable std::mutex m_InfoLock;
    std::string m_Info;

    // The target, the sender, the payload and the error already logged, under m_PingLock.
    mutable std::mutex m_PingLock;
    std::string currentTestIP;
    std::shared_ptr<IPingSender> mPingSender;
    bool mDontFragment = true;
    std::string mData = DefaultData;
    std::vector<uint8_t> mBuffer;
    std::string mLoggedErrorTarget;

    std::atomic<int64_t> mLastTime{0};
    std::atomic<bool> m_Exit{false};
    std::mutex m_ExitLock;
    std::condition_variable m_ExitWake;
    std::thread m_Thread;
};

} // namespace CorvaFramework
