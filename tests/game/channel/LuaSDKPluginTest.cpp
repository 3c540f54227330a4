// The script channel plugin on real LuaJIT: an SDK script of the channel row's name gets each step of the
// login, payment and role uploads; the activity's answers reach it through the listener object of its
// name; a missing script function is a logged error; the script's bridge calls and game-server login go
// through the notify LuaSDKCall.

#include "game/channel/LuaSDKPlugin.h"

#include "framework/app/KernelModules.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/FeatureSupport.h"
#include "game/channel/ChannelSdk.h"
#include "game/channel/SYSSDKPlugin.h"
#include "platform/android/MainActivity.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/WindowScriptFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::LuaSDKPlugin;
using Platform::Android::MainActivity;

constexpr const char* kSdkScript = R"lua(TestSdk = TestSdk or {}
SDKLOG = SDKLOG or {}
local function note(s) table.insert(SDKLOG, s) end
function TestSdk.Init(id, agent, name, params, more)
  note("Init(" .. tostring(id) .. "," .. agent .. "," .. name .. "," .. type(params) .. " " .. params .. "," .. tostring(more) .. ")")
end
function TestSdk.RequestLogin(change) note("RequestLogin(" .. tostring(change) .. ")") return true end
function TestSdk.OnConnectServerSuccess() note("OnConnectServerSuccess") end
function TestSdk.OnLoginSucessed() note("OnLoginSucessed") end
function TestSdk.OnLogoutAccount() note("OnLogoutAccount") end
function TestSdk.OnBackServer(change) note("OnBackServer(" .. tostring(change) .. ")") end
function TestSdk.OnApplicationQuit() note("OnApplicationQuit") end
function TestSdk.GetUserName() return "luauser" end
function TestSdk.RequestPay(id, name, amount, count, extra)
  note("RequestPay(" .. id .. "," .. name .. "," .. amount .. "," .. count .. "," .. extra .. ")")
  return true
end
function TestSdk.UpRoleInfo_EnterGame(created) note("UpRoleInfo_EnterGame(" .. tostring(created) .. ")") end
function TestSdk.OnSDKLoginSuccess(text) note("OnSDKLoginSuccess") return true end
function TestSdk.LoginWebRequestCallBack(reply) note("LoginWebRequestCallBack(" .. reply .. ")") return false end
function TestSdk.PayWebRequestCallBack(reply) note("PayWebRequestCallBack(" .. reply .. ")") end
function TestSdk.OnSDKPaySuccess(text) note("OnSDKPaySuccess(" .. text .. ")") end
)lua";

class LuaSDKPluginTest : public WindowScriptFixture
{
protected:
    void SetUp() override
    {
        WindowScriptFixture::SetUp();
        MainActivity::SetInFront(activity);
        CorvaFramework::RegisterKernelModules();
        CorvaFramework::InstallGUIServices();
        CorvaGame::RegisterChannelBridgePlugins();
        StartWithScripts({{"Script/Script/Main.lua", "function Main() end"},
                          {"Script/Script/MainMessageCenter.lua", kCenter},
                          {"Script/Script/TestSdk.lua", kSdkScript}},
                         {});
        ASSERT_FALSE(HasFatalFailure());
        auto row = std::make_shared<::LuaFileCorrespondence>();
        row->fileName = "TestSdk.lua";
        row->luafile = "Script/Script/TestSdk.lua";
        ::LuaFileCorrespondenceDataPool::Instance().Add(row->fileName, row);
    }
    void TearDown() override
    {
        plugin.reset();
        MainActivity::SetInFront(nullptr);
        WindowScriptFixture::TearDown();
    }

    void StartPlugin()
    {
        plugin->SetParams({"TestSdk", "ProductCode", "c1"});
        plugin->InitializationPlugin();
        ASSERT_TRUE(RunUntil([this] { return plugin->Initialized(); }, 20));
    }
    std::string SdkLog() { return Lua("return table.concat(SDKLOG, ' ')"); }
    void Notify(std::vector<Platform::Runtime::Boxed> args)
    {
        CorvaGame::FeatureSupport::Bus()->SendImmediate(CorvaGame::NOTIFY::LuaSDKCall, std::move(args));
    }
    bool Logged(const std::string& fragment)
    {
        return log.Contains(fragment) || harness.Logs().Text().find(fragment) != std::string::npos;
    }

    CDebugCapture log;
    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.corva.MainActivity");
    std::unique_ptr<LuaSDKPlugin> plugin = std::make_unique<LuaSDKPlugin>();
};

TEST_F(LuaSDKPluginTest, TheScriptIsListedAndALoginRequestedEarlyRunsOnceItsInitHasRun)
{
    EXPECT_TRUE(LuaSDKPlugin::HasLuaSDKScript("TestSdk.lua"));
    EXPECT_FALSE(LuaSDKPlugin::HasLuaSDKScript("Other.lua"));
    EXPECT_TRUE(log.Contains("LuaFileCorrespondenceDataPool 中没有这个文件，请检查 ： Other.lua"));
    EXPECT_TRUE(CorvaGame::SDKPluginRegistry::Instance().HasScript("TestSdk.lua"));

    plugin->RequestLogin();
    EXPECT_TRUE(log.Contains("It's not initialized yet"));
    EXPECT_TRUE(plugin->RequestLoginWaits());
    StartPlugin();
    // The pieces arrive as one text, joined by "#" as the script module hands an array over.
    EXPECT_EQ(SdkLog(), "Init(0,0,TestSdk,string TestSdk#ProductCode#c1,nil)");
    // Replayed once: the login request ran (outside the channel login state it only logs).
    EXPECT_FALSE(plugin->RequestLoginWaits());
    EXPECT_TRUE(log.Contains("RequestLogin"));
}

TEST_F(LuaSDKPluginTest, AScriptThatDoesNotLoadLeavesThePluginUninitialised)
{
    plugin->SetParams({"NoSuchSdk"});
    plugin->InitializationPlugin();
    // The file manager's one line tells the failed load; the plugin adds none.
    ASSERT_TRUE(RunUntil([this] { return log.Contains("load err : "); }, 20));
    EXPECT_FALSE(log.Contains("did not load"));
    EXPECT_FALSE(plugin->Initialized());
    plugin->RequestLogin();
    EXPECT_TRUE(plugin->RequestLoginWaits());
}

TEST_F(LuaSDKPluginTest, EachOperationIsRelayedAndAMissingFunctionIsALoggedError)
{
    StartPlugin();
    Lua("SDKLOG = {}");
    plugin->OnConnectServerSuccess();
    plugin->OnLoginSucessed();
    plugin->OnLogoutAccount();
    plugin->OnBackServer(true);
    plugin->OnApplicationQuit();
    plugin->RequestPay("p1", "Gold", 6.5, 2, "x");
    // The extra text goes to the script as it is: no check of its characters.
    plugin->RequestPay("p2", "Gold", 1, 1, "a^b c");
    CorvaGame::UpRoleInfo_Aggregator info;
    info.roleCreateTime = std::string("1700000000");
    plugin->UpRoleInfo_EnterGame(info);
    EXPECT_EQ(plugin->GetUserName(), "luauser");
    EXPECT_EQ(SdkLog(), "OnConnectServerSuccess OnLoginSucessed OnLogoutAccount OnBackServer(true) "
                        "OnApplicationQuit RequestPay(p1,Gold,6.5,2,x) RequestPay(p2,Gold,1,1,a^b c) "
                        "UpRoleInfo_EnterGame(1700000000)");

    // Verification replies reach the script as they are; a refused one asks for a new account.
    bool changeAccount = false;
    CorvaGame::ChannelSdk::ManagerHooks::Current().SetChangeAccount = [&](bool value)
    { changeAccount = value; };
    Lua("SDKLOG = {}");
    plugin->LoginWebRequestCallBack("");
    plugin->PayWebRequestCallBack("paid");
    EXPECT_EQ(SdkLog(), "LoginWebRequestCallBack() PayWebRequestCallBack(paid)");
    EXPECT_TRUE(changeAccount);

    log.Clear();
    plugin->OnLoginFailed();
    plugin->UpRoleInfo_LevelUp(info);
    EXPECT_TRUE(Logged("TestSdk.OnLoginFailed"));
    EXPECT_TRUE(Logged("TestSdk.UpRoleInfo_LevelUp"));
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(LuaSDKPluginTest, TheActivityAnswersTheScriptThroughTheBridgeAndTheTokenIsNotLogged)
{
    StartPlugin();
    Lua("SDKLOG = {}");
    // The script names its listener object and pays through the bridge.
    Notify({std::string("setReceiverObjectName"), std::string("TestSdk")});
    Notify({std::string("pay"), std::string(R"({"productId":"p1"})")});
    EXPECT_EQ(activity->ReceiverObjectName(), "TestSdk");
    const std::vector<MainActivity::Call> calls = activity->Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), (MainActivity::Call{"pay", {R"({"productId":"p1"})"}}));

    activity->Answer("onPaySuccess", "order 7");
    activity->Answer("onLoginSuccess", R"({"token":"SECRET-TOKEN"})");
    EXPECT_EQ(SdkLog(), "");
    Step();
    EXPECT_EQ(SdkLog(), "OnSDKPaySuccess(order 7) OnSDKLoginSuccess");

    // A game-server login with too few parameters sends nothing.
    Notify({std::string("LoginServer"), std::string("u"), std::string("SECRET-TOKEN"), std::string("p")});
    EXPECT_TRUE(log.Contains("LoginServer 参数错误"));
    EXPECT_FALSE(Logged("SECRET-TOKEN"));
}

} // namespace
} // namespace CorvaTest
