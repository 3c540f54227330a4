// The data path against a loopback game server: frames in both directions however TCP cuts them,
// frames taken on the receive thread, the per-frame budgets, handlers that throw, every malformed,
// stalled or broken frame closing the connection with one log line, the receive queue's high-water
// mark and a peer that stops reading.
#include "framework/net/NetModule.h"

#include <iterator>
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
using NetModuleTest::Notice;
using NetModuleTest::Protocols;
using NetModuleTest::PumpUntil;
using NetModuleTest::SettingsFile;

namespace
{

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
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
        // Reported in the frame that finds the connection closed and its frames handed on, without
        // the clock moving: not by the connection watch, which needs more than five seconds.
        ASSERT_TRUE(PumpUntil(harness, log, [this] { return NoticeCount(NetNotice::Disconnected) == 1; }));
        EXPECT_EQ(notices.back(), (Notice{NetNotice::Disconnected, {0}}));
        EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_INI);
        EXPECT_TRUE(log.Contains("关闭网络接收线程"));
        ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s))
            << "closed on both sides";
        EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{1})) << "the frame before still counts";
        EXPECT_EQ(log.Complaints(), (std::vector<std::string>{c.line}));
    }
}

TEST_F(NetModuleDataTest, AHeaderOrBodyMayStallUpToFiveSecondsButNotLonger)
{
    struct Case
    {
        const char* name;
        size_t sent; // bytes of the 18-byte frame that come at first
        std::string line;
    };
    const WireFrame frame{2, 5, Text("0123456789")};
    for (const Case& c :
         {Case{"a body", 11, "Protocol Receiving timeout : 2-5-3-10"},
          Case{"a header after its first byte", 1, "Protocol Receiving timeout : header 1 of 8 bytes"}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(ConnectTo(server));
        log.Clear();
        module2.received.clear();
        // The clock moves only once the receive thread has taken the deadline's start from it.
        ASSERT_TRUE(server.SendPartial(frame, c.sent));
        ASSERT_TRUE(net.WaitForRecvDeadline(10s));
        clock.Advance(5000);
        ASSERT_TRUE(server.SendRest());
        DispatchReceived(1);
        ASSERT_EQ(module2.received.size(), 1u);
        EXPECT_EQ(module2.received.back().body, Text("0123456789"));
        EXPECT_TRUE(net.IsConnected());

        ASSERT_TRUE(server.SendPartial(frame, c.sent));
        ASSERT_TRUE(net.WaitForRecvDeadline(10s));
        clock.Advance(6000);
        ASSERT_TRUE(PumpUntil(harness, log, [this] { return NoticeCount(NetNotice::Disconnected) == 1; }));
        EXPECT_EQ(log.Complaints(), (std::vector<std::string>{c.line}));
        ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections(), 5s));
        EXPECT_EQ(module2.received.size(), 1u);
    }
}

TEST_F(NetModuleDataTest, AHandlerThatThrowsAnythingCostsOnlyItsOwnPackage)
{
    module2.throws = {{13, NetModuleTest::RecordingModule::Throw::Int},
                      {14, NetModuleTest::RecordingModule::Throw::StdException}};
    const std::vector<WireFrame> frames = {{2, 13, {}}, {2, 14, {}}, {2, 1, Text("after")}};
    ASSERT_TRUE(server.SendCoalesced(frames));
    DispatchReceived(3);
    EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{13, 14, 1}));
    const auto complaints = log.Complaints();
    ASSERT_EQ(complaints.size(), 2u);
    EXPECT_TRUE(complaints[0].starts_with("unknown exception : not derived from std::exception --2,13"))
        << complaints[0];
    EXPECT_TRUE(complaints[1].starts_with("std.runtime_error : handler failed --2,14")) << complaints[1];
    // The next frame is still dispatched, and the packages went back to the receive pool.
    ASSERT_TRUE(server.SendFrame(2, 2));
    DispatchReceived(1);
    EXPECT_EQ(Protocols(module2.received), (std::vector<uint16_t>{13, 14, 1, 2}));
    EXPECT_TRUE(net.IsConnected());

    // A main-thread step of the module whose notice throws a value of no exception type.
    throwOnNotice = true;
    ASSERT_TRUE(ConnectTo(server));
    throwOnNotice = false;
    ASSERT_TRUE(server.SendFrame(2, 3));
    DispatchReceived(1);
    EXPECT_EQ(module2.received.back().protocolid, 3);
    EXPECT_EQ(log.Count("A network action on the main thread failed"), 1u);
}

TEST_F(NetModuleDataTest, AFloodStopsAtTheHighWaterMarkUntilDispatchDrainsTheQueue)
{
    struct Case
    {
        const char* name;
        std::string settings;
        size_t bodySize;
        size_t mark; // packages queued when the receive thread stops reading
    };
    const std::vector<Case> cases = {
        {"count", "net.recv.high.count = 100\nnet.recv.low.count = 40\n", 4, 100},
        // 100 bytes a frame on the wire: the 20th reaches 2,000.
        {"bytes", "net.recv.high.bytes = 2000\nnet.recv.low.bytes = 1000\n", 92, 20},
    };
    constexpr size_t kFrames = 500;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SettingsFile settings(c.settings);
        ASSERT_TRUE(ConnectTo(server));
        module2.received.clear();
        std::vector<WireFrame> frames;
        for (size_t i = 0; i < kFrames; ++i)
        {
            std::string body = std::to_string(1000 + i);
            body.resize(c.bodySize, '.');
            frames.push_back(WireFrame{2, 7, Text(body)});
        }
        ASSERT_TRUE(server.SendCoalesced(frames));
        // No frame is dispatched meanwhile: the queue stops at the mark and the thread waits.
        ASSERT_TRUE(net.WaitForRecvPaused(10s));
        EXPECT_EQ(net.RecvPackageQueueCount(), c.mark);
        EXPECT_TRUE(net.IsRecvPaused());
        EXPECT_TRUE(module2.received.empty());

        ASSERT_TRUE(PumpUntil(harness, log, [&] { return module2.received.size() == kFrames; }));
        for (size_t i = 0; i < kFrames; ++i)
        {
            ASSERT_EQ(module2.received[i].body, frames[i].body) << "frame " << i;
        }
        EXPECT_TRUE(net.IsConnected());
        EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
    }
}

TEST_F(NetModuleDataTest, BodiesReadInPlaceStayIntactWhileLaterReadsGoOnBehindThem)
{
    // Several receive blocks' worth of frames of every length, cut wherever TCP cuts them. The first
    // round is all queued before any is dispatched, so every block is still read while the thread
    // needs room; the second dispatches as frames come, so blocks are written over again.
    constexpr size_t kFrames = 3000;
    std::vector<WireFrame> frames;
    for (size_t i = 0; i < kFrames; ++i)
    {
        Bytes body((i * 37) % 211, 0);
        for (size_t b = 0; b < body.size(); ++b)
        {
            body[b] = static_cast<uint8_t>(i + b * 7);
        }
        frames.push_back(WireFrame{2, static_cast<uint16_t>(i % 7), std::move(body)});
    }
    for (const bool dispatchAsTheyCome : {false, true})
    {
        SCOPED_TRACE(dispatchAsTheyCome ? "dispatched as they come" : "all queued first");
        module2.received.clear();
        ASSERT_TRUE(server.SendCoalesced(frames));
        if (!dispatchAsTheyCome)
        {
            ASSERT_TRUE(net.WaitForRecvPackages(kFrames, 10s)) << net.RecvPackageQueueCount() << " queued";
        }
        ASSERT_TRUE(PumpUntil(harness, log, [&] { return module2.received.size() == kFrames; }));
        for (size_t i = 0; i < kFrames; ++i)
        {
            ASSERT_EQ(module2.received[i].protocolid, frames[i].protocolId) << "frame " << i;
            ASSERT_EQ(module2.received[i].body, frames[i].body) << "frame " << i;
        }
    }
    EXPECT_TRUE(net.IsConnected());
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
}

TEST_F(NetModuleDataTest, APeerThatStopsReadingNeverHoldsUpAFrame)
{
    // A peer whose window stays small: the sockets take far less than the outbound buffer's 1 MiB.
    CorvaTest::GameServerOptions options;
    options.receiveBufferSize = 131072;
    GameServer slow(options);
    ASSERT_TRUE(ConnectTo(slow));
    log.Clear();
    slow.StopReading();
    auto marker = Echo("marker");
    ASSERT_TRUE(net.Send(marker));
    Step();
    ASSERT_TRUE(slow.WaitForReadingStopped(1, 5s)) << "the server read the marker and stopped";
    const size_t framesSeen = slow.Frames().size();

    // Every send and every frame returns while the peer takes nothing, until the buffer refuses.
    const std::string big(60000, 'x');
    const auto sendUntilRefused = [&]
    {
        for (int i = 0; i < 400; ++i)
        {
            auto message = Echo(big);
            const int32_t spares = messages.Count<NetModuleTest::EchoMessage>();
            if (!net.Send(message))
            {
                EXPECT_TRUE(message) << "a refused message stays with the caller";
                EXPECT_EQ(message->text, big) << "untouched";
                message.reset();
                EXPECT_EQ(messages.Count<NetModuleTest::EchoMessage>(), spares) << "and is not pooled";
                return true;
            }
            Step();
        }
        return false;
    };
    ASSERT_TRUE(sendUntilRefused());
    // Once the writer waits for the peer the sockets are nearly full; what it wrote meanwhile left room
    // for a few more, and the kernel may still take a little (its send buffer grows on its own), so a
    // later send can be accepted again. Refusals log one line per stretch, however the stretches fall.
    ASSERT_TRUE(net.WaitForSendStalled(10s));
    ASSERT_TRUE(sendUntilRefused());
    size_t lines = log.Count("Send buffer full, send refused  mid=2  pid=9");
    EXPECT_GE(lines, 1u);
    bool refusedBefore = true;
    for (int i = 0; i < 3; ++i)
    {
        auto message = Echo(big);
        const bool refused = !net.Send(message);
        lines += refused && !refusedBefore ? 1 : 0;
        refusedBefore = refused;
        Step();
    }
    EXPECT_EQ(log.Count("Send buffer full, send refused"), lines) << "one line for a stretch of refusals";
    EXPECT_GT(net.SendBufferedBytes(), 0u) << "frames ended with frames still waiting for the peer";
    EXPECT_EQ(slow.Frames().size(), framesSeen);
    EXPECT_TRUE(net.IsConnected());

    // The stream deadline runs on the network's clock from the hand-over of each frame; the frames
    // still waiting were all handed over before the clock passes it.
    clock.Advance(15001);
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return NoticeCount(NetNotice::Disconnected) == 1; }));
    EXPECT_EQ(notices.back(), (Notice{NetNotice::Disconnected, {0}}));
    EXPECT_EQ(net.WriteIOExceptionTimes(), 1);
    const auto complaints = log.Complaints();
    EXPECT_EQ(complaints.size(), lines + 1) << complaints.back();
    EXPECT_EQ(
        complaints.back(),
        "timed out : send: the frame was not out within the stream deadline ----len = 60008  mid=2  pid=9");
    Step(3);
    EXPECT_EQ(NoticeCount(NetNotice::Disconnected), 1u);
    slow.ResumeReading();
}

TEST_F(NetModuleDataTest, TheKeepAliveOvertakesFramesThatWaitForTheWriter)
{
    CorvaTest::GameServerOptions options;
    options.receiveBufferSize = 131072;
    GameServer slow(options);
    ASSERT_TRUE(ConnectTo(slow));
    slow.StopReading();
    auto marker = Echo("marker");
    ASSERT_TRUE(net.Send(marker));
    Step();
    ASSERT_TRUE(slow.WaitForReadingStopped(1, 5s));
    // Frames numbered in their bodies until the outbound buffer refuses one: the kernel's send buffer
    // grows on its own, so only a refusal shows that the sockets are full and the writer holds the rest.
    // Every frame has one size, so the buffer's room left at the refusal still takes a keep-alive.
    int frames = 0;
    for (; frames < 400; ++frames)
    {
        std::string text = std::to_string(frames);
        text.resize(60000, '.');
        auto message = Echo(text);
        if (!net.Send(message))
        {
            break;
        }
        Step();
    }
    ASSERT_LT(frames, 400) << "the outbound buffer never filled";
    ASSERT_TRUE(net.WaitForSendStalled(10s));
    auto keepAlive = Echo("");
    ASSERT_TRUE(net.SendKeepAlive(keepAlive));
    // The server reads nothing until it resumes, so this count is settled.
    const size_t before = slow.Frames().size();
    slow.ResumeReading();
    ASSERT_TRUE(slow.WaitForFrameCount(before + static_cast<size_t>(frames) + 1, 60s));
    std::vector<std::string> order;
    std::string seen;
    for (const auto& frame : slow.Frames())
    {
        seen += std::to_string(frame.moduleId) + "/" + std::to_string(frame.protocolId) + ":" +
                std::to_string(frame.body.size()) + " ";
        if (frame.moduleId == 2 && frame.protocolId == 9 && frame.body != Text("marker"))
        {
            order.push_back(frame.body.empty() ? "keep-alive"
                                               : std::string(frame.body.begin(), frame.body.begin() + 3));
        }
    }
    ASSERT_EQ(order.size(), static_cast<size_t>(frames + 1)) << "frames seen: " << seen;
    EXPECT_NE(order.back(), "keep-alive") << "it went before the frames still waiting in the writer";
    EXPECT_NE(order.front(), "keep-alive") << "what the sockets held already went first";
    std::vector<std::string> numbered;
    std::copy_if(order.begin(), order.end(), std::back_inserter(numbered),
                 [](const std::string& item) { return item != "keep-alive"; });
    for (int i = 0; i < frames; ++i)
    {
        std::string head = std::to_string(i);
        head.resize(3, '.');
        ASSERT_EQ(numbered[static_cast<size_t>(i)], head) << "the other frames keep their order";
    }
}

TEST_F(NetModuleDataTest, SendingNeedsAConnectionAndASuccessfulWriteClearsTheFailureCount)
{
    ASSERT_TRUE(server.ResetConnection());
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return NoticeCount(NetNotice::Disconnected) == 1; }));
    EXPECT_EQ(log.Complaints().size(), 1u) << "the reset is said once";
    auto refused = Echo("refused");
    const int32_t spares = messages.Count<NetModuleTest::EchoMessage>();
    EXPECT_FALSE(net.Send(refused));
    ASSERT_TRUE(refused) << "a message that was not sent stays with the caller";
    EXPECT_EQ(refused->text, "refused");
    refused.reset();
    EXPECT_EQ(messages.Count<NetModuleTest::EchoMessage>(), spares) << "and is not pooled";
    auto keepAlive = Echo("");
    EXPECT_FALSE(net.SendKeepAlive(keepAlive));
    EXPECT_TRUE(keepAlive);

    ProtocolPackagePool packages;
    PackagePtr package = packages.Pop(2, 10);
    EXPECT_FALSE(net.SocketSend(package));
    EXPECT_FALSE(package);
    EXPECT_EQ(packages.Count(), 1) << "the package went back to its pool";

    ASSERT_TRUE(ConnectTo(server));
    EXPECT_EQ(net.WriteIOExceptionTimes(), 0);
    net.SetWriteIOExceptionTimes(2);
    package = packages.Pop(2, 10);
    EXPECT_TRUE(net.SocketSend(package));
    EXPECT_FALSE(package);
    ASSERT_TRUE(server.WaitForFrame(2, 10, 5s));
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return net.WriteIOExceptionTimes() == 0; }));
}

} // namespace

namespace
{

// The exit request shares the keep-alive's path: written at once, ahead of the queue, with no frame
// of the send routine; after a disconnect it is refused and stays with the caller.
TEST_F(NetModuleDataTest, TheExitRequestIsWrittenAtOnceAheadOfTheQueue)
{
    auto queued = Echo("queued");
    ASSERT_TRUE(net.Send(queued));
    auto exit = Echo("exit");
    ASSERT_TRUE(net.SendExitGame(exit));
    EXPECT_FALSE(exit) << "back in its pool";
    const auto first = server.WaitForFrame(2, 9, 5s);
    ASSERT_TRUE(first.has_value()) << "no frame was needed";
    EXPECT_EQ(first->body, Text("exit"));
    Step();
    const auto second = server.WaitForFrame(2, 9, 5s);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->body, Text("queued"));

    net.Disconnect(true, 0);
    auto late = Echo("late");
    EXPECT_FALSE(net.SendExitGame(late));
    EXPECT_TRUE(late);
    Step();
    EXPECT_EQ(server.Frames().size(), 2u);
}

} // namespace
