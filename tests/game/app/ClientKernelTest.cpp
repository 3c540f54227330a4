// The client kernel: managers created by class name in slot order, started one after the other across
// frames, updated and released while created; the game-setting tables loaded first, without the two the
// launcher loads; the loading window's progress filter and tips.

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/config/GameSettingDataPoolsInfo.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/loading/LoadingModule.h"
#include "framework/loading/LoadingServices.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Client.h"
#include "game/app/GlobalStates.h"
#include "game/app/LauncherMaskBack.h"
#include "game/app/Manager.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "platform/engine/Application.h"
#include "platform/engine/GC.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// A manager that records its lifecycle; its start takes `frames` frames.
class RecordingManager : public Manager
{
public:
    RecordingManager(std::string name, int frames, bool creates)
        : m_Name(std::move(name)), m_Frames(frames), m_Creates(creates)
    {
    }

protected:
    bool OnInitialization() override
    {
        Calls().push_back("init " + m_Name);
        return m_Creates;
    }
    Platform::Routine OnStart() override
    {
        Calls().push_back("start " + m_Name);
        for (int i = 0; i < m_Frames; ++i)
        {
            co_await Platform::NextFrame{};
        }
        Calls().push_back("started " + m_Name);
    }
    void OnUpdate() override { Calls().push_back("update " + m_Name); }
    void OnRelease() override { Calls().push_back("release " + m_Name); }

private:
    std::string m_Name;
    int m_Frames;
    bool m_Creates;
};

// Created, but its start ends without it running: the kernel logs it and waits a frame.
class NeverRunningManager : public IManager
{
public:
    bool IsCreated() const override { return m_IsCreated; }
    bool IsRuning() const override { return false; }
    void Initialization() override
    {
        Calls().push_back("init Role");
        m_IsCreated = true;
    }
    void Reset() override {}
    void Release() override
    {
        Calls().push_back("release Role");
        m_IsCreated = false;
    }
    Platform::Routine Start() override
    {
        Calls().push_back("start Role");
        co_return;
    }
    void Stop() override {}
    void Update() override { Calls().push_back("update Role"); }

private:
    bool m_IsCreated = false;
};

class ClientKernelTest : public CorvaTest::EngineTest
{
protected:
    ClientKernelTest() { Calls().clear(); }

    void RegisterManagers()
    {
        ManagerFactory::Register("CorvaGame.NetManager",
                                 [] { return std::make_unique<RecordingManager>("Net", 2, true); });
        ManagerFactory::Register("CorvaGame.GUIManager",
                                 [] { return std::make_unique<RecordingManager>("GUI", 1, true); });
        ManagerFactory::Register("CorvaGame.BattleManager",
                                 [] { return std::make_unique<RecordingManager>("Battle", 1, false); });
        ManagerFactory::Register("CorvaGame.RoleManager",
                                 [] { return std::make_unique<NeverRunningManager>(); });
        // Not a slot name: never asked for.
        ManagerFactory::Register("CorvaGame.Unknown",
                                 [] { return std::make_unique<RecordingManager>("Unknown", 1, true); });
    }
    // Runs the creation routine to its end; answers the frames it took.
    int Create()
    {
        bool done = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&done]() -> Platform::Routine
            {
                co_await Client::Instance().OnCreate();
                done = true;
            });
        int frames = 0;
        while (!done && frames < 50)
        {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done);
        return frames;
    }
};

TEST_F(ClientKernelTest, ManagersLiveThroughTheirLifecycleInSlotOrder)
{
    RegisterManagers();
    CorvaTest::CDebugCapture log;
    EXPECT_FALSE(Managers::CallCondition(ManagerType::GUIManager));
    Client& client = Client::Instance();
    EXPECT_EQ(client.OnInitialization(), CorvaFramework::HRESULT::Succeed);
    EXPECT_TRUE(client.IsCreated());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"init GUI", "init Net", "init Role", "init Battle"}));
    EXPECT_EQ(client.FSM().CurrentStateID(), GlobalAction::SelectServer);
    EXPECT_EQ(client.Manager(ManagerType::ArchiverManager), nullptr);

    Calls().clear();
    Create();
    // One start after the other; the manager that never runs delays the end by a frame and is logged.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"start GUI", "started GUI", "start Net", "started Net",
                                                 "start Role", "start Battle", "started Battle"}));
    EXPECT_TRUE(log.Contains("No IsRuning : ") && log.Contains("NeverRunningManager"));
    EXPECT_TRUE(client.Manager(ManagerType::NetManager)->IsRuning());

    Calls().clear();
    client.Update();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"update GUI", "update Net", "update Role"}));
    Calls().clear();
    client.Release();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"release GUI", "release Net", "release Role"}));
    EXPECT_FALSE(client.Manager(ManagerType::GUIManager)->IsCreated());
}

// Without the framework's module kernel no manager is callable; with it, only a created one.
TEST_F(ClientKernelTest, CallConditionNeedsTheModulesTheClientAndACreatedManager)
{
    RegisterManagers();
    Client::Instance().OnInitialization();
    EXPECT_FALSE(Managers::CallCondition(ManagerType::GUIManager));
    CorvaTest::StartedKernelModules modules(harness);
    EXPECT_TRUE(Managers::CallCondition(ManagerType::GUIManager));
    EXPECT_FALSE(Managers::CallCondition(ManagerType::BattleManager));   // answered false at initialisation
    EXPECT_FALSE(Managers::CallCondition(ManagerType::ArchiverManager)); // no class
}

// The reader thread reports the pools; the boot and native-library version pools leave the registry's
// own list and are not loaded here.
TEST_F(ClientKernelTest, GameSettingTablesLoadWithoutTheLaunchersOwn)
{
    CorvaTables::RegisterTables();
    auto& pools = GameSettingDataPoolsInfo::GetDataPools();
    ASSERT_NE(std::find(pools.begin(), pools.end(), &BootConfigDataPool::Instance()), pools.end());
    const size_t before = pools.size();
    std::vector<CorvaFramework::IDataPool*> loaded;
    std::vector<std::function<void()>> ends;
    CorvaFramework::LoadingServices::Current().LoadConfigAsyn =
        [&](CorvaFramework::IDataPool* pool, std::function<void()> end)
    {
        loaded.push_back(pool);
        ends.push_back(std::move(end));
    };
    Client::Instance().OnInitialization();
    bool done = false;
    CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
        [&done]() -> Platform::Routine
        {
            co_await Client::Instance().OnCreate();
            done = true;
        });
    Step(3);
    EXPECT_FALSE(done); // every pool must report first
    ASSERT_FALSE(ends.empty());
    // The reader thread reports them all before the next frame looks.
    std::thread reader(
        [&ends]
        {
            for (auto& end : ends)
            {
                end();
            }
        });
    reader.join();
    RunUntil([&done] { return done; }, 5);
    EXPECT_EQ(pools.size(), before - 2);
    EXPECT_EQ(loaded, pools);
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), &BootConfigDataPool::Instance()), loaded.end());
    EXPECT_EQ(std::find(loaded.begin(), loaded.end(), &SoVersionDataPool::Instance()), loaded.end());
}

// The platform's low-memory warning reaches the kernel from its initialisation to its release: the
// scripts' and bundles' clean-up, then a full collection once the engine has unloaded unused assets.
TEST_F(ClientKernelTest, LowMemoryCollectsAfterTheUnloadWhileTheKernelLives)
{
    using Platform::Engine::Application;
    using Platform::Engine::GC;
    Client& client = Client::Instance();
    CorvaTest::CDebugCapture log;
    Application::RaiseLowMemory();
    Step();
    EXPECT_FALSE(log.Contains("OnLowMemoryCallback")) << "not registered before the initialisation";

    client.OnInitialization();
    const int collections = GC::CollectionCount();
    Application::RaiseLowMemory();
    EXPECT_TRUE(log.Contains("OnLowMemoryCallback"));
    EXPECT_EQ(GC::CollectionCount(), collections) << "waits for the unloading of unused assets";
    RunUntil([&] { return GC::CollectionCount() == collections + 1; }, 3);
    EXPECT_EQ(GC::CollectionCount(), collections + 1);

    client.Release();
    Application::RaiseLowMemory();
    Step(2);
    EXPECT_EQ(GC::CollectionCount(), collections + 1) << "removed at release";
}

class ClientLoadingTest : public CorvaTest::EngineTest
{
protected:
    ClientLoadingTest() : modules(harness)
    {
        auto* bus = CorvaFramework::Modules::Message();
        bus->Register(GM::Loading,
                      CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                                { loading.push_back(m.Get<int32_t>(1)); }));
        bus->Register(NOTIFY::ScriptRefresh,
                      CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                                { refresh.push_back(m.Get<std::string>(1)); }));
        bus->Register(NOTIFY::WndVisable,
                      CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& m)
                                                { visible.push_back(m.Get<bool>(1)); }));
    }

    CorvaTest::StartedKernelModules modules;
    std::vector<int32_t> loading;
    std::vector<std::string> refresh;
    std::vector<bool> visible;
};

// After a start, 1 and 2 are not shown, 3 is shown raised to 10, the total always; the end hides the
// window.
TEST_F(ClientLoadingTest, ProgressShownFromThreeStepsOnAndAtTheEnd)
{
    Client& client = Client::Instance();
    auto& module = CorvaFramework::LoadingModule::Instance();
    module.SetMapKey("InitLoad");
    client.OnStartLoading();
    EXPECT_EQ(module.Count(), 3); // clean-up, unloading and collection tasks
    for (int process : {1, 2, 3, 5, 12, 13, 20})
    {
        client.OnUpdateLoading(process, 20, "InitLoad");
    }
    client.OnEndLoading(20, 20, "InitLoad");
    Step(2);
    EXPECT_EQ(loading, (std::vector<int32_t>{10, 13, 20, 20}));
    EXPECT_EQ(refresh, std::vector<std::string>{"2,0,100,tip1"}); // the module was not reading afterwards
    EXPECT_EQ(visible, (std::vector<bool>{true, false}));
    EXPECT_EQ(client.LastProcess(), 0);
    module.Clear();
}

TEST(ClientTipTest, TipsOfTheFirstLoadingByShare)
{
    struct Case
    {
        const char* map;
        int process;
        int total;
        const char* tip;
    };
    const Case cases[] = {
        {"InitLoad", 29, 100, "tip1"}, {"InitLoad", 30, 100, "tip2"}, {"InitLoad", 60, 100, "tip2"},
        {"InitLoad", 61, 100, "tip3"}, {"InitLoad", 0, 0, "tip1"},    {"InitLoad", 1, 0, "tip3"},
        {"Town", 29, 100, "tip"},      {"", 90, 100, "tip"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Client::GetTipType(c.map, c.process, c.total), c.tip)
            << c.map << " " << c.process << "/" << c.total;
    }
}

// The start closes the mask, sets the loading callbacks, announces the start and enters the server list.
TEST_F(ClientLoadingTest, StartHandsOverToTheServerList)
{
    bool started = false;
    CorvaFramework::Modules::Message()->Register(
        GM::StartUp,
        CorvaFramework::OnMessage(this, [&](const CorvaFramework::BaseMessage&) { started = true; }));
    LauncherMaskBack::Instance().Open("tip");
    Client& client = Client::Instance();
    client.OnInitialization();
    CorvaTest::CDebugCapture entered;
    client.Start();
    Step(2);
    EXPECT_FALSE(LauncherMaskBack::Instance().IsWork());
    EXPECT_TRUE(started);
    EXPECT_TRUE(entered.Contains("SelectServerState OnEnter"));
    auto& module = CorvaFramework::LoadingModule::Instance();
    EXPECT_EQ(module.OnEnter.Count(), 1);
    EXPECT_EQ(module.OnUpdateProcess.Count(), 1);
    EXPECT_EQ(module.OnExit.Count(), 1);
}

} // namespace
