// Reconnects after connects that failed in a row wait longer each time, up to a bound; the first
// reconnect and the first after a connection came up wait nothing.

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "framework/kernel/AppServices.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/app/GameDataManager.h"
#include "game/net/ReconnectBackoff.h"
#include "protocol/messages/login.h"
#include "tables/launcher.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaGame::ReconnectBackoff;

TEST(ReconnectBackoffTest, EachFailureDoublesTheWaitUpToTheBound)
{
    ReconnectBackoff backoff(2000, 30000);
    EXPECT_EQ(backoff.DelayMs(), 0);
    EXPECT_EQ(backoff.WaitMs(5000), 0) << "the first attempt waits nothing";
    const int64_t expected[] = {2000, 4000, 8000, 16000, 30000, 30000, 30000};
    int64_t now = 1'000'000;
    for (int64_t delay : expected)
    {
        backoff.OnConnectFailed(now);
        SCOPED_TRACE(backoff.Failures());
        EXPECT_EQ(backoff.DelayMs(), delay);
        EXPECT_EQ(backoff.WaitMs(now), delay);
        EXPECT_EQ(backoff.WaitMs(now + delay - 1), 1);
        EXPECT_EQ(backoff.WaitMs(now + delay), 0);
        now += 100'000;
    }
    // Many more failures neither overflow nor pass the bound.
    for (int i = 0; i < 200; ++i)
    {
        backoff.OnConnectFailed(now);
    }
    EXPECT_EQ(backoff.DelayMs(), 30000);
    backoff.OnConnected();
    EXPECT_EQ(backoff.WaitMs(now), 0);
    backoff.OnConnectFailed(now);
    EXPECT_EQ(backoff.DelayMs(), 2000) << "a connection that came up starts the count again";
}

TEST(ReconnectBackoffTest, TheSettingsAreReadWithinTheirLimits)
{
    struct Case
    {
        std::string text;
        int64_t first;
        int64_t bound;
    };
    const Case cases[] = {
        {"", ReconnectBackoff::kDefaultBaseMs, ReconnectBackoff::kDefaultMaxMs},
        {"net.reconnect.backoff.base.ms = 500\nnet.reconnect.backoff.max.ms = 1500\n", 500, 1500},
        {"net.reconnect.backoff.base.ms = 0\nnet.reconnect.backoff.max.ms = -3\n", ReconnectBackoff::kDefaultBaseMs,
         ReconnectBackoff::kDefaultMaxMs},
        {"net.reconnect.backoff.base.ms = 999999999\n", ReconnectBackoff::kDefaultBaseMs,
         ReconnectBackoff::kDefaultMaxMs},
        {"net.reconnect.backoff.base.ms = 8000\nnet.reconnect.backoff.max.ms = 10\n", 8000, 8000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        CorvaTest::TempFolder folder;
        std::ofstream(folder.Path() / "deployment.settings") << c.text;
        CorvaFramework::DeploymentSettings::Load("", folder.Path().string());
        ReconnectBackoff backoff = ReconnectBackoff::FromSettings();
        CorvaFramework::DeploymentSettings::Load("", "");
        backoff.OnConnectFailed(0);
        EXPECT_EQ(backoff.DelayMs(), c.first);
        for (int i = 0; i < 40; ++i)
        {
            backoff.OnConnectFailed(0);
        }
        EXPECT_EQ(backoff.DelayMs(), c.bound);
    }
}

// The network manager's reconnect against a loopback game server that refuses the hand packet: each
// connect fails, and the next reconnect's connect waits the back-off, counted on the game clock.
class ReconnectBackoffFlowTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        NetManagerFixture::SetUp();
        PostNoticesOnTheBus();
        NetManagerSupport::ChooseLoopbackServer(server.Port());
        EnterGame();
        CorvaTest::HandAnswer refused;
        refused.result = 1;
        server.SetHandAnswer(refused);
    }
    void TearDown() override
    {
        ServerListDataPool::Instance().Clear();
        NetManagerFixture::TearDown();
    }
    static int64_t NowMs() { return CorvaFramework::NetworkUtility::GetTickCountM(); }

    // Starts a reconnect and answers how long its connect waited on the game clock after `since`.
    int64_t ReconnectWait(int64_t since)
    {
        Manager()->OnExecuteAutoReconnect();
        while (Manager()->IsReconnectWaiting())
        {
            Step();
        }
        return NowMs() - since;
    }
    // Steps until the reconnect's connect has failed; answers the game time it was seen.
    int64_t UntilFailures(int32_t failures)
    {
        EXPECT_TRUE(PumpNetwork([&] { return Manager()->Backoff().Failures() == failures; }));
        return NowMs();
    }

    CorvaTest::GameServer server;
};

TEST_F(ReconnectBackoffFlowTest, RepeatedFailuresWaitLongerEachTimeAndASuccessStartsAgain)
{
    const int64_t frameMs = 125;
    EXPECT_EQ(ReconnectWait(NowMs()), 0) << "the first reconnect connects at once";
    EXPECT_FALSE(log.Contains("failed connects in a row"));
    int64_t failed = UntilFailures(1);
    const int64_t expected[] = {2000, 4000, 8000, 16000, 30000, 30000};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(expected[i]);
        const int64_t waited = ReconnectWait(failed);
        // The failure was seen up to a frame after it was counted; the wait ends in the first frame past it.
        EXPECT_GE(waited, expected[i] - frameMs);
        EXPECT_LE(waited, expected[i] + frameMs);
        failed = UntilFailures(static_cast<int32_t>(i) + 2);
    }
    EXPECT_TRUE(server.WaitForHandPackets(std::size(expected) + 1, 10s)) << "each reconnect connected once";

    // The server takes the client again: after the back-off the connection comes up, and the re-login's
    // answer clears the count.
    const auto login = CorvaTest::ServerScript::Load(std::string(CORVA_SOURCE_DIR) +
                                                     "/tests/fixtures/gameserver/login.script");
    login->Attach(server);
    server.SetHandAnswer({});
    ReconnectWait(failed);
    ASSERT_TRUE(PumpNetwork([] { return Net()->IsConnected(); }));
    EXPECT_TRUE(PumpNetwork([] { return Manager()->Backoff().Failures() == 0; }));
    EXPECT_TRUE(server.WaitForFrame(1, 13, 10s).has_value()) << "the re-login was answered";
    EXPECT_EQ(ReconnectWait(NowMs()), 0);
}

TEST_F(ReconnectBackoffFlowTest, AWaitingConnectIsDroppedWhenTheReconnectHasEnded)
{
    ReconnectWait(NowMs());
    UntilFailures(1);
    const size_t hands = server.HandPackets().size();
    Manager()->OnExecuteAutoReconnect();
    ASSERT_TRUE(Manager()->IsReconnectWaiting());
    // The player went back to the server list meanwhile: the reconnect is over.
    Bus().SendImmediate(CorvaGame::NOTIFY::ForceExitServerList);
    while (Manager()->IsReconnectWaiting())
    {
        Step();
    }
    Step(10);
    EXPECT_FALSE(Net()->IsConnecting());
    EXPECT_EQ(server.HandPackets().size(), hands) << "no connect after the reconnect ended";
}

// The server list's road against a loopback game server that takes each connection and drops it at
// once: each drop before a login answer counts as a failure, and the way back to the server list (whose
// road checks for updates and loads the tables again before its connect) waits the back-off, counted on
// the game clock. A login answer clears the count.
class ServerListBackoffTest : public NetManagerSupport::NetManagerFixture
{
protected:
    // The server list's download, counted: each start is one run of the road.
    class CountedServerList final : public CorvaFramework::IUpdateManager
    {
    public:
        void MoveTempFolderFile() override {}
        void SaveHasDownloadResourceInfo(bool) override {}
        void StartOEMServerList(std::function<void(bool)>) override { ++starts; }
        int starts = 0;
    };

    void SetUp() override
    {
        NetManagerFixture::SetUp();
        PostNoticesOnTheBus();
        NetManagerSupport::ChooseLoopbackServer(server.Port());
        CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IUpdateManager>(lists));
        server.SetConnectHandler(
            [this](int)
            {
                server.CloseConnection();
                return std::vector<CorvaTest::WireFrame>{};
            });
    }
    void TearDown() override
    {
        ServerListDataPool::Instance().Clear();
        NetManagerFixture::TearDown();
    }
    static int64_t NowMs() { return CorvaFramework::NetworkUtility::GetTickCountM(); }

    // Connects from the login, as the road's end does; answers the game time from the drop to the road's
    // next start.
    int64_t RoadWait()
    {
        const int32_t failures = Manager()->Backoff().Failures();
        const int starts = lists->starts;
        CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::QuickLogin);
        EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), CorvaGame::GlobalAction::QuickLogin);
        EXPECT_TRUE(Net()->Connect("127.0.0.1", server.Port()));
        EXPECT_TRUE(PumpNetwork([&] { return Manager()->Backoff().Failures() == failures + 1; }));
        const int64_t dropped = NowMs();
        for (int frame = 0; frame < 1000 && lists->starts == starts; ++frame)
        {
            Step();
        }
        EXPECT_EQ(lists->starts, starts + 1) << "one road for each drop";
        return NowMs() - dropped;
    }

    CorvaTest::GameServer server;
    std::shared_ptr<CountedServerList> lists = std::make_shared<CountedServerList>();
};

TEST_F(ServerListBackoffTest, DropsBeforeTheLoginAnswerMakeTheWayBackToTheServerListWaitLongerEachTime)
{
    const int64_t frameMs = 125;
    const int64_t expected[] = {2000, 4000, 8000, 16000, 30000, 30000};
    for (int64_t wait : expected)
    {
        SCOPED_TRACE(wait);
        const int64_t waited = RoadWait();
        // The drop was seen up to a frame after it was counted; the wait ends in the first frame past it.
        EXPECT_GE(waited, wait - frameMs);
        EXPECT_LE(waited, wait + frameMs);
    }
    EXPECT_TRUE(log.Contains("reconnect: 6 failed connects in a row, the server list waits 30000 ms"));
    EXPECT_GE(server.AcceptedConnections(), std::size(expected)) << "each connection was taken";

    // A server that answers the login before it drops: the count starts again, and the way back is at
    // once.
    NetworkProtocol::LoginAck answer;
    answer.dbobjid = 1001;
    server.SetConnectHandler(
        [body = NetManagerSupport::Body(answer)](int) {
            return std::vector<CorvaTest::WireFrame>{{1, 1, body}};
        });
    const int starts = lists->starts;
    CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::QuickLogin);
    ASSERT_TRUE(Net()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpNetwork([] { return Manager()->Backoff().Failures() == 0; }));
    ASSERT_TRUE(server.CloseConnection());
    ASSERT_TRUE(PumpNetwork([&] { return lists->starts == starts + 1; }));
    EXPECT_EQ(Manager()->Backoff().Failures(), 0);
    EXPECT_FALSE(Manager()->IsReconnectWaiting());
}

} // namespace
