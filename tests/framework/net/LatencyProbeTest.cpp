// The latency probe with a scripted echo sender (this machine refuses unprivileged ICMP), and once
// with the platform's own sender, which must fail quietly here.
#include "framework/net/NetworkLatencyTestUtility.h"

#include <deque>
#include <string>

#include <unistd.h>

#include "tests/fixtures/PrivateNetwork.h"
#include "tests/framework/net/NetModuleTestSupport.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using Platform::Net::SocketError;
using Platform::Net::SocketErrorKind;
using Reply = Platform::Net::SocketResult<NetworkLatencyTestUtility::PingReply>;

namespace
{

// Answers each ping with the next scripted reply (a time-out once the script is used up); an empty
// reply stands for a ping that throws.
class ScriptedPings
{
public:
    struct Ping
    {
        std::string address;
        int32_t timeoutMs;
        std::vector<uint8_t> buffer;
        bool dontFragment;
    };

    void Script(std::vector<std::optional<Reply>> replies)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Replies.insert(m_Replies.end(), replies.begin(), replies.end());
    }
    bool WaitForPings(size_t count, std::chrono::milliseconds timeout = 5s)
    {
        std::unique_lock<std::mutex> lock(m_Lock);
        return m_Changed.wait_for(lock, timeout, [&] { return m_Pings.size() >= count; });
    }
    std::vector<Ping> Pings()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Pings;
    }
    int senders = 0; // main thread

    class Sender final : public NetworkLatencyTestUtility::IPingSender
    {
    public:
        explicit Sender(ScriptedPings& owner) : m_Owner(owner) {}
        Reply Send(const std::string& address, int32_t timeoutMs, std::span<const uint8_t> buffer,
                   bool dontFragment) override
        {
            std::optional<Reply> reply = Reply(SocketError(SocketErrorKind::TimedOut, "echo"));
            {
                std::lock_guard<std::mutex> guard(m_Owner.m_Lock);
                m_Owner.m_Pings.push_back({address, timeoutMs, {buffer.begin(), buffer.end()}, dontFragment});
                if (!m_Owner.m_Replies.empty())
                {
                    reply = m_Owner.m_Replies.front();
                    m_Owner.m_Replies.pop_front();
                }
            }
            m_Owner.m_Changed.notify_all();
            if (!reply)
            {
                throw std::runtime_error("ping raised");
            }
            return *reply;
        }

    private:
        ScriptedPings& m_Owner;
    };

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::optional<Reply>> m_Replies;
    std::vector<Ping> m_Pings;
};

Reply Success(int64_t ms, std::optional<int32_t> ttl)
{
    return NetworkLatencyTestUtility::PingReply{ms, ttl};
}

class LatencyProbeTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        NetworkLatencyTestUtility::SetPingSenderFactory(
            [this]
            {
                ++pings.senders;
                return std::make_unique<ScriptedPings::Sender>(pings);
            });
        probe = NetworkLatencyTestUtility::Instance();
        Step(); // starts the probe thread
    }

    NetModuleTest::WaitingLog log;
    NetModuleTest::FrozenUtcClock clock;
    ScriptedPings pings;
    NetworkLatencyTestUtility* probe = nullptr;
};

TEST_F(LatencyProbeTest, TheLastSuccessIsKeptThroughTimeOutsAndErrors)
{
    EXPECT_EQ(probe->Info(), "");
    EXPECT_EQ(probe->RoundTripTime(), 0);
    pings.Script({Reply(SocketError(SocketErrorKind::TimedOut, "echo")), Success(20, 64),
                  Reply(SocketError(SocketErrorKind::Unreachable, "echo")), std::nullopt,
                  Success(7, std::nullopt)});
    probe->SetTestIP("127.1.2.3");
    ASSERT_TRUE(pings.WaitForPings(2));
    // The display text is written after the numbers: once it shows, they are both in.
    ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [this] { return !probe->Info().empty(); }));
    EXPECT_EQ(probe->Info(), "20 ms  64 ttl  127.1.2.3");
    EXPECT_EQ(probe->RoundTripTime(), 20);
    EXPECT_EQ(probe->TimeToLive(), 64);

    // The next ping waits for 20 ms of the network clock since the last one.
    for (int i = 3; i <= 4; ++i)
    {
        clock.Advance(20);
        ASSERT_TRUE(pings.WaitForPings(static_cast<size_t>(i)));
        EXPECT_EQ(probe->Info(), "20 ms  64 ttl  127.1.2.3") << "a failed ping changes nothing";
    }
    ASSERT_EQ(log.Complaints().size(), 1u) << "the first error of a target is logged, once";
    EXPECT_TRUE(log.Complaints()[0].starts_with("Ping 127.1.2.3 failed: echo")) << log.Complaints()[0];
    clock.Advance(20);
    ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [this] { return probe->Info().starts_with("7 ms"); }));
    EXPECT_EQ(probe->Info(), "7 ms  64 ttl  127.1.2.3") << "a reply without options keeps the time-to-live";
    EXPECT_EQ(probe->RoundTripTime(), 7);

    const auto sent = pings.Pings();
    EXPECT_EQ(sent[0].timeoutMs, 120);
    EXPECT_TRUE(sent[0].dontFragment);
    const std::string payload(sent[0].buffer.begin(), sent[0].buffer.end());
    EXPECT_EQ(payload, "#012345testkdxgameservertest6789");
    EXPECT_EQ(payload.size(), 32u);
}

TEST_F(LatencyProbeTest, OnlyANewTargetMakesANewSender)
{
    probe->SetTestIP("");
    EXPECT_EQ(pings.senders, 0);
    probe->SetTestIP("127.9.0.1");
    probe->SetTestIP("127.9.0.1");
    EXPECT_EQ(pings.senders, 1);
    probe->SetTestIP("127.9.0.2");
    EXPECT_EQ(pings.senders, 2);
    EXPECT_EQ(probe->CurrentTestIP(), "127.9.0.2");

    probe->SetTestBuffer("ping é!");
    // A ping under way may still carry the old payload; the one after it cannot.
    const size_t seen = pings.Pings().size();
    ASSERT_TRUE(pings.WaitForPings(seen + 2));
    const auto last = pings.Pings()[seen + 1];
    EXPECT_EQ(last.address, "127.9.0.2");
    EXPECT_EQ(std::string(last.buffer.begin(), last.buffer.end()), "ping ?!")
        << "non-ASCII characters become ?";
}

TEST(LatencyProbePlatform, WithoutIcmpThePingFailsQuietlyAndTheThreadEnds)
{
    CorvaTest::EngineHarness harness;
    NetModuleTest::WaitingLog log;
    NetworkLatencyTestUtility* probe = NetworkLatencyTestUtility::Instance();
    harness.Step();
    probe->SetTestIP("127.0.0.1");
    // Either the system allows echo and loopback answers (the display text is set last), or the ping
    // fails and says so once for the target.
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, log, [&] { return !probe->Info().empty() || !log.Complaints().empty(); }));
    if (probe->Info().empty())
    {
        EXPECT_EQ(probe->RoundTripTime(), 0);
        // The next target's first error comes after every later ping of the first one, which said nothing.
        probe->SetTestIP("127.0.0.2");
        ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [&] { return log.Complaints().size() >= 2; }));
        const auto complaints = log.Complaints();
        ASSERT_EQ(complaints.size(), 2u) << complaints.back();
        EXPECT_TRUE(complaints[0].starts_with("Ping 127.0.0.1 failed: ")) << complaints[0];
        EXPECT_TRUE(complaints[1].starts_with("Ping 127.0.0.2 failed: ")) << complaints[1];
        EXPECT_TRUE(probe->Info().empty());
    }
    else
    {
        EXPECT_TRUE(probe->Info().ends_with(" ttl  127.0.0.1")) << probe->Info();
    }
    Platform::Engine::Object::Destroy(&probe->GetSceneObject());
    harness.Step();
    EXPECT_EQ(NetworkLatencyTestUtility::Instance(), nullptr) << "quitting, and the thread has been joined";
}

// The production sender in a network of the test's own, where loopback answers echo: the display text
// shows the time-to-live the reply came with.
TEST(LatencyProbePlatform, ALoopbackReplyShowsItsTimeToLive)
{
    std::string info;
    int32_t timeToLive = 0;
    bool answered = false;
    const bool ran = CorvaTest::RunInPrivateNetwork(
        [&]
        {
            // The harness and the probe thread it starts live in the private network.
            CorvaTest::EngineHarness harness;
            NetModuleTest::WaitingLog log;
            NetworkLatencyTestUtility* probe = NetworkLatencyTestUtility::Instance();
            harness.Step();
            probe->SetTestIP("127.0.0.1");
            answered = NetModuleTest::PumpUntil(
                harness, log, [&] { return !probe->Info().empty() || !log.Complaints().empty(); });
            info = probe->Info();
            timeToLive = probe->TimeToLive();
            Platform::Engine::Object::Destroy(&probe->GetSceneObject());
            harness.Step();
        });
    if (!ran)
    {
        ASSERT_NE(::geteuid(), 0u) << "root makes network namespaces";
        GTEST_SKIP() << "no network namespace for this user";
    }
    ASSERT_TRUE(answered);
    EXPECT_EQ(timeToLive, 64) << info;
    EXPECT_TRUE(info.ends_with(" ms  64 ttl  127.0.0.1")) << info;
}

} // namespace
