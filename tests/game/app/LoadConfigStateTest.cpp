// The configuration loading state: which data pools it loads again, and the login road after the
// loading, which connects to the chosen server on the loopback game server.

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/config/IDataPool.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/net/NetModule.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/GlobalFSM.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/app/GlobalStates.h"
#include "game/app/UserArchiveHooks.h"
#include "platform/engine/SystemInfo.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/net/NetModuleTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

class LoadConfigStateTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaTables::RegisterTables();
        BootConfigDataPool::Instance().Clear();
        fsm.Initialization();
    }
    void TearDown() override
    {
        // The tables are the process's: a boot entry left here would carry its area into later cases.
        BootConfigDataPool::Instance().Clear();
        FrameworkGlobalConfigDataPool::Instance().Clear();
        ServerListDataPool::Instance().Clear();
        EngineTest::TearDown();
    }

    LoadConfigState& State() { return *fsm.GetState<LoadConfigState>(GlobalAction::LoadConfig); }

    static void Fill(CorvaFramework::IDataPool& pool)
    {
        auto row = std::make_shared<FrameworkGlobalConfig>();
        row->ID = "filled";
        FrameworkGlobalConfigDataPool::Instance().Add(row->ID, row);
        ASSERT_EQ(&pool, &FrameworkGlobalConfigDataPool::Instance());
    }

    GlobalFSM fsm;
};

// One task per pool that must be loaded: all without the check, the empty ones with it, all again
// when the area moved away from the last entry's; no list adds nothing.
TEST_F(LoadConfigStateTest, PoolsAreLoadedWhenEmptyUpdatedOrTheAreaChanged)
{
    CorvaFramework::IDataPool& filled = FrameworkGlobalConfigDataPool::Instance();
    CorvaFramework::IDataPool& empty = LuaFileCorrespondenceDataPool::Instance();
    empty.Clear();
    Fill(filled);
    const std::vector<CorvaFramework::IDataPool*> pools{&filled, &empty};
    struct Case
    {
        const char* name;
        bool checkHas;
        int64_t area;
        int expected;
    };
    for (const Case& c :
         {Case{"data update", false, 0, 2}, Case{"same area", true, 0, 1}, Case{"area changed", true, 9, 2}})
    {
        SCOPED_TRACE(c.name);
        auto& loading = CorvaFramework::LoadingModule::Instance();
        loading.Clear();
        if (c.area != 0)
        {
            BootConfigDataPool::Instance().GetBoot(0, true);
            BootConfigDataPool::Instance().SetAreaID(c.area);
        }
        State().AddConfigPool(&pools, c.checkHas);
        EXPECT_EQ(loading.Count(), c.expected);
        State().AddConfigPool(nullptr, c.checkHas);
        EXPECT_EQ(loading.Count(), c.expected);
    }
    CorvaFramework::LoadingModule::Instance().Clear();
}

// The road after the loading: the quick login only with both an account and a password stored, as
// the user archive keeps them (the archive's registration answers the stored login).
TEST_F(LoadConfigStateTest, QuickLoginNeedsBothTheStoredAccountAndPassword)
{
    RegisterArchiveServices();
    Client::Instance().OnInitialization();
    ASSERT_NE(Managers::Archiver(), nullptr);
    UserArchiver& user = *Managers::Archiver()->Get<UserArchiver>();
    struct ArchiveStep
    {
        const char* name;
        std::function<void()> change;
        GlobalAction expected;
    };
    const std::vector<ArchiveStep> steps = {
        {"nothing stored", [] {}, GlobalAction::Login},
        {"an account without a password",
         [&]
         {
             user.SetData("account", Platform::Runtime::Boxed(std::string("lu")));
             user.SetData("current", Platform::Runtime::Boxed(std::string("lu")));
         },
         GlobalAction::Login},
        {"the account and its password",
         [&] { user.SetData("pwd", Platform::Runtime::Boxed(std::string("pw"))); },
         GlobalAction::QuickLogin},
        {"the password forgotten", [&] { user.UnRemindPwd("pwd"); }, GlobalAction::Login},
        {"the password again", [&] { user.SetData("pwd", Platform::Runtime::Boxed(std::string("pw2"))); },
         GlobalAction::QuickLogin},
        {"the account deleted",
         [&] { user.SetData("del_account", Platform::Runtime::Boxed(std::string("lu"))); },
         GlobalAction::Login},
    };
    for (const ArchiveStep& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.change();
        GlobalFSM machine;
        machine.Initialization();
        machine.Transition(GameState::LoadConfig);
        CorvaFramework::LoadingModule::Instance().Clear();
        machine.GetState<LoadConfigState>(GlobalAction::LoadConfig)->SwitchPanel();
        EXPECT_EQ(machine.CurrentStateID(), step.expected);
    }
    Client::Instance().Release();
    ManagerFactory::Unregister("CorvaGame.ArchiverManager");
}

// The login road: the chosen server of the group is connected, and with no stored account the
// account login follows; a server the list does not hold connects nowhere.
class LoadConfigConnectTest : public LoadConfigStateTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::NetModule::RegisterFactory();
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        LoadConfigStateTest::SetUp();
        auto group = std::make_shared<ServerList>();
        group->GroupID = 3;
        for (const char* name : {"West", "East"})
        {
            auto server = std::make_shared<ServerData>();
            server->GroupID = 3;
            server->ServerName = name;
            server->ServerIP = "127.0.0.1";
            server->ServerPort = server->ServerName == "East" ? server_.Port() : 1;
            server->AreaID = 101;
            group->ServerInfo.push_back(server);
        }
        ServerListDataPool::Instance().Clear();
        ServerListDataPool::Instance().Add(group->GroupID, group);
    }
    void TearDown() override
    {
        modules.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
        LoadConfigStateTest::TearDown();
    }

    NetModuleTest::WaitingLog waitLog;
    NetModuleTest::FrozenUtcClock clock;
    CorvaTest::GameServer server_;
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
};

TEST_F(LoadConfigConnectTest, ChosenServerIsConnectedAndTheAccountLoginFollows)
{
    CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
    ASSERT_NE(net, nullptr);
    GameDataManager::Instance().GroupID = 3;
    GameDataManager::Instance().ServerName = "East";
    fsm.Transition(GameState::LoadConfig);
    // The entry asks whether the update replaced tables, then clears the flag for the next entry.
    const auto calls = CorvaFramework::AppServices::UpdateCalls();
    const auto asked = std::find(calls.begin(), calls.end(), "HasDBUpdate");
    ASSERT_NE(asked, calls.end());
    EXPECT_NE(std::find(asked, calls.end(), "ClearDBUpdate"), calls.end());
    CorvaFramework::LoadingModule::Instance().Clear();
    State().Next();
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::Login);
    clock.Advance(1001);
    // The connect runs on the module's thread: frames go on as its log lines arrive.
    ASSERT_TRUE(NetModuleTest::PumpUntil(
        harness, waitLog, [&] { return net->IsConnected(); }, CorvaTest::kSoon));
    EXPECT_GE(server_.AcceptedConnections(), 1u); // the reachability probe, then the session
    EXPECT_EQ(net->CurrentPort(), server_.Port());
}

TEST_F(LoadConfigConnectTest, WithoutANetworkThePlayerIsToldAndNothingConnects)
{
    GameDataManager::Instance().GroupID = 3;
    GameDataManager::Instance().ServerName = "East";
    std::vector<std::string> boxes;
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    ASSERT_NE(bus, nullptr);
    const CorvaFramework::OnMessage heard(&boxes, [&boxes](const CorvaFramework::BaseMessage& m)
                                          { boxes.push_back(m.Get<std::string>(2)); });
    bus->Register(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox), heard);
    CorvaTest::CDebugCapture log;
    Platform::Engine::SystemInfo::SimulateReachability(Platform::Engine::NetworkReachability::NotReachable);
    fsm.Transition(GameState::LoadConfig);
    CorvaFramework::LoadingModule::Instance().Clear();
    State().Next();
    harness.Step(); // the bus delivers at the next frame
    Platform::Engine::SystemInfo::SimulateReachability(
        Platform::Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_FALSE(CorvaFramework::Modules::Net()->IsConnecting());
    EXPECT_FALSE(CorvaFramework::Modules::Net()->IsConnected());
    // The player is told through the message-box notice; the text is not written to the log.
    EXPECT_EQ(boxes, std::vector<std::string>{"无可用网络，请联网后再试。"});
    EXPECT_FALSE(log.Contains("无可用网络"));
    bus->UnRegister(static_cast<int32_t>(CorvaGame::NOTIFY::MessageBox), heard);
}

TEST_F(LoadConfigConnectTest, UnknownServerConnectsNowhereAndStillGoesToTheLogin)
{
    GameDataManager::Instance().GroupID = 3;
    GameDataManager::Instance().ServerName = "North";
    fsm.Transition(GameState::LoadConfig);
    CorvaFramework::LoadingModule::Instance().Clear();
    State().Next();
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::Login);
    EXPECT_FALSE(CorvaFramework::Modules::Net()->IsConnecting());
}

} // namespace

namespace
{

TEST_F(LoadConfigConnectTest, TheChannelIsSettledFirstAndTheOfficialOneSaysSo)
{
    GameDataManager::Instance().GroupID = 3;
    GameDataManager::Instance().ServerName = "North";
    int confirmed = 0;
    GameStateHooks::Current().ConfirmSDKPlatform = [&] { ++confirmed; };
    fsm.Transition(GameState::LoadConfig);
    CorvaFramework::LoadingModule::Instance().Clear();
    CorvaTest::CDebugCapture log;
    State().Next();
    GameStateHooks::Current().ConfirmSDKPlatform = nullptr;
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(log.Contains("channel platform 0: official login"));
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::Login);
}

} // namespace
