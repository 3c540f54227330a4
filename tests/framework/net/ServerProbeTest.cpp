// The server probe against loopback game servers: every candidate is probed with the hand packet and
// the winner is ranked by delay and load. The network's clock stands still, so a connect costs 0 ms
// and the delay of an answer is exactly what its server reports.
#include "framework/net/NetAdapter.h"
#include "framework/net/NetHooks.h"
#include "framework/net/NetTester.h"

#include <atomic>
#include <map>
#include <memory>
#include <optional>

#include "tables/engine/SettingLookups.h"
#include "tables/settings_game.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/net/NetModuleTestSupport.h"

using namespace CorvaFramework;
using namespace std::chrono_literals;
using CorvaTest::GameServer;
using CorvaTest::HandAnswer;
using CorvaTest::HandReplyMode;
using NetModuleTest::PumpUntil;

namespace
{

struct Answer
{
    int32_t overload;
    int32_t delay;
    uint32_t result = 0;
};

struct Choice
{
    std::string ip;
    int32_t port = 0;
    std::string note;
};

class ServerProbeTest : public CorvaTest::EngineTest
{
protected:
    // Starts one server per answer and probes them all, in that order.
    void ProbeServers(const std::vector<Answer>& answers)
    {
        std::vector<std::string> ips;
        std::vector<std::string> ports;
        for (const Answer& answer : answers)
        {
            CorvaTest::GameServerOptions options;
            options.hand = HandAnswer{answer.result, answer.overload, answer.delay};
            servers.push_back(std::make_unique<GameServer>(options));
            ips.push_back("127.0.0.1");
            ports.push_back(std::to_string(servers.back()->Port()));
        }
        Probe(ips, ports);
    }

    void Probe(const std::vector<std::string>& ips, const std::vector<std::string>& ports)
    {
        adapter.Start(ips, ports, 7,
                      [this](const std::string& ip, int32_t port, const std::string& note)
                      {
                          ++reports;
                          choice = Choice{ip, port, note};
                      });
    }

    void TearDown() override
    {
        GameGlobalConfigDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }

    // The game's global table holds these rows, read through the lookup the start-up installs.
    static void GlobalRows(const std::map<std::string, std::string>& rows)
    {
        CorvaTables::InstallSettingLookups();
        GameGlobalConfigDataPool::Instance().Clear();
        for (const auto& [key, value] : rows)
        {
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = key;
            row->Value = value;
            GameGlobalConfigDataPool::Instance().Add(key, row);
        }
    }

    // The index of the winning server, -1 for none.
    int Winner()
    {
        if (!PumpUntil(harness, log, [this] { return choice.has_value(); }))
        {
            return -2;
        }
        for (size_t i = 0; i < servers.size(); ++i)
        {
            if (choice->port == servers[i]->Port())
            {
                EXPECT_EQ(choice->ip, "127.0.0.1");
                return static_cast<int>(i);
            }
        }
        EXPECT_EQ(choice->ip, "");
        EXPECT_EQ(choice->port, 0);
        return -1;
    }

    NetModuleTest::WaitingLog log;
    NetModuleTest::FrozenUtcClock clock;
    std::vector<std::unique_ptr<GameServer>> servers;
    NetAdapter adapter;
    std::optional<Choice> choice;
    int reports = 0;
};

TEST_F(ServerProbeTest, TheRankingKeepsFastAndUnloadedServersFirst)
{
    struct Case
    {
        const char* name;
        std::vector<Answer> answers;
        int winner;
    };
    const std::vector<Case> cases = {
        // 171 > 100 + 70: the second server is only a second choice, however unloaded.
        {"171 ms is too slow", {{50, 100}, {10, 171}}, 0},
        {"170 ms is still fast", {{50, 100}, {10, 170}}, 1},
        // With the limit 100, a load of 95 stays a first choice and 96 does not: the slow, unloaded
        // server wins only when the loaded one has dropped to the second choice as well.
        {"load 95 stays first", {{95, 0}, {5, 200}}, 0},
        {"load 96 is overloaded", {{96, 0}, {5, 200}}, 1},
        {"all overloaded: the least loaded", {{99, 0}, {97, 0}, {98, 0}}, 1},
        {"equal load: the earlier candidate", {{20, 30}, {20, 10}}, 0},
        {"a refusal is no answer", {{10, 0, 1}, {60, 0}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        servers.clear();
        choice.reset();
        ProbeServers(c.answers);
        EXPECT_EQ(Winner(), c.winner);
        EXPECT_EQ(choice->note, "（错误码：0-" + std::to_string(c.answers.size()) + "）");
        adapter.Stop();
    }
    // Each server saw the hand packet with the probe's zone, and each probe connection was closed again.
    for (const auto& server : servers)
    {
        ASSERT_TRUE(server->WaitForClosedConnections(1, 5s));
        ASSERT_EQ(server->HandPackets().size(), 1u);
        EXPECT_TRUE(server->HandPackets()[0].accepted);
        EXPECT_EQ(server->HandPackets()[0].zone, 7u);
    }
}

TEST_F(ServerProbeTest, OnlyAnAcceptedConnectionWithoutAnswerIsAHandTimeOut)
{
    // The probe's limit: 200 ms on the network's clock, for the connect and the answer together.
    GlobalRows({{"IPDelay", "200"}});
    // Candidates: silent after the hand packet, refusing, nobody listening, a connect that never ends.
    CorvaTest::GameServerOptions silentOptions;
    silentOptions.hand.mode = HandReplyMode::Never;
    auto& silent = *servers.emplace_back(std::make_unique<GameServer>(silentOptions));
    CorvaTest::GameServerOptions refusingOptions;
    refusingOptions.hand.result = 3;
    auto& refusing = *servers.emplace_back(std::make_unique<GameServer>(refusingOptions));
    uint16_t closedPort = 0;
    {
        GameServer gone;
        closedPort = gone.Port();
    }
    auto& unreached = *servers.emplace_back(std::make_unique<GameServer>());
    // The tester's thread is named after its address: its connect is held until the test lets it go.
    NetModuleTest::HeldConnector held("127.0.0.1:" + std::to_string(unreached.Port()));
    NetHooks::Current().SystemConnect = held.Hook();
    Probe({"127.0.0.1", "127.0.0.1", "127.0.0.1", "127.0.0.1"},
          {std::to_string(silent.Port()), std::to_string(refusing.Port()), std::to_string(closedPort),
           std::to_string(unreached.Port())});

    ASSERT_TRUE(silent.WaitForHandPackets(1, 5s));
    ASSERT_TRUE(held.WaitUntilHeld(1));
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return adapter.Testers()[1]->ConnectFinish(); }));
    ASSERT_TRUE(PumpUntil(harness, log, [this] { return adapter.Testers()[2]->ConnectFinish(); }));
    Step();
    EXPECT_FALSE(choice.has_value()) << "two testers are still waiting";

    clock.Advance(adapter.IPDelay()); // the one deadline of the testers and of the probe
    EXPECT_EQ(Winner(), -1);
    EXPECT_EQ(choice->note, "（错误码：1-4）");
    EXPECT_TRUE(adapter.Testers()[0]->IsHandTimeOut());
    EXPECT_FALSE(adapter.Testers()[3]->IsHandTimeOut()) << "a connect that never completed";
    for (size_t i = 0; i < adapter.Testers().size(); ++i)
    {
        EXPECT_EQ(adapter.Testers()[i]->CurrentNetStatus(), NetStatus::NETSTATE_TEST_FAILED) << i;
        EXPECT_EQ(adapter.Testers()[i]->DelayTime(), -1) << i;
        EXPECT_EQ(adapter.Testers()[i]->OverLoadNum(), -1) << i;
    }
    EXPECT_EQ(log.Count("本段IP连接失败[超时]"), 2u) << "the silent server and the held connect";
    EXPECT_EQ(log.Count("本段IP连接失败[无法连接]"), 1u) << "nobody listening";
    EXPECT_TRUE(log.Contains("得到握手数据 : 3,0,0 ->0")) << "a refusal shows in the logged answer";
    EXPECT_TRUE(log.Contains("------->>>所有IP访问超时或无法建立有效链接！最大延迟配置是：200，负载是：100"));
    ASSERT_TRUE(silent.WaitForClosedConnections(1, 5s)) << "the time-out closes the probe connection";

    // The held connect fails at last: the tester has ended already, so nothing changes or is said.
    held.Release(true);
    ASSERT_TRUE(held.WaitUntilLetGo(1)) << "the tester's thread has ended";
    Step(3);
    EXPECT_EQ(log.Count("本段IP连接失败"), 3u);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(unreached.AcceptedConnections(), 0u);
}

// The tester's own connect may run past the main thread's deadline, never end before it; and a connect
// that never completed is told as a time-out, also when the system's connect gave up first.
TEST_F(ServerProbeTest, AConnectThatNeverCompletesIsATimeOut)
{
    GlobalRows({{"IPDelay", "200"}});
    auto given = std::make_shared<std::atomic<int64_t>>(0);
    NetHooks::Current().SystemConnect = [given](const Platform::Net::Endpoint&, std::chrono::milliseconds timeout,
                                                const Platform::Net::TcpOptions&)
        -> Platform::Net::SocketResult<Platform::Net::TcpSocket>
    {
        given->store(timeout.count());
        // What the system's connect answers when no reply to its request ever came.
        return Platform::Net::SocketError(Platform::Net::SocketErrorKind::TimedOut, "connect");
    };
    auto& server = *servers.emplace_back(std::make_unique<GameServer>());
    Probe({"127.0.0.1"}, {std::to_string(server.Port())});
    EXPECT_EQ(Winner(), -1);
    EXPECT_GT(given->load(), adapter.IPDelay()) << "the thread's deadline is later than the main thread's";
    EXPECT_EQ(log.Count("本段IP连接失败[超时]"), 1u);
    EXPECT_EQ(log.Count("本段IP连接失败[无法连接]"), 0u);
    EXPECT_TRUE(adapter.Testers()[0]->ConnectFinish());
}

TEST_F(ServerProbeTest, AnswersOfAnotherLengthAreSkippedFourBytesAtATime)
{
    CorvaTest::GameServerOptions options;
    options.hand.mode = HandReplyMode::Never;
    auto& server = *servers.emplace_back(std::make_unique<GameServer>(options));
    Probe({"127.0.0.1"}, {std::to_string(server.Port())});
    ASSERT_TRUE(server.WaitForHandPackets(1, 5s));
    CorvaTest::Bytes raw;
    CorvaTest::AppendInt32(raw, 20);
    CorvaTest::AppendInt32(raw, -1);
    const CorvaTest::Bytes answer = CorvaTest::EncodeHandAnswer(0, 33, 12);
    raw.insert(raw.end(), answer.begin(), answer.end());
    ASSERT_TRUE(server.SendRaw(raw));

    EXPECT_EQ(Winner(), 0);
    EXPECT_EQ(adapter.Testers()[0]->OverLoadNum(), 33);
    EXPECT_EQ(adapter.Testers()[0]->DelayTime(), 12);
}

TEST_F(ServerProbeTest, LimitsComeFromTheGlobalTableWhenTheyAreSensible)
{
    const std::string kNoRow = "(no row)";
    struct Case
    {
        std::string overload;
        std::string delay;
        int32_t expectedOverload;
        int32_t expectedDelay;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"50", "500", 50, 500, {}},
        // Values that parse but are too small keep the ones in use, and say so.
        {"9",
         "99",
         50,
         500,
         {"负载配置数据异常，将使用默认值：50", "网络延迟配置数据异常，将使用默认值：500"}},
        {"many", "", 50, 500, {}},
        {"10", "100", 10, 100, {}},
        // A table without the rows keeps the values in use.
        {kNoRow, kNoRow, 10, 100, {}},
        {kNoRow, "300", 10, 300, {}},
    };
    GameServer server;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.overload + "/" + c.delay);
        std::map<std::string, std::string> rows;
        for (const auto& [key, value] :
             {std::pair{"IPOverload", &c.overload}, std::pair{"IPDelay", &c.delay}})
        {
            if (*value != kNoRow)
            {
                rows[key] = *value;
            }
        }
        GlobalRows(rows);
        log.Clear();
        adapter.Start({"127.0.0.1"}, {std::to_string(server.Port())}, 1, {});
        EXPECT_EQ(adapter.IPOverload(), c.expectedOverload);
        EXPECT_EQ(adapter.IPDelay(), c.expectedDelay);
        for (const std::string& line : c.lines)
        {
            EXPECT_TRUE(log.Contains(line)) << line;
        }
        adapter.Stop();
    }
}

TEST_F(ServerProbeTest, MismatchedOrEmptyListsProbeNothing)
{
    GameServer server;
    Probe({}, {});
    Probe({"127.0.0.1", "127.0.0.1"}, {std::to_string(server.Port())});
    EXPECT_TRUE(adapter.Testers().empty());
    Step(3);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(server.AcceptedConnections(), 0u);
}

TEST_F(ServerProbeTest, AStoppedProbeNeverReportsAndALateAnswerChangesNothing)
{
    CorvaTest::GameServerOptions options;
    options.hand = HandAnswer{0, 10, 10, HandReplyMode::Never};
    auto& server = *servers.emplace_back(std::make_unique<GameServer>(options));
    Probe({"127.0.0.1"}, {std::to_string(server.Port())});
    ASSERT_TRUE(server.WaitForHandPackets(1, 5s));
    adapter.Stop();
    EXPECT_TRUE(adapter.Testers().empty());
    ASSERT_TRUE(server.WaitForClosedConnections(1, 5s));
    EXPECT_FALSE(server.SendRaw(CorvaTest::EncodeHandAnswer(0, 1, 1)));
    clock.Advance(10'000);
    Step(3);
    EXPECT_EQ(reports, 0);
}

} // namespace
