// The logic data registry against the real script module: a feature manager's script is required and
// its Main called by dotted name; a script that cannot be loaded still counts, without a Main.

#include <memory>
#include <string>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/app/BaseDataManager.h"
#include "game/app/LogicDataManager.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/lua/ScriptPackFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

// Stands for a manager whose script is in the pack; the counter shows that a registry clear
// reaches the native side as well as the script's OnClear.
class QuestDataManager : public BaseDataManager<QuestDataManager>
{
public:
    void Initialization() override { SetLogicScript("QuestLogic"); }
    void Clear() override { ++clears; }
    int clears = 0;
};

class MailDataManager : public BaseDataManager<MailDataManager>
{
public:
    // The pack holds no script of this name, so its load must fail without holding up the
    // registry's start.
    void Initialization() override { SetLogicScript("MissingLogic"); }
    void Clear() override {}
};

// LOG is the global table that Main.lua creates, so these functions work only after that script
// has run. They are plain dotted functions without a self, so the first argument passed to Count
// arrives as n.
const char* kQuest = R"lua(QuestLogic = {}
function QuestLogic.Main() table.insert(LOG, "QuestLogic.Main") end
function QuestLogic.OnClear() table.insert(LOG, "QuestLogic.OnClear") end
function QuestLogic.Count(n) return n + 1 end
)lua";

class LogicDataLuaTest : public CorvaTest::ScriptPackTest
{
protected:
    std::string Log(CorvaFramework::LuaModule& module)
    {
        return module.LoadStringAndReturn<std::string>("return table.concat(LOG, ' ')", "probe")
            .value_or("<none>");
    }
};

TEST_F(LogicDataLuaTest, ScriptsRunTheirMainAndClearsReachTheScripts)
{
    ASSERT_EQ(Pack({{"Script/Script/Main.lua", "LOG = {} function Main() end"},
                    {"Script/Script/QuestLogic.lua", kQuest}}),
              0);
    CorvaFramework::LuaModule::RegisterFactory();
    {
        // The inner block ends the kernel's modules before the factory below is unregistered.
        CorvaTest::StartedKernelModules kernel(harness);
        CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
        ASSERT_NE(lua, nullptr);
        ASSERT_TRUE(RunUntil([&] { return lua->IsRuning(); }, 30));

        LogicDataManager registry;
        registry.Initialization();
        registry.Add(QuestDataManager::Instance());
        registry.Add(MailDataManager::Instance());
        bool started = false;
        // Start is a coroutine: this routine awaits it, and the flag turns true only after the
        // registry has finished, while RunUntil waits for it.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&]() -> Platform::Routine
            {
                co_await registry.Start();
                started = true;
            });
        ASSERT_TRUE(RunUntil([&] { return started; }, 30));
        EXPECT_EQ(registry.CurrentLoadScriptCount(), 2); // the missing one counts too
        EXPECT_EQ(Log(*lua), "QuestLogic.Main");

        EXPECT_EQ(
            QuestDataManager::Instance().CallFunctionAndReturn<int32_t>("Count", {CorvaFramework::Boxed(4)}),
            5);
        registry.Clear();
        EXPECT_EQ(Log(*lua), "QuestLogic.Main QuestLogic.OnClear");
        EXPECT_EQ(QuestDataManager::Instance().clears, 1);
        registry.Release();
    }
    CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.LuaModule");
}

} // namespace
