// The data path against a loopback game server: frames in both directions however TCP cuts them,
// frames taken on the receive thread, the per-frame budgets, and every malformed or broken frame
// closing the connection with one log line.
#include "framework/net/NetModule.h"

#include <pthread.h>

#include "framework/kernel/AppServices.h"
#include "framework/kernel/ProfilerModule.h"
#include "framework/net/NetworkDefine.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::Bytes;
using CorvaTest::GameServer;
using CorvaTest::WireFrame;
using NetModuleTest::PumpUntil;

namespace
{

using Received = NetModuleTest::RecordingModule::Received;

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

std::vector<uint16_t> Protocols(const std::vector<Received>& received)
{
    std::vector<uint16_t> ids;
    for (const Received& r : received)
    {
        ids.push_back(r.protocolid);
    }
    return ids;
}

class NetModuleDataTest : public NetModuleTest::NetModuleFixture
{
protected:
    void SetUp() override
    {
        NetModuleFixture::SetUp();
        ASSERT_TRUE(ConnectTo(server));
        log.Clear();
    }

    GameServer server;
};

TEST_F(NetModuleDataTest, FramesFlowBothWaysHoweverTheyAreCut)
{
    const Bytes big(NetworkDefine::MAX_RECV_BODY_LEN, 0x5A);
    ASSERT_TRUE(server.SendFrame(2, 1, Text("one")));
    const std::vector<WireFrame> coalesced = {{2, 2, Text("two")}, {2, 3, {}}, {2, 4, Text("four")}};
    ASSERT_TRUE(server.SendCoalesced(coalesced));
    // Cut inside the header, between header and body, and inside the body.
    const std::vector<size_t> cuts = {3, 8, 10};
    ASSERT_TRUE(server.SendSplit(WireFrame{2, 5, Text("split body")}, cuts));
    ASSERT_TRUE(server.SendFrame(2, 6, big));
    DispatchReceived(6);

    ASSERT_EQ(Protocols(module2.received), (std::vector<uint16_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(module2.received[0].body, Text("one"));
    EXPECT_EQ(module2.received[1].body, Text("two"));
    EXPECT_TRUE(module2.received[2].body.empty());
    EXPECT_EQ(module2.received[3].body, Text("four"));
    EXPECT_EQ(module2.received[4].body, Text("split body"));
    EXPECT_EQ(module2.received[5].body, big) << "a body of exactly 65,536 bytes is accepted";
    EXPECT_EQ(net.RecvPackageQueueCount(), 0u);

    auto hello = Echo("hello");
    auto empty = Echo("");
    ASSERT_TRUE(net.Send(hello));
    ASSERT_TRUE(net.Send(empty));
    EXPECT_FALSE(hello) << "sent messages go back to their pool";
    EXPECT_EQ(messages.Count<NetModuleTest::EchoMessage>(), 2);
    EXPECT_TRUE(messages.Pop<NetModuleTest::EchoMessage>()->text.empty()) << "and were reset there";
    EXPECT_EQ(net.SendPackageQueueCount(), 2u);
    Step();
    const auto first = server.WaitForFrame(2, 9, 5s);
    const auto second = server.WaitForFrame(2, 9, 5s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body, Text("hello"));
    EXPECT_TRUE(second->body.empty());
    EXPECT_EQ(net.WriteIOExceptionTimes(), 0);
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
}

TEST_F(NetModuleDataTest, TheKeepAliveReturnIsTakenOnTheReceiveThreadAndNeverQueued)
{
    std::vector<std::pair<uint16_t, uint16_t>> checked;
    std::vector<std::string> threads;
    const auto check = [&](uint16_t moudleid, uint16_t protocolid)
    {
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        threads.emplace_back(name);
        checked.emplace_back(moudleid, protocolid);
        return moudleid == 3 && protocolid == 154;
    };
    // Without a check installed the module takes the keep-alive return itself; with one, the check decides.
    for (bool installed : {false, true})
    {
        SCOPED_TRACE(installed ? "installed check" : "built-in check");
        NetHooks::Current().RecvFrameCheck =
            installed ? std::function<bool(uint16_t, uint16_t)>(check) : nullptr;
        ASSERT_TRUE(ConnectTo(server));
        module3.received.clear();
        const std::vector<WireFrame> frames = {{3, 154, {}}, {3, 154, Text("body")}, {3, 7, Text("x")}};
        ASSERT_TRUE(server.SendCoalesced(frames));
        DispatchReceived(1);
        ASSERT_TRUE(server.SendFrame(3, 8));
        DispatchReceived(1);
        EXPECT_EQ(Protocols(module3.received), (std::vector<uint16_t>{7, 8}));
    }
    EXPECT_EQ(checked, (std::vector<std::pair<uint16_t, uint16_t>>{{3, 154}, {3, 154}, {3, 7}, {3, 8}}));
    EXPECT_EQ(threads, std::vector<std::string>(4, "net"));

    // A keep-alive goes out at once, before anything queued.
    auto queued = Echo("queued");
    ASSERT_TRUE(net.Send(queued));
    auto keepAlive = Echo("");
    ASSERT_TRUE(net.SendKeepAlive(keepAlive));
    EXPECT_FALSE(keepAlive);
    Step();
    const auto first = server.WaitForFrame(2, 9, 5s);
    const auto second = server.WaitForFrame(2, 9, 5s);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->body, Bytes{});
    EXPECT_EQ(second->body, Text("queued"));
}

TEST_F(NetModuleDataTest, FramesOfModuleZeroAreReadAndDropped)
{
    // The shape of the hand packet's answer, with and without body, then a frame that counts.
    const std::vector<WireFrame> frames = {{0, 0, Bytes(8, 0)}, {0, 3, {}}, {2, 1, Text("after")}};
    ASSERT_TRUE(server.SendCoalesced(frames));
    DispatchReceived(1);
    EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{1}));
    EXPECT_EQ(module2.received[0].body, Text("after"));
    EXPECT_FALSE(log.Contains("Processing received errors"));
}

TEST_F(NetModuleDataTest, TheBudgetPerFrameHoldsAndAttributeNoticesPassFree)
{
    // While a loading task runs the profiler's budget is 50 packages a frame.
    struct Loading final : ILoadingState
    {
        bool IsRunning() const override { return true; }
    };
    AppServices::Install(std::make_shared<Loading>());
    ProfilerModule::Instance().Init();
    for (int i = 0; i < 20; ++i)
    {
        Step();
        ProfilerModule::Instance().Update();
    }
    ASSERT_EQ(ProfilerModule::Instance().NetBalanceConcurrencyValue(), 50);

    struct Case
    {
        const char* name;
        bool noticesFirst;
        size_t firstFrame;
    };
    for (const Case& c : {Case{"notices first", true, 70}, Case{"notices last", false, 50}})
    {
        SCOPED_TRACE(c.name);
        module3.received.clear();
        std::vector<WireFrame> frames;
        for (int i = 0; i < 80; ++i)
        {
            const bool notice = c.noticesFirst ? i < 20 : i >= 60;
            frames.push_back(WireFrame{3, static_cast<uint16_t>(notice ? 19 : 1), {}});
        }
        ASSERT_TRUE(server.SendCoalesced(frames));
        DispatchReceived(80);
        EXPECT_EQ(module3.received.size(), c.firstFrame);
        Step();
        EXPECT_EQ(module3.received.size(), 80u);
    }

    for (int i = 0; i < 80; ++i)
    {
        auto message = Echo(std::to_string(i));
        ASSERT_TRUE(net.Send(message));
    }
    Step();
    EXPECT_EQ(net.SendPackageQueueCount(), 30u);
    ASSERT_TRUE(server.WaitForFrameCount(50, 5s));
    Step();
    EXPECT_EQ(net.SendPackageQueueCount(), 0u);
    ASSERT_TRUE(server.WaitForFrameCount(80, 5s));
    EXPECT_EQ(server.Frames().back().body, Text("79"));
    AppServices::Install(std::shared_ptr<ILoadingState>());
}

TEST_F(NetModuleDataTest, AMalformedOrBrokenFrameClosesTheConnectionWithOneLogLine)
{
    struct Case
    {
        const char* name;
        std::function<bool(GameServer&)> script;
        std::string line;
    };
    const WireFrame body{2, 5, Text("0123456789")};
    const std::vector<Case> cases = {
        {"total length 7", [](GameServer& s) { return s.SendHeader(7, 2, 5); },
         "Protocol Size Length Under Limit : 2-5-7"},
        {"total length -1", [](GameServer& s) { return s.SendHeader(-1, 2, 5); },
         "Protocol Size Length Under Limit : 2-5--1"},
        {"total length of the largest int", [](GameServer& s) { return s.SendHeader(0x7FFFFFFF, 2, 5); },
         "Protocol Size Length Over Limit : 2-5"},
        {"total length 65,545", [](GameServer& s) { return s.SendHeader(65545, 2, 5); },
         "Protocol Size Length Over Limit : 2-5"},
        {"body cut by a close", [&](GameServer& s) { return s.SendPartial(body, 12) && s.CloseConnection(); },
         "Protocol Receiving interrupted : 2-5-4-10"},
        {"header cut by a close",
         [&](GameServer& s) { return s.SendPartial(body, 5) && s.CloseConnection(); },
         "Protocol Receiving interrupted : header 5 of 8 bytes"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ConnectTo(server));
        log.Clear();
        module2.received.clear();
        ASSERT_TRUE(server.SendFrame(2, 1));
        ASSERT_TRUE(c.script(server));
        ASSERT_TRUE(PumpUntil(harness, log, [this] { return !net.IsConnected(); }));
        ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s)) << "closed on both sides";
        Step();
        EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{1})) << "the frame before still counts";
        EXPECT_EQ(log.Complaints(), (std::vector<std::string>{c.line}));
        net.Disconnect(true, 0); // joins the receive thread, which has ended already
        EXPECT_TRUE(log.Contains("关闭网络接收线程"));
    }
}

TEST_F(NetModuleDataTest, ABodyMayStallUpToFiveSecondsButNotLonger)
{
    const WireFrame frame{2, 5, Text("0123456789")};
    int reads = clock.NetReads();
    ASSERT_TRUE(server.SendPartial(frame, 11));
    ASSERT_TRUE(clock.WaitForNetReads(reads + 1, 5s)) << "the header has been read";
    clock.Advance(5000);
    ASSERT_TRUE(server.SendRest());
    DispatchReceived(1);
    EXPECT_EQ(module2.received.back().body, Text("0123456789"));
    EXPECT_TRUE(net.IsConnected());

    reads = clock.NetReads();
    ASSERT_TRUE(server.SendPartial(frame, 11));
    ASSERT_TRUE(clock.WaitForNetReads(reads + 1, 5s));
    clock.Advance(6000);
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !net.IsConnected(); }));
    EXPECT_EQ(log.Complaints(), (std::vector<std::string>{"Protocol Receiving timeout : 2-5-3-10"}));
    ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s));
}

TEST_F(NetModuleDataTest, SendingNeedsAConnectionAndAFailedWriteIsCounted)
{
    ASSERT_TRUE(server.ResetConnection());
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !net.IsConnected(); }));
    auto kept = Echo("kept");
    EXPECT_FALSE(net.Send(kept));
    ASSERT_TRUE(kept) << "the caller keeps a message that was not sent";
    EXPECT_EQ(kept->text, "kept");

    // The state still says connected until the watch or the game disconnects: the write fails.
    ProtocolPackagePool packages;
    PackagePtr package = packages.Pop(2, 9);
    EXPECT_FALSE(net.SocketSend(package));
    EXPECT_FALSE(package);
    EXPECT_EQ(packages.Count(), 1) << "the package went back to its pool";
    EXPECT_EQ(net.WriteIOExceptionTimes(), 1);
    EXPECT_TRUE(log.Contains("can not write  mid=2  pid=9"));

    ASSERT_TRUE(ConnectTo(server));
    EXPECT_EQ(net.WriteIOExceptionTimes(), 0);
    net.SetWriteIOExceptionTimes(2);
    package = packages.Pop(2, 9);
    EXPECT_TRUE(net.SocketSend(package));
    EXPECT_EQ(net.WriteIOExceptionTimes(), 0);
}

} // namespace
