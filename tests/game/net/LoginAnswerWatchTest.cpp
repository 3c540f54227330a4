// The login road's answer deadlines against a loopback game server: a server silent after the hand
// reply, or after a login or role list request, loses the connection at the deadline of the game's
// clock with one line naming the answer, and the client goes back to the server list with a box; a
// server that answers keeps it.
#include <functional>
#include <memory>
#include <string>

#include "framework/net/NetworkUtility.h"
#include "protocol/messages/login.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::GlobalAction;
using CorvaTest::GameServer;
using namespace std::chrono_literals;

constexpr int64_t kDeadlineMs = 15000;
constexpr int64_t kFrameMs = 125;

constexpr const char* kRandKey = "on connect\n  send 1:12 u32:1 hex:41\n";

int64_t NowMs()
{
    return CorvaFramework::NetworkUtility::GetTickCountM();
}

class LoginAnswerWatchTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        NetManagerFixture::SetUp();
        PostNoticesOnTheBus();
    }
    // The random key that follows the hand reply, handed on in a frame of its own.
    void RandomKeyArrives()
    {
        if (NetManagerSupport::LoginRoadClientDB::NormalLogins() == 0)
        {
            ASSERT_TRUE(Net()->WaitForRecvPackages(1, 10s));
            Step();
        }
        ASSERT_EQ(NetManagerSupport::LoginRoadClientDB::NormalLogins(), 1);
    }
    // Waits until the server has the request and the client has its answer queued, then hands it on,
    // so that no game time passes while the answer is on its way.
    void AnswerArrives(GameServer& server, uint16_t moudleid, uint16_t protocolid)
    {
        Step();
        ASSERT_TRUE(server.WaitForFrame(moudleid, protocolid, 10s).has_value());
        ASSERT_TRUE(Net()->WaitForRecvPackages(1, 10s));
        Step();
    }
    // Steps frames until the connection is gone or `limitMs` have passed; answers the time it took.
    int64_t StepUntilClosed(int64_t limitMs)
    {
        const int64_t start = NowMs();
        while (Net()->IsConnected() && NowMs() - start <= limitMs)
        {
            Step();
        }
        return NowMs() - start;
    }
};

TEST_F(LoginAnswerWatchTest, AnAnswerThatDoesNotComeClosesTheConnectionAtTheDeadline)
{
    struct Case
    {
        const char* name;
        std::string script;
        std::function<void()> request;
        std::string line;
    };
    const std::vector<Case> cases = {
        {"silent after the hand reply", "", nullptr, "login: no RandKeyNtf (1:12) from 127.0.0.1:"},
        {"no answer to the login", kRandKey,
         []
         {
             auto request = NetworkProtocol::LoginReq::Create();
             Net()->Send(request);
         },
         "login: no LoginAck (1:1) from 127.0.0.1:"},
        {"no role list", kRandKey,
         []
         {
             auto request = NetworkProtocol::GetRoleListReq::Create();
             Net()->Send(request);
         },
         "login: no GetRoleListAck (1:10) from 127.0.0.1:"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameServer server;
        std::shared_ptr<CorvaTest::ServerScript> script;
        if (!c.script.empty())
        {
            script = CorvaTest::ServerScript::Parse(c.script);
            script->Attach(server);
        }
        NetManagerSupport::LoginRoadClientDB::NormalLogins() = 0;
        log.Clear();
        raisedMessages.clear();
        ASSERT_TRUE(ConnectTo(server));
        if (c.request)
        {
            RandomKeyArrives();
            c.request();
        }
        const int64_t took = StepUntilClosed(kDeadlineMs + 1000);
        EXPECT_GE(took, kDeadlineMs);
        EXPECT_LE(took, kDeadlineMs + kFrameMs);
        EXPECT_EQ(log.Count(c.line), 1u) << log.Text();
        EXPECT_EQ(log.Count("login: no "), 1u);
        // The notice goes over the message bus, which hands it on in a later frame.
        const std::vector<std::string> box{"0", "网络断开", "网络连接已断开，请检查网络"};
        const auto boxRaised = [&]
        { return RaisedCount(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox), box); };
        EXPECT_TRUE(RunUntil([&] { return boxRaised() > 0; }, 10));
        EXPECT_EQ(boxRaised(), 1u);
        EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), GlobalAction::SelectServer);
    }
}

TEST_F(LoginAnswerWatchTest, AnsweredRequestsAndTheGameKeepTheConnection)
{
    GameServer server;
    auto script =
        CorvaTest::ServerScript::Parse(std::string(kRandKey) + "on 1:0\n  send 1:1 u32:1 i32:0 str:\"\"\n");
    script->Attach(server);
    ASSERT_TRUE(ConnectTo(server));
    RandomKeyArrives();
    auto request = NetworkProtocol::LoginReq::Create();
    Net()->Send(request);
    AnswerArrives(server, 1, 0);
    EXPECT_GT(StepUntilClosed(2 * kDeadlineMs), 2 * kDeadlineMs) << log.Text();
    EXPECT_EQ(log.Count("login: no "), 0u);

    // In the game the keep-alive watches the server; the road's deadlines do not.
    GameServer silent;
    EnterGame();
    ASSERT_TRUE(ConnectTo(silent));
    auto enter = NetworkProtocol::GetRoleListReq::Create();
    Net()->Send(enter);
    EXPECT_GT(StepUntilClosed(2 * kDeadlineMs), 2 * kDeadlineMs);
    EXPECT_EQ(log.Count("login: no "), 0u);
}

} // namespace
