// The channel plugin manager: the plugin the build's channel row names (or the official channel), the
// role uploads on the own role's watched attributes, the share picture on disk, and the analytics
// calls passed on to the plugin's tools.

#include "game/channel/SDKPluginsManager.h"
#include "game/channel/ChannelSdk.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/AppServices.h"
#include "framework/native/NativeRuntime.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/ManagerFactory.h"
#include "game/guild/FactionDataManager.h"
#include "game/guild/GuildServices.h"
#include "game/net/GameServerHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleNeighbours.h"
#include "game/world/SceneTool.h"
#include "protocol/messages/ClientCSMessages.h"
#include "tables/launcher.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "update/UpdateServices.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using namespace CorvaGame;
using role_attr = Logic_define::role_attr;
using role_attr_ext = Logic_define::role_attr_ext;

// One record is shared by the plugin and the tools it makes. Their calls land in a single log, so
// a test can compare the order across all of them.
struct Calls
{
    std::string made; // the name the plugin was made under
    std::vector<std::string> log;
    std::vector<std::string> params;
    // Uploads are kept as copies, so a later change to the manager's own record does not alter
    // what was uploaded earlier.
    std::vector<UpRoleInfo_Aggregator> enterGame;
    std::vector<UpRoleInfo_Aggregator> levelUp;
};

// Turns each analytics call into one line of text. std::to_string writes a double with six
// decimals, so a price of 2.5 appears as 2.500000.
class RecordingTools final : public AnalyticsPluginTools
{
public:
    // Only a reference is kept, so the log must outlive the tools.
    explicit RecordingTools(std::vector<std::string>& log) : m_Log(log) {}
    void Pay(double cash, PayType type, double coin) override
    {
        m_Log.push_back("Pay " + std::to_string(cash) + " " + PayTypeName(type) + " " + std::to_string(coin));
    }
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin) override
    {
        m_Log.push_back("Pay " + userId + " " + orderId + " " + itemName + " " + amount + " " +
                        std::to_string(coin));
    }
    // The pay type at the end of the line is what tells this overload from the one without a type.
    void Pay(const std::string& userId, const std::string& orderId, const std::string& itemName,
             const std::string& amount, int32_t coin, PayType type) override
    {
        m_Log.push_back("Pay " + userId + " " + orderId + " " + itemName + " " + amount + " " +
                        std::to_string(coin) + " " + PayTypeName(type));
    }
    void OnBuy(const std::string& itemId, double price, int32_t count) override
    {
        m_Log.push_back("OnBuy " + itemId + " " + std::to_string(price) + " " + std::to_string(count));
    }
    void OnRequestPay_Analytics(double cash, const std::string& itemName, const std::string& orderId,
                                double coin, PayType type, const std::string& moneyType) override
    {
        m_Log.push_back("OnRequestPay_Analytics " + std::to_string(cash) + " " + itemName + " " + orderId +
                        " " + std::to_string(coin) + " " + PayTypeName(type) + " " + moneyType);
    }

private:
    std::vector<std::string>& m_Log;
};

// Writes a share as one line in the same log as the analytics calls.
class RecordingShare final : public SharePluginTools
{
public:
    explicit RecordingShare(std::vector<std::string>& log) : m_Log(log) {}
    void ShareWithImgNoBoard(SharePlatform platform, const std::string& text, const std::string& imagePath,
                             const std::string& title, const std::string& targetUrl) override
    {
        // The brackets around the picture path make a share without a picture visible as []. The
        // text comes before the title here, although the platform is still first.
        m_Log.push_back("Share " + std::to_string(static_cast<int>(platform)) + " " + text + " [" +
                        imagePath + "] " + title + " " + targetUrl);
    }

private:
    std::vector<std::string>& m_Log;
};

// Stands in for a real channel plugin. It notes the calls and passes the channel id and parameters
// on to the base class, so values the manager asks for, such as the platform name, are still the
// parsed ones.
class RecordingPlugin final : public SDKPluginControl
{
public:
    explicit RecordingPlugin(Calls& calls) : m_Calls(calls) {}
    void SetChannelID(int64_t channelId) override
    {
        // The call is noted before the base runs, so the log shows the order in which the manager
        // made its calls.
        m_Calls.log.push_back("SetChannelID " + std::to_string(channelId));
        SDKPluginControl::SetChannelID(channelId);
    }
    void SetParams(const std::vector<std::string>& paras) override
    {
        m_Calls.log.push_back("SetParams");
        m_Calls.params = paras;
        SDKPluginControl::SetParams(paras);
    }
    // The tools come into being only here, so analytics and share calls can be recorded only after
    // the manager has initialised the plugin.
    void InitializationPlugin() override
    {
        m_Calls.log.push_back("InitializationPlugin");
        m_AnalyticsTools = std::make_shared<RecordingTools>(m_Calls.log);
        m_ShareTools = std::make_shared<RecordingShare>(m_Calls.log);
    }
    void OnApplicationQuit() override { m_Calls.log.push_back("OnApplicationQuit"); }
    // Uploads go to their own lists and not to the log, which keeps the exact log comparisons free
    // of them.
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override
    {
        m_Calls.enterGame.push_back(info);
    }
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override { m_Calls.levelUp.push_back(info); }
    std::optional<std::string> GetUserName() override { return std::nullopt; }

private:
    Calls& m_Calls;
};

// The manager over its own registry: every plugin kind but the unregistered one, and the scripts listed.
class ChannelRegistry
{
public:
    // The functions registered here capture this object, so it must stay in place and alive for as
    // long as its registry is used.
    ChannelRegistry()
    {
        for (int kind = 0; kind < static_cast<int>(SDKPluginType::Count); ++kind)
        {
            // The registered key is the full class name, for example CorvaGame.SYSSDKPlugin.
            const std::string name =
                "CorvaGame." + std::string(SDKPluginTypeName(static_cast<SDKPluginType>(kind)));
            registry.Register(name, [this, name] { return Made(name); });
        }
        // One script is listed. The prefix "script " in the recorded name shows that a plugin came
        // by this way and not from a class.
        registry.RegisterScriptPlugin([](const std::string& script) { return script == "MySdk.lua"; },
                                      [this](const std::string& script) { return Made("script " + script); });
    }
    // Notes the name asked for and hands out a plugin that writes into calls. The plugin refers to
    // this object, so tests declare the registry before the manager and it is destroyed after it.
    std::unique_ptr<SDKPluginControl> Made(const std::string& name)
    {
        calls.made = name;
        return std::make_unique<RecordingPlugin>(calls);
    }

    SDKPluginRegistry registry;
    Calls calls;
};

// Fills the two tables that choose the plugin: the boot row names a channel as text, and the
// channel rows are matched to it by Index.
void ChannelTables(const std::string& bootChannel, int32_t rowIndex, const std::string& channelId,
                   const std::string& param)
{
    // The pools are shared, so rows from an earlier case are dropped before new ones go in.
    BootConfigDataPool::Instance().Clear();
    auto boot = std::make_shared<BootConfig>();
    boot->Boot.push_back(std::make_shared<BootData>());
    boot->Boot.back()->Channel = bootChannel;
    BootConfigDataPool::Instance().Add(boot);
    ChannelConfigDataPool::Instance().Clear();
    auto other = std::make_shared<ChannelConfig>();
    // A decoy row stands first with a usable class name. Taking the first row instead of the
    // matching one would make a plugin with channel id 9 and show up in the checks.
    other->Index = 99;
    other->ChannelID = "9";
    other->Param = "CorvaGame.SYSSDKPlugin";
    ChannelConfigDataPool::Instance().Add(other);
    auto row = std::make_shared<ChannelConfig>();
    row->Index = rowIndex;
    row->ChannelID = channelId;
    row->Param = param;
    ChannelConfigDataPool::Instance().Add(row);
}

// Leaves the shared pools empty for whichever test runs next.
void ClearTables()
{
    BootConfigDataPool::Instance().Clear();
    ChannelConfigDataPool::Instance().Clear();
}

// Each row sets up the tables, starts a manager and compares the plugin made, the platform number,
// the exact calls and the number of logged errors.
TEST(SDKPluginsManager, TheChannelRowPicksThePluginOrTheOfficialChannel)
{
    CorvaTest::EngineHarness engine; // the manager makes its behaviour on a scene object
    struct Case
    {
        const char* name;
        std::string bootChannel;
        int32_t rowIndex;
        std::string channelId;
        std::string param;
        std::string made; // "" for no plugin
        int32_t platform;
        std::vector<std::string> calls;
        size_t errors;
    };
    std::vector<Case> cases;
    // Running over the enum up to Count means a newly added kind is covered without a new row
    // here.
    for (int kind = 0; kind < static_cast<int>(SDKPluginType::Count); ++kind)
    {
        const std::string full =
            "CorvaGame." + std::string(SDKPluginTypeName(static_cast<SDKPluginType>(kind)));
        // The text before the first # is the class name, and the pieces after it are the
        // parameters. The three calls are expected in this order: channel id, parameters, then
        // initialisation.
        cases.push_back({"each kind",
                         "3",
                         3,
                         "1001",
                         full + "#platform#p",
                         full,
                         1001,
                         {"SetChannelID 1001", "SetParams", "InitializationPlugin"},
                         0});
    }
    // MySdk is no class name, so it is tried as a script with .lua added and found as MySdk.lua.
    cases.push_back({"script name",
                     "4",
                     4,
                     "77",
                     "MySdk#k#v",
                     "script MySdk.lua",
                     77,
                     {"SetChannelID 77", "SetParams", "InitializationPlugin"},
                     0});
    // A name that already ends in .lua must not get the end twice.
    cases.push_back({"script name with its end",
                     "4",
                     4,
                     "77",
                     "MySdk.lua",
                     "script MySdk.lua",
                     77,
                     {"SetChannelID 77", "SetParams", "InitializationPlugin"},
                     0});
    // The row matches, but neither a class nor a script has this name. One error is logged and the
    // platform stays 0, although the row gives 77.
    cases.push_back({"unknown name", "4", 4, "77", "Nobody#platform#p", "", 0, {}, 1});
    // The last part names an existing kind, yet the registry is asked for the full name and has
    // none under this prefix.
    cases.push_back({"kind named, class not registered", "4", 4, "77", "Other.SYSSDKPlugin", "", 0, {}, 1});
    // Channel 0 is the official channel. A row with index 0 and a valid class is present on
    // purpose: it must not be used, and this is no error.
    cases.push_back({"channel 0", "0", 0, "5", "CorvaGame.SYSSDKPlugin", "", 0, {}, 0});
    // A boot channel that is no number ends like channel 0, without a plugin and without an error.
    cases.push_back({"boot channel no number", "x", 0, "5", "CorvaGame.SYSSDKPlugin", "", 0, {}, 0});
    // A bad channel id does not stop the plugin from being made. 12ab is not read as 12: the
    // platform stays 0 and SetChannelID is not called.
    cases.push_back({"channel id no number",
                     "3",
                     3,
                     "12ab",
                     "CorvaGame.SYSSDKPlugin",
                     "CorvaGame.SYSSDKPlugin",
                     0,
                     {"SetParams", "InitializationPlugin"},
                     0});
    // Channel 5 is asked for while the rows have 99 and 3. Having no row for a channel other than
    // 0 is logged as an error.
    cases.push_back({"no matching row", "5", 3, "5", "CorvaGame.SYSSDKPlugin", "", 0, {}, 1});
    // A parameter text that is commented out counts as empty, so no plugin is made and nothing is
    // reported.
    cases.push_back({"only comments", "3", 3, "5", "//CorvaGame.SYSSDKPlugin", "", 0, {}, 0});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.param);
        ChannelTables(c.bootChannel, c.rowIndex, c.channelId, c.param);
        // New for each row, so calls and errors counted below belong to this row alone.
        ChannelRegistry channel;
        CDebugCapture log;
        SDKPluginsManager manager(channel.registry);
        manager.Initialization();
        EXPECT_NE(manager.Behaviour(), nullptr) << "the manager makes its behaviour when it starts";
        manager.ConfirmSDKPlatform();
        EXPECT_EQ(channel.calls.made, c.made);
        // A plugin must be present exactly when the row expects a name to have been made.
        EXPECT_EQ(manager.CurrentChannelPlugin() != nullptr, !c.made.empty());
        EXPECT_EQ(manager.ChannelPlatform(), c.platform);
        EXPECT_EQ(channel.calls.log, c.calls);
        // Errors are counted before the second confirmation below, so that call cannot change the
        // number.
        EXPECT_EQ(log.Errors().size(), c.errors);
        if (!c.made.empty())
        {
            // The class or script name stays as the first parameter. Without a # in the text, find
            // gives npos and substr returns the whole text, as with MySdk.lua.
            EXPECT_EQ(channel.calls.params.front(), c.param.substr(0, c.param.find('#')));
        }
        // A plugin is made once.
        manager.ConfirmSDKPlatform();
        // The log must be unchanged after the second call; another set of the three calls would
        // mean that the plugin was set up again.
        EXPECT_EQ(channel.calls.log, c.calls);
    }
    ClearTables();
}

// The plugin needs these values, but the lines logged while it is chosen must not show them.
TEST(SDKPluginsManager, TheSigningKeysNeverReachTheLog)
{
    ChannelTables("3", 3, "1", "CorvaGame.SYSSDKPlugin#Md5_Key#s3cr3t#Callback_Key#4242#AppKey#k3y#platform#p");
    ChannelRegistry channel;
    CDebugCapture log;
    SDKPluginsManager manager(channel.registry);
    manager.ConfirmSDKPlatform();
    ASSERT_NE(manager.CurrentChannelPlugin(), nullptr);
    // The platform stands last in the list, so reading it shows that the parameters before it were
    // gone through as well.
    EXPECT_EQ(manager.GetPlatformName(), "p");
    EXPECT_FALSE(log.Contains("s3cr3t"));
    EXPECT_FALSE(log.Contains("4242"));
    EXPECT_FALSE(log.Contains("k3y"));
    // This line proves that the capture was working and the manager did log its choice; otherwise
    // the three checks for absent text would pass on an empty log.
    EXPECT_TRUE(log.Contains("channelIndex = 3"));
    ClearTables();
}

// With the official channel the getters give 0 or an empty text, and the calls made for a plugin
// must return without one.
TEST(SDKPluginsManager, AnOfficialRunHasNoPluginAndForwardsNothing)
{
    ChannelTables("0", 0, "0", "");
    ChannelRegistry channel;
    CDebugCapture log;
    SDKPluginsManager manager(channel.registry);
    manager.ConfirmSDKPlatform();
    EXPECT_EQ(manager.CurrentChannelPlugin(), nullptr);
    EXPECT_EQ(manager.ChannelPlatform(), 0);
    EXPECT_EQ(manager.GetChannelId(), 0);
    EXPECT_EQ(manager.GetPlatformName(), "");
    EXPECT_EQ(manager.GetUerName(), "");
    // Drops what choosing the channel logged, so the comparison below covers only the calls that
    // follow.
    log.Clear();
    manager.RequestLogin();
    manager.OnEnterGame();
    manager.RegisterMsg();
    manager.OnSetCreateRoleTime("1");
    manager.OnBuyItem("i", 1, 1);
    manager.OnShareWithNoBoard("t", "c", "a.png", "u", SharePlatform::QQ);
    // The six calls together write exactly this one line, so the calls without a plugin are
    // otherwise silent.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"m_CurrentChannelPlugin == null"});
    // OnEnterGame was called above, yet no role record is built when there is no plugin to upload
    // it to.
    EXPECT_FALSE(manager.EnterGameRoleInfo().has_value());
    ClearTables();
}

// Follows each manager call into the matching overload of the analytics tools.
TEST(SDKPluginsManager, AnalyticsCallsReachThePluginsTools)
{
    ChannelTables("3", 3, "1", "CorvaGame.UsageAnalyticsSdkPlugin");
    ChannelRegistry channel;
    SDKPluginsManager manager(channel.registry);
    manager.ConfirmSDKPlatform();
    // Removes the three set-up calls, so the log starts with the first analytics call.
    channel.calls.log.clear();
    manager.OnBuyItem("sword", 2.5, 3);
    manager.OnPaySuccess(6.0, PayType::WeChat, 60.0);
    // Without a coin count the tools get 0, and the amount 6 reaches them as text.
    manager.OnPaySuccess("u", "o", "gem", 6);
    // PayType::None selects the overload without a type, so this line ends after 60, while the
    // AliPay call below adds the type's name.
    manager.OnPaySuccess("u", "o", "gem", 6, 60, PayType::None);
    manager.OnPaySuccess("u", "o", "gem", 6, 60, PayType::AliPay);
    // The caller gives no currency; the manager adds CNY as the last argument.
    manager.OnRequestPay_Analytice(6.0, "gem", "o", 60.0, PayType::QQPay);
    const std::vector<std::string> expected = {
        "OnBuy sword 2.500000 3",  "Pay 6.000000 WeChat 60.000000",
        "Pay u o gem 6 0",         "Pay u o gem 6 60",
        "Pay u o gem 6 60 AliPay", "OnRequestPay_Analytics 6.000000 gem o 60.000000 QQPay CNY",
    };
    EXPECT_EQ(channel.calls.log, expected);
    ClearTables();
}

TEST(SDKPluginsManager, RegistrationMakesTheManagerAndFillsTheFlowsHooks)
{
    // Registration fills global places: the manager factory, the channel service and the hooks of
    // other layers. The end of this test undoes them by hand.
    RegisterChannelServices();
    EXPECT_NE(ManagerFactory::Create("CorvaGame.SDKPluginsManager"), nullptr);
    // Without a client the channel is the official one.
    EXPECT_EQ(CorvaFramework::AppServices::ChannelSDK().ChannelPlatform(), 0);
    // The login flow reaches the channel only through these functions, so each one it needs must
    // be set.
    const GameStateHooks& states = GameStateHooks::Current();
    EXPECT_TRUE(states.ConfirmSDKPlatform && states.RequestLogin && states.BackServer &&
                states.GetPlatformName && states.UpdateRoleInfo_CreateRole && states.OnLoginSucessed);
    EXPECT_EQ(states.GetPlatformName(), "");
    EXPECT_TRUE(GameServerHooks::Current().OnEnterGame && GameServerHooks::Current().RegisterMsg);
    // The hook must be callable while no manager exists, and simply return.
    GameServerHooks::Current().OnEnterGame();
    // The channel plugins reach the account-change flag through the bridge's hooks.
    auto& plugins = ChannelSdk::ManagerHooks::Current();
    EXPECT_TRUE(plugins.GetChangeAccount && plugins.SetChangeAccount);
    ChannelSdk::ManagerHooks::ChangeAccount(true);
    // The value true set just before has nowhere to be kept without a manager, so reading gives
    // false.
    EXPECT_FALSE(ChannelSdk::ManagerHooks::ChangeAccount()) << "no manager without a client";
    // From here on the global hooks, the factory entry and the service are taken back, so later
    // tests do not meet them.
    plugins = {};
    ManagerFactory::Unregister("CorvaGame.SDKPluginsManager");
    // The typed null pointer selects the Install overload for the channel service.
    CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IChannelSDK>());
    GameStateHooks::Current() = {};
    GameServerHooks::Current().OnEnterGame = nullptr;
    GameServerHooks::Current().RegisterMsg = nullptr;
}

// The window list and script module the quit question goes through.
struct QuitPeers : CorvaFramework::IGUIWindows, CorvaFramework::NoScriptModule
{
    // Set by the test to act as if the quit question were already on screen.
    bool questionVisible = false;
    std::vector<std::string> calls;

    // Answers true for the question's window alone, so asking about another window cannot pass for
    // it.
    bool IsWndVisible(const std::string& name) const override
    {
        return questionVisible && name == "MessageBoxUIOpposite";
    }
    void CloseWnd(const std::string& name) override { calls.push_back("close " + name); }
    // Notes the function with its first argument only, which here is the question's text. An empty
    // argument list is allowed and leaves the brackets empty.
    bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) override
    {
        calls.push_back("call " + name + "(" + (arguments.empty() ? "" : arguments.front()) + ")");
        return true;
    }
    using CorvaFramework::NoScriptModule::CallFunction;
};

TEST(SDKPluginsManager, ExitGoesToThePluginElseClosesOrAsksTheQuitQuestion)
{
    // One object plays both peers, so window and script calls land in one list in the order they
    // happen.
    auto peers = std::make_shared<QuitPeers>();
    // The cast picks the interface under which the object is installed; the same object is
    // installed twice, once for each interface.
    CorvaFramework::AppServices::Install(std::static_pointer_cast<CorvaFramework::IGUIWindows>(peers));
    CorvaFramework::AppServices::Install(std::static_pointer_cast<CorvaFramework::IScriptModule>(peers));
    ChannelTables("0", 0, "0", "");
    ChannelRegistry official;
    SDKPluginsManager manager(official.registry);
    manager.ConfirmSDKPlatform();
    // The question is not showing, so this request asks it through the script.
    manager.RequestExit();
    // With the question showing, the next request closes it instead of asking again.
    peers->questionVisible = true;
    manager.RequestExit();
    EXPECT_EQ(peers->calls, (std::vector<std::string>{"call GUIDriver.OnApplicationQuit(您确定退出吗？)",
                                                      "close MessageBoxUIOpposite"}));

    // The tables are filled anew for a second manager, this time with a channel plugin.
    ChannelTables("3", 3, "1", "CorvaGame.SYSSDKPlugin");
    ChannelRegistry channel;
    SDKPluginsManager withPlugin(channel.registry);
    withPlugin.ConfirmSDKPlatform();
    channel.calls.log.clear();
    // questionVisible is still true here, so an empty list afterwards shows that the plugin's
    // presence decides before the window is looked at.
    peers->calls.clear();
    withPlugin.RequestExit();
    EXPECT_EQ(channel.calls.log, std::vector<std::string>{"OnApplicationQuit"});
    EXPECT_TRUE(peers->calls.empty());
    // Empty pointers take the peers out of the global services before the test ends.
    CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IGUIWindows>());
    CorvaFramework::AppServices::Install(std::shared_ptr<CorvaFramework::IScriptModule>());
    ClearTables();
}

// The own role in play on a running engine, watched by a manager with a channel plugin.
class SDKPluginsManagerRoleTest : public EngineTest
{
protected:
    // This is 2 to the power of 32, plus 1. Cut to 32 bits it would become 1, so the guid check
    // also shows that the full width is kept.
    static constexpr uint64_t SelfId = 4294967297ull;

    void SetUp() override
    {
        // The folders are set before the runtime starts, so that files are looked up in the
        // harness's own directories.
        CorvaFramework::NativeRuntime::SetFolders(harness.StreamingAssetsPath().string(),
                                                  harness.PersistentDataPath().string());
        CorvaFramework::NativeRuntime::Init(false);
        modules = std::make_unique<StartedKernelModules>(harness);
        roles = std::make_unique<RoleManager>();
        roles->Initialization();
        self = roles->CreateSelf(eRoleType::Player, SelfId);
        ASSERT_NE(self, nullptr);
        self->Data()->SetNickName("Hero");
        // The numbers differ from one another, so a record field filled from the wrong source
        // shows. The test expects sn 12 as the role id, not roleid 2.
        auto brief = std::make_shared<Role_Brief_Info>();
        brief->guid = SelfId;
        brief->name = "Hero";
        brief->level = 9;
        brief->sn = 12;
        brief->job = 3;
        brief->roleid = 2;
        GameDataManager::Instance().SetCurrentBriefInfo(brief);
        ChannelTables("3", 3, "1001", "CorvaGame.AggregatorSDKPlugin");
        manager = std::make_unique<SDKPluginsManager>(channel.registry);
        // The manager finds the own role through this function; here it gets the fixture's role.
        manager->SelfRole = [this] { return self; };
        // The own guild's name as the guild layer registers it: the guild manager's record.
        CorvaGame::RegisterGuildServices();
        manager->Initialization();
        manager->ConfirmSDKPlatform();
        // Without a plugin no upload would be recorded, so the tests stop here and do not fail
        // later for a less clear reason.
        ASSERT_NE(manager->CurrentChannelPlugin(), nullptr);
    }
    // Taken down in reverse: the manager goes first, while the role it watches and the kernel
    // modules still exist. The shared guild record, brief info and tables are reset afterwards.
    void TearDown() override
    {
        manager->Release();
        manager.reset();
        FactionDataManager::ResetInstanceForTests();
        GameDataManager::Instance().SetCurrentBriefInfo(nullptr);
        roles->Release();
        roles.reset();
        RoleNeighbours::Current() = {};
        modules.reset();
        ClearTables();
        EngineTest::TearDown();
    }
    // Changes the attribute and runs one engine step, so the tests look at the uploads only after
    // that step.
    void Set(role_attr att, int32_t value)
    {
        self->Attribute()->Set(att, value);
        Step();
    }
    // The ingot count is an extended attribute with a 64-bit value, hence a helper apart from Set.
    void SetIngot(int64_t value)
    {
        self->Attribute()->Set(role_attr_ext::role_ingot, value);
        Step();
    }

    // The own guild's record as the server's guild answer hands it to the guild manager.
    static void GuildArrives(const std::string& name)
    {
        // Only the name is filled in, as that is the part these tests look at.
        auto answer = NetworkProtocol::GuildAck::Create();
        answer->guild_info = NetworkProtocol::GUILD_INFO::Create();
        answer->guild_info->name = name;
        FactionDataManager::Instance().OnRecv_GUILDInfo(*answer);
    }
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
    {
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the function returns. Binary mode keeps the bytes as given.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadBytes(const std::filesystem::path& path)
    {
        // A file that cannot be opened reads as an empty text, so a comparison with expected
        // content then fails.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Declared first and so destroyed last: the plugin the manager owns refers to the calls kept
    // in here.
    ChannelRegistry channel;
    std::unique_ptr<StartedKernelModules> modules;
    std::unique_ptr<RoleManager> roles;
    std::unique_ptr<SDKPluginsManager> manager;
    Role* self = nullptr;
};

// Five things upload the entry record once each: the first fight value, the first ingot count, the
// creation time, the first guild name and the first level change. The counts below rise from 1 to
// 5 in that order.
TEST_F(SDKPluginsManagerRoleTest, FirstChangesUploadTheEnterGameRecordAndLaterLevelsALevelUp)
{
    manager->OnEnterGame();
    ASSERT_TRUE(manager->EnterGameRoleInfo().has_value());
    // This refers to the manager's live record, so its values are compared before the changes
    // below alter it.
    const UpRoleInfo_Aggregator& entered = *manager->EnterGameRoleInfo();
    EXPECT_EQ(entered.guid, SelfId);
    EXPECT_EQ(entered.roleId, 12u);
    EXPECT_EQ(entered.roleLevel, "9");
    EXPECT_EQ(entered.roleName, "Hero");
    EXPECT_EQ(entered.roleBalance, "0");
    EXPECT_EQ(entered.roleSchoolId, "3");
    EXPECT_EQ(entered.roleSchoolName, "无");
    EXPECT_EQ(entered.sex, 1);
    EXPECT_EQ(entered.roleGender, "男");
    // Until a creation time is set, the tick count fills its place.
    EXPECT_EQ(entered.roleCreateTime, std::to_string(SceneTool::GetTickCount()));
    // A double registration would upload twice for one change, and the count of 1 below would
    // become 2.
    manager->RegisterMsg();
    manager->RegisterMsg(); // watched once all the same
    EXPECT_TRUE(channel.calls.enterGame.empty()) << "nothing uploaded on entering";

    Set(role_attr::role_fight_value, 500);
    ASSERT_EQ(channel.calls.enterGame.size(), 1u);
    EXPECT_EQ(channel.calls.enterGame.back().rolePower, "500");
    Set(role_attr::role_fight_value, 600);
    EXPECT_EQ(channel.calls.enterGame.size(), 1u) << "only the first fight value change uploads";
    // The second change still updates the manager's record; only the upload is left out.
    EXPECT_EQ(manager->EnterGameRoleInfo()->rolePower, "600");

    SetIngot(77);
    ASSERT_EQ(channel.calls.enterGame.size(), 2u);
    EXPECT_EQ(channel.calls.enterGame.back().roleBalance, "77");
    // 78 is not uploaded now, but it is kept and appears later in the level-up record.
    SetIngot(78);
    EXPECT_EQ(channel.calls.enterGame.size(), 2u);

    // No engine step is needed here: the upload happens within the call.
    manager->OnSetCreateRoleTime("1700000000");
    ASSERT_EQ(channel.calls.enterGame.size(), 3u);
    EXPECT_EQ(channel.calls.enterGame.back().roleCreateTime, "1700000000");
    EXPECT_EQ(manager->GetRoleCreateTime(), "1700000000");

    // The guild id and the name together bring one upload. As it holds the name, it was sent by
    // the name call and not by the id change.
    Set(role_attr::role_has_guild_id, 5);
    manager->OnSetUpRolePartyName("Wolves");
    ASSERT_EQ(channel.calls.enterGame.size(), 4u);
    EXPECT_EQ(channel.calls.enterGame.back().rolePartyName, "Wolves");
    EXPECT_EQ(channel.calls.enterGame.back().rolePartyId, "5");
    manager->OnSetUpRolePartyName("Bears");
    EXPECT_EQ(channel.calls.enterGame.size(), 4u) << "only the first guild name uploads";

    // The last name given to the manager was Bears. The level-up record below must say Wolves,
    // which shows that its name comes from the guild manager's record.
    GuildArrives("Wolves");
    // The first change, from 9 to 10, still completes the entry record; only from the next one on
    // does a change count as a level-up.
    Set(role_attr::role_level, 10);
    ASSERT_EQ(channel.calls.enterGame.size(), 5u);
    EXPECT_EQ(channel.calls.enterGame.back().roleLevel, "10");
    EXPECT_TRUE(channel.calls.levelUp.empty());
    Set(role_attr::role_level, 11);
    EXPECT_EQ(channel.calls.enterGame.size(), 5u);
    ASSERT_EQ(channel.calls.levelUp.size(), 1u);
    const UpRoleInfo_Aggregator& level = channel.calls.levelUp.back();
    EXPECT_EQ(level.roleLevel, "11");
    // The remaining fields carry the latest values seen: fight value 600 and ingot 78, though
    // neither of them was uploaded when it changed.
    EXPECT_EQ(level.rolePower, "600");
    EXPECT_EQ(level.roleBalance, "78");
    EXPECT_EQ(level.roleName, "Hero");
    EXPECT_EQ(level.roleCreateTime, "1700000000");
    EXPECT_EQ(level.rolePartyId, "5");
    EXPECT_EQ(level.rolePartyName, "Wolves");

    // Leaving the guild names none and uploads nothing.
    Set(role_attr::role_has_guild_id, 0);
    // Id 0 means no guild, so the name is replaced by the word for none and the old one does not
    // linger.
    EXPECT_EQ(manager->EnterGameRoleInfo()->rolePartyName, "无");
    EXPECT_EQ(manager->EnterGameRoleInfo()->rolePartyId, "0");
    EXPECT_EQ(channel.calls.enterGame.size(), 5u);
    EXPECT_EQ(channel.calls.levelUp.size(), 1u);

    // After the record is dropped nothing uploads.
    manager->ClearEnterRoleInfo();
    // Level 12 would have been the second level-up; without an entry record the change is ignored.
    Set(role_attr::role_level, 12);
    EXPECT_EQ(channel.calls.levelUp.size(), 1u);
}

// The level-up record names the guild the guild manager holds, none before its record arrives.
TEST_F(SDKPluginsManagerRoleTest, ALevelUpNamesTheGuildOfTheGuildManagersRecord)
{
    manager->OnEnterGame();
    manager->RegisterMsg();
    Set(role_attr::role_has_guild_id, 5);
    Set(role_attr::role_level, 10); // the first change uploads the entry record
    struct Case
    {
        const char* guild; // the record that arrives first, none for nullptr
        const char* named;
    };
    // Starts at the level already uploaded, so the rounds use 11, 12 and 13, and level minus 10 is
    // the number of level-ups expected so far.
    int32_t level = 10;
    // The order matters: the guild record stays once it has arrived, so the case without one must
    // run first.
    for (const Case& c : {Case{nullptr, "无"}, Case{"Wolves", "Wolves"}, Case{"Bears", "Bears"}})
    {
        // With no new record in the first round, the guild id 5 is known but its name is not, and
        // the upload says none.
        if (c.guild != nullptr)
        {
            GuildArrives(c.guild);
        }
        Set(role_attr::role_level, ++level);
        ASSERT_EQ(channel.calls.levelUp.size(), static_cast<size_t>(level - 10));
        EXPECT_EQ(channel.calls.levelUp.back().rolePartyName, c.named) << level;
    }
}

// The lookup order is the stored picture, then the launcher's picture, then the default. The last
// two are copied into the share folder, and the path of the copy is returned.
TEST_F(SDKPluginsManagerRoleTest, TheSharePictureIsStoredTheLauncherOnesOrTheDefaultCopied)
{
    CorvaGame::RegisterUpdateServices(); // the state check the share pictures pass
    const std::filesystem::path persistent = harness.PersistentDataPath();
    const std::filesystem::path shares = persistent / SDKPluginsManager::SharePictureFolder;
    const std::filesystem::path launcher = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(shares);
    std::filesystem::create_directories(launcher);
    WriteBytes(shares / "stored.png", "stored");
    WriteBytes(launcher / "launch.png", "launch");

    EXPECT_EQ(manager->GetImgPath(""), "");
    // An https address is passed through as it is, with no file involved.
    EXPECT_EQ(manager->GetImgPath("https://x/y.png"), "https://x/y.png");
    // canonical resolves links in the folder's path, so the comparison does not depend on how the
    // temporary directory is reached.
    EXPECT_EQ(std::filesystem::path(manager->GetImgPath("stored.png")),
              std::filesystem::canonical(shares) / "stored.png");

    const std::filesystem::path copied = manager->GetImgPath("launch.png");
    EXPECT_EQ(copied, std::filesystem::canonical(shares) / "launch.png");
    // The content is compared too, as a path alone would not show that the copy was made.
    EXPECT_EQ(ReadBytes(copied), "launch");

    // Neither the picture nor a default exists, so the answer is an empty path.
    EXPECT_EQ(manager->GetImgPath("nowhere.png"), "") << "no default picture yet";
    WriteBytes(launcher / "DefaultShare.png", "default");
    const std::filesystem::path standIn = manager->GetImgPath("nowhere.png");
    // The copy carries the name asked for, nowhere.png, but holds the default picture's bytes.
    EXPECT_EQ(standIn, std::filesystem::canonical(shares) / "nowhere.png");
    EXPECT_EQ(ReadBytes(standIn), "default");
}

// Names that are no plain file name, or that name the client's own state, give no picture and write
// nothing, though a default picture stands ready; the share goes on without a picture.
TEST_F(SDKPluginsManagerRoleTest, HostileSharePictureNamesAreRefusedAndWriteNoFile)
{
    // The state check is present here, so a refusal comes from the name and not from the check
    // being absent.
    CorvaGame::RegisterUpdateServices();
    const std::filesystem::path persistent = harness.PersistentDataPath();
    const std::filesystem::path launcher = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(persistent);
    std::filesystem::create_directories(launcher);
    // With a default ready, a name let through would produce a file, which the search below would
    // find.
    WriteBytes(launcher / "DefaultShare.png", "default");
    // 204 characters made of allowed letters and a normal ending, so only the length can be the
    // reason for refusing it.
    const std::string longName = std::string(200, 'a') + ".png";
    const char* names[] = {
        "../../x#http:", "x.png?http://evil", "http://cdn.test/a.png", "HTTPS://cdn.test/a.png",
        "//cdn.test/a.png", "../outside.png",   "a/../../b.png",         "/etc/passwd",
        "Log/a.png",      "a\\b.png",          "..",                    ".hidden.png",
        "a..png",         "qv_dbg.cert",       "deployment.settings",   "Screenshot1700000000123.jpg",
        "log_content.log", "a b.png",          "ä.png",                 longName.c_str(),
    };
    CDebugCapture log;
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->GetImgPath(name), "");
    }
    // Exactly one error is expected for each name.
    EXPECT_EQ(log.Errors().size(), std::size(names));
    // Nothing was written: neither a state file nor anything beside the persistent folder.
    std::vector<std::string> written;
    // The walk lists folders as well as files, so even an empty share folder would count as
    // something written.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(persistent))
    {
        written.push_back(entry.path().lexically_relative(persistent).generic_string());
    }
    EXPECT_EQ(written, std::vector<std::string>{});
    // The walk covers only the persistent folder, so the place beside it is looked at separately.
    EXPECT_FALSE(std::filesystem::exists(persistent.parent_path() / "outside.png"));

    // A refused name shares without a picture.
    channel.calls.log.clear();
    manager->OnShareWithNoBoard("t", "c", "../../x#http:", "u", SharePlatform::WEIXIN);
    EXPECT_EQ(channel.calls.log, std::vector<std::string>{"Share 2 c [] t u"});
    EXPECT_TRUE(log.Contains("未添加分享图片"));
}

// Without the state check (the update layer not registered) no share picture is written.
TEST_F(SDKPluginsManagerRoleTest, NoSharePictureIsWrittenWithoutTheStateCheck)
{
    const std::filesystem::path launcher = harness.StreamingAssetsPath() / "Launcher";
    std::filesystem::create_directories(launcher);
    // The picture does exist in the launcher folder, so the empty answer below is not due to a
    // file that was not found.
    WriteBytes(launcher / "launch.png", "launch");
    CDebugCapture log;
    EXPECT_EQ(manager->GetImgPath("launch.png"), "");
    EXPECT_TRUE(log.Contains("the client's own state"));
    // The share folder itself must not appear either: the refusal comes before anything is created
    // on disk.
    EXPECT_FALSE(
        std::filesystem::exists(harness.PersistentDataPath() / SDKPluginsManager::SharePictureFolder));
}

} // namespace
} // namespace CorvaTest
