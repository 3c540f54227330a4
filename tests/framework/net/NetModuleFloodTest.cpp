// A server that floods the client with bodies that do not decode: each is dropped and counted, the
// same failure is written at most once a second of the network's clock with the repeats since its
// last line, and a run of them ends the connection as a lost connection ends, while a well-formed
// frame ends the run.
#include "framework/net/NetModule.h"

#include <thread>

#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::GameServer;
using CorvaTest::WireFrame;
using NetModuleTest::Notice;
using NetModuleTest::Protocols;
using NetModuleTest::PumpUntil;
using NetModuleTest::RecordingModule;
using NetModuleTest::SettingsFile;

namespace
{

constexpr const char* kMalformedLine = "CorvaFramework.WireReadError : body too short --2,5\n";

class NetModuleFloodTest : public NetModuleTest::NetModuleFixture
{
protected:
    void SetUp() override
    {
        NetModuleFixture::SetUp();
        module2.throws[5] = RecordingModule::Throw::Malformed;
        module3.throws[1] = RecordingModule::Throw::Malformed;
    }
    void Send(const std::vector<uint16_t>& protocols)
    {
        std::vector<WireFrame> frames;
        for (uint16_t protocol : protocols)
        {
            frames.push_back(WireFrame{2, protocol, {}});
        }
        ASSERT_TRUE(server.SendCoalesced(frames));
    }

    GameServer server;
};

TEST_F(NetModuleFloodTest, MalformedBodiesAreCountedAndTheirLineIsWrittenOnceASecondWithTheRepeats)
{
    const SettingsFile settings("net.malformed.max = 100000\n");
    ASSERT_TRUE(ConnectTo(server));
    log.Clear();
    Send(std::vector<uint16_t>(30, 5));
    DispatchReceived(30);
    EXPECT_EQ(module2.received.size(), 30u) << "each reached the router once";
    EXPECT_EQ(net.MalformedCount(), 30u);
    EXPECT_EQ(log.Count(kMalformedLine), 1u) << log.Text();

    clock.Advance(999);
    Send({5});
    DispatchReceived(1);
    EXPECT_EQ(log.Count(kMalformedLine), 1u) << "not yet a second since the line";

    clock.Advance(1);
    Send({5});
    DispatchReceived(1);
    EXPECT_EQ(log.Count(kMalformedLine), 2u);
    EXPECT_EQ(
        log.Count("dispatch: 30 more of the next line since its last (2,5), 0 other failures not written"),
        1u)
        << log.Text();
    EXPECT_EQ(net.MalformedCount(), 32u);
    EXPECT_TRUE(net.IsConnected()) << "below the run limit";
    EXPECT_TRUE(notices.empty() || notices.back().notice != NetNotice::Disconnected);
}

TEST_F(NetModuleFloodTest, ARunOfMalformedBodiesClosesTheConnectionAndAWellFormedFrameEndsTheRun)
{
    const SettingsFile settings("net.malformed.max = 3\n");
    ASSERT_TRUE(ConnectTo(server));
    log.Clear();
    // Two, a good one, then three: the third of the second run closes; what follows is not dispatched.
    Send({5, 5, 1, 5, 5, 5, 7});
    ASSERT_TRUE(net.WaitForRecvPackages(7, 10s));
    Step();
    EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{5, 5, 1, 5, 5, 5}));
    EXPECT_EQ(notices.back(), (Notice{NetNotice::Disconnected, {0}}));
    EXPECT_EQ(NoticeCount(NetNotice::Disconnected), 1u);
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_INI);
    EXPECT_EQ(log.Count("protocol error: 3 malformed frames in a row from 127.0.0.1:"), 1u) << log.Text();
    ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s));

    // A new connection starts with no run.
    ASSERT_TRUE(ConnectTo(server));
    EXPECT_EQ(net.MalformedCount(), 0u);
    Send({5, 5, 1});
    DispatchReceived(3);
    EXPECT_TRUE(net.IsConnected());
}

// The loopback server's flood command: thousands of empty enter answers as fast as it can write them.
TEST_F(NetModuleFloodTest, AFloodCostsAtMostOneLineAndEndsAfterTheRun)
{
    auto script = CorvaTest::ServerScript::Parse("command flood\n  flood 5000 3:1\n");
    script->Attach(server);
    ASSERT_TRUE(ConnectTo(server));
    log.Clear();
    std::thread flood([&] { script->Run("flood"); });
    size_t frames = 0;
    size_t before = 0;
    while (NoticeCount(NetNotice::Disconnected) == 0)
    {
        ASSERT_TRUE(net.WaitForRecvPackages(1, 10s) || NoticeCount(NetNotice::Disconnected) > 0);
        Step();
        ++frames;
        const size_t handed = module3.received.size() - before;
        before = module3.received.size();
        ASSERT_LE(handed, static_cast<size_t>(NetBudget())) << "frame " << frames;
        ASSERT_LT(frames, 100u) << "the flood never closed the connection";
    }
    flood.join();
    EXPECT_EQ(module3.received.size(), 64u) << "the default run limit";
    EXPECT_EQ(net.MalformedCount(), 64u);
    EXPECT_EQ(log.Count("CorvaFramework.WireReadError : body too short --3,1\n"), 1u);
    EXPECT_EQ(log.Count("protocol error: 64 malformed frames in a row"), 1u);
    EXPECT_LE(log.Complaints().size(), 2u) << log.Text();
    EXPECT_EQ(notices.back(), (Notice{NetNotice::Disconnected, {0}}));
    ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s));
}

} // namespace
