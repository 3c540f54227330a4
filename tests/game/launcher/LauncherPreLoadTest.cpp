// The launcher preload hands over only once every key the scripts asked for has reported; the game
// texts come from the language table.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/AppServices.h"
#include "framework/loading/LoadingServices.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/app/GameText.h"
#include "game/launcher/LauncherPreLoad.h"
#include "tables/engine/TableRegistry.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

// The scripts' "OnLauncherPreload" adds the keys it is given.
class PreloadScripts : public CorvaFramework::NoScriptModule
{
public:
    explicit PreloadScripts(std::vector<int32_t> keys) : m_Keys(std::move(keys)) {}
    void CallFunction(const std::string& name) override
    {
        calls.push_back(name);
        if (name == "OnLauncherPreload")
        {
            for (int32_t key : m_Keys)
            {
                LauncherPreLoad::Instance().AddLauncherPreLoadSprite(key);
            }
        }
    }
    using NoScriptModule::CallFunction;
    std::vector<std::string> calls;

private:
    std::vector<int32_t> m_Keys;
};

class LauncherPreLoadTest : public CorvaTest::EngineTest
{
protected:
    void Scripts(std::vector<int32_t> keys)
    {
        scripts = std::make_shared<PreloadScripts>(std::move(keys));
        CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IScriptModule>(scripts));
    }
    // The resource layer holds each request until the test answers it; `failAtOnce` keys answer with
    // the none asset inside the request.
    void HoldRequests(std::vector<int32_t> failAtOnce = {})
    {
        CorvaFramework::LoadingServices::Current().LoadResource =
            [this, failAtOnce](int32_t key, int32_t cacheType, CorvaFramework::AssetCall done)
        {
            EXPECT_EQ(cacheType, CorvaFramework::LoadingValues::CacheTypeNormal);
            requested.push_back(key);
            if (std::find(failAtOnce.begin(), failAtOnce.end(), key) != failAtOnce.end())
            {
                done(key, nullptr);
                return;
            }
            pending.emplace_back([key, done] { done(key, std::make_shared<int>(key)); });
        };
    }

    std::shared_ptr<PreloadScripts> scripts;
    std::vector<int32_t> requested;
    std::vector<std::function<void()>> pending;
    int ends = 0;
};

TEST_F(LauncherPreLoadTest, NoKeysEndsInsideRun)
{
    Scripts({});
    HoldRequests();
    LauncherPreLoad::Instance().Run([this] { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(scripts->calls, std::vector<std::string>{"OnLauncherPreload"});
    EXPECT_TRUE(requested.empty());
}

// Duplicates are listed once, 0 never; the end waits for the last report, a failed load included.
TEST_F(LauncherPreLoadTest, EndsOnceEveryListedKeyHasReported)
{
    Scripts({5, 0, 7, 5, 9});
    HoldRequests({9});
    LauncherPreLoad& preload = LauncherPreLoad::Instance();
    preload.Run([this] { ++ends; });
    EXPECT_EQ(preload.Preloads(), (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(requested, (std::vector<int32_t>{5, 7, 9}));
    EXPECT_EQ(preload.LoadProcess(), 1); // 9 failed at once
    preload.OnResourceLoad(42, nullptr); // not listed: not counted
    pending[0]();
    EXPECT_EQ(ends, 0);
    pending[1]();
    EXPECT_EQ(ends, 1);
    pending[1](); // a late second report starts nothing again
    EXPECT_EQ(ends, 1);
}

// A second run starts over with a fresh list.
TEST_F(LauncherPreLoadTest, SecondRunStartsOver)
{
    Scripts({3});
    HoldRequests({3});
    LauncherPreLoad::Instance().AddLauncherPreLoadKey(11);
    LauncherPreLoad::Instance().Run([this] { ++ends; });
    LauncherPreLoad::Instance().Run([this] { ++ends; });
    EXPECT_EQ(requested, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(ends, 2);
}

// The preloads go out without priority: through the grouped load, never the immediate one.
TEST_F(LauncherPreLoadTest, PreloadsAreAskedForWithoutPriority)
{
    Scripts({4});
    CorvaFramework::LoadingServices::Current().LoadResource = [](int32_t key, int32_t, CorvaFramework::AssetCall done)
    {
        ADD_FAILURE() << "an immediate load for " << key;
        done(key, nullptr);
    };
    CorvaFramework::LoadingServices::Current().LoadResourceQueued =
        [this](int32_t key, int32_t, CorvaFramework::AssetCall done)
    {
        requested.push_back(key);
        done(key, nullptr);
    };
    LauncherPreLoad::Instance().Run([this] { ++ends; });
    EXPECT_EQ(requested, std::vector<int32_t>{4});
    EXPECT_EQ(ends, 1);
}

class GameTextTest : public CorvaTest::EngineTest
{
protected:
    GameTextTest()
    {
        CorvaTables::RegisterTables();
        auto& lang = GameLangDataPool::Instance();
        lang.Clear();
        EXPECT_EQ(
            lang.FromXml("<root><content ID=\"5\" Text=\"Wait {0} s\"/><content ID=\"6\" Text=\"Plain\"/>"
                         "<content ID=\"8\" Text=\"Bad {x}\"/></root>",
                         false),
            CorvaFramework::LoadResult::Success());
    }
    ~GameTextTest() override { GameLangDataPool::Instance().Clear(); }
};

TEST_F(GameTextTest, RowsFormattedAndMissingIdsShownAsNumbers)
{
    struct Case
    {
        int32_t id;
        bool withArgs;
        const char* text;
    };
    const Case cases[] = {
        {5, true, "Wait 30 s"}, {5, false, "Wait {0} s"}, {6, true, "Plain"},   {777, false, "777"},
        {777, true, "777"},     {-3, false, "-3"},        {8, true, "Bad {x}"},
    };
    for (const Case& c : cases)
    {
        const std::string text = c.withArgs ? GameText::String(c.id, {30}) : GameText::String(c.id);
        EXPECT_EQ(text, c.text) << c.id;
        const std::string lang = c.withArgs ? GameTextLang::GString("ignored", c.id, {30})
                                            : GameTextLang::GString("ignored", c.id);
        EXPECT_EQ(lang, c.text) << c.id;
    }
}

// A malformed table text asked for every frame gives one error line, not one a call.
TEST_F(GameTextTest, AMalformedTextIsLoggedOnceForAFlood)
{
    CorvaFramework::ReceivedValueLine::ForgetAll();
    CorvaTest::CDebugCapture log;
    for (int frame = 0; frame < 20; ++frame)
    {
        EXPECT_EQ(GameText::String(8, {30}), "Bad {x}");
    }
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("GameText 8"), std::string::npos) << errors[0];
    CorvaFramework::ReceivedValueLine::ForgetAll();
}

} // namespace
