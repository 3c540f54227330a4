// The analytics plugins: made by class name from the plugin registry, they start their SDKs with the
// channel row's keys and the build's channel name, make their tools, and report the account and role
// events to the SDKs their kind names, in order.

#include "game/channel/AnalyticsSdkPlugins.h"

#include "game/GameServices.h"
#include "game/channel/AnalyticsTools.h"
#include "game/channel/SocialShareTools.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/channel/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::SDKPluginControl;
using CorvaGame::UpRoleInfo_Aggregator;
using Lines = std::vector<std::string>;

// The class name stands first, then pairs of key and value. Each SDK has a key of its own, so a
// plugin that passed the wrong one would show it in its start line.
const std::vector<std::string> kParams = {"CorvaGame.X", "GameAnalyticsAppKey", "gk", "AdTrackAppKey",
                                          "tk",          "UsageAppKey",         "uk", "ShareParas",
                                          "sp"};

// A level of nullopt gives a role without a level, which is not the same case as a level that is
// no number. Role id 5 is reported as 1000005.
UpRoleInfo_Aggregator Role(const std::optional<std::string>& level)
{
    UpRoleInfo_Aggregator info;
    info.roleId = 5;
    info.roleName = "Cy";
    info.roleLevel = level;
    return info;
}

class AnalyticsSdkPluginsTest : public AnalyticsTest
{
protected:
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        // Make finds only registered classes, so this has to run before a test asks for a plugin.
        CorvaGame::RegisterAnalyticsPlugins();
    }

    // An unknown kind gives null, as the "AnalyticsSdkPlugin" case below relies on.
    static std::unique_ptr<SDKPluginControl> Make(const std::string& kind)
    {
        return CorvaGame::SDKPluginRegistry::Instance().Create("CorvaGame." + kind);
    }

    // A plugin of that kind with the test keys, initialised; the start-up calls are left in the log.
    static std::unique_ptr<SDKPluginControl> Started(const std::string& kind)
    {
        std::unique_ptr<SDKPluginControl> plugin = Make(kind);
        if (plugin != nullptr)
        {
            // The keys must be set before the initialisation, which passes them to the SDKs at
            // once.
            plugin->SetParams(kParams);
            plugin->InitializationPlugin();
        }
        return plugin;
    }

    // Adds a version row to a pool shared by the whole process, so a test that uses several ids
    // has to clear the pool between them.
    static void AgentId(const std::string& agent)
    {
        auto row = std::make_shared<ClientVersion>();
        row->AgentID = agent;
        ClientVersionDataPool::Instance().Add(row);
    }
};

TEST_F(AnalyticsSdkPluginsTest, EachKindStartsItsSdksAndMakesItsTools)
{
    struct Case
    {
        std::string kind;
        Lines start;
        std::function<bool(const CorvaGame::AnalyticsPluginTools*)> toolsClass;
    };
    const std::vector<Case> cases = {
        {"GameAnalyticsSdkPlugin",
         {"GameAnalytics.Init(gk,channel_0)", "AdTracker.Init(tk,channel_0)",
          "Usage.Start(uk,channel_0,Common)"},
         [](auto* t) { return dynamic_cast<const CorvaGame::GameAnalyticsTools*>(t) != nullptr; }},
        {"DualAnalyticsSdkPlugin",
         {"GameAnalytics.Init(gk,channel_0)", "AdTracker.Init(tk,channel_0)",
          "Usage.Start(uk,channel_0,Full)"},
         [](auto* t) { return dynamic_cast<const CorvaGame::DualAnalyticsTools*>(t) != nullptr; }},
        {"UsageAnalyticsSdkPlugin",
         {"Usage.Start(uk,channel_0,Full)"},
         [](auto* t) { return dynamic_cast<const CorvaGame::UsageAnalyticsTools*>(t) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<SDKPluginControl> plugin = Make(c.kind);
        ASSERT_NE(plugin, nullptr) << c.kind;
        plugin->SetParams(kParams);
        // Setting the parameters makes no tools yet; they appear with InitializationPlugin.
        EXPECT_EQ(plugin->AnalyticsTools(), nullptr) << c.kind;
        plugin->InitializationPlugin();
        EXPECT_EQ(Calls(), c.start) << c.kind;
        // A dynamic_cast of a null pointer gives null, so this check also fails when the tools
        // were never made.
        EXPECT_TRUE(c.toolsClass(plugin->AnalyticsTools().get())) << c.kind;
        EXPECT_NE(dynamic_cast<CorvaGame::SocialShareTools*>(plugin->ShareTools().get()), nullptr) << c.kind;
        EXPECT_EQ(plugin->GetPlatformName(), "channel_0") << c.kind;
        EXPECT_EQ(plugin->GetUserName(), std::nullopt) << c.kind;
        // The game-analytics SDK ends with the plugin's scene object.
        plugin.reset();
        // The end is reported only once a frame has run after the plugin is gone.
        Step();
        // The usage plugin never started the game-analytics SDK, so nothing is there to end; the
        // other two report exactly one end.
        EXPECT_EQ(Calls(), c.kind == "UsageAnalyticsSdkPlugin" ? Lines{} : Lines{"GameAnalytics.OnEnd()"})
            << c.kind;
    }
}

TEST_F(AnalyticsSdkPluginsTest, ToolsAreMadeOnlyFromTheirClassNames)
{
    // The full name with its namespace is needed, and each of the two makers knows only its own
    // sort of tools: a share class asked of the analytics maker gives null, and the other way
    // round.
    EXPECT_NE(CorvaGame::CreateAnalyticsTools("CorvaGame.GameAnalyticsTools"), nullptr);
    EXPECT_EQ(CorvaGame::CreateAnalyticsTools("CorvaGame.SocialShareTools"), nullptr);
    EXPECT_EQ(CorvaGame::CreateAnalyticsTools("GameAnalyticsTools"), nullptr);
    EXPECT_NE(CorvaGame::CreateShareTools("CorvaGame.SocialShareTools"), nullptr);
    EXPECT_EQ(CorvaGame::CreateShareTools("CorvaGame.DualAnalyticsTools"), nullptr);
    EXPECT_EQ(Make("AnalyticsSdkPlugin"), nullptr);
}

TEST_F(AnalyticsSdkPluginsTest, TheChannelNameIsTheBuildsAgentIdOrZero)
{
    struct Case
    {
        std::optional<std::string> agent;
        std::string channel;
    };
    // No version row, the unreplaced mark "#AgentID#" and an empty id all give "channel_0"; only a
    // real id such as "77" is put into the name.
    for (const Case& c : {Case{std::nullopt, "channel_0"}, Case{"#AgentID#", "channel_0"},
                          Case{"", "channel_0"}, Case{"77", "channel_77"}})
    {
        ClientVersionDataPool::Instance().Clear();
        if (c.agent)
        {
            AgentId(*c.agent);
        }
        std::unique_ptr<SDKPluginControl> plugin = Started("UsageAnalyticsSdkPlugin");
        EXPECT_EQ(plugin->GetPlatformName(), c.channel) << c.agent.value_or("no row");
        // The SDK must be started with the same channel name that the plugin answers, since both
        // come from the one id.
        EXPECT_EQ(Calls(), Lines{"Usage.Start(uk," + c.channel + ",Full)"});
    }
}

TEST_F(AnalyticsSdkPluginsTest, AccountAndRoleEventsReachTheirSdksInOrder)
{
    // The account id is the role id plus 1000000 and then the area: role 5 in area 3 gives
    // "1000005_3". The order matters in these lists: creating a role sets the level before the
    // account name, entering the game sets it after.
    const Lines created = {"GameAnalytics.SetAccount(1000005_3)", "GameAnalytics.SetLevel(1)",
                           "GameAnalytics.SetAccountName(acct)", "GameAnalytics.SetGameServer(East)",
                           "AdTracker.OnCreateRole(Cy)"};
    const Lines entered = {"GameAnalytics.SetAccount(1000005_3)", "GameAnalytics.SetAccountName(acct)",
                           "GameAnalytics.SetLevel(12)", "GameAnalytics.SetGameServer(East)"};
    const Lines levelled = {"GameAnalytics.SetAccount(1000005_3)", "GameAnalytics.SetLevel(13)"};
    struct Case
    {
        std::string name;
        std::function<void(SDKPluginControl&)> event;
        Lines game;
        Lines usage;
        Lines dual;
    };
    // The first list is taken by value, so appending to it leaves `created`, `entered` and
    // `levelled` as they are for the other columns.
    const auto join = [](Lines a, const Lines& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The three columns hold what the same event must produce in each plugin. The dual plugin
    // reports to both sides, the usage SDK first for register, login and create role, the game
    // side first for enter and level up. A level that is no number stops the game side, but
    // entering still signs in to the usage SDK, which is not given the level there.
    const std::vector<Case> cases = {
        {"register",
         [](auto& p) { p.OnRegisterAccountSuccess("new"); },
         {"AdTracker.OnRegister(new)"},
         {"Usage.Event(__register,userid=new)"},
         {"Usage.Event(__register,userid=new)", "AdTracker.OnRegister(new)"}},
        {"login",
         [](auto& p) { p.OnLoginSucessed(); },
         {"AdTracker.OnLogin(acct)"},
         {"Usage.Event(__login,userid=acct)"},
         {"Usage.Event(__login,userid=acct)", "AdTracker.OnLogin(acct)"}},
        {"create role",
         [](auto& p) { p.UpRoleInfo_CreateRole(Role("1")); },
         created,
         {"Usage.Event(__create_role,role=Cy)"},
         join({"Usage.Event(__create_role,role=Cy)"}, created)},
        {"enter",
         [](auto& p) { p.UpRoleInfo_EnterGame(Role("12")); },
         entered,
         {"Usage.ProfileSignIn(4321)"},
         join(entered, {"Usage.ProfileSignIn(4321)"})},
        {"enter, level no number",
         [](auto& p) { p.UpRoleInfo_EnterGame(Role("x")); },
         {},
         {"Usage.ProfileSignIn(4321)"},
         {"Usage.ProfileSignIn(4321)"}},
        {"level up",
         [](auto& p) { p.UpRoleInfo_LevelUp(Role("13")); },
         levelled,
         {"Usage.SetUserLevel(13)"},
         join(levelled, {"Usage.SetUserLevel(13)"})},
        {"level up abc", [](auto& p) { p.UpRoleInfo_LevelUp(Role("abc")); }, {}, {}, {}},
        {"level up, no level", [](auto& p) { p.UpRoleInfo_LevelUp(Role(std::nullopt)); }, {}, {}, {}},
        {"back to servers",
         [](auto& p) { p.OnBackServer(true); },
         {},
         {"Usage.ProfileSignOff()"},
         {"Usage.ProfileSignOff()"}},
        {"logout and quit",
         [](auto& p) { p.OnLogoutAccount(), p.OnApplicationQuit(), p.OnConnectServerSuccess(); },
         {},
         {},
         {}},
    };
    // Saved before any event is sent, because the login and the game side's role reports need an
    // account.
    SaveAccount("acct");
    std::unique_ptr<SDKPluginControl> game = Started("GameAnalyticsSdkPlugin");
    std::unique_ptr<SDKPluginControl> usage = Started("UsageAnalyticsSdkPlugin");
    std::unique_ptr<SDKPluginControl> dual = Started("DualAnalyticsSdkPlugin");
    for (const Case& c : cases)
    {
        // Drops the start-up calls of all three plugins in the first round. Each check below
        // empties the record again, so the next plugin's calls are seen alone.
        Calls();
        c.event(*game);
        EXPECT_EQ(Calls(), c.game) << c.name;
        c.event(*usage);
        EXPECT_EQ(Calls(), c.usage) << c.name;
        c.event(*dual);
        EXPECT_EQ(Calls(), c.dual) << c.name;
    }
}

TEST_F(AnalyticsSdkPluginsTest, TheAccountIdTakesTheSerialAndTheAreaOfTheReport)
{
    SaveAccount("acct");
    std::unique_ptr<SDKPluginControl> game = Started("GameAnalyticsSdkPlugin");
    // The area is changed after the plugin has started and still shows up in the id, so it is read
    // when the report is made.
    CorvaGame::GameDataManager::Instance().SetAreaID(9);
    Calls();
    UpRoleInfo_Aggregator info = Role("2");
    // The largest 32-bit role id. The sum 4294967295 + 1000000 = 4295967295 needs 64 bits; in 32
    // bits it would wrap round to 999999.
    info.roleId = 4294967295u;
    game->UpRoleInfo_LevelUp(info);
    EXPECT_EQ(Calls(), (Lines{"GameAnalytics.SetAccount(4295967295_9)", "GameAnalytics.SetLevel(2)"}));
}

TEST_F(AnalyticsSdkPluginsTest, WithoutASavedAccountTheGameSideReportsNoAccountAndNoTrackerEvent)
{
    CDebugCapture log;
    // An empty text counts as no saved account, just like a missing one would in the logged
    // message.
    SaveAccount("");
    std::unique_ptr<SDKPluginControl> game = Started("GameAnalyticsSdkPlugin");
    std::unique_ptr<SDKPluginControl> dual = Started("DualAnalyticsSdkPlugin");
    for (SDKPluginControl* plugin : {game.get(), dual.get()})
    {
        Calls();
        plugin->OnLoginSucessed();
        plugin->UpRoleInfo_CreateRole(Role("1"));
        plugin->UpRoleInfo_EnterGame(Role("12"));
        plugin->UpRoleInfo_LevelUp(Role("13"));
        // The login is missing from this list: without an account the dual plugin does not report
        // it to the usage SDK either. The role events still go there, as they carry no account.
        const Lines usageOnly = {"Usage.Event(__create_role,role=Cy)", "Usage.ProfileSignIn(4321)",
                                 "Usage.SetUserLevel(13)"};
        EXPECT_EQ(Calls(), plugin == game.get() ? Lines{} : usageOnly);
    }
    const Lines texts = log.Texts();
    // One line for each of the two plugins, so neither drops the login silently.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "OnLoginSucessed account == null "), 2);
}

TEST_F(AnalyticsSdkPluginsTest, NothingIsReportedBeforeInitialisation)
{
    // With an account saved, the silence below can only come from the missing initialisation and
    // not from a missing account.
    SaveAccount("acct");
    for (const char* kind : {"GameAnalyticsSdkPlugin", "UsageAnalyticsSdkPlugin", "DualAnalyticsSdkPlugin"})
    {
        // The plugin gets neither keys nor a start, and every event must pass without a call and
        // without a crash.
        std::unique_ptr<SDKPluginControl> plugin = Make(kind);
        plugin->OnRegisterAccountSuccess("new");
        plugin->OnLoginSucessed();
        plugin->UpRoleInfo_CreateRole(Role("1"));
        plugin->UpRoleInfo_EnterGame(Role("1"));
        plugin->UpRoleInfo_LevelUp(Role("2"));
        plugin->OnBackServer(false);
        EXPECT_EQ(Calls(), Lines{}) << kind;
    }
}

TEST_F(AnalyticsSdkPluginsTest, TheDualLifecycleTellsTheUsageSdkOfPausesAndTheQuit)
{
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create("hook");
    // The component is put on a scene object by hand, without a plugin, so the calls below come
    // from the component alone.
    object->AddComponent<CorvaGame::DualAnalyticsLifeCircle>();
    harness.Engine().SetApplicationPause(true);
    harness.Engine().SetApplicationPause(false);
    EXPECT_EQ(Calls(), (Lines{"Usage.OnPause()", "Usage.OnResume()"}));
    // Shutting the engine down stands for the quit: the usage SDK is told first, then the
    // game-analytics SDK ends.
    harness.Engine().Shutdown();
    EXPECT_EQ(Calls(), (Lines{"Usage.OnKillProcess()", "GameAnalytics.OnEnd()"}));
}

// Each test runs in its own process: only the game's registration can have made these.
TEST(AnalyticsPluginRegistration, TheGameServicesRegisterTheThreePlugins)
{
    // Called without the fixture, whose set-up registers the analytics plugins itself and would
    // hide a registration missing here.
    CorvaGame::RegisterGameServices();
    for (const char* kind : {"UsageAnalyticsSdkPlugin", "GameAnalyticsSdkPlugin", "DualAnalyticsSdkPlugin"})
    {
        EXPECT_NE(CorvaGame::SDKPluginRegistry::Instance().Create(std::string("CorvaGame.") + kind), nullptr)
            << kind;
    }
}

} // namespace
} // namespace CorvaTest
