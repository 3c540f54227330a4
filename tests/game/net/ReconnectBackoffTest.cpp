// Reconnects after connects that failed in a row wait longer each time, up to a bound; the first
// reconnect and the first after a connection came up wait nothing.

#include <algorithm>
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

    // The server takes the client again: after the back-off the connection comes up and the re-login is
    // answered, which puts the client back in the world; the count clears once it has held the world
    // there for the longest wait.
    const auto login = CorvaTest::ServerScript::Load(std::string(CORVA_SOURCE_DIR) +
                                                     "/tests/fixtures/gameserver/login.script");
    login->Attach(server);
    server.SetHandAnswer({});
    ReconnectWait(failed);
    ASSERT_TRUE(PumpNetwork([] { return Net()->IsConnected(); }));
    // The re-login goes out on a frame of the client's.
    const auto reloginAsked = [this]
    {
        const auto frames = server.Frames();
        return std::any_of(frames.begin(), frames.end(),
                           [](const CorvaTest::ClientFrame& frame)
                           { return frame.moduleId == 1 && frame.protocolId == 13; });
    };
    ASSERT_TRUE(PumpNetwork(reloginAsked)) << "the re-login was asked";
    ASSERT_TRUE(PumpNetwork([] { return !Manager()->IsAwaitingLoginAnswer(); })) << "and answered";
    const int32_t failures = Manager()->Backoff().Failures();
    ASSERT_TRUE(StepToSecondAnswered(Now() + 29));
    EXPECT_EQ(Manager()->Backoff().Failures(), failures) << "not yet held for the longest wait";
    ASSERT_TRUE(StepToSecondAnswered(Now() + 2));
    EXPECT_EQ(Manager()->Backoff().Failures(), 0);
    EXPECT_TRUE(log.Contains("reconnect: the connection has held the world for 30000 ms; the back-off starts "
                             "again"));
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

// The server list's road against loopback game servers that never keep the client: one that closes each
// connection instead of answering its hand packet (the connect fails, and the OK of its box is the way
// back), one that drops each connection at once, and one that answers the login and then drops. Each
// failure makes the way back to the server list (whose road checks for updates and loads the tables
// again before its connect) wait longer, counted on the game clock; a login answer does not clear the
// count, only a connection on which the client held the world for the longest wait does.
enum class Peer
{
    CloseAtAccept,
    DropAtOnce,
    LoginThenDrop,
};

class ServerListBackoffTest : public NetManagerSupport::NetManagerFixture,
                              public testing::WithParamInterface<Peer>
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
    }
    void TearDown() override
    {
        ServerListDataPool::Instance().Clear();
        NetManagerFixture::TearDown();
    }
    static int64_t NowMs() { return CorvaFramework::NetworkUtility::GetTickCountM(); }

    void Serve(Peer peer)
    {
        CorvaTest::HandAnswer hand;
        hand.mode = peer == Peer::CloseAtAccept ? CorvaTest::HandReplyMode::Close
                                                : CorvaTest::HandReplyMode::Immediate;
        server.SetHandAnswer(hand);
        NetworkProtocol::LoginAck answer;
        answer.dbobjid = 1001;
        server.SetConnectHandler(
            [this, peer, body = NetManagerSupport::Body(answer)](int)
            {
                if (peer == Peer::DropAtOnce)
                {
                    server.CloseConnection();
                    return std::vector<CorvaTest::WireFrame>{};
                }
                return std::vector<CorvaTest::WireFrame>{{1, 1, body}};
            });
    }
    // Connects from the login, as the road's end does, to the peer; answers the game time from the
    // failure to the road's next start.
    int64_t RoadWait(Peer peer)
    {
        const int32_t failures = Manager()->Backoff().Failures();
        const int starts = lists->starts;
        boxes.clear();
        CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::QuickLogin);
        EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), CorvaGame::GlobalAction::QuickLogin);
        EXPECT_TRUE(Net()->Connect("127.0.0.1", server.Port()));
        if (peer == Peer::LoginThenDrop)
        {
            // The login answer is handled on the connection before the server drops it.
            EXPECT_TRUE(PumpNetwork([] { return Net()->IsConnected(); }));
            Step();
            EXPECT_TRUE(PumpNetwork([] { return !Manager()->IsAwaitingLoginAnswer(); }));
            EXPECT_TRUE(server.CloseConnection());
        }
        EXPECT_TRUE(PumpNetwork([&] { return Manager()->Backoff().Failures() == failures + 1; }));
        const int64_t failed = NowMs();
        if (peer == Peer::CloseAtAccept)
        {
            // The connect-failure box; its OK takes the client back.
            EXPECT_TRUE(PumpNetwork([&] { return !boxes.empty(); }));
            EXPECT_EQ(boxes.size(), 1u);
            if (!boxes.empty())
            {
                EXPECT_EQ(boxes[0].text.rfind("服务器连接异常", 0), 0u) << boxes[0].text;
                boxes[0].answer(true);
            }
        }
        for (int frame = 0; frame < 1000 && lists->starts == starts; ++frame)
        {
            Step();
        }
        EXPECT_EQ(lists->starts, starts + 1) << "one road for each failure";
        return NowMs() - failed;
    }
    // From the login into the world on a server that answers the login road; true once in game.
    bool EnterTheWorld()
    {
        CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::QuickLogin);
        if (!Net()->Connect("127.0.0.1", server.Port()) || !PumpNetwork([] { return Net()->IsConnected(); }))
        {
            return false;
        }
        Step();
        Manager()->RequestEnterGame(4294967297ull);
        return PumpNetwork([] { return CorvaGame::Client::Instance().IsInGame(); });
    }

    CorvaTest::GameServer server;
    std::shared_ptr<CountedServerList> lists = std::make_shared<CountedServerList>();
};

TEST_P(ServerListBackoffTest, EachFailureMakesTheWayBackToTheServerListWaitLonger)
{
    Serve(GetParam());
    const int64_t frameMs = 125;
    const int64_t expected[] = {2000, 4000, 8000, 16000, 30000, 30000};
    for (int64_t wait : expected)
    {
        SCOPED_TRACE(wait);
        const int64_t waited = RoadWait(GetParam());
        // The failure was seen up to a frame after it was counted; the wait ends in the first frame past it.
        EXPECT_GE(waited, wait - frameMs);
        EXPECT_LE(waited, wait + frameMs);
    }
    EXPECT_TRUE(log.Contains("reconnect: 6 failed connects in a row, the server list waits 30000 ms"));
    EXPECT_GE(server.AcceptedConnections(), std::size(expected)) << "each connection was taken";
}

std::string PeerName(const testing::TestParamInfo<Peer>& info)
{
    switch (info.param)
    {
    case Peer::CloseAtAccept:
        return "CloseAtAccept";
    case Peer::DropAtOnce:
        return "DropAtOnce";
    case Peer::LoginThenDrop:
        return "LoginThenDrop";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Peers, ServerListBackoffTest,
                         testing::Values(Peer::CloseAtAccept, Peer::DropAtOnce, Peer::LoginThenDrop),
                         PeerName);

class WorldHoldBackoffTest : public ServerListBackoffTest
{
protected:
    // Two failed roads, then the server script `name` (its login road) on the same server with the given
    // entry answer code.
    std::shared_ptr<CorvaTest::ServerScript> FailTwiceThenLogin(const std::string& enterCode,
                                                                const std::string& name = "login")
    {
        Serve(Peer::DropAtOnce);
        RoadWait(Peer::DropAtOnce);
        RoadWait(Peer::DropAtOnce);
        EXPECT_EQ(Manager()->Backoff().Failures(), 2);
        auto login = CorvaTest::ServerScript::Load(std::string(CORVA_SOURCE_DIR) +
                                                   "/tests/fixtures/gameserver/" + name + ".script");
        login->Set("enter_code", enterCode);
        login->Attach(server);
        return login;
    }
};

// A connection on which the client entered the world but stayed less than the longest wait is one more
// failure when it drops; one on which it held the world for the longest wait clears the count, and its
// drop is no failure. An exit the player asks for is neither.
TEST_F(WorldHoldBackoffTest, OnlyAConnectionThatHeldTheWorldForTheLongestWaitClearsTheCount)
{
    const auto login = FailTwiceThenLogin("0");
    ASSERT_TRUE(EnterTheWorld());
    ASSERT_TRUE(StepToSecondAnswered(Now() + 29));
    EXPECT_EQ(Manager()->Backoff().Failures(), 2);
    ASSERT_TRUE(server.CloseConnection());
    EXPECT_TRUE(PumpNetwork([] { return Manager()->Backoff().Failures() == 3; })) << "held too short";

    ASSERT_TRUE(EnterTheWorld());
    ASSERT_TRUE(StepToSecondAnswered(Now() + 31));
    EXPECT_EQ(Manager()->Backoff().Failures(), 0);
    ASSERT_TRUE(server.CloseConnection());
    ASSERT_TRUE(PumpNetwork([] { return !Net()->IsConnected(); }));
    Step(8);
    EXPECT_EQ(Manager()->Backoff().Failures(), 0) << "the drop of a connection that held the world";

    // A connection the player leaves soon after entering: no failure.
    ASSERT_TRUE(EnterTheWorld());
    Step(8);
    Manager()->ExitToSelectServer();
    Step(8);
    EXPECT_EQ(Manager()->Backoff().Failures(), 0);
}

// An entry the server refuses leaves the client outside the world: however long the connection then
// lasts, it clears nothing, and its drop is one more failure.
TEST_F(WorldHoldBackoffTest, ARefusedEntryHoldsNoWorldAndClearsNothing)
{
    // The road's script answers the role list the refusal goes back to, so the connection stays.
    const auto login = FailTwiceThenLogin("5", "road");
    CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::QuickLogin);
    ASSERT_TRUE(Net()->Connect("127.0.0.1", server.Port()));
    ASSERT_TRUE(PumpNetwork([] { return Net()->IsConnected(); }));
    Step();
    Manager()->RequestEnterGame(4294967297ull);
    // The refusal sends the client back to the role list, on the same connection.
    ASSERT_TRUE(PumpNetwork(
        [] { return CorvaGame::Client::Instance().FSM().CurrentStateID() == CorvaGame::GlobalAction::GetRoleList; }));
    // The role list's answer is taken before the clock moves, or its deadline would end the connection.
    ASSERT_TRUE(PumpNetwork([] { return !Manager()->IsAwaitingAnswer(); })) << log.Text();
    ASSERT_TRUE(StepToSecondAnswered(Now() + 31));
    EXPECT_FALSE(CorvaGame::Client::Instance().IsInGame());
    ASSERT_TRUE(Net()->IsConnected());
    EXPECT_EQ(Manager()->Backoff().Failures(), 2) << "the refused entry cleared the count";
    ASSERT_TRUE(server.CloseConnection());
    EXPECT_TRUE(PumpNetwork([] { return Manager()->Backoff().Failures() == 3; }));
}

} // namespace
