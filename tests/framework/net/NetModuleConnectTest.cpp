// Connecting: the candidate list, the probe's choice, the hand packet and its answer, failure reports,
// disconnecting and the connection watch, against loopback game servers.
#include "framework/net/NetModule.h"

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/SCliHandPkg.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/InGameClient.h"
#include "tests/framework/net/NetModuleFixture.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::GameServer;
using CorvaTest::HandAnswer;
using NetModuleTest::Notice;
using NetModuleTest::PumpUntil;

namespace
{

class NetModuleConnectTest : public NetModuleTest::NetModuleFixture
{
protected:
    // The candidate list's log line of a Connect, which is written at once.
    std::string CandidateLine(const std::string& ip, int32_t port)
    {
        log.Clear();
        net.Connect(ip, port);
        for (const auto& line : log.Lines())
        {
            if (line.text.starts_with("IPS:"))
            {
                return line.text;
            }
        }
        return "";
    }

    void TearDown() override
    {
        OEMServerListDataPool::Instance().Clear();
        NetModuleTest::NetModuleFixture::TearDown();
    }

    // The downloaded OEM server list holds these address entries, read through the hook the launcher
    // tables install; one more entry names the list's server, never a requested address.
    static void OemList(const std::vector<OEMServerIPEntry>& entries)
    {
        CorvaTables::RegisterLauncherTables();
        std::string ips;
        for (const OEMServerIPEntry& entry : entries)
        {
            std::string pairs;
            for (const auto& [host, port] : entry.ip_ports)
            {
                pairs += (pairs.empty() ? "" : ";") + host + ":" + port;
            }
            ips += "<ip id=\"" + entry.id + "\">" + pairs + "</ip>";
        }
        const std::string document =
            "<?xml version=\"1.0\" encoding=\"GB2312\"?><root>"
            "<autopatch><ver>3</ver></autopatch><groups>"
            "<group id=\"1\" expand=\"True\" fcolor=\"ffffff\" hcolor=\"ffffff\">G</group>"
            "</groups><ips>" +
            ips +
            "<ip id=\"list\">127.9.9.9:1</ip></ips><serverlistv2>"
            "<server id=\"101\" groupid=\"1\" ip=\"list\" clientname=\"S\"/>"
            "</serverlistv2></root>";
        ASSERT_EQ(OEMServerListDataPool::Instance().FromDocument(document),
                  CorvaFramework::LoadResult::Success());
        ASSERT_NE(OEMServerListDataPool::Instance().Oem(), nullptr);
    }
};

TEST_F(NetModuleConnectTest, TheHandPacketIsCheckedByTheServerBeforeTheConnectionCounts)
{
    GameServer server;
    net.SetZoneID(7);
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    clock.Advance(1000);
    Step(5);
    EXPECT_EQ(server.AcceptedConnections(), 0u) << "nothing is probed or attempted within the first second";
    EXPECT_FALSE(net.IsConnected());

    clock.Advance(1);
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Connected, {}}}));
    EXPECT_TRUE(net.IsConnected());
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_RUN);
    EXPECT_EQ(net.CurrentIP(), "127.0.0.1");
    EXPECT_EQ(net.CurrentPort(), server.Port());
    EXPECT_EQ(net.TcpClientConnectedState(),
              "m_TcpClient.Client.Connected: True , m_TcpClient.Connected :True");
    EXPECT_TRUE(net.IsConnectNormal());

    // The probe's connection, then the module's own: both began with the 12-byte hand packet.
    const auto hands = server.HandPackets();
    ASSERT_EQ(hands.size(), 2u);
    for (const auto& hand : hands)
    {
        EXPECT_TRUE(hand.accepted);
        EXPECT_EQ(hand.length, 12);
        EXPECT_EQ(hand.version, 1u);
        EXPECT_EQ(hand.zone, 7u);
    }
    const auto bytes = SCliHandPkg{1, 7}.Encode();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<uint8_t>{0x0C, 0, 0, 0, 1, 0, 0, 0, 7, 0, 0, 0}));
    EXPECT_TRUE(log.Contains("连接成功"));
    EXPECT_TRUE(log.Complaints().empty()) << log.Complaints().front();
}

TEST_F(NetModuleConnectTest, CandidatesAreTheRequestedAddressAndItsOemEntry)
{
    struct Case
    {
        const char* name;
        std::vector<OEMServerIPEntry> entries;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"no entry matches",
         {{"1", {{"127.9.0.1", "4000"}, {"127.9.0.2", "4000"}}}},
         "IPS:127.0.0.1 - PORTS:4000 - "},
        {"a port with a leading zero is another text",
         {{"1", {{"127.0.0.1", "04000"}, {"127.9.0.2", "4000"}}}},
         "IPS:127.0.0.1 - PORTS:4000 - "},
        {"the first match only, repeats kept",
         {{"1", {}},
          {"2",
           {{"127.0.0.1", "4000"}, {"127.9.0.2", "4001"}, {"127.9.0.2", "4001"}, {"game.example", "4002"}}},
          {"3", {{"127.0.0.1", "4000"}, {"127.9.0.9", "4009"}}}},
         "IPS:127.0.0.1 - 127.9.0.2 - 127.9.0.2 - game.example - PORTS:4000 - 4001 - 4001 - 4002 - "},
        {"bad entries are kept: their attempts fail as refused ones do",
         {{"1",
           {{"127.0.0.1", "4000"},
            {"bad host!", "4001"},
            {"127.9.0.3", "0"},
            {"127.9.0.4", "65536"},
            {"127.9.0.5", "port"},
            {"127.9.0.6", "65535"}}}},
         "IPS:127.0.0.1 - bad host! - 127.9.0.3 - 127.9.0.4 - 127.9.0.5 - 127.9.0.6 - "
         "PORTS:4000 - 4001 - 0 - 65536 - port - 65535 - "},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OemList(c.entries);
        EXPECT_EQ(CandidateLine("127.0.0.1", 4000), c.line);
    }
    OemList({});
    // The requested address is always first, whatever it is.
    EXPECT_EQ(CandidateLine("127.0.0.1", 0), "IPS:127.0.0.1 - PORTS:0 - ");
}

TEST_F(NetModuleConnectTest, WithoutAValidAddressTheFailureIsReportedWithTheFlag)
{
    struct Case
    {
        const char* name;
        std::vector<OEMServerIPEntry> entries;
        int64_t probeWaitMs; // the clock past the choice's first second, for testers that never finish
        std::string box;
    };
    // Every unusable candidate is probed and counted in the probe's note, none as a hand time-out; a port
    // text that is no number never finishes its tester, and the probe's deadline (3,000 ms) covers it.
    const std::vector<Case> cases = {
        {"the requested address alone", {}, 0, "服务器连接异常（错误码：0-1）"},
        {"with its OEM entry",
         {{"1", {{"no such host!", "4000"}, {"127.9.0.3", "0"}, {"127.9.0.4", "port"}}}},
         3000,
         "服务器连接异常（错误码：0-3）"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OemList(c.entries);
        notices.clear();
        log.Clear();
        std::vector<std::string> boxes;
        NetHooks::Current().DisplaySystemBox = [&](const std::string& text, std::function<void(bool)>)
        { boxes.push_back(text); };
        ASSERT_TRUE(net.Connect("no such host!", 4000));
        clock.Advance(1001);
        if (c.probeWaitMs > 0)
        {
            Step(2); // the probe starts, its testers fail or wait
            EXPECT_TRUE(notices.empty());
            clock.Advance(c.probeWaitMs);
        }
        ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));
        EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 1}}}));
        EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_TEST_FAILED);
        EXPECT_EQ(boxes, (std::vector<std::string>{c.box}));
        EXPECT_TRUE(log.Contains("当前不在游戏中...."));
    }
}

TEST_F(NetModuleConnectTest, EveryCandidateRefusingGivesFourAttemptsAndOneReport)
{
    // Three servers answer the probe, the middle one least loaded, then refuse the module's own hand
    // packets with a code that read as a frame would be module 2, protocol 9.
    std::vector<std::unique_ptr<GameServer>> servers;
    for (int32_t load : {30, 10, 20})
    {
        CorvaTest::GameServerOptions options;
        options.hand = HandAnswer{0, load, 0};
        servers.push_back(std::make_unique<GameServer>(options));
    }
    OemList({{"1",
              {{"127.0.0.1", std::to_string(servers[0]->Port())},
               {"127.0.0.1", std::to_string(servers[1]->Port())},
               {"127.0.0.1", std::to_string(servers[2]->Port())}}}});
    std::function<void(bool)> answerBox;
    std::string boxText;
    NetHooks::Current().DisplaySystemBox = [&](const std::string& text, std::function<void(bool)> result)
    {
        boxText = text;
        answerBox = std::move(result);
    };
    int selectServer = 0;
    NetHooks::Current().GoToSelectServer = [&] { ++selectServer; };

    // The module's first attempt waits inside its connect until the servers have changed their answer.
    NetModuleTest::HeldConnector held("net-connect");
    NetHooks::Current().SystemConnect = held.Hook();
    ASSERT_TRUE(net.Connect("127.0.0.1", servers[0]->Port()));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return held.Held() == 1; }));
    for (auto& server : servers)
    {
        ASSERT_EQ(server->HandPackets().size(), 1u) << "the probe's";
        server->SetHandAnswer(HandAnswer{0x00090002, 0, 0});
    }
    held.Release();
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));

    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 0}}}));
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_TEST_FAILED);
    EXPECT_FALSE(net.IsConnected());
    // The probe's choice (the second server), then the whole list from its first entry.
    EXPECT_EQ(servers[0]->HandPackets().size(), 2u);
    EXPECT_EQ(servers[1]->HandPackets().size(), 3u);
    EXPECT_EQ(servers[2]->HandPackets().size(), 2u);
    EXPECT_EQ(log.Count("refused the hand packet"), 4u);
    EXPECT_EQ(log.Count("所有IP连接失败！！！"), 1u);
    EXPECT_TRUE(module2.received.empty()) << "a refusal is never dispatched";

    EXPECT_EQ(boxText, "服务器连接异常（错误码：0-3）");
    ASSERT_TRUE(answerBox);
    answerBox(false);
    EXPECT_EQ(selectServer, 0);
    answerBox(true);
    EXPECT_EQ(selectServer, 1);
}

TEST_F(NetModuleConnectTest, DisconnectJoinsTheReceiveThreadAndNotifiesOnlyWhenAsked)
{
    GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    notices.clear();
    net.Disconnect(true, 5);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_INI);
    EXPECT_EQ(net.TcpClientConnectedState(), "m_TcpClient is null");
    EXPECT_TRUE(log.Contains("关闭网络接收线程"));
    ASSERT_TRUE(server.WaitForClosedConnections(2, 5s));

    ASSERT_TRUE(ConnectTo(server));
    notices.clear();
    net.Disconnect(false, 7);
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Disconnected, {7}}}));
    EXPECT_TRUE(log.Contains("发送了消息 FM.Disconnected"));
    ASSERT_TRUE(server.WaitForClosedConnections(4, 5s));
}

TEST_F(NetModuleConnectTest, ADisconnectDuringTheConnectCancelsIt)
{
    GameServer server;
    NetModuleTest::HeldConnector held("net-connect"); // the module's own attempts, not the probe's
    NetHooks::Current().SystemConnect = held.Hook();
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return held.Held() == 1; }));
    EXPECT_TRUE(net.IsConnecting());

    net.Disconnect(false, 0);
    EXPECT_EQ(held.Held(), 1u) << "Disconnect returned while the worker is still inside the system's connect";
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_INI);
    held.Release(); // the connect now succeeds, for an attempt that nobody wants any more
    ASSERT_TRUE(held.WaitUntilLetGo(1)) << "the worker has ended";
    Step(3); // anything it could have queued for the main thread would run now
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Disconnected, {0}}}))
        << "no report from the cancelled attempt";
    EXPECT_EQ(server.HandPackets().size(), 1u) << "only the probe's: the cancelled attempt wrote nothing";
    EXPECT_FALSE(net.IsConnected());
}

TEST_F(NetModuleConnectTest, AReleaseWhileAWorkerIsInsideTheConnectLeavesItNothingToTouch)
{
    GameServer server;
    NetModuleTest::HeldConnector held("net-connect");
    NetHooks::Current().SystemConnect = held.Hook();
    auto other = std::make_unique<NetModule>();
    other->Initialization();
    CoroutineUtility::Instance()->StartRoutine([&] { return other->Start(); });
    Step();
    ASSERT_TRUE(other->Connect("127.0.0.1", server.Port()));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return held.Held() == 1; }));
    other->Release();
    other.reset(); // the module is gone while its worker still waits in the connect
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Disconnected, {0}}}));
    held.Release();
    ASSERT_TRUE(held.WaitUntilLetGo(1)) << "the worker has ended without touching the module";
    Step(3);
    EXPECT_EQ(notices.size(), 1u);
    EXPECT_EQ(server.HandPackets().size(), 1u) << "only the probe's";
}

TEST_F(NetModuleConnectTest, ASecondConnectWhileTheFirstIsChoosingReplacesIt)
{
    GameServer server;
    // The first probe's tester is held inside its connect, so the first Connect is still choosing.
    NetModuleTest::HeldConnector held("127.0.0.1:");
    NetHooks::Current().SystemConnect = held.Hook();
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    clock.Advance(1001);
    Step(); // the first probe starts
    ASSERT_TRUE(held.WaitUntilHeld(1));
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    held.Release(); // the first tester's connect completes for a probe that has been stopped
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::Connected, {}}}));
    EXPECT_EQ(log.Count("------->>>最终找到最优IP是"), 1u) << "only the second probe reported\n"
                                                           << log.Text();
    EXPECT_EQ(log.Count("开始连接["), 1u) << "the first Connect made no attempt of its own";
    // The second probe's and the connection's: the stopped tester wrote nothing once connected.
    EXPECT_EQ(server.HandPackets().size(), 2u);
    EXPECT_TRUE(net.IsConnected());
}

// A failure report already queued survives a Disconnect in the same frame: the game still hears FM.NoNet
// and the player still gets the box. An attempt's deadline stands while it runs and is cleared at its end.
TEST_F(NetModuleConnectTest, AQueuedFailureReportSurvivesADisconnectInTheSameFrame)
{
    std::vector<std::string> boxes;
    NetHooks::Current().DisplaySystemBox = [&](const std::string& text, std::function<void(bool)>)
    { boxes.push_back(text); };
    uint16_t closedPort = 0;
    {
        GameServer gone;
        closedPort = gone.Port();
    }
    ASSERT_TRUE(net.Connect("127.0.0.1", closedPort));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log,
                          [this] { return net.CurrentNetStatus() == NetStatus::NETSTATE_TEST_FAILED; }));
    ASSERT_TRUE(notices.empty()) << "the report waits for the next frame";
    net.Disconnect(true, 0);
    Step();
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 1}}}));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(net.ConnectTimeout(), 0);

    // A connect that is under way has its deadline, CONNECT_WAIT_TIME after its start.
    GameServer server;
    NetModuleTest::HeldConnector held("net-connect");
    NetHooks::Current().SystemConnect = held.Hook();
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return held.Held() == 1; }));
    EXPECT_EQ(net.ConnectTimeout(), NetworkUtility::GetTickCountM() + 1000);
    held.Release();
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return net.IsConnected(); }));
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return net.ConnectTimeout() == 0; }));
}

TEST_F(NetModuleConnectTest, AFailedConnectInTheGameShowsNoBox)
{
    AppServices::Install(std::shared_ptr<IGameClient>(std::make_shared<CorvaTest::InGameClient>()));
    int boxes = 0;
    NetHooks::Current().DisplaySystemBox = [&](const std::string&, std::function<void(bool)>) { ++boxes; };
    uint16_t closedPort = 0;
    {
        GameServer gone;
        closedPort = gone.Port();
    }
    ASSERT_TRUE(net.Connect("127.0.0.1", closedPort));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 1}}}));
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_TEST_FAILED);
    EXPECT_TRUE(log.Contains("当前在游戏中...."));
    EXPECT_FALSE(log.Contains("当前不在游戏中...."));
    EXPECT_EQ(boxes, 0);
    AppServices::Install(std::shared_ptr<IGameClient>());
}

TEST_F(NetModuleConnectTest, TheHandAnswerHasTheProbesDeadline)
{
    GameServer server;
    // The probe is answered; the module's attempt waits inside its connect until the server is silent.
    NetModuleTest::HeldConnector held("net-connect");
    NetHooks::Current().SystemConnect = held.Hook();
    ASSERT_TRUE(net.Connect("127.0.0.1", server.Port()));
    clock.Advance(1001);
    ASSERT_TRUE(PumpUntil(harness, log, [&] { return held.Held() == 1; }));
    server.SetHandAnswer(HandAnswer{0, 0, 0, CorvaTest::HandReplyMode::Never});
    held.Release();
    // The probe's choice, then the list from its first entry: two attempts, each given the probe's
    // 3,000 ms for the answer (measured on the network's clock, taken before the hand packet goes out).
    for (size_t hands = 2; hands <= 3; ++hands)
    {
        ASSERT_TRUE(PumpUntil(harness, log, [&] { return server.HandPackets().size() == hands; }));
        clock.Advance(3001);
    }
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return !notices.empty(); }));
    EXPECT_EQ(notices, (std::vector<Notice>{{NetNotice::NoNet, {0, 0}}}));
    EXPECT_EQ(log.Count("Hand packet to 127.0.0.1:" + std::to_string(server.Port()) +
                        " failed: receive: no answer to the hand packet in time"),
              2u);
}

TEST_F(NetModuleConnectTest, AConnectionTheServerEndsIsReportedInTheNextFrame)
{
    GameServer server;
    ASSERT_TRUE(ConnectTo(server));
    int ticks = 0;
    int markerTicks = 0;
    net.AddTickNotify(this, [&] { ++ticks; });
    net.AddTickNotify(&markerTicks, [&] { ++markerTicks; });
    // The watch ticks every 0.8 s of the clock.
    ASSERT_TRUE(harness.RunUntil([&] { return ticks == 1; }, 40));

    // The clock stands still: the connection watch, which needs more than five seconds of it, plays no part.
    ASSERT_TRUE(server.CloseConnection());
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return notices.size() == 2; }));
    EXPECT_EQ(notices.back(), (Notice{NetNotice::Disconnected, {0}}));
    EXPECT_EQ(log.Count("Connection to the server ended"), 1u);
    EXPECT_EQ(net.CurrentNetStatus(), NetStatus::NETSTATE_INI);

    net.RemoveTickNotify(this);
    ASSERT_TRUE(ConnectTo(server));
    const int after = ticks;
    const int markerAfter = markerTicks;
    ASSERT_TRUE(harness.RunUntil([&] { return markerTicks == markerAfter + 2; }, 80));
    EXPECT_EQ(ticks, after) << "a removed callback is not called";
    net.RemoveTickNotify(&markerTicks);
}

} // namespace
