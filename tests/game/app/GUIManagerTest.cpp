// The window driver against the real script module and the sample driver script: the window notices
// reach the driver's functions once it is loaded, and a driver that cannot be loaded ends the start.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/AppServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaFileManager.h"
#include "framework/lua/LuaModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/GameServices.h"
#include "game/app/GUIManager.h"
#include "game/app/GlobalFSM.h"
#include "game/app/GlobalStates.h"
#include "tables/launcher.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

std::string SampleDriver()
{
    std::ifstream in(std::string(CORVA_SOURCE_DIR) + "/content/ScriptSource/Script/GUIScript/GUIDriver.lua");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GUIManagerTest : public CorvaTest::ScriptPackTest
{
protected:
    void TearDown() override
    {
        m_Kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        ScriptPackTest::TearDown();
    }

    // Starts the manager's routine; answers the frames until it ended.
    int StartAndCountFrames(GUIManager& manager)
    {
        bool ended = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&]() -> Platform::Routine
            {
                co_await manager.Start();
                ended = true;
            });
        int frames = 0;
        while (!ended && frames < 30)
        {
            Step();
            ++frames;
        }
        EXPECT_TRUE(ended);
        return frames;
    }

    // The sample driver, placed by the correspondence table, loaded by a started `manager` in a running
    // script module (`lua`) that has the game layer's script tables, the driver's SendNotify among them.
    // The kernel stays up until the test ends.
    void StartSampleDriver(GUIManager& manager, CorvaFramework::LuaModule*& lua)
    {
        ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"},
                        {"Script/GUIScript/GUIDriver.lua", SampleDriver()}}),
                  0);
        auto place = std::make_shared<::LuaFileCorrespondence>();
        place->fileName = "GUIDriver.lua";
        place->luafile = "Script/GUIScript/GUIDriver.lua";
        ::LuaFileCorrespondenceDataPool::Instance().Add(place->fileName, place);
        RegisterGameServices();
        CorvaFramework::LuaModule::RegisterFactory();
        m_Kernel.emplace(harness);
        lua = CorvaFramework::Modules::Script();
        ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));
        manager.Initialization();
        StartAndCountFrames(manager);
        ASSERT_TRUE(manager.MainDriveLoad());
    }

    static std::string Calls(CorvaFramework::LuaModule& lua)
    {
        return lua.LoadStringAndReturn<std::string>("return table.concat(GUIDriver.Calls, '|')", "probe")
            .value_or("<none>");
    }

    std::optional<CorvaTest::StartedKernelModules> m_Kernel;
};

TEST_F(GUIManagerTest, NoticesReachTheDriverUntilRelease)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"},
                    {"Script/GUIScript/GUIDriver.lua", SampleDriver()}}),
              0);
    // The driver is named by its file name; the correspondence table gives its place.
    auto place = std::make_shared<::LuaFileCorrespondence>();
    place->fileName = "GUIDriver.lua";
    place->luafile = "Script/GUIScript/GUIDriver.lua";
    ::LuaFileCorrespondenceDataPool::Instance().Add(place->fileName, place);
    CorvaFramework::LuaModule::RegisterFactory();
    CorvaTest::StartedKernelModules kernel(harness);
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    ASSERT_NE(lua, nullptr);
    ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));

    GUIManager manager;
    manager.Initialization();
    EXPECT_TRUE(manager.IsCreated());
    StartAndCountFrames(manager);
    EXPECT_TRUE(manager.MainDriveLoad()) << testing::PrintToString(log.Errors());
    EXPECT_TRUE(manager.IsRuning());
    EXPECT_TRUE(bus->IsRegister(NOTIFY::OpenWnd));

    bus->SendImmediate(NOTIFY::OpenWnd, std::string("Notice"), 3);
    bus->SendImmediate(NOTIFY::WndVisable, std::string("Loading"), false);
    bus->SendImmediate(NOTIFY::ScriptRefresh, std::string("Loading"), std::string("2,10,100,tip1"));
    bus->SendImmediate(NOTIFY::CloseWnd, std::string("Tips"));
    EXPECT_EQ(Calls(*lua), "Main|open Notice|visible Loading false|refresh Loading 2,10,100,tip1|close Tips");
    EXPECT_EQ(lua->LoadStringAndReturn<int32_t>("return GUIDriver.Windows.Notice.value", "probe"), 3);
    // The visibility arrives as a boolean, not as a text or number.
    EXPECT_EQ(lua->LoadStringAndReturn<std::string>("return type(GUIDriver.Windows.Loading.shown)", "probe"),
              "boolean");

    manager.Release();
    bus->SendImmediate(NOTIFY::OpenWnd, std::string("Late"), 0);
    bus->SendImmediate(NOTIFY::WndVisable, std::string("Late"), true);
    EXPECT_EQ(Calls(*lua), "Main|open Notice|visible Loading false|refresh Loading 2,10,100,tip1|close Tips");

    // Now the driver is held: the next start binds in its first step and ends one frame later.
    ASSERT_TRUE(CorvaFramework::LuaFileManager::Instance().HasFile("GUIDriver.lua"));
    GUIManager again;
    again.Initialization();
    EXPECT_EQ(StartAndCountFrames(again), 1);
    bus->SendImmediate(NOTIFY::OpenWnd, std::string("Login"), 0);
    EXPECT_EQ(Calls(*lua), "Main|open Login");
    again.Release();
}

// The server list state asks for its window; the notice reaches the sample driver, which opens it and
// takes the first server at once, so the state runs the update and goes on to the configuration loading.
TEST_F(GUIManagerTest, ServerListWindowOpensThroughTheDriver)
{
    CorvaFramework::LuaModule* lua = nullptr;
    GUIManager manager;
    ASSERT_NO_FATAL_FAILURE(StartSampleDriver(manager, lua));

    BootConfigDataPool::Instance().GetBoot(0, true);
    BootConfigDataPool::Instance().SetAreaID(5);
    GlobalFSM fsm;
    fsm.Initialization();
    fsm.EnterCurrent(GlobalAction::None); // the default update flow answers at once
    Step();
    EXPECT_EQ(lua->LoadStringAndReturn<bool>("return GUIDriver.Windows.SelectServer.shown", "probe"), true);
    Step(); // the choice's notice is delivered
    EXPECT_THAT(CorvaFramework::AppServices::UpdateCalls(), testing::Contains("Start"));
    EXPECT_EQ(fsm.CurrentStateID(), GlobalAction::LoadConfig);
    EXPECT_EQ(Calls(*lua), "Main|open SelectServer|choose the first server");
    manager.Release();
    BootConfigDataPool::Instance().Clear();
}

// Every way out of the game closes the game's three windows through the window driver: the sample driver
// hears each close, in order, and nothing else of the exit reaches it.
TEST_F(GUIManagerTest, EveryWayOutOfTheGameClosesItsWindowsThroughTheDriver)
{
    CorvaFramework::LuaModule* lua = nullptr;
    GUIManager manager;
    ASSERT_NO_FATAL_FAILURE(StartSampleDriver(manager, lua));

    // The states around the game only record their visits, with their rows of the table.
    using K = GameState;
    const auto standIn = [](GlobalAction id, std::vector<K> row) -> GlobalFSM::StateMaker
    { return [id, row] { return std::make_shared<SuppliedStateStandIn>(id, row); }; };
    auto& makers = GlobalStateMakers::Current().Makers;
    makers[GlobalAction::SelectServer] = standIn(GlobalAction::SelectServer, {K::InGame, K::SelectServer});
    makers[GlobalAction::GetRoleList] = standIn(GlobalAction::GetRoleList, {K::SelectServer, K::InGame});
    makers[GlobalAction::QuickLogin] = standIn(GlobalAction::QuickLogin, {K::SelectServer, K::InGame});
    makers[GlobalAction::SdkLogin] = standIn(GlobalAction::SdkLogin, {K::SelectServer, K::InGame});
    GlobalFSM fsm;
    fsm.Initialization();
    for (K out : {K::SelectServer, K::GetRoleList, K::QuickLogin, K::SdkLogin, K::ExitClient})
    {
        SCOPED_TRACE(static_cast<int>(out));
        fsm.Transition(K::InGame);
        ASSERT_EQ(fsm.CurrentStateID(), GlobalAction::InGame);
        Step();
        ASSERT_TRUE(lua->LoadString("GUIDriver.Calls = {}", "probe"));
        fsm.Transition(out);
        Step();
        EXPECT_EQ(Calls(*lua), "close FightUI|close NpcDialogBox|close MainUI");
        if (out != K::ExitClient)
        {
            fsm.Transition(K::SelectServer);
        }
    }
    manager.Release();
}

TEST_F(GUIManagerTest, MissingDriverIsLoggedAndTheStartEnds)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", "function Main() end"}}), 0);
    CorvaFramework::LuaModule::RegisterFactory();
    CorvaTest::StartedKernelModules kernel(harness);
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));

    GUIManager manager;
    manager.Initialization();
    StartAndCountFrames(manager);
    EXPECT_TRUE(manager.DriverFailed());
    EXPECT_FALSE(manager.MainDriveLoad());
    EXPECT_TRUE(log.Contains("GUIManager: the window driver GUIDriver could not be loaded"));
    // Notices raised now reach no forwarder and nothing fails.
    CorvaFramework::Modules::Message()->SendImmediate(NOTIFY::OpenWnd, std::string("SelectServer"), 0);
    manager.Release();
}

} // namespace
