// The logic data registry: feature managers initialised and cleared in registration order, their
// scripts listed and counted back, and calls skipped for a manager without a script.

#include <memory>
#include <string>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/lua/LuaFileManager.h"
#include "game/app/BaseDataManager.h"
#include "game/app/LogicDataManager.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

class QuestDataManager : public BaseDataManager<QuestDataManager>
{
public:
    void Initialization() override
    {
        Calls().push_back("init Quest");
        SetLogicScript("QuestLogic");
    }
    void Clear() override { Calls().push_back("clear Quest"); }
};

class ShopDataManager : public BaseDataManager<ShopDataManager>
{
public:
    void Initialization() override { Calls().push_back("init Shop"); }
    void Clear() override { Calls().push_back("clear Shop"); }
};

class ItemDataManager : public BaseDataManager<ItemDataManager>
{
public:
    void Initialization() override
    {
        Calls().push_back("init Item");
        SetLogicScript("ItemDataLogic.lua");
    }
    void Clear() override { Calls().push_back("clear Item"); }
};

class LogicDataManagerTest : public CorvaTest::EngineTest
{
protected:
    LogicDataManagerTest() { Calls().clear(); }

    // Runs the registry's start to its end; answers the frames it took.
    int StartRegistry(LogicDataManager& registry)
    {
        bool done = false;
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [&]() -> Platform::Routine
            {
                co_await registry.Start();
                done = true;
            });
        int frames = 0;
        while (!done && frames < 10)
        {
            Step();
            ++frames;
        }
        EXPECT_TRUE(done);
        return frames;
    }
};

TEST_F(LogicDataManagerTest, RegisteredManagersInitialiseAndClearInOrder)
{
    LogicDataManager registry;
    registry.Initialization();
    CorvaTest::CDebugCapture log;
    EXPECT_TRUE(registry.Add(ShopDataManager::Instance()));
    EXPECT_TRUE(registry.Add(QuestDataManager::Instance()));
    EXPECT_FALSE(registry.Add(ShopDataManager::Instance())); // the same class name twice
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(registry.Get<QuestDataManager>(), &QuestDataManager::Instance());
    EXPECT_EQ(registry.Get<ItemDataManager>(), nullptr);

    // Both scripts are already cached, so each reports at once; without a running script module no
    // Main is called.
    CorvaFramework::LuaFileManager::Instance().AddFile("QuestLogic", std::make_unique<uint8_t[]>(1), 1);
    StartRegistry(registry);
    EXPECT_TRUE(registry.IsRuning());
    EXPECT_EQ(registry.Scripts(), std::vector<std::string>{"QuestLogic"});
    EXPECT_EQ(registry.CurrentLoadScriptCount(), 1);

    Calls().clear();
    registry.Clear();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"clear Shop", "clear Quest"}));
    registry.Release();
    EXPECT_EQ(registry.Count(), 0);
}

// A name ending in ".lua" is not extended again.
TEST_F(LogicDataManagerTest, ScriptNamesGetTheirExtensionOnce)
{
    LogicDataManager registry;
    registry.Initialization();
    registry.Add(ItemDataManager::Instance());
    CorvaFramework::LuaFileManager::Instance().AddFile("ItemDataLogic", std::make_unique<uint8_t[]>(1), 1);
    StartRegistry(registry);
    EXPECT_EQ(registry.Scripts(), std::vector<std::string>{"ItemDataLogic.lua"});
    EXPECT_EQ(registry.CurrentLoadScriptCount(), 1);
}

// Without scripts the load ends at its first check; a manager without a script skips its calls.
TEST_F(LogicDataManagerTest, ManagersWithoutScriptsLoadNothing)
{
    LogicDataManager registry;
    registry.Initialization();
    registry.Add(ShopDataManager::Instance());
    EXPECT_EQ(StartRegistry(registry), 0); // ended inside its first step
    EXPECT_TRUE(registry.Scripts().empty());
    EXPECT_EQ(Calls(), std::vector<std::string>{"init Shop"});
    ShopDataManager::Instance().CallFunction("OnClear");
    EXPECT_EQ(ShopDataManager::Instance().CallFunctionAndReturn<std::string>("Name", {}), "");
    EXPECT_FALSE(ShopDataManager::Instance().CallFunctionAndReturn<bool>("Has", {}));
}

} // namespace

namespace
{

// Feature layers hand their managers over in any order; the registry adds them by the places they name
// and refuses a place another manager holds.
TEST_F(LogicDataManagerTest, HandedOverFeaturesAreAddedInTheFixedOrder)
{
    CorvaTest::CDebugCapture log;
    EXPECT_TRUE(LogicDataManager::RegisterFeature("ShopDataManager", 9,
                                                  []() -> IBaseDataManager& { return ShopDataManager::Instance(); }));
    EXPECT_TRUE(LogicDataManager::RegisterFeature("QuestDataManager", 1,
                                                  []() -> IBaseDataManager& { return QuestDataManager::Instance(); }));
    EXPECT_FALSE(LogicDataManager::RegisterFeature("NotAManager", 9,
                                                   []() -> IBaseDataManager& { return ShopDataManager::Instance(); }));
    EXPECT_TRUE(log.Contains("LogicDataManager: NotAManager asks for start place 9, which ShopDataManager holds"));
    EXPECT_FALSE(LogicDataManager::RegisterFeature("NotAManager", 0,
                                                   []() -> IBaseDataManager& { return ShopDataManager::Instance(); }));
    EXPECT_TRUE(log.Contains("LogicDataManager: NotAManager is not a feature manager"));
    EXPECT_EQ(LogicDataManager::FeatureOrder(), (std::vector<std::string>{"QuestDataManager", "ShopDataManager"}));
    // A second hand-over of a name moves it.
    EXPECT_TRUE(LogicDataManager::RegisterFeature("ShopDataManager", 12,
                                                  []() -> IBaseDataManager& { return ShopDataManager::Instance(); }));
    EXPECT_EQ(LogicDataManager::FeatureOrder(), (std::vector<std::string>{"QuestDataManager", "ShopDataManager"}));
    EXPECT_TRUE(LogicDataManager::RegisterFeature("OtherManager", 9,
                                                  []() -> IBaseDataManager& { return ShopDataManager::Instance(); }));
    LogicDataManager::UnregisterFeature("OtherManager");

    LogicDataManager registry;
    registry.Initialization();
    EXPECT_EQ(registry.Count(), 2);
    EXPECT_EQ(registry.Get<QuestDataManager>(), &QuestDataManager::Instance());
    registry.Clear();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"clear Quest", "clear Shop"}));
    LogicDataManager::UnregisterFeature("ShopDataManager");
    LogicDataManager::UnregisterFeature("QuestDataManager");
}

} // namespace
