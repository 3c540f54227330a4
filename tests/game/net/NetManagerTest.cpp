// The network manager against a loopback game server: its module handlers, the keep-alive it sends
// and the return the receive thread notes, the watchdog's silence and write-failure checks, the
// disconnect prompt and its answers, and the net module's disconnected and no-connection notices.

#include <algorithm>
#include <atomic>
#include <chrono>

#include "framework/loading/LoadingServices.h"
#include "framework/net/InterfaceWatch.h"
#include "framework/net/NetworkUtility.h"
#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/ProtocolRouter.h"
#include "game/app/GlobalImpl.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/net/NetServices.h"
#include "game/role/RoleServices.h"
#include "game/role/core/RoleManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/SystemInfo.h"
#include "protocol/dispatch/ClientCS.h"
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/Global.h"
#include "protocol/messages/KeepAliveReturn.h"
#include "tests/game/net/NetManagerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
using CorvaFramework::FM;
using CorvaGame::GlobalAction;
using CorvaGame::NetManager;
using CorvaGame::NOTIFY;
using CorvaTest::GameServer;
using CorvaTest::GameServerOptions;

constexpr const char* kPrompt = "网络异常，请检查网络";

constexpr const char* kReconnectLine = "重連--------------------------";

GameServerOptions Silent()
{
    GameServerOptions options;
    options.answerKeepAlive = false;
    return options;
}

class NetManagerTest : public NetManagerSupport::NetManagerFixture
{
protected:
    // In game and connected to a server that never answers the keep-alive; one keep-alive was sent.
    void ConnectInGame(const GameServer& server)
    {
        EnterGame();
        ASSERT_TRUE(ConnectTo(server));
        ASSERT_TRUE(RunUntil([] { return Manager()->LastSendKeepAliveTick() > 0; }, 20));
    }
    // A keep-alive return now; answers its second.
    int64_t ReturnNow()
    {
        Manager()->OnKeepAliveRet();
        return Manager()->LastReciveKeepAliveTick();
    }
};

TEST_F(NetManagerTest, InitialisationRegistersTheModuleHandlersWithTheirBufferPools)
{
    auto& router = CorvaFramework::ProtocolRouter::Instance();
    EXPECT_EQ(router.GetPackagePools(ClientDB::ModuleId), &ClientDB::PackagePools());
    EXPECT_EQ(router.GetPackagePools(ClientCS::ModuleId), &ClientCS::PackagePools());
    EXPECT_EQ(router.GetPackagePools(ClientGS::ModuleId), &ClientGS::PackagePools());
    EXPECT_EQ(router.GetPackagePools(Global::ModuleId), &Global::PackagePools());
    EXPECT_EQ(ClientDB::PackagePools().BufferPoolMaxCount(), 40);
    EXPECT_EQ(ClientCS::PackagePools().BufferPoolMaxCount(), 80);
    EXPECT_EQ(ClientGS::PackagePools().BufferPoolMaxCount(), 60);
    EXPECT_EQ(Global::PackagePools().BufferPoolMaxCount(), 40);
    EXPECT_NE(CorvaGame::GlobalImpl::Registered(), nullptr);

    const auto& check = CorvaFramework::NetHooks::Current().RecvFrameCheck;
    ASSERT_TRUE(check);
    EXPECT_FALSE(check(3, 142));
    EXPECT_EQ(Manager()->LastReciveKeepAliveTick(), 0);
    EXPECT_TRUE(check(3, 154));
    EXPECT_EQ(Manager()->LastReciveKeepAliveTick(), Now());
}

// The server answers every keep-alive, and a frame behind each return shows when the receive thread has
// taken it; the return itself is never queued for dispatch.
TEST_F(NetManagerTest, KeepAlivesGoOutOnceASecondInGameAndTheirReturnIsNoted)
{
    GameServer server;
    server.SetReply(3, 142, {CorvaTest::WireFrame{3, 154, {}}, CorvaTest::WireFrame{3, 156, {1}}});
    ASSERT_TRUE(ConnectTo(server));
    Advance(3000);
    EXPECT_EQ(Manager()->LastSendKeepAliveTick(), 0) << "no keep-alive outside the game";
    EXPECT_TRUE(server.Frames().empty());
    EnterGame();
    const int64_t start = Now();
    Step();
    ASSERT_TRUE(Net()->WaitForRecvPackages(1, 10s));
    EXPECT_EQ(Net()->RecvPackageQueueCount(), 1u);
    EXPECT_GE(Manager()->LastReciveKeepAliveTick(), start);
    StepToSecond(start + 3);
    ASSERT_TRUE(server.WaitForFrameCount(3, 10s));
    const auto sent = server.Frames().size();
    Step();
    EXPECT_LE(server.Frames().size(), 4u) << "one keep-alive per second count, " << sent << " seen";
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(BoxTexts());
}

TEST_F(NetManagerTest, ASilenceOfExactly150SecondsDoesNotPromptAndOf151Does)
{
    GameServer server(Silent());
    ConnectInGame(server);
    const int64_t armed = ReturnNow();
    // The watch runs several times in every second, 150 included.
    EXPECT_EQ(SecondWhen([this] { return !boxes.empty(); }, armed + 160), armed + 151);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt});
    EXPECT_EQ(log.Count("connection lost: no keep-alive return for 151 s (limit 150 s)"), 1u)
        << "the box's cause";
    EXPECT_TRUE(Manager()->IsShowNetDisConnectMsg());
    EXPECT_EQ(Manager()->OnNetworkReconnectClickState(), 0);
}

// The scene check as the world layer registers it, with no map loaded: the silence checks wait, while
// the reconnect deadline, which does not depend on the scene, still ends the attempt.
TEST_F(NetManagerTest, WhileNoMapRunsTheSilenceChecksWaitButTheReconnectDeadlineStillEnds)
{
    CorvaGame::RegisterWorldServices();
    // Only its scene check is wanted here; other suites' clients make their own scene manager.
    CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    GameServer server(Silent());
    ConnectInGame(server);
    const int64_t armed = ReturnNow();
    StepToSecond(armed + 160);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(BoxTexts());
    EXPECT_EQ(log.Count("connection lost:"), 0u);

    Manager()->SetReconnectTotalDuration(Now() + 1);
    StepToSecond(Now() + 3);
    EXPECT_EQ(log.Count("重连游戏超时，回到选服界面！"), 1u);
    EXPECT_EQ(Manager()->ReconnectTotalDuration(), 0);
}

// The scene check as the world layer registers it, asking a real scene manager whose state the test sets.
class NetManagerSceneTest : public NetManagerTest
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterWorldServices();
        NetManagerTest::SetUp();
        ASSERT_NE(CorvaGame::Managers::Scene(), nullptr);
    }
    void TearDown() override
    {
        NetManagerTest::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
    }
    static void SceneIn(CorvaGame::SceneDefine::SceneState state)
    {
        CorvaGame::Managers::Scene()->SetState(state);
    }
    // Every successful write clears the write-failure count, so the keep-alives stop (out of the game)
    // while a map runs for the watchdog.
    // Leaving the game writes the exit request; it is waited for, so its write cannot clear a count
    // the test sets afterwards.
    void StopKeepAlives(GameServer& server)
    {
        CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::SelectServer);
        ASSERT_TRUE(server.WaitForFrame(3, 2, 10s).has_value());
        Step();
        // The exit request's write is counted as a success before anything the test sets.
        ASSERT_TRUE(Net()->WaitForSendDrained(10s));
        SceneIn(CorvaGame::SceneDefine::SceneState::Running);
    }
};

// Only a running map lets the write failures prompt; while a map loads or unloads the checks wait.
TEST_F(NetManagerSceneTest, WriteFailuresPromptOnlyWhileTheMapRuns)
{
    using State = CorvaGame::SceneDefine::SceneState;
    GameServer server(Silent());
    ConnectInGame(server);
    StopKeepAlives(server);
    for (const State state : {State::None, State::LoadConfig, State::LoadBaseScene, State::LoadFirstView,
                              State::Unload, State::Running})
    {
        SCOPED_TRACE(static_cast<int32_t>(state));
        SceneIn(state);
        Net()->SetWriteIOExceptionTimes(3);
        ReturnNow();
        StepThroughSecond();
        StepThroughSecond();
        const bool running = state == State::Running;
        EXPECT_EQ(BoxTexts(), running ? std::vector<std::string>{kPrompt} : std::vector<std::string>{});
        EXPECT_EQ(Net()->WriteIOExceptionTimes(), running ? 0 : 3);
    }
}

TEST_F(NetManagerSceneTest, BeforeTheFirstReturnNothingFiresThenThreeWriteFailuresPrompt)
{
    GameServer server(Silent());
    ConnectInGame(server);
    StopKeepAlives(server);
    // Entering the game armed the watchdog; a reconnect disarms it like this until the next return.
    NetManager::KeepAliveArrival().Clear();
    Net()->SetWriteIOExceptionTimes(3);
    StepToSecond(Now() + 220);
    EXPECT_TRUE(boxes.empty()) << "the watchdog is disarmed until the first keep-alive return";
    EXPECT_EQ(Net()->WriteIOExceptionTimes(), 3);

    const int64_t armed = ReturnNow();
    EXPECT_NE(SecondWhen([this] { return !boxes.empty(); }, armed + 1), -1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt}) << "a fresh return does not hide the failures";
    EXPECT_EQ(Net()->WriteIOExceptionTimes(), 0);
    EXPECT_EQ(log.Count("网络IO异常，尝试重连！"), 1u);
}

TEST_F(NetManagerSceneTest, TwoWriteFailuresAndAFreshReturnDoNotPrompt)
{
    GameServer server(Silent());
    ConnectInGame(server);
    StopKeepAlives(server);
    Net()->SetWriteIOExceptionTimes(2);
    ReturnNow();
    StepThroughSecond();
    StepThroughSecond();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Net()->WriteIOExceptionTimes(), 2);
}

TEST_F(NetManagerTest, ASecondLostSignalWhileThePromptIsUpDoesNothing)
{
    GameServer server(Silent());
    ConnectInGame(server);
    const int64_t armed = ReturnNow();
    StepToSecond(armed + 152);
    ASSERT_EQ(boxes.size(), 1u);
    // The silence goes on, write failures come, and the net module reports a disconnect while the
    // socket is still up: none of them opens another prompt.
    Net()->SetWriteIOExceptionTimes(3);
    Bus().SendImmediate(FM::Disconnected, int32_t{0});
    StepToSecond(armed + 160);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(log.Count("收到Disconnect 信息，IsInGame"), 1u);
    EXPECT_FALSE(log.Contains(kReconnectLine));
}

TEST_F(NetManagerTest, NoOnThePromptReconnectsAfterElevenSecondsAnyway)
{
    GameServer server(Silent());
    ConnectInGame(server);
    Manager()->OnShowDisConnectMsg(true);
    ASSERT_EQ(boxes.size(), 1u);
    boxes[0].answer(false);
    const int64_t declined = Now();
    EXPECT_EQ(Manager()->OnNetworkReconnectClickState(), 2);
    EXPECT_EQ(SecondWhen([this] { return log.Contains(kReconnectLine); }, declined + 20), declined + 11);
    // The reconnect disarms the watchdog and clears the prompt for the next loss.
    EXPECT_EQ(Manager()->LastReciveKeepAliveTick(), 0);
    EXPECT_FALSE(Manager()->IsShowNetDisConnectMsg());
    EXPECT_TRUE(Manager()->IsReLoginMode());
}

TEST_F(NetManagerTest, OkReconnectsAtOnceOnlineAndWaitsForTheNetworkOffline)
{
    GameServer server(Silent());
    ConnectInGame(server);
    Manager()->OnShowDisConnectMsg(true);
    boxes.at(0).answer(true);
    EXPECT_EQ(Manager()->OnNetworkReconnectClickState(), 1);
    EXPECT_EQ(log.Count(kReconnectLine), 1u);

    Platform::Engine::SystemInfo::SimulateReachability(Platform::Engine::NetworkReachability::NotReachable);
    Manager()->OnShowDisConnectMsg(true);
    ASSERT_EQ(boxes.size(), 2u);
    boxes[1].answer(true);
    const int64_t opened = Now();
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(NOTIFY::OpenWnd)), 1u);
    EXPECT_EQ(raisedMessages.back().args, std::vector<std::string>{"MapChangeUI"});
    EXPECT_EQ(SecondWhen([this] { return boxes.size() == 3; }, opened + 10), opened + 3)
        << "the forced prompt again once the window has been up longer than 2 s";
    // Only the waiting window counts: leaving the server list state closes its own window.
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(NOTIFY::CloseWnd), {"MapChangeUI"}), 0u);
    Step();
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(NOTIFY::CloseWnd), {"MapChangeUI"}), 1u);
    EXPECT_EQ(log.Count(kReconnectLine), 1u) << "offline, OK only waits";
    Platform::Engine::SystemInfo::SimulateReachability(std::nullopt);
}

TEST_F(NetManagerTest, WithinTheFocusWindowALossReconnectsWithoutAPrompt)
{
    GameServer server(Silent());
    ConnectInGame(server);
    const int64_t armed = ReturnNow();
    StepToSecond(armed + 150);
    Manager()->SetAppGetFocusToReconnectEndTime(Now() + 3);
    StepThroughSecond();
    StepThroughSecond();
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(log.Contains(kReconnectLine));
}

TEST_F(NetManagerTest, ADisconnectNoticeWhileNotConnectedGoesToTheServerList)
{
    struct Case
    {
        int32_t extra;
        size_t boxes;
    };
    for (const Case& c : {Case{1, 0u}, Case{0, 1u}})
    {
        SCOPED_TRACE(c.extra);
        raisedMessages.clear();
        EnterGame();
        ASSERT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), GlobalAction::InGame);
        Bus().SendImmediate(FM::Disconnected, c.extra);
        EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), GlobalAction::SelectServer);
        Step();
        EXPECT_EQ(RaisedCount(static_cast<int32_t>(NOTIFY::MessageBox)), c.boxes);
        if (c.boxes == 1)
        {
            ASSERT_FALSE(raisedMessages.empty());
            EXPECT_EQ(raisedMessages.back().args,
                      (std::vector<std::string>{"0", "网络断开", "网络连接已断开，请检查网络"}));
        }
    }
    EXPECT_TRUE(log.Contains("此时连接状态是[False]：Modules.Net.CurrentNetStatus："));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(NetManagerTest, ANoConnectionNoticeInGamePromptsOrOffersTheServerList)
{
    EnterGame();
    Bus().SendImmediate(FM::NoNet, int32_t{1}, int32_t{1});
    EXPECT_TRUE(boxes.empty()) << "ignored unless argument 0 is 0";

    Bus().SendImmediate(FM::NoNet, int32_t{0}, int32_t{0});
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{kPrompt}) << "the forced prompt";
    boxes[0].answer(true); // OK while online: reconnect, click state 1
    Bus().SendImmediate(FM::NoNet, int32_t{0}, int32_t{1});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "服务器无法连接，是否回到选服界面？");
    EXPECT_FALSE(Manager()->IsShowNetDisConnectMsg());
    boxes[1].answer(true);
    Step();
    // One from the reconnect of the first OK, one from going to the server list.
    EXPECT_EQ(RaisedCount(static_cast<int32_t>(CorvaGame::GM::ResetGameData)), 2u);
    EXPECT_EQ(CorvaGame::Client::Instance().FSM().CurrentStateID(), GlobalAction::SelectServer);
}

// A finished loading step sends a keep-alive once per second count, also while no frame runs.
TEST_F(NetManagerTest, TheLoadingStepsKeepAliveGoesOutOncePerSecond)
{
    CorvaGame::RegisterNetServices();
    GameServer server(Silent());
    ConnectInGame(server);
    StepToSecond(Now() + 1); // the keep-alives before the connection was up were not written
    ASSERT_TRUE(server.WaitForFrame(3, 142, 10s).has_value());
    const int64_t sent = Manager()->LastSendKeepAliveTick();
    ASSERT_EQ(sent, Now());
    auto& services = CorvaFramework::LoadingServices::Current();
    services.SendKeepAliveManual();
    EXPECT_EQ(Manager()->LastSendKeepAliveTick(), sent) << "sent in this second already";
    // A long load step: the wall clock moves into the next second count, no frame runs. The count is
    // rounded half to even, so a whole second added at a half can leave it where it was.
    while (Now() == sent)
    {
        harness.Clock().AdvanceRealTime(0.1);
    }
    ASSERT_EQ(Now(), sent + 1);
    services.SendKeepAliveManual();
    services.SendKeepAliveManual();
    EXPECT_EQ(Manager()->LastSendKeepAliveTick(), sent + 1);
    EXPECT_TRUE(server.WaitForFrame(3, 142, 10s).has_value());
}

TEST_F(NetManagerTest, TheExitRequestIsWrittenAtOnce)
{
    GameServer server(Silent());
    ASSERT_TRUE(ConnectTo(server));
    Manager()->SendExitGame();
    const auto exit = server.WaitForFrame(3, 2, 10s);
    ASSERT_TRUE(exit.has_value()) << "written without a frame of the send routine";
    EXPECT_EQ(exit->body, (CorvaTest::Bytes{1}));
    EXPECT_EQ(log.Count("SendExitGame"), 1u);
}

TEST_F(NetManagerTest, AfterReleaseTheWatchdogAndTheKeepAliveStop)
{
    GameServer server(Silent());
    ConnectInGame(server);
    Manager()->OnKeepAliveRet();
    CorvaGame::Client::Instance().Release();
    const size_t sent = server.Frames().size();
    StepToSecond(Now() + 160);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(server.Frames().size(), sent);
}

// The re-login reads the archived password; none of the manager's lines may carry it, whatever flow
// runs.
class NetManagerArchiveTest : public NetManagerTest
{
protected:
    void SetUp() override
    {
        CorvaGame::ManagerFactory::Register<CorvaGame::ArchiverManager>("CorvaGame.ArchiverManager");
        NetManagerTest::SetUp();
    }
};

// The role manager and its hooks as the role layer registers them.
class NetManagerRolesTest : public NetManagerTest
{
protected:
    void SetUp() override
    {
        CorvaGame::RegisterRoleServices();
        NetManagerTest::SetUp();
    }
    void TearDown() override
    {
        if (CorvaGame::RoleManager* roles = CorvaGame::Managers::Role())
        {
            roles->DeleteAllRole(false);
        }
        NetManagerTest::TearDown();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
    }
};

TEST_F(NetManagerRolesTest, TheResetOfGameDataKeepsTheOwnRole)
{
    CorvaGame::RoleManager* roles = CorvaGame::Managers::Role();
    ASSERT_NE(roles, nullptr);
    ASSERT_NE(roles->CreateSelf(CorvaGame::eRoleType::Player, 4294967297ull), nullptr);
    ASSERT_NE(roles->CreateRole(CorvaGame::eRoleType::Player, 4294967298ull), nullptr);
    Manager()->OnResetGameData();
    EXPECT_NE(roles->Self(), nullptr);
    EXPECT_NE(roles->GetRole(4294967297ull, false), nullptr);
    EXPECT_EQ(roles->GetRole(4294967298ull, false), nullptr);
    Step();
    EXPECT_EQ(std::count(raisedMessages.begin(), raisedMessages.end(),
                         NetManagerSupport::Raised{NetManagerSupport::Id(CorvaGame::GM::ResetGameData), {"1"}}),
              1);
}

TEST_F(NetManagerArchiveTest, TheArchivedPasswordIsNeverLogged)
{
    const std::string password = "Pa55-w0rd-secret";
    CorvaGame::ArchiverManager* archiver = CorvaGame::Managers::Archiver();
    ASSERT_NE(archiver, nullptr);
    auto* user = archiver->Get<CorvaGame::UserArchiver>();
    ASSERT_NE(user, nullptr);
    user->SetData("account", std::string("player"));
    user->SetData("current", std::string("player"));
    user->SetData("pwd", password);
    ASSERT_EQ(user->GetPassword(), password);

    GameServer server(Silent());
    ConnectInGame(server);
    const int64_t armed = ReturnNow();
    ASSERT_NE(SecondWhen([this] { return !boxes.empty(); }, armed + 160), -1);
    boxes.back().answer(false);
    ASSERT_NE(SecondWhen([this] { return log.Contains(kReconnectLine); }, Now() + 20), -1);
    NetManager& manager = *Manager();
    manager.OnReConnect();
    manager.OnExecuteAutoLoginReq();
    manager.OnLoginReqInGame();
    manager.OnSetUpLoginReqFail3Flag();
    manager.OnLoginReqFail_3();
    Bus().SendImmediate(FM::NoNet, int32_t{0}, int32_t{1});
    Net()->Disconnect(false, 0);
    Step(2);
    EXPECT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines())
    {
        EXPECT_EQ(line.text.find(password), std::string::npos) << line.text;
    }
}

} // namespace

namespace
{

std::atomic<Platform::Engine::NetworkReachability> g_interfaces{
    Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork};
Platform::Engine::NetworkReachability FakeInterfaces()
{
    return g_interfaces.load();
}

// The tick's check answers from the interface watch's last reading: an interface lost is acted on at the
// first check after the watch has read it, as a lost network always was (the offline wait starts), and the
// network back ends the wait with one reconnect.
TEST_F(NetManagerTest, ALostInterfaceReadOffTheMainThreadStartsTheOfflineWaitAtTheNextCheck)
{
    using Platform::Engine::NetworkReachability;
    g_interfaces = NetworkReachability::ReachableViaLocalAreaNetwork;
    CorvaFramework::NetworkUtility::SetInterfaceReader(&FakeInterfaces);
    GameServer server;
    EnterGame();
    ASSERT_TRUE(ConnectTo(server)) << "the check runs on the connection's tick";
    CorvaFramework::InterfaceWatch* watch = Manager()->InterfaceState();
    ASSERT_NE(watch, nullptr);
    watch->IsNetworkOnline();
    ASSERT_TRUE(watch->WaitForReading(NetworkReachability::ReachableViaLocalAreaNetwork, 10s));
    StepThroughSecond();
    EXPECT_FALSE(Manager()->IsNoNetworkShowWnd());

    g_interfaces = NetworkReachability::NotReachable;
    EXPECT_TRUE(watch->IsNetworkOnline()) << "the reading from before the loss";
    ASSERT_TRUE(watch->WaitForReading(NetworkReachability::NotReachable, 10s));
    EXPECT_FALSE(Manager()->IsNoNetworkShowWnd()) << "only the tick's check acts on it";
    StepThroughSecond();
    EXPECT_TRUE(Manager()->IsNoNetworkShowWnd());
    EXPECT_TRUE(Manager()->IsNetworkReconnectRunning());
    EXPECT_EQ(log.Count("检测到网络已经断开了..."), 1u);
    StepThroughSecond();
    EXPECT_EQ(log.Count("检测到网络已经断开了..."), 1u) << "said once while the network stays away";

    g_interfaces = NetworkReachability::ReachableViaLocalAreaNetwork;
    watch->IsNetworkOnline();
    ASSERT_TRUE(watch->WaitForReading(NetworkReachability::ReachableViaLocalAreaNetwork, 10s));
    StepThroughSecond();
    EXPECT_FALSE(Manager()->IsNoNetworkShowWnd());
    EXPECT_EQ(log.Count("网络连接已恢复，自动重连游戏！"), 1u);
    EXPECT_FALSE(Manager()->IsNetworkReconnectRunning());
}

} // namespace
