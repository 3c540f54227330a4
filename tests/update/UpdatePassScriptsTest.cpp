// The end of an update pass against the real script module: the scripts of the reload list that the
// pack holds are required again, the missing ones get one log line each and count as done, "HotFix.Main" runs, and
// the end call comes once.

#include <memory>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "tables/members/OEMServerList.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"
#include "update/flow/UpdateManager.h"

#include <gtest/gtest.h>

namespace
{

const char* kMain = R"lua(LOG = {}
function Main() end
)lua";
const char* kCenter = R"lua(MainMessageCenter = {}
function MainMessageCenter.Main() end
)lua";
const char* kHotFix = R"lua(HotFix = {}
table.insert(LOG, "loaded")
function HotFix.Main() table.insert(LOG, "main") end
)lua";

class UpdatePassScriptsTest : public CorvaTest::ScriptPackTest
{
protected:
    void TearDown() override
    {
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
        CorvaTest::ScriptPackTest::TearDown();
    }
};

TEST_F(UpdatePassScriptsTest, MissingReloadScriptsCountAsDoneAndTheHotFixRuns)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", kMain},
                    {"Script/Script/MainMessageCenter.lua", kCenter},
                    {"Script/Script/HotFix.lua", kHotFix}}),
              0);
    CorvaFramework::LuaModule::RegisterFactory();
    CorvaTest::StartedKernelModules kernel(harness);
    CorvaFramework::LuaModule* module = CorvaFramework::Modules::Script();
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(RunUntil([&] { return module->IsRuning(); }, 30));
    module->LoadScript("HotFix.lua");

    auto oem = std::make_shared<OEMServerList>();
    oem->NormalValues[OEMServerList::BaseKey::config_loglevel] = "0";
    oem->GroupsData.emplace_back();
    oem->IPData.emplace_back();
    oem->ServerListData["1"].emplace_back();
    OEMServerListDataPool::Instance().Add(oem);

    int ends = 0;
    CorvaGame::UpdateManager::Instance().Start([&] { ++ends; });
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 200));
    Step(5);
    EXPECT_EQ(ends, 1);
    // Loaded at start, required again by the pass, then its entry called.
    EXPECT_EQ(module->LoadStringAndReturn<std::string>("return table.concat(LOG, ' ')", "probe"),
              "loaded loaded main");
    // One line for each script the pack does not hold, and no failed load.
    EXPECT_TRUE(log.Contains("重新加载的脚本不在脚本列表中，跳过：Script/GUIScript/Extend/Tips.lua"));
    EXPECT_TRUE(log.Contains("重新加载的脚本不在脚本列表中，跳过：Script/AdditionScript/GuideSystem.lua"));
    EXPECT_FALSE(log.Contains("load err"));
    EXPECT_TRUE(log.Contains("Update end"));
}

} // namespace
