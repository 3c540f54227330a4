// The asynchronous session against a loopback game server: the hand packet, frames cut by TCP, the
// per-frame budget, framed sends, the deadlines of the hand answer and of begun frames, and the
// connect's few milliseconds.
#include "framework/net/NetSession.h"

#include "framework/base/CoroutineUtility.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::Bytes;
using CorvaTest::GameServer;
using CorvaTest::WireFrame;
using NetModuleTest::RecordingModule;

namespace
{

// A session whose Connect waits for the connect to complete: the wait ends when the connect does, so
// its bound only turns a hang into a failure.
class PatientSession : public NetSession
{
public:
    // The timeout is set in the body, after the base constructor has run, so this value is the one
    // that Connect finds.
    PatientSession() : NetSession(ProtocolTcp, 65535, 65535, 1000) { m_ConnectTimeoutMSec = 60'000; }
};

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Returns once the server has answered the session's hand packet: the server reads frames only after
// writing its answer, so frames it sends from then on follow the answer on the wire.
void PassHandAnswer(NetSession& session, GameServer& server)
{
    ProtocolPackagePool pool;
    PackagePtr package = pool.Pop(7, 1);
    ASSERT_TRUE(session.SocketSend(package));
    // A failed ASSERT leaves only this helper, not the test that called it. Callers that must stop
    // as well wrap the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(server.WaitForFrame(7, 1, 5s));
}

// Gives each test a session that is connected, past its hand answer, and served by one receive and
// one send routine. Those routines belong to the fixture's own session; a test that makes another
// session must point a routine at it if its packages are to be dispatched.
class NetSessionTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        ProtocolRouter::Instance().AddListener(&module2);
        // The zone has to be known before Connect, because the hand packet carries it: the server
        // is expected to see zone 9.
        session.SetZoneID(9);
        session.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(session.IsConnected());
        PassHandAnswer(session, server);
        auto* host = CoroutineUtility::Instance();
        recv.Start(host, [this] { return session.OnRecvDispatch(); });
        send.Start(host, [this] { return session.OnSendDispatch(); });
    }

    // Connects `other` as the server's newest connection and passes its hand answer.
    void ConnectNewest(PatientSession& other)
    {
        // Taken before the connect, so the wait below can only be satisfied by a further hand
        // packet. With the fixture's session already counted, hands is 1 and the wait is for 2.
        const size_t hands = server.HandPackets().size();
        other.Connect("127.0.0.1", server.Port());
        ASSERT_TRUE(other.IsConnected());
        ASSERT_TRUE(server.WaitForHandPackets(hands + 1, 5s)) << "the server's newest connection is this one";
        PassHandAnswer(other, server);
    }

    // Members are destroyed in reverse order: the routines go before the session their lambdas
    // use, and the session goes before the server and the log.
    NetModuleTest::WaitingLog log;
    GameServer server;
    RecordingModule module2{2};
    PatientSession session;
    NetRoutine recv;
    NetRoutine send;
};

TEST_F(NetSessionTest, FramesFlowBothWaysAfterTheHandPacket)
{
    // Index 0 exists because SetUp has already waited for a frame, which the server reads only
    // after the hand packet.
    EXPECT_TRUE(server.HandPackets()[0].accepted);
    EXPECT_EQ(server.HandPackets()[0].zone, 9u);
    EXPECT_EQ(session.CurrentNetStatus(), NetStatus::NETSTATE_RUN);

    // A frame without body, and one of total length 20 whose 12-byte body comes in two parts.
    ASSERT_TRUE(server.SendFrame(2, 1));
    // The cuts are offsets into the 20-byte frame: the 8-byte head, then body bytes 0 to 5, then
    // body bytes 6 to 11.
    const std::vector<size_t> cuts = {8, 14};
    ASSERT_TRUE(server.SendSplit(WireFrame{2, 2, Text("twelve bytes")}, cuts));
    // Packages are first queued by the receive side and reach the module only in a Step. Waiting
    // for both here makes one Step enough.
    ASSERT_TRUE(session.WaitForRecvPackages(2, 5s));
    Step();
    ASSERT_EQ(module2.received.size(), 2u);
    EXPECT_EQ(module2.received[0].protocolid, 1);
    EXPECT_TRUE(module2.received[0].body.empty());
    EXPECT_EQ(module2.received[1].body, Text("twelve bytes"));

    ProtocolObjectPool messages;
    auto message = messages.Pop<NetModuleTest::EchoMessage>();
    message->text = "framed";
    ASSERT_TRUE(session.Send(message));
    // A successful Send takes the message over and leaves the caller's pointer empty; a refused
    // one leaves it filled.
    EXPECT_FALSE(message);
    Step();
    const auto frame = server.WaitForFrame(2, 9, 5s);
    ASSERT_TRUE(frame) << "outgoing packages carry the head the server reads";
    EXPECT_EQ(frame->body, Text("framed"));
    EXPECT_TRUE(session.LastSendErr().Ok());
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
}

TEST_F(NetSessionTest, TheBudgetSpreadsAFloodOverFrames)
{
    std::vector<WireFrame> frames(1500, WireFrame{2, 3, {}});
    ASSERT_TRUE(server.SendCoalesced(frames));
    // All 1500 must be queued before the first Step. Otherwise a count of 1000 could come from
    // slow arrival and not from the budget, which leaves 500 for the second Step.
    ASSERT_TRUE(session.WaitForRecvPackages(1500, 10s));
    Step();
    EXPECT_EQ(module2.received.size(), 1000u);
    Step();
    EXPECT_EQ(module2.received.size(), 1500u);
}

TEST_F(NetSessionTest, BadHeadsAndEndedConnectionsStopTheSessionWithOneLine)
{
    struct Case
    {
        const char* name;
        std::function<bool(GameServer&)> script;
        std::string line;
    };
    // A total length counts the 8-byte head, so 7 is one byte too short for even an empty body.
    // The expected lines name module, protocol and total length in that order: SendHeader(7, 2, 5)
    // gives 2-5-7.
    const std::vector<Case> cases = {
        {"total length 7", [](GameServer& s) { return s.SendHeader(7, 2, 5); },
         "Protocol Size Length Out Of Range : 2-5-7"},
        {"total length 65,545", [](GameServer& s) { return s.SendHeader(65545, 2, 5); },
         "Protocol Size Length Out Of Range : 2-5-65545"},
        {"a close", [](GameServer& s) { return s.CloseConnection(); }, "Connection to the server ended"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PatientSession other;
        ASSERT_NO_FATAL_FAILURE(ConnectNewest(other));
        // Cleared after the connect, so the single line counted below can only come from the
        // scripted ending.
        log.Clear();
        ASSERT_TRUE(c.script(server));
        ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [&] { return !other.IsConnected(); }));
        // Every connection but the fixture's own session's has ended on the server too.
        ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections() - 1, 5s));
        ASSERT_EQ(log.Complaints().size(), 1u);
        EXPECT_TRUE(log.Complaints()[0].starts_with(c.line)) << log.Complaints()[0];
        EXPECT_EQ(other.RecvPackageQueueCount(), 0u);
    }
}

TEST_F(NetSessionTest, AFloodStopsAtTheHighWaterMarkUntilDispatchDrainsTheQueue)
{
    // The marks are in place before the session is constructed and stay until the end of the test,
    // since the object outlives the session.
    const NetModuleTest::SettingsFile settings("net.recv.high.count = 50\nnet.recv.low.count = 10\n");
    PatientSession flooded;
    flooded.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(flooded.IsConnected());
    PassHandAnswer(flooded, server);
    // The fixture's receive routine is pointed at the local session, which it holds by reference.
    recv.Start(CoroutineUtility::Instance(), [&] { return flooded.OnRecvDispatch(); });
    module2.received.clear();
    std::vector<WireFrame> frames;
    for (int i = 0; i < 300; ++i)
    {
        // The bodies run from 1000 to 1299 and are all different, so a lost, repeated or reordered
        // frame shows up in the comparison below.
        frames.push_back(WireFrame{2, 3, Text(std::to_string(1000 + i))});
    }
    // The budget would take them all in a frame; no frame runs until the thread has stopped.
    ASSERT_TRUE(server.SendCoalesced(frames));
    ASSERT_TRUE(flooded.WaitForRecvPaused(10s));
    // Exactly the high mark, although all 300 frames were sent together: the other 250 stay
    // outside the queue.
    EXPECT_EQ(flooded.RecvPackageQueueCount(), 50u);
    EXPECT_TRUE(flooded.IsRecvPaused());
    // The 250 frames still outside can arrive only if draining the queue sets the receive thread
    // going again.
    ASSERT_TRUE(
        NetModuleTest::PumpUntil(harness, log, [&] { return module2.received.size() == frames.size(); }));
    for (size_t i = 0; i < frames.size(); ++i)
    {
        ASSERT_EQ(module2.received[i].body, frames[i].body) << "frame " << i;
    }
    EXPECT_TRUE(flooded.IsConnected());
    // The routine is a fixture member and outlives this function, so it must let go of the local
    // session before that is destroyed.
    recv.Stop();
}

TEST_F(NetSessionTest, AFrameThatHasBegunMayStallUpToFiveSecondsButNotLonger)
{
    struct Case
    {
        const char* name;
        size_t sent; // bytes of the 18-byte frame that come at first
        std::string line;
    };
    const WireFrame frame{2, 5, Text("0123456789")};
    // With 11 bytes sent, the head is complete and 3 of the 10 body bytes are there, hence
    // 2-5-3-10. With 1 byte, module and protocol are still unknown, so the line can only count
    // head bytes.
    for (const Case& c :
         {Case{"a body", 11, "Protocol Receiving timeout : 2-5-3-10"},
          Case{"a head after its first byte", 1, "Protocol Receiving timeout : header 1 of 8 bytes"}})
    {
        SCOPED_TRACE(c.name);
        NetModuleTest::FrozenUtcClock clock;
        PatientSession other;
        ASSERT_NO_FATAL_FAILURE(ConnectNewest(other));
        log.Clear();
        // The clock moves only once the receive thread has taken the deadline's start from it.
        ASSERT_TRUE(server.SendPartial(frame, c.sent));
        ASSERT_TRUE(other.WaitForRecvDeadline(10s));
        // Exactly 5000 ms is still in time; the rest of the frame completes it and the session
        // goes on.
        clock.Advance(5000);
        ASSERT_TRUE(server.SendRest());
        ASSERT_TRUE(other.WaitForRecvPackages(1, 10s));
        EXPECT_TRUE(other.IsConnected());

        ASSERT_TRUE(server.SendPartial(frame, c.sent));
        ASSERT_TRUE(other.WaitForRecvDeadline(10s));
        // The second frame has a deadline of its own. The 5000 ms accepted above and the 6000 ms
        // refused here enclose the limit.
        clock.Advance(6000);
        ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [&] { return !other.IsConnected(); }));
        EXPECT_EQ(log.Complaints(), (std::vector<std::string>{c.line}));
        EXPECT_EQ(other.RecvPackageQueueCount(), 1u) << "the frame before still counts";
        ASSERT_TRUE(server.WaitForClosedConnections(server.AcceptedConnections() - 1, 5s));
    }
}

class NetSessionConnect : public CorvaTest::EngineTest
{
protected:
    NetModuleTest::WaitingLog log;
};

TEST_F(NetSessionConnect, ARefusedHandPacketOrConnectFailsTheSession)
{
    NetModuleTest::WaitingLog log;
    CorvaTest::GameServerOptions options;
    // As a plain number this is 2 * 65536 + 2 = 131074, the value the log line below must show.
    options.hand.result = 0x00020002; // read as a frame: module 2, protocol 2
    GameServer refusing(options);
    PatientSession session;
    session.Connect("127.0.0.1", refusing.Port());
    // The refusal comes with the answer, after the TCP connect itself has succeeded, so the state
    // is read only once the connection has ended.
    ASSERT_TRUE(refusing.WaitForClosedConnections(1, 5s));
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(session.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    EXPECT_EQ(session.RecvPackageQueueCount(), 0u) << "the answer is never queued as a frame";
    EXPECT_TRUE(log.Contains("refused the hand packet: 131074"));

    uint16_t closedPort = 0;
    {
        // The server lives just long enough to be given a free port; after this block nothing
        // listens there and a connect is refused.
        GameServer gone;
        closedPort = gone.Port();
    }
    PatientSession refused;
    log.Clear();
    refused.Connect("127.0.0.1", closedPort);
    EXPECT_EQ(refused.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    EXPECT_TRUE(log.Contains("NETSTATE_CONNECTFAILED"));
    EXPECT_TRUE(log.Contains("Socket connect failed!"));

    ProtocolObjectPool messages;
    auto message = messages.Pop<NetModuleTest::EchoMessage>();
    EXPECT_FALSE(refused.Send(message));
    EXPECT_TRUE(message) << "the caller keeps what was not sent";
}

// A hand packet that cannot be written fails the connect: the state line first, then the write's text.
TEST_F(NetSessionConnect, AFailedHandPacketWriteSaysTheStateThenTheCause)
{
    GameServer server;
    // The connect really succeeds, but the socket is handed over with its sending half shut, so
    // the first thing to fail is the write of the hand packet.
    CorvaFramework::NetHooks::Current().SystemConnect =
        [](const Platform::Net::Endpoint& to, std::chrono::milliseconds timeout,
           const Platform::Net::TcpOptions& options) -> Platform::Net::SocketResult<Platform::Net::TcpSocket>
    {
        auto connected = Platform::Net::TcpSocket::Connect(to, timeout, options);
        if (connected.Ok())
        {
            Platform::Net::TcpSocket socket = connected.TakeValue();
            socket.Shutdown(Platform::Net::ShutdownMode::Send); // nothing can be written any more
            return socket;
        }
        return connected;
    };
    PatientSession session;
    log.Clear();
    session.Connect("127.0.0.1", server.Port());
    // Removed before the checks, because a failing ASSERT returns at once and would leave the hook
    // installed.
    CorvaFramework::NetHooks::Current().SystemConnect = nullptr;
    EXPECT_EQ(session.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    const std::vector<std::string> complaints = log.Complaints();
    // Both entries are indexed below, so the test must stop here if there are fewer.
    ASSERT_GE(complaints.size(), 2u) << log.Text();
    EXPECT_EQ(complaints[0], "NETSTATE_CONNECTFAILED");
    EXPECT_NE(complaints[1], "NETSTATE_CONNECTFAILED");
    EXPECT_TRUE(log.Contains("Socket connect failed!"));
}

TEST_F(NetSessionConnect, TheHandAnswerMayTakeFifteenSecondsButNotLonger)
{
    CorvaTest::GameServerOptions options;
    // The server never answers by itself; the test sends the answer when the clock stands where it
    // wants it.
    options.hand.mode = CorvaTest::HandReplyMode::Never;
    GameServer silent(options);
    NetModuleTest::FrozenUtcClock clock;
    {
        PatientSession late;
        late.Connect("127.0.0.1", silent.Port());
        ASSERT_TRUE(silent.WaitForHandPackets(1, 5s));
        ASSERT_TRUE(late.WaitForRecvDeadline(10s));
        // The bound is inclusive: an answer at 15000 ms is accepted, while the second session is
        // given up at 15001.
        clock.Advance(15000);
        ASSERT_TRUE(silent.SendRaw(CorvaTest::EncodeHandAnswer(0, 0, 0)));
        // A frame behind the answer shows that the answer was taken as such and that the session
        // went on to read frames.
        ASSERT_TRUE(silent.SendFrame(2, 1));
        ASSERT_TRUE(late.WaitForRecvPackages(1, 10s));
        EXPECT_EQ(late.CurrentNetStatus(), NetStatus::NETSTATE_RUN);
    }
    log.Clear();
    PatientSession waiting;
    waiting.Connect("127.0.0.1", silent.Port());
    // The count covers the whole life of the server: the first hand packet was the earlier
    // session's.
    ASSERT_TRUE(silent.WaitForHandPackets(2, 5s));
    ASSERT_TRUE(waiting.WaitForRecvDeadline(10s));
    clock.Advance(15001);
    ASSERT_TRUE(NetModuleTest::PumpUntil(harness, log, [&] { return !waiting.IsConnected(); }));
    EXPECT_EQ(waiting.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    EXPECT_EQ(log.Complaints(),
              (std::vector<std::string>{"The server 127.0.0.1:" + std::to_string(silent.Port()) +
                                        " did not answer the hand packet within 15000 ms"}));
    ASSERT_TRUE(silent.WaitForClosedConnections(2, 5s));
}

TEST_F(NetSessionConnect, AConnectThatTakesLongerThanFiveMillisecondsIsGivenUp)
{
    GameServer server;
    NetModuleTest::HeldConnector held("net-session");
    NetHooks::Current().SystemConnect = held.Hook();
    // A plain NetSession, since PatientSession would raise the very timeout under test.
    NetSession session(NetSession::ProtocolTcp, 65535, 65535, 1000);
    EXPECT_FALSE(session.IsInvalid());
    session.Connect("127.0.0.1", server.Port());
    ASSERT_TRUE(held.WaitUntilHeld(1)) << "Connect returned while the connect is held";
    EXPECT_EQ(session.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    EXPECT_EQ(log.Complaints(), (std::vector<std::string>{"Socket connect timeout."}));

    // The connect completes after all, for a session that gave it up.
    held.Release();
    // The checks below mean something only after the late connect has run to its end; earlier they
    // would pass without it having had a chance to change the session.
    ASSERT_TRUE(held.WaitUntilLetGo(1)) << "the worker has ended";
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(session.CurrentNetStatus(), NetStatus::NETSTATE_CONNECTFAILED);
    EXPECT_EQ(log.Complaints().size(), 1u);
    // The late connection was dropped without a hand packet being written to it.
    EXPECT_TRUE(server.HandPackets().empty());
    EXPECT_NE(session.ID(), NetSession(NetSession::ProtocolTcp, 0, 0, 0).ID());
    // The id is the first 8 bytes of a version-4 GUID: its top byte carries the version.
    EXPECT_EQ(static_cast<uint64_t>(session.ID()) >> 60, 4u);
}

} // namespace
