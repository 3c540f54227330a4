// The system channel plugin: its JSON texts (member order, price rounding, upload types), the "Appid"
// key, the channel answers through its listener object, and no log line holding the channel token.

#include "game/channel/SYSSDKPlugin.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "game/app/GameDataManager.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Application.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/game/gui/MessageBoxTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaGame::SYSSDKPlugin;
using Platform::Android::MainActivity;

// Drives the plugin against a MainActivity that records each outgoing call and lets a test send
// the channel's answers by hand. An answer travels from the activity to the plugin's listener
// object and takes effect in a later frame, so the tests step the engine before they look at the
// login state. One fixture checks the plugin alone, through recorded calls and captured log lines.
// The other puts it in the running game flow and also watches the state machine and the login
// success message. InitializationPlugin has to run before answers are expected, since it names the
// receiver object.
class SYSSDKPluginTest : public EngineTest
{
protected:
    void SetUp() override
    {
        MainActivity::SetInFront(activity);
        // After the class name come keys and values in turn. The last "Appid" has no value, and
        // the pay test still expects "A42", so a dangling key must not replace the earlier value.
        plugin.SetParams({"CorvaGame.SYSSDKPlugin", "platform", "sysplat", "Appid", "A42", "Appid"});
        CorvaGame::GameDataManager::Instance().SetAreaID(12);
        CorvaGame::GameDataManager::Instance().ServerName = "S12";
    }
    void TearDown() override
    {
        // The front activity is static state, so it is taken away here or the next test would
        // start with this one.
        MainActivity::SetInFront(nullptr);
        EngineTest::TearDown();
    }

    // Gives copies in call order, so a result stays valid after ClearCalls.
    std::vector<MainActivity::Call> CallsOf(const std::string& method) const
    {
        std::vector<MainActivity::Call> calls;
        for (const MainActivity::Call& call : activity->Calls())
        {
            if (call.method == method)
                calls.push_back(call);
        }
        return calls;
    }

    // Declared before the plugin, so it is destroyed after it and can still capture lines written
    // while the plugin is torn down.
    CDebugCapture log;
    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.corva.MainActivity");
    SYSSDKPlugin plugin;
};

// No login has happened here, so the role members hold their defaults and the extension starts
// with an empty part before its first "^". The rest is area 12, the app id, 0, the platform and
// the extra text.
TEST_F(SYSSDKPluginTest, PayJsonKeepsItsMemberOrderAndRoundsThePriceToCentsTiesToEven)
{
    EXPECT_EQ(plugin.Appid(), "A42");
    plugin.RequestPay("p1", "Gold", 6.499, 2, "x");
    const auto pays = CallsOf("pay");
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(
        pays[0].args.at(0),
        R"({"buyNum":2,"coinNum":0,"price":6.5,"productId":"p1","productName":"Gold","productDesc":"Gold",)"
        R"("roleId":"0","roleName":"","roleLevel":"0","serverId":"12","serverName":"S12","vip":"1",)"
        R"("extension":"^12^A42^0^sysplat^x"})");
    // The order is logged as sent: it holds no secret.
    EXPECT_TRUE(log.Contains("SYS RequestPay:{\"buyNum\":2,"));

    struct Case
    {
        double amount;
        float price;
    };
    // 0.125, 0.375 and 0.625 are exact in binary, so they are true ties: 12.5 cents goes down to
    // 12, 37.5 up to 38 and 62.5 down to 62. 6.499 is 649.9 cents and becomes 650.
    for (const Case c : {Case{6.499, 6.5f}, Case{0.125, 0.12f}, Case{0.375, 0.38f}, Case{6, 6.0f},
                         Case{0.5, 0.5f}, Case{0.625, 0.62f}})
    {
        EXPECT_EQ(SYSSDKPlugin::RoundPrice(c.amount), c.price) << c.amount;
    }
}

TEST_F(SYSSDKPluginTest, PaymentsOutsideTheRulesAreRefusedWithOneLine)
{
    // The longest extra text that passes is 30 bytes; 31 is refused below. Text outside ASCII
    // passes too.
    plugin.RequestPay("p1", "Gold", 6, 1, std::string(30, 'e'));
    plugin.RequestPay("p1", "Gold", 6, 1, "元宝");
    ASSERT_EQ(CallsOf("pay").size(), 2u);
    // Drops the two accepted payments, so the closing check covers the refused ones alone.
    activity->ClearCalls();
    // NaN compares false with everything, so a test for "amount <= 0" alone would let it through,
    // and infinity is above zero. Both need a check of their own.
    for (const auto& [amount, count] : {std::pair{0.0, 1}, std::pair{-1.0, 1}, std::pair{6.0, 0},
                                        std::pair{std::numeric_limits<double>::quiet_NaN(), 1},
                                        std::pair{std::numeric_limits<double>::infinity(), 1}})
    {
        log.Clear();
        plugin.RequestPay("p1", "Gold", amount, count, "x");
        EXPECT_EQ(log.Errors().size(), 1u) << amount << " x" << count;
    }
    // The extra text is joined into "^"-separated order texts.
    for (const std::string& extra :
         std::vector<std::string>{"", "a^b", "a_b", "a b", "a\tb", std::string(31, 'e')})
    {
        log.Clear();
        // Besides the separator, "_", spaces and tabs are refused, and so is an empty text.
        plugin.RequestPay("p1", "Gold", 6, 1, extra);
        EXPECT_EQ(log.Errors().size(), 1u) << extra;
    }
    EXPECT_TRUE(CallsOf("pay").empty());
}

TEST_F(SYSSDKPluginTest, RoleUploadsCarryTheirTypeAndTheLevelUpTimeOnlyForALevelUp)
{
    CorvaGame::UpRoleInfo_Aggregator info;
    info.roleId = 5;
    info.roleName = std::string("Ann");
    info.roleLevel = std::string("30");
    info.roleCreateTime = std::string("1700000000");
    plugin.UpRoleInfo_EnterGame(info);
    // A creation time that does not parse must not stop the upload: it goes out as 0 and the raw
    // text is logged.
    info.roleCreateTime = std::string("not a number");
    plugin.UpRoleInfo_LevelUp(info);
    const auto uploads = CallsOf("submitExtraData");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(
        uploads[0].args.at(0),
        R"({"dataType":3,"serverID":"12","serverName":"S12","roleID":"1000005","roleName":"Ann",)"
        R"("roleLevel":"30","moneyNum":"0","roleCreateTime":1700000000,"roleLevelUpTime":0,"vip":"1"})");
    const std::string levelUp = uploads[1].args.at(0);
    EXPECT_EQ(levelUp.rfind(R"({"dataType":4,)", 0), 0u) << levelUp;
    EXPECT_NE(levelUp.find(R"("roleCreateTime":0,)"), std::string::npos) << levelUp;
    // Only "not 0" is checked, as the test sets no level-up time itself.
    EXPECT_EQ(levelUp.find(R"("roleLevelUpTime":0,)"), std::string::npos) << levelUp;
    EXPECT_TRUE(log.Contains("roleCreateTime:not a number"));
}

TEST_F(SYSSDKPluginTest, TheChannelLoginAnswerReachesThePluginAndItsTokenIsNeverLogged)
{
    plugin.InitializationPlugin();
    EXPECT_EQ(activity->ReceiverObjectName(), SYSSDKPlugin::ListenerObject);
    activity->Answer("onLoginSuccess", R"({"userId":"AbC9","userToken":"SECRET-TOKEN","userName":"ann"})");
    // The answer must not act inside the call that delivers it; the user appears after the next
    // frame.
    EXPECT_FALSE(plugin.Info().has_value());
    Step();
    ASSERT_TRUE(plugin.Info().has_value());
    EXPECT_EQ(plugin.GetUserName(), "abc9");
    EXPECT_FALSE(plugin.IsLogining());
    // Makes the plugin write its login lines, so the token search at the end covers them as well.
    plugin.OnConnectServerSuccess();
    EXPECT_TRUE(log.Contains("loginUser:abc9"));
    EXPECT_TRUE(log.Contains("loginPlatform:sysplat"));

    // A switch keeps the new user for the next login request.
    activity->Answer("onSwitchAccountSuccess", R"({"userId":"B2","userToken":"SECRET-TOKEN2"})");
    Step();
    EXPECT_TRUE(plugin.IsSwitchAccountSuccess());
    EXPECT_EQ(plugin.GetUserName(), "b2");
    // A logout drops the user.
    activity->Answer("onLogoutSuccess", "");
    Step();
    EXPECT_FALSE(plugin.Info().has_value());
    EXPECT_FALSE(plugin.IsSwitchAccountSuccess());
    EXPECT_EQ(plugin.GetUserName(), "");

    // The search text is also the start of "SECRET-TOKEN2", so one search covers both tokens.
    for (const std::string& line : log.Texts())
    {
        EXPECT_EQ(line.find("SECRET-TOKEN"), std::string::npos) << line;
    }
    EXPECT_EQ(harness.Logs().Text().find("SECRET-TOKEN"), std::string::npos);
}

TEST_F(SYSSDKPluginTest, TheUserNameIsTheUidWithEveryLetterLowerCasedNotOnlyAToZ)
{
    plugin.InitializationPlugin();
    // An ASCII-only conversion would leave Ä, the full-width Ａ and Σ as they are.
    activity->Answer("onLoginSuccess", R"({"userId":"ÄBCＡ-Σ9","userToken":"t"})");
    Step();
    EXPECT_EQ(plugin.GetUserName(), "äbcａ-σ9");
    plugin.OnConnectServerSuccess();
    EXPECT_TRUE(log.Contains("loginUser:äbcａ-σ9"));
}

TEST_F(SYSSDKPluginTest, APluginThatGoesLeavesItsListenerHarmlessAndTheNextOneTakesTheAnswers)
{
    auto first = std::make_unique<SYSSDKPlugin>();
    first->InitializationPlugin();
    // The plugin is destroyed before its answers arrive. The following step has no check of its
    // own: it must simply run without reaching the dead plugin.
    first.reset();
    activity->Answer("onLoginSuccess", R"({"userId":"u"})");
    activity->Answer("onPayFailed", "o");
    Step();
    plugin.InitializationPlugin();
    activity->Answer("onLoginSuccess", R"({"userId":"second"})");
    Step();
    EXPECT_EQ(plugin.GetUserName(), "second");
}

TEST_F(SYSSDKPluginTest, LeavingUsesTheChannelsExitDialogWhenItHasOneAndItsExitAnswerQuits)
{
    activity->SetAnswer("isChannelHasExitDialog", "true");
    plugin.OnApplicationQuit();
    EXPECT_EQ(CallsOf("requestExit").size(), 1u);
    EXPECT_TRUE(log.Contains("SYSSDK Plugin OnApplicationQuit"));

    plugin.InitializationPlugin();
    // The exit request above must not quit by itself; only the channel's answer does.
    EXPECT_FALSE(Platform::Engine::Application::IsQuitRequested());
    activity->Answer("onExitSuccess", "");
    Step();
    EXPECT_TRUE(Platform::Engine::Application::IsQuitRequested());
}

// The plugin in the running game flow: the channel login state, the bus and the state changes its answers
// cause.
class SYSSDKPluginFlowTest : public MessageBoxTest
{
protected:
    void SetUp() override
    {
        MessageBoxTest::SetUp();
        MainActivity::SetInFront(activity);
        StartBoxes();
        // A fatal failure inside StartBoxes returns from that method alone, so it is checked here
        // to stop the set-up.
        ASSERT_FALSE(HasFatalFailure());
        CorvaFramework::Modules::Message()->Register(
            CorvaGame::GM::SdkLoginSuccess,
            CorvaFramework::OnMessage(this, [this](const auto&) { ++sdkLoginSuccesses; }));
        plugin.InitializationPlugin();
        EnterSdkLogin();
    }
    void TearDown() override
    {
        MainActivity::SetInFront(nullptr);
        MessageBoxTest::TearDown();
    }

    void EnterSdkLogin()
    {
        // The state is read with no frame between, so the transition has to be complete when the
        // call returns.
        CorvaGame::Client::Instance().FSM().Transition(CorvaGame::GameState::SdkLogin);
        ASSERT_EQ(State(), CorvaGame::GlobalAction::SdkLogin);
    }
    static CorvaGame::GlobalAction State() { return CorvaGame::Client::Instance().FSM().CurrentStateID(); }
    size_t LoginCalls() const
    {
        size_t count = 0;
        for (const MainActivity::Call& call : activity->Calls())
            count += call.method == "requestLogin" ? 1 : 0;
        return count;
    }

    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.corva.MainActivity");
    SYSSDKPlugin plugin;
    int sdkLoginSuccesses = 0;
};

TEST_F(SYSSDKPluginFlowTest, ALogoutAnswerWhileALoginRunsChangesNothing)
{
    plugin.RequestLogin();
    EXPECT_EQ(LoginCalls(), 1u);
    EXPECT_TRUE(plugin.IsLogining());
    activity->Answer("onLogoutSuccess", "");
    // Several frames pass, so a late effect of the logout would show before the checks.
    Step(3);
    EXPECT_TRUE(plugin.IsLogining());
    EXPECT_EQ(State(), CorvaGame::GlobalAction::SdkLogin);

    activity->Answer("onLoginSuccess", R"({"userId":"U1","userToken":"t"})");
    ASSERT_TRUE(RunUntil([this] { return sdkLoginSuccesses > 0; }, 10));
    EXPECT_FALSE(plugin.IsLogining());
    EXPECT_EQ(State(), CorvaGame::GlobalAction::SdkLogin);
}

TEST_F(SYSSDKPluginFlowTest, AFailedChannelLoginGoesBackToTheServerList)
{
    plugin.RequestLogin();
    activity->Answer("onLoginFailed", "denied");
    ASSERT_TRUE(RunUntil([] { return State() == CorvaGame::GlobalAction::SelectServer; }, 10));
    EXPECT_FALSE(plugin.IsLogining());
    EXPECT_EQ(sdkLoginSuccesses, 0);
}

TEST_F(SYSSDKPluginFlowTest, AfterASwitchTheNextLoginRequestSendsNoChannelLogin)
{
    activity->Answer("onSwitchAccountSuccess", R"({"userId":"U2","userToken":"t2"})");
    // The switch goes back to the server list.
    ASSERT_TRUE(RunUntil([] { return State() == CorvaGame::GlobalAction::SelectServer; }, 10));
    EXPECT_TRUE(plugin.IsSwitchAccountSuccess());
    EnterSdkLogin();
    // Counted after the state is entered, so the comparison sees only what RequestLogin sends.
    const size_t before = LoginCalls();
    // Cleared so that the wait below needs a success message from this request, not one left from
    // the switch.
    sdkLoginSuccesses = 0;
    plugin.RequestLogin();
    EXPECT_EQ(LoginCalls(), before);
    // The request uses up the switch mark at once, so a later request is not answered by the same
    // switch.
    EXPECT_FALSE(plugin.IsSwitchAccountSuccess());
    ASSERT_TRUE(RunUntil([this] { return sdkLoginSuccesses > 0; }, 10));
    EXPECT_EQ(plugin.GetUserName(), "u2");
}

} // namespace
} // namespace CorvaTest
