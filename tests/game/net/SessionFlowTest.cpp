// The session's road end to end against the loopback game server driven by its login script: entering
// the game server, losing the connection, the prompt, the reconnect with its re-login, the fallbacks
// when the re-login is refused, and the 15-second limit of a reconnect that never logs back in.

#include <chrono>
#include <string>

#include "framework/crypto/CryptoUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"
#include "game/app/GameDataManager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "platform/engine/SystemInfo.h"
#include "protocol/messages/login.h"
#include "tables/launcher.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaGame::GameState;
using CorvaGame::GlobalAction;
using CorvaTest::Bytes;
using CorvaTest::GameServer;

constexpr uint64_t kRoleGuid = 4294967297; // above 32 bits
constexpr const char* kPassword = "Pa55-w0rd-secret";
constexpr const char* kPrompt = "网络异常，请检查网络";

// Reads the fields of a request body in wire order.
class BodyReader
{
public:
    explicit BodyReader(const Bytes& body) : m_Body(body) {}
    uint8_t U8() { return Take(1)[0]; }
    uint32_t U32() { return CorvaTest::ReadUInt32(Take(4), 0); }
    uint64_t U64()
    {
        const Bytes bytes = Take(8);
        return CorvaTest::ReadUInt32(bytes, 0) | uint64_t{CorvaTest::ReadUInt32(bytes, 4)} << 32;
    }
    std::string Text()
    {
        const uint16_t length = CorvaTest::ReadUInt16(Take(2), 0);
        const Bytes bytes = Take(length);
        return std::string(bytes.begin(), bytes.end());
    }
    Bytes Raw(size_t count) { return Take(count); }
    bool AtEnd() const { return m_At == m_Body.size(); }

private:
    Bytes Take(size_t count)
    {
        if (m_At + count > m_Body.size())
        {
            ADD_FAILURE() << "request body too short";
            return Bytes(count);
        }
        Bytes bytes(m_Body.begin() + static_cast<std::ptrdiff_t>(m_At),
                    m_Body.begin() + static_cast<std::ptrdiff_t>(m_At + count));
        m_At += count;
        return bytes;
    }
    const Bytes& m_Body;
    size_t m_At = 0;
};

class SessionFlowTest : public NetManagerSupport::NetManagerFixture
{
protected:
    void SetUp() override
    {
        // The application's focus and quit reach the network manager through the archive layer's
        // manager service; the stored account, role and login type are the device archive's.
        CorvaGame::RegisterArchiveServices();
        NetManagerFixture::SetUp();
        ASSERT_NE(CorvaGame::Managers::Archiver(), nullptr);
        script = CorvaTest::ServerScript::Load(std::string(CORVA_SOURCE_DIR) +
                                               "/tests/fixtures/gameserver/login.script");
        script->Attach(server);

        NetManagerSupport::ChooseLoopbackServer(server.Port());
        CorvaGame::GameDataManager::Instance().LoginUserID = 1001;

        for (const auto& [key, value] : {std::pair<std::string, std::string>{"account", "player"},
                                         {"current", "player"},
                                         {"pwd", kPassword},
                                         {"roleGuid", std::to_string(kRoleGuid)},
                                         {"loginType", "0"}})
        {
            Store(key, value);
        }
    }
    void TearDown() override
    {
        ServerListDataPool::Instance().Clear();
        NetManagerFixture::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
    }
    // Writes the device archive's user record as the windows do.
    static void Store(const std::string& key, const std::string& value)
    {
        CorvaGame::Managers::Archiver()->SetData("UserArchiver", key, Platform::Runtime::Boxed(value));
    }

    GlobalAction State() { return CorvaGame::Client::Instance().FSM().CurrentStateID(); }

    bool Pump(const std::function<bool()>& condition) { return PumpNetwork(condition); }
    // The log so far, for a failure's message.
    std::string LogText() const
    {
        std::string text;
        for (const auto& line : log.Lines())
            text += line.text + "\n";
        return text;
    }
    // Queued requests go out in a frame's send routine, so frames run while waiting.
    std::optional<CorvaTest::ClientFrame> StepUntilFrame(uint16_t moduleId, uint16_t protocolId)
    {
        std::optional<CorvaTest::ClientFrame> frame;
        Pump(
            [&]
            {
                frame = server.WaitForFrame(moduleId, protocolId, 0ms);
                return frame.has_value();
            });
        return frame;
    }

    // Connected, the random key taken by the normal login, the role chosen and entered.
    void EnterTheGame()
    {
        auto& fsm = CorvaGame::Client::Instance().FSM();
        fsm.Transition(GameState::GetRoleList);
        fsm.Transition(GameState::SelectRole);
        ASSERT_EQ(State(), GlobalAction::SelectRole);
        ASSERT_TRUE(ConnectTo(server));
        ASSERT_TRUE(Pump([] { return NetManagerSupport::LoginRoadClientDB::NormalLogins() == 1; }))
            << "normal logins " << NetManagerSupport::LoginRoadClientDB::NormalLogins() << ", random key of "
            << CorvaGame::GameDataManager::Instance().RandKey.size() << " bytes, connections accepted "
            << server.AcceptedConnections() << ", closed " << server.ClosedConnections() << "\n"
            << LogText();
        EXPECT_EQ(CorvaGame::GameDataManager::Instance().RandKey, Bytes(kKey.begin(), kKey.end()));

        Manager()->RequestEnterGame(kRoleGuid);
        const auto enter = StepUntilFrame(3, 0);
        ASSERT_TRUE(enter.has_value());
        gameConnection = enter->connection;
        BodyReader request(enter->body);
        EXPECT_EQ(request.U8(), 0); // entertype
        EXPECT_EQ(request.U64(), kRoleGuid);
        EXPECT_EQ(request.U8(), 0); // fangchenmi
        EXPECT_EQ(request.U8(), 2); // clienttype
        ASSERT_TRUE(Pump([this] { return State() == GlobalAction::InGame; }));
        EXPECT_TRUE(CorvaGame::GameDataManager::Instance().IsLogicEnterGS);
        EXPECT_EQ(CorvaGame::GameDataManager::Instance().LastEnterRole, kRoleGuid);
        EXPECT_TRUE(StepUntilFrame(3, 382).has_value()) << "the agent key is asked for";
        EXPECT_TRUE(Net()->InGame());
    }

    // The reconnect is made on the network threads in real time, while its address check waits on the
    // game clock.
    void WaitUntilConnected()
    {
        ASSERT_TRUE(Pump([] { return Net()->IsConnected(); }));
        Step(); // the connection's own start runs on the main thread
    }

    void LoseTheConnection()
    {
        // The silence is counted from the last keep-alive return, so one must have arrived before the
        // server stops answering; on a loaded machine the game can be entered before the first does.
        ASSERT_TRUE(PumpNetwork([this] { return Manager()->LastReciveKeepAliveTick() > 0; }));
        server.SetAnswerKeepAlive(false);
        // A return the server sent just before the switch can reach the client's receive thread while
        // the game clock has run on for many seconds, so the limit counts from the last return the
        // client saw, not from the switch.
        while (boxes.empty())
        {
            const int64_t limit = Manager()->LastReciveKeepAliveTick() +
                                  CorvaGame::NetManager::KEEPALIVE_DELAYTICK + 10;
            ASSERT_LE(Now(), limit) << "no prompt " << CorvaGame::NetManager::KEEPALIVE_DELAYTICK
                                    << " s after the last keep-alive return";
            Step();
        }
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt});
        server.SetAnswerKeepAlive(true);
    }

    const std::string kKey = "KEY-1234";
    // The server's handlers point at the script, so the script goes after the server.
    std::shared_ptr<CorvaTest::ServerScript> script;
    GameServer server;
    int gameConnection = 0;
};

TEST_F(SessionFlowTest, ALostConnectionPromptsAndOkReconnectsWithTheReLogin)
{
    EnterTheGame();
    LoseTheConnection();
    boxes.at(0).answer(true);

    ASSERT_TRUE(server.WaitForHandPackets(2, 10s));
    EXPECT_EQ(server.HandPackets().back().zone, 7u) << "the area goes with the new hand packet";
    const auto relogin = StepUntilFrame(1, 13);
    ASSERT_TRUE(relogin.has_value());
    EXPECT_GT(relogin->connection, gameConnection) << "on a new connection";
    BodyReader request(relogin->body);
    EXPECT_EQ(request.U32(), 1001u);
    EXPECT_EQ(request.U64(), kRoleGuid);
    EXPECT_EQ(request.Text(), kKey) << "the new connection's key";
    EXPECT_EQ(request.Text(), CorvaFramework::DeviceUtility::GetMACInfo());
    EXPECT_EQ(request.U8(), 3);
    EXPECT_EQ(request.Text(), BootConfigDataPool::Instance().GetClientVersion());
    EXPECT_EQ(request.Text(), "1,2,3,7,15,16");
    EXPECT_TRUE(request.AtEnd());

    // The re-login cleared the deadline and holds back the unforced prompt for 3 s.
    EXPECT_EQ(Manager()->ReconnectTotalDuration(), 0);
    EXPECT_FALSE(Manager()->IsReLoginMode());
    ASSERT_TRUE(StepToSecondAnswered(Now() + 20));
    EXPECT_EQ(State(), GlobalAction::InGame);
    EXPECT_EQ(NetManagerSupport::LoginRoadClientDB::NormalLogins(), 1) << "the second key was the re-login's";
    EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(SessionFlowTest, ARefusedReLoginFallsBackToTheAccountLoginOrTheServerList)
{
    struct Case
    {
        std::string loginType;
        bool accountLogin;
    };
    for (const Case& c : {Case{"0", true}, Case{"nil", true}, Case{"2", false}})
    {
        SCOPED_TRACE(c.loginType);
        Store("loginType", c.loginType);
        script->Set("relogin_code", "1");
        EnterTheGame();
        if (HasFatalFailure())
        {
            return;
        }
        const size_t connections = server.AcceptedConnections();
        LoseTheConnection();
        if (HasFatalFailure())
        {
            return; // no prompt to answer
        }
        boxes.back().answer(true);
        ASSERT_TRUE(StepUntilFrame(1, 13).has_value());
        // The refusal opens one more connection, whose key goes to the login in game.
        ASSERT_TRUE(server.WaitForConnections(connections + 2, 10s));
        if (c.accountLogin)
        {
            const auto login = StepUntilFrame(1, 0);
            ASSERT_TRUE(login.has_value());
            BodyReader request(login->body);
            EXPECT_EQ(request.Text(), "player");
            EXPECT_EQ(request.U32(), 0u); // ip
            EXPECT_EQ(request.U32(), 16u);
            const auto proof = CorvaFramework::CryptoUtility::CreatePasswordMd5(
                "player", kPassword, Bytes(kKey.begin(), kKey.end()));
            ASSERT_TRUE(proof.has_value());
            EXPECT_EQ(request.Raw(16), *proof);
            EXPECT_EQ(request.Text(), CorvaFramework::DeviceUtility::GetMACInfo());
            EXPECT_TRUE(Manager()->AutoReconnectLoginInGameFlag());
            EXPECT_EQ(State(), GlobalAction::InGame);
            EXPECT_TRUE(log.Contains("ReLoginAck失败，将使用账号密码重新登录"));
        }
        else
        {
            ASSERT_TRUE(Pump([this] { return State() == GlobalAction::SelectServer; }));
            EXPECT_TRUE(log.Contains("ReLoginAck失败，使用第三方账号重新登录"));
        }
        EXPECT_FALSE(Manager()->AutoReconnectFailFlag());
        for (const auto& line : log.Lines())
        {
            EXPECT_EQ(line.text.find(kPassword), std::string::npos) << line.text;
        }
        // The next case starts from the server list, disconnected, with a fresh prompt.
        Net()->Disconnect(true, 0);
        CorvaGame::Client::Instance().FSM().Transition(GameState::SelectServer);
        NetManagerSupport::LoginRoadClientDB::NormalLogins() = 0;
        boxes.clear();
        Step();
    }
}

TEST_F(SessionFlowTest, AReconnectThatNeverLogsBackInEndsOnTheServerListAfterFifteenSeconds)
{
    EnterTheGame();
    // From now on a connection gets no random key, so no re-login can clear the deadline.
    server.SetConnectHandler({});
    LoseTheConnection();
    boxes.at(0).answer(true);
    const int64_t requested = Now();
    EXPECT_EQ(Manager()->ReconnectTotalDuration(), requested + 15);
    ASSERT_TRUE(server.WaitForHandPackets(2, 10s));
    WaitUntilConnected();
    EXPECT_EQ(SecondWhen([this] { return State() == GlobalAction::SelectServer; }, requested + 20),
              requested + 16);
    EXPECT_TRUE(log.Contains("重连游戏超时，回到选服界面！"));
    EXPECT_TRUE(server.WaitForFrame(1, 2, 10s).has_value()) << "the logout goes out before the disconnect";
    EXPECT_FALSE(Net()->IsConnected());
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox),
                          {"0", "网络断开", "网络连接已断开，请重新进入"}),
              1u);
}

TEST_F(SessionFlowTest, AnArchivedRoleGuidThatIsNoNumberSendsZero)
{
    struct Case
    {
        std::string archived;
        uint64_t sent;
    };
    EnterTheGame();
    for (const Case& c : {Case{"abc", 0}, Case{"", 0}, Case{"-1", 0}, Case{"18446744073709551616", 0},
                          Case{"12x", 0}, Case{"18446744073709551615", UINT64_MAX}, Case{"42", 42}})
    {
        SCOPED_TRACE(c.archived);
        Store("roleGuid", c.archived);
        Manager()->OnExecuteAutoReconnect();
        const auto relogin = StepUntilFrame(1, 13);
        ASSERT_TRUE(relogin.has_value());
        BodyReader request(relogin->body);
        request.U32();
        EXPECT_EQ(request.U64(), c.sent);
    }
}

TEST_F(SessionFlowTest, ALoginRefusedWithCodeThreeConnectsAgainAndAsksTheLoginStateOnce)
{
    CorvaGame::Client::Instance().FSM().Transition(GameState::Login);
    ASSERT_EQ(State(), GlobalAction::Login);
    ASSERT_TRUE(ConnectTo(server));
    ASSERT_TRUE(Pump([] { return NetManagerSupport::LoginRoadClientDB::NormalLogins() == 1; }));
    script->Set("login_code", "3");
    auto login = NetworkProtocol::LoginReq::Create();
    Net()->Send(login);
    ASSERT_TRUE(Pump([this] { return log.Contains("连接成功，尝试再次请求LoginReq..."); }));
    EXPECT_TRUE(log.Contains("账号登陆失败标记3，将重新发起登陆！"));
    EXPECT_EQ(NetManagerSupport::LoginRoadClientDB::NormalLogins(), 1) << "the retry took the new key";
    EXPECT_EQ(Manager()->ReconnectTotalDuration(), 0);
}

TEST_F(SessionFlowTest, ExitGameSendsByStateAndClosesOnlyWhatItLeft)
{
    struct Case
    {
        std::vector<GameState> road;
        uint16_t moduleId; // 0: nothing sent
        uint16_t protocolId;
        bool disconnects;
    };
    const Case cases[] = {
        {{GameState::GetRoleList, GameState::InGame}, 3, 2, true},
        {{GameState::GetRoleList, GameState::SelectRole}, 1, 2, true},
        {{GameState::Login}, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.moduleId);
        auto& fsm = CorvaGame::Client::Instance().FSM();
        fsm.Transition(GameState::SelectServer);
        ASSERT_TRUE(ConnectTo(server));
        for (GameState key : c.road)
        {
            fsm.Transition(key);
        }
        Step();
        const size_t before = server.Frames().size();
        // Through the application's quit, as the archive layer wires it.
        CorvaFramework::AppServices::Managers().NetExitGame();
        EXPECT_EQ(Net()->IsConnected(), !c.disconnects);
        if (c.moduleId != 0)
        {
            const auto sent = server.WaitForFrame(c.moduleId, c.protocolId, 10s);
            ASSERT_TRUE(sent.has_value());
            EXPECT_EQ(sent->body, (Bytes{c.moduleId == 3 ? uint8_t{2} : uint8_t{0}}));
        }
        else
        {
            Step(3);
            EXPECT_EQ(server.Frames().size(), before) << "nothing sent";
        }
        Net()->Disconnect(true, 0);
    }
    // Not connected: nothing is sent and no disconnect is reported.
    raisedMessages.clear();
    CorvaFramework::AppServices::Managers().NetExitGame();
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox)), 0u);
}

TEST_F(SessionFlowTest, RegainingFocusOnlyOpensTheThreeSecondSilentReconnectWindow)
{
    EnterTheGame();
    CorvaFramework::AppServices::Managers().NetAutoReEnterGame(true);
    EXPECT_FALSE(log.Contains("重連--------------------------")) << "the network is there: no reconnect";
    // Within the window a loss reconnects without the prompt.
    Manager()->SetReconnectDuration(0);
    Manager()->OnShowDisConnectMsg(false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(log.Count("重連--------------------------"), 1u);
    EXPECT_TRUE(StepUntilFrame(1, 13).has_value()) << "and logs back in";

    // Once it has passed, the prompt again.
    CorvaFramework::AppServices::Managers().NetAutoReEnterGame(true);
    const int64_t regained = Now();
    ASSERT_TRUE(StepToSecondAnswered(regained + 4));
    Manager()->SetReconnectDuration(0);
    Manager()->SendKeepAlive();
    Manager()->OnShowDisConnectMsg(false);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt});
}

TEST_F(SessionFlowTest, WithTheDeviceOfflineTheClientWaitsAndReconnectsOnceTheNetworkIsBack)
{
    EnterTheGame();
    using Platform::Engine::NetworkReachability;
    Platform::Engine::SystemInfo::SimulateReachability(NetworkReachability::NotReachable);
    ASSERT_NE(SecondWhen([] { return Manager()->IsNoNetworkShowWnd(); }, Now() + 2), -1);
    EXPECT_TRUE(Manager()->IsNetworkReconnectRunning());
    StepToSecond(Now() + 3);
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble)), 0u)
        << "the waiting routine asks without the notice";
    // Asked with the notice (the application regains focus while offline).
    CorvaFramework::AppServices::Managers().NetAutoReEnterGame(true);
    EXPECT_TRUE(log.Contains("无网络，暂无法重连"));

    Platform::Engine::SystemInfo::SimulateReachability(std::nullopt);
    ASSERT_NE(SecondWhen([] { return !Manager()->IsNoNetworkShowWnd(); }, Now() + 3), -1);
    EXPECT_EQ(log.Count("网络连接已恢复，自动重连游戏！"), 1u);
    EXPECT_FALSE(Manager()->IsNetworkReconnectRunning());
    EXPECT_TRUE(StepUntilFrame(1, 13).has_value());
}

TEST_F(SessionFlowTest, TheNoticesLeaveTheGameByTheirRoads)
{
    EnterTheGame();
    Bus().SendImmediate(CorvaGame::NOTIFY::BackToSelectRole);
    const auto exit = server.WaitForFrame(3, 2, 10s);
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->body, Bytes{2});
    EXPECT_TRUE(Net()->IsConnected()) << "the server's answer moves the client on";

    Bus().SendImmediate(CorvaGame::NOTIFY::ForceExitServerList);
    EXPECT_FALSE(Net()->IsConnected());
    EXPECT_EQ(State(), GlobalAction::SelectServer);
}

} // namespace
