// The orchestrator's bookkeeping of changed tables and preload scripts.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "framework/config/ConfigFileManager.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MainThreadHandOver.h"
#include "framework/utility/FileUtility.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "update/flow/UpdateHost.h"
#include "update/flow/UpdateManager.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
namespace fs = std::filesystem;

// Answers each request at once, so no reload waits for a script. The two counters are what the
// tests read: how often resources were cleared and how often the GUI tables were reloaded.
class CountingHost final : public IUpdateHost
{
public:
    bool CallFunction(const std::string&, const Args&) override { return true; }
    // The callback runs inside the call; a host that dropped it would leave the caller without its
    // completion.
    void ReRequireScript(const std::string&, std::function<void()> done, bool) override { done(); }
    void CloseWnd(const std::string&) override {}
    void ClearResInMemory() override { ++clears; }
    void ReLoadGUIDataPool() override { ++guiReloads; }

    int clears = 0;
    int guiReloads = 0;
};

class UpdateManagerTablesTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        CorvaFramework::LoomUtility::Initialize();
        CorvaTables::RegisterTables();
        IUpdateHost::Install(host);
        LuaFileDataPool::Instance().Clear();
        manager.GenTotalIDataPool();
    }
    void TearDown() override
    {
        // The tests put rows into this pool, and it outlives the fixture, so it is emptied here as
        // well as in SetUp.
        LuaFileDataPool::Instance().Clear();
        CorvaTest::EngineTest::TearDown();
    }
    // Hands the call to the main thread and runs the frame that takes it.
    void AddUpdateConfig(const std::string& file, const std::string& md5)
    {
        manager.AddUpdateConfig(file, md5);
        Step();
    }
    // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
    // before a caller takes the file's digest.
    static void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    // Created with the fixture, before SetUp installs it. The test keeps its own share and can
    // read the counters while the orchestrator uses the same object.
    std::shared_ptr<CountingHost> host = std::make_shared<CountingHost>();
    UpdateManager& manager = UpdateManager::Instance();
    CorvaTest::CDebugCapture logs;
};

TEST_F(UpdateManagerTablesTest, AChangedTableIsAddedOnceAndAnUnchangedOneNever)
{
    LuaFileDataPool& pool = LuaFileDataPool::Instance();
    // Both calls name the same table with another folder, extension and digest. The match
    // therefore rests on the bare file name, and a pool already in the list is not added a second
    // time.
    AddUpdateConfig("Config/FrameworkSetting/" + pool.HashName() + ".png", "0123");
    AddUpdateConfig("elsewhere/" + pool.HashName() + ".mcs", "4567");
    ASSERT_EQ(manager.NeedUpdatePools().size(), 1u);
    EXPECT_EQ(manager.NeedUpdatePools()[0], &pool);
    EXPECT_TRUE(logs.Contains("加到需要重载的表中 ： " + pool.Path()));

    // A table whose stored copy already has the digest stays out.
    WebsiteDataPool& site = WebsiteDataPool::Instance();
    std::string folder = site.Path();
    // Drops what stands before "/Config/" and keeps the rest: "X/Config/Y" becomes "/Config/Y". A
    // path without that part would be erased whole, since find then returns npos as the count.
    folder.erase(0, folder.find("/Config/"));
    const std::string stored =
        CorvaFramework::ConfigFileManager::Instance()->GetPersistentPath(folder, site.HashName());
    Write(stored, "stored bytes");
    // The digest is computed from the stored copy itself, so it matches and the table stays out.
    // The unknown name and the empty name after it are ignored too, and the size remains 1.
    AddUpdateConfig(site.HashName() + ".png", CorvaFramework::FileUtility::GetMD5HashFromFile(stored));
    AddUpdateConfig("unknown.png", "89ab");
    AddUpdateConfig("", "89ab");
    EXPECT_EQ(manager.NeedUpdatePools().size(), 1u);
    // The same table with a digest that differs from its stored copy is added, which shows that
    // the digest kept it out before, not the name.
    AddUpdateConfig(site.HashName() + ".png", "another digest");
    EXPECT_EQ(manager.NeedUpdatePools().size(), 2u);
}

TEST_F(UpdateManagerTablesTest, TheLauncherTablesAreNeverReloaded)
{
    AddUpdateConfig(BootConfigDataPool::Instance().HashName() + ".png", "01");
    AddUpdateConfig(ServerListDataPool::Instance().HashName() + ".png", "01");
    AddUpdateConfig(WebsiteDataPool::Instance().HashName() + ".png", "01");
    AddUpdateConfig(SoVersionDataPool::Instance().HashName() + ".png", "01");
    // All four are collected like other tables; the exclusion happens in ReloadConfig. It reloads
    // none of them, skips the GUI reload and still empties the list.
    EXPECT_EQ(manager.NeedUpdatePools().size(), 4u);
    manager.ReloadConfig();
    EXPECT_FALSE(logs.Contains("重新加载配置文件"));
    EXPECT_EQ(host->guiReloads, 0);
    EXPECT_TRUE(manager.NeedUpdatePools().empty());
}

TEST_F(UpdateManagerTablesTest, InTheSameAreaOnlyTablesHoldingRowsAreReloaded)
{
    LuaFileDataPool& scripts = LuaFileDataPool::Instance();
    LuaFileCorrespondenceDataPool& corres = LuaFileCorrespondenceDataPool::Instance();
    // One changed table is left without rows and the other gets one row. Both are listed, but the
    // reload takes just the one with a row, and the GUI tables are reloaded once for the pass.
    corres.Clear();
    ASSERT_TRUE(scripts.Add("a", std::make_shared<LuaFile>()));
    AddUpdateConfig(scripts.HashName() + ".png", "01");
    AddUpdateConfig(corres.HashName() + ".png", "01");
    ASSERT_EQ(manager.NeedUpdatePools().size(), 2u);
    manager.ReloadConfig();
    EXPECT_TRUE(logs.Contains("重新加载配置文件： " + scripts.Path()));
    EXPECT_FALSE(logs.Contains("重新加载配置文件： " + corres.Path()));
    EXPECT_EQ(host->guiReloads, 1);
    EXPECT_TRUE(manager.NeedUpdatePools().empty());
}

TEST_F(UpdateManagerTablesTest, OnlyPreloadScriptsOfTheUnpackedPackageCount)
{
    // Seven files are staged and four count. Those under GUIScript/Wnd, AdditionScript/Guide and
    // LuaLib are left out, and the recorded paths are relative to the staging folder.
    const fs::path staging = harness.PersistentDataPath() / "TempForder";
    for (const char* file :
         {"Script/Script/Main.png", "Script/GUIScript/Extend/Tips.png", "Script/GUIScript/Define/Ids.png",
          "Script/GUIScript/Wnd/Bag.png", "Script/AdditionScript/AdditionWndCorres/Map.png",
          "Script/AdditionScript/Guide/Step.png", "Script/LuaLib/Json.png"})
    {
        Write(staging / file, file);
    }
    manager.CheckNeedReloadPreloadScript(staging.string());
    std::set<std::string> found;
    for (const auto& [path, type] : manager.NeedReloadPreloadScript())
    {
        found.insert(path);
    }
    EXPECT_EQ(found, (std::set<std::string>{"Script/Script/Main.png", "Script/GUIScript/Extend/Tips.png",
                                            "Script/GUIScript/Define/Ids.png",
                                            "Script/AdditionScript/AdditionWndCorres/Map.png"}));

    // A missing folder and an empty path are logged, each with its own message, and the call
    // returns normally.
    manager.CheckNeedReloadPreloadScript((staging / "missing").string());
    EXPECT_TRUE(logs.Contains("路径不存在："));
    manager.CheckNeedReloadPreloadScript("");
    EXPECT_TRUE(logs.Contains("路径为空"));
}

TEST_F(UpdateManagerTablesTest, SomethingToUpdateClearsTheClientResourcesOnceItTurnsTrue)
{
    // The clearing hangs on the change from false to true, not on the call: true, true gives one
    // clear, and false, true gives the second. The first count also relies on the flag being false
    // when the test begins.
    UpdateManager::SetCurrentHasUpdateSomething(true);
    UpdateManager::SetCurrentHasUpdateSomething(true);
    EXPECT_EQ(host->clears, 1);
    UpdateManager::SetCurrentHasUpdateSomething(false);
    UpdateManager::SetCurrentHasUpdateSomething(true);
    EXPECT_EQ(host->clears, 2);
    EXPECT_TRUE(UpdateManager::CurrentHasUpdateSomething());
}

} // namespace
