// The second channel's plugin against the loopback HTTPS peer's verification service: the verified
// login and the game-server login it leads to, the refusal, the replies that are dropped, the pay
// exchange and its amounts, the plain address and a redirect to one refused, replies that are no JSON,
// the login request by state, and what the log never holds.

#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/download/WebRequestModule.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/channel/SmallSevenSDKPlugin.h"
#include "tables/engine/TableRegistry.h"
#include "tables/launcher.h"
#include "tables/members/OEMServerList.h"
#include "tables/startup/StartUpTables.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

// The peer's default agent key (http_peer.py DEFAULT_CHANNEL_AGENT_KEY).
constexpr const char* kAgentKey = "test-agent-key-7f3a";

// Records what reaches the channel SDK.
class RecordingChannel final : public SmallSevenChannel
{
public:
    void setListener(SmallSevenSDKPlugin* listener) override { calls.push_back(listener ? "setListener" : "none"); }
    void init(const std::string& appKey) override { calls.push_back("init " + appKey); }
    void login() override { calls.push_back("login"); }
    void logout() override { calls.push_back("logout"); }
    void pay(const SmallSevenOrderInfo& order, const SmallSevenRoleInfo& role) override
    {
        calls.push_back("pay");
        orders.push_back(order);
        roles.push_back(role);
    }
    void exit() override { calls.push_back("exit"); }
    bool isChannelHasExitDialog() override { return false; }

    std::vector<std::string> calls;
    std::vector<SmallSevenOrderInfo> orders;
    std::vector<SmallSevenRoleInfo> roles;
};

struct Game
{
    GlobalAction state = GlobalAction::SdkLogin;
    std::vector<GameState> fired;
    std::vector<std::string> bubbles;
    bool changeAccount = false;
    int sdkLoginSuccess = 0;
    struct Login
    {
        std::string user, token, platform;
    };
    std::vector<Login> logins;
};

class SmallSevenSDKPluginTest : public CorvaTest::EngineTest
{
protected:
    SmallSevenSDKPluginTest()
    {
        CorvaTables::RegisterTables();
        CorvaTables::RegisterLauncherTables();
        OEMServerListDataPool::Instance().Clear();
        CorvaFramework::LoomUtility::Initialize();
    }
    void TearDown() override
    {
        CorvaFramework::WebRequestModule::Instance().Stop();
        plugin.reset();
        CorvaTest::EngineTest::TearDown();
    }

    // A plugin whose verification prefixes are the peer's paths (after base).
    void Make(const std::string& loginPath = "channel/login?", const std::string& payPath = "channel/pay?",
              const std::string& base = "")
    {
        SmallSevenHost host;
        host.CurrentState = [this] { return game.state; };
        host.Fire = [this](GameState key) { game.fired.push_back(key); };
        host.OnSdkLoginSuccess = [this] { ++game.sdkLoginSuccess; };
        host.ShowBubble = [this](const std::string& text) { game.bubbles.push_back(text); };
        host.GetChangeAccount = [this] { return game.changeAccount; };
        host.SetChangeAccount = [this](bool value) { game.changeAccount = value; };
        host.SendLoginReq3rd = [this](const std::string& user, const std::string& token, const std::string& platform) {
            game.logins.push_back({user, token, platform});
        };
        host.PayRole = [] {
            SmallSevenRoleInfo role;
            role.serverName = "North";
            role.serverID = "12";
            role.gameRoleName = "Wren";
            role.gameRoleID = "900";
            role.gameRoleLevel = "31";
            role.gameRoleBalance = "500";
            return role;
        };
        host.AgentKey = [] { return std::string(kAgentKey); };
        host.NowMilliseconds = [] { return int64_t(1700000000123); };
        host.ApplicationQuit = [] {};
        host.AskQuit = [] {};
        plugin = std::make_unique<SmallSevenSDKPlugin>(channel, std::move(host));
        const std::string prefix = base.empty() ? peer.HttpsBase() : base;
        // A pay path that is a whole address stands as it is.
        const std::string payPrefix = payPath.rfind("http", 0) == 0 ? payPath : prefix + payPath;
        plugin->SetParams({"CorvaGame.SmallSevenSDKPlugin", "platform", "seven", "Appid", "7", "LoginCallback_Url",
                           prefix + loginPath, "PayLoginCallback_Url", payPrefix, "AppKey", "app-key-secret"});
        plugin->InitializationPlugin();
    }

    // Steps frames until the condition holds (the reply is handed to the main thread).
    bool Settle(const std::function<bool()>& condition)
    {
        return CorvaTest::PollUntil([&] {
            Step(1);
            return condition();
        });
    }

    bool Logged(const std::string& fragment) const { return capture.Contains(fragment); }
    size_t Count(const std::string& fragment) const
    {
        size_t count = 0;
        for (const std::string& line : capture.Texts())
        {
            count += line.find(fragment) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // The peer's requests whose line begins with `start`.
    size_t Asked(const std::string& start) const
    {
        size_t count = 0;
        for (const std::string& line : peer.RequestLog())
        {
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    // A channel login the service confirms.
    void LogIn(const std::string& token = "abc")
    {
        const int before = game.sdkLoginSuccess;
        plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", token, ""});
        ASSERT_TRUE(Settle([this, before] { return game.sdkLoginSuccess > before; }));
    }

    CorvaTest::TempFolder root{"corva-seven-peer"};
    CorvaTest::HttpPeer peer{root.Path().string()};
    std::optional<DownloadTest::Settings> settings{DownloadTest::TrustPeer()};
    CorvaTest::CDebugCapture capture;
    std::shared_ptr<RecordingChannel> channel = std::make_shared<RecordingChannel>();
    Game game;
    std::unique_ptr<SmallSevenSDKPlugin> plugin;
};

// State 1 (a number or its text) names the account; the game-server login carries the service's guid
// and "{token}^{appid}^{agent}" with its byte count.
TEST_F(SmallSevenSDKPluginTest, VerifiedLoginNamesTheAccountAndLogsInToTheGameServer)
{
    for (const char* path : {"channel/login?", "channel/login/textstate?"})
    {
        game = {};
        Make(path);
        EXPECT_EQ(channel->calls.back(), "init app-key-secret");
        LogIn("abc");
        ASSERT_TRUE(plugin->Info().has_value()) << path;
        EXPECT_EQ(plugin->Info()->uid, "70002");
        EXPECT_EQ(plugin->Info()->userName, "seven-b");
        EXPECT_EQ(plugin->GetUserName(), "70002");
        EXPECT_TRUE(game.fired.empty());

        plugin->OnConnectServerSuccess();
        ASSERT_EQ(game.logins.size(), 1u);
        EXPECT_EQ(game.logins[0].user, "70002");
        EXPECT_EQ(game.logins[0].token, "abc^7^0");
        EXPECT_EQ(game.logins[0].token.size(), 7u);
        EXPECT_EQ(game.logins[0].platform, "seven");
    }
}

// A confirmed login outside the channel login state goes back to the server list to change account.
TEST_F(SmallSevenSDKPluginTest, VerifiedLoginInAnotherStateReturnsToTheServerList)
{
    Make();
    game.state = GlobalAction::SelectServer;
    plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
    ASSERT_TRUE(Settle([this] { return !game.fired.empty(); }));
    EXPECT_EQ(game.fired, std::vector<GameState>{GameState::SelectServer});
    EXPECT_TRUE(game.changeAccount);
    EXPECT_EQ(game.sdkLoginSuccess, 0);
}

// State 0 shows the refusal, sets the account change and returns to the server list; no login is made.
TEST_F(SmallSevenSDKPluginTest, RefusedLoginShowsTheBubbleAndReturnsToTheServerList)
{
    Make("channel/login/refuse/x?");
    plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
    ASSERT_TRUE(Settle([this] { return !game.bubbles.empty(); }));
    EXPECT_EQ(game.bubbles, std::vector<std::string>{"后台登陆验证请求错误 state=0,msg = x"});
    EXPECT_TRUE(game.changeAccount);
    EXPECT_EQ(game.fired, std::vector<GameState>{GameState::SelectServer});
    EXPECT_FALSE(plugin->Info().has_value());
    plugin->OnConnectServerSuccess();
    EXPECT_TRUE(game.logins.empty());
}

// A reply without busdata, over the cap or nested too deep is dropped: no half-made login, no state
// change.
TEST_F(SmallSevenSDKPluginTest, MalformedLoginRepliesAreDropped)
{
    struct Case
    {
        const char* path;
        const char* line;
    };
    const Case cases[] = {
        {"channel/login/nobusdata?", "json = "},
        {"channel/login/big?", "over 65536 bytes"},
        {"channel/login/deep?", "nested deeper than"},
    };
    for (const Case& c : cases)
    {
        game = {};
        Make(c.path);
        plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
        ASSERT_TRUE(Settle([&] { return Logged(c.line); })) << c.path;
        EXPECT_FALSE(plugin->Info().has_value()) << c.path;
        EXPECT_TRUE(game.fired.empty()) << c.path;
        EXPECT_TRUE(game.bubbles.empty()) << c.path;
        EXPECT_EQ(game.sdkLoginSuccess, 0) << c.path;
    }
}

// The service recomputes the order's sign; the amount has two decimals, and the SDK gets the order
// with the service's sign.
TEST_F(SmallSevenSDKPluginTest, SignedOrderReachesTheChannelWithTwoDecimals)
{
    struct Case
    {
        double amount;
        const char* text;
    };
    for (const Case c : {Case{6, "6.00"}, Case{0.5, "0.50"}})
    {
        channel->orders.clear();
        Make();
        LogIn();
        plugin->RequestPay("goods-1", "Gold", c.amount, 2, "extra");
        ASSERT_TRUE(Settle([this] { return !channel->orders.empty(); })) << c.text;
        const SmallSevenOrderInfo& order = channel->orders.back();
        EXPECT_EQ(order.amount, c.text);
        EXPECT_EQ(order.cpOrderID, "700021700000000123");
        EXPECT_EQ(order.count, 2);
        EXPECT_EQ(order.callbackUrl, "-1");
        EXPECT_EQ(order.extrasParams, "70002^12^7^0^seven^extra");
        EXPECT_EQ(order.sign.size(), 32u);
        EXPECT_EQ(channel->roles.back().vipLevel, "1");
        EXPECT_EQ(channel->roles.back().partyName, "无");
        EXPECT_EQ(peer.ReportLog().back(), std::string("channel pay sign OK price ") + c.text + " members OK");
    }
}

// Without game_sign, with state 0 or with a refused amount the SDK's pay is never called.
TEST_F(SmallSevenSDKPluginTest, UnsignedOrRefusedPaymentsNeverReachTheChannel)
{
    Make("channel/login?", "channel/pay/nosign?");
    LogIn();
    plugin->RequestPay("goods-1", "Gold", 6, 1, "extra");
    ASSERT_TRUE(Settle([this] { return !game.bubbles.empty(); }));
    EXPECT_EQ(game.bubbles, std::vector<std::string>{"支付失败"});
    EXPECT_TRUE(Logged("支付失败------------:后台支付验证请求错误 busdata="));

    game.bubbles.clear();
    Make("channel/login?", "channel/pay/refuse/no?");
    LogIn();
    plugin->RequestPay("goods-1", "Gold", 6, 1, "extra");
    ASSERT_TRUE(Settle([this] { return !game.bubbles.empty(); }));
    EXPECT_TRUE(Logged("后台支付验证请求错误 state=0,msg = no"));

    const size_t requests = peer.RequestLog().size();
    for (const double amount : {0.0, -1.0, std::nan("")})
    {
        plugin->RequestPay("goods-1", "Gold", amount, 1, "extra");
    }
    plugin->RequestPay("goods-1", "Gold", 6, 0, "extra");
    // The extra text is joined into the "^"-separated text the server signs.
    plugin->RequestPay("goods-1", "Gold", 6, 1, "a^b");
    plugin->RequestPay("goods-1", "Gold", 6, 1, "");
    EXPECT_EQ(capture.Errors().size(), 6u);
    EXPECT_EQ(peer.RequestLog().size(), requests);
    EXPECT_TRUE(channel->orders.empty());
}

// A plain http prefix is refused with one error line unless the development setting allows it.
TEST_F(SmallSevenSDKPluginTest, PlainPrefixIsRefusedUnlessAllowed)
{
    Make("channel/login?", "channel/pay?", peer.HttpBase());
    const size_t requests = peer.RequestLog().size();
    plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"refused an address that is not https: " + peer.HttpBase() + "channel/login"});
    EXPECT_EQ(peer.RequestLog().size(), requests);
    EXPECT_FALSE(plugin->Info().has_value());
    EXPECT_TRUE(game.fired.empty());

    // The pay road asks nothing either, and the player sees the failed payment.
    capture.Clear();
    Make("channel/login?", peer.HttpBase() + "channel/pay?");
    LogIn();
    const size_t asked = peer.RequestLog().size();
    plugin->RequestPay("goods-1", "Gold", 6, 1, "extra");
    EXPECT_EQ(capture.Errors(),
              std::vector<std::string>{"refused an address that is not https: " + peer.HttpBase() + "channel/pay"});
    EXPECT_EQ(peer.RequestLog().size(), asked);
    EXPECT_EQ(game.bubbles, std::vector<std::string>{"支付失败"});
    EXPECT_TRUE(channel->orders.empty());

    settings.reset();
    settings.emplace(DownloadTest::TrustPeer() + "channel.verify.allow.http = true\n");
    Make("channel/login?", "channel/pay?", peer.HttpBase());
    LogIn();
    EXPECT_EQ(plugin->Info()->uid, "70002");
    EXPECT_EQ(Asked("GET /channel/login?"), 2u);
}

// A redirect is followed over https, never from https to a plain address: that exchange fails, and the
// plain listener is never asked the verification.
TEST_F(SmallSevenSDKPluginTest, RedirectsStayOnHttps)
{
    Make("redirect/302/channel/login?");
    LogIn();
    EXPECT_EQ(plugin->Info()->uid, "70002");
    EXPECT_EQ(Asked("GET /channel/login?"), 1u);

    game = {};
    Make("tohttp/channel/login?");
    capture.Clear();
    plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
    ASSERT_TRUE(Settle([this] { return Logged("本次web请求结束！"); }));
    Step(3);
    EXPECT_EQ(Asked("GET /tohttp/channel/login?"), 1u);
    EXPECT_EQ(Asked("GET /channel/login?"), 1u) << "only the https one before";
    EXPECT_EQ(game.sdkLoginSuccess, 0);
    EXPECT_TRUE(game.fired.empty());
}

// Replies that are no JSON object, or an object whose members are of other types: one warning naming
// the reply and why, and nothing half done. The login stays in the channel login (the player may ask
// it again, as after a failed exchange); the payment fails with the bubble the player sees and never
// reaches the SDK.
TEST_F(SmallSevenSDKPluginTest, RepliesThatAreNoJsonOrOfAnotherShapeEndTheRoadWithOneLine)
{
    struct Case
    {
        std::string body;
        const char* why;
    };
    const Case cases[] = {
        {"<html>no</html>", "no JSON object"},
        {R"({"state":1,)", "no JSON object"},
        {"[1,2]", "no JSON object"},
        {R"("ok")", "no JSON object"},
        {std::string("\xff\x01", 2), "no JSON object"},
        {R"({"state":"one"})", "\"state\" is no number"},
        {R"({"state":1,"busdata":"x"})", "\"busdata\" is no object"},
        {R"({"state":1,"busdata":{"guid":{},"game_sign":[1]}})", "a \"busdata\" member is no text"},
    };
    // Every byte but letters and digits percent-encoded, for the peer's answer path.
    const auto answer = [](const std::string& body)
    {
        std::string path = "answer/";
        for (const unsigned char c : body)
        {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", static_cast<unsigned>(c));
            path += std::isalnum(c) ? std::string(1, static_cast<char>(c)) : std::string(code);
        }
        return path + "?";
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        CorvaFramework::ReceivedValueLine::ForgetAll();
        game = {};
        Make("channel/login/" + answer(c.body));
        capture.Clear();
        plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "abc", ""});
        ASSERT_TRUE(Settle([this] { return Logged("json = "); }));
        Step(2);
        EXPECT_EQ(Count("json = "), 1u);
        EXPECT_TRUE(Logged(c.why));
        EXPECT_TRUE(capture.Errors().empty());
        EXPECT_FALSE(plugin->Info().has_value());
        EXPECT_TRUE(game.fired.empty());
        EXPECT_TRUE(game.bubbles.empty());
        EXPECT_EQ(game.sdkLoginSuccess, 0);

        CorvaFramework::ReceivedValueLine::ForgetAll();
        channel->orders.clear();
        Make("channel/login?", "channel/pay/" + answer(c.body));
        LogIn();
        capture.Clear();
        plugin->RequestPay("goods-1", "Gold", 6, 1, "extra");
        ASSERT_TRUE(Settle([this] { return !game.bubbles.empty(); }));
        EXPECT_EQ(game.bubbles, std::vector<std::string>{"支付失败"});
        EXPECT_EQ(Count("json = "), 1u);
        EXPECT_TRUE(Logged(c.why));
        EXPECT_TRUE(Logged("支付失败------------:后台支付验证请求错误 msg="));
        EXPECT_TRUE(channel->orders.empty());
    }
}

// The login request by the current state.
TEST_F(SmallSevenSDKPluginTest, LoginRequestFollowsTheState)
{
    struct Case
    {
        GlobalAction state;
        bool changeAccount;
        std::vector<GameState> fired;
        std::string call;
    };
    const Case cases[] = {
        {GlobalAction::QuickLogin, false, {GameState::SdkLogin}, ""},
        {GlobalAction::InGame, false, {GameState::SelectServer}, ""},
        {GlobalAction::SdkLogin, false, {}, "login"},
        {GlobalAction::SdkLogin, true, {}, "logout"},
        {GlobalAction::SelectServer, false, {}, ""},
    };
    Make();
    for (const Case& c : cases)
    {
        game.fired.clear();
        channel->calls.clear();
        game.state = c.state;
        game.changeAccount = c.changeAccount;
        plugin->RequestLogin();
        EXPECT_EQ(game.fired, c.fired) << static_cast<int>(c.state);
        EXPECT_EQ(channel->calls.empty() ? std::string() : channel->calls.back(), c.call);
    }
}

// No line of a login and a payment holds the token, an address carrying it, the agent key, the signed
// text or the order sign.
TEST_F(SmallSevenSDKPluginTest, LogNeverHoldsTokensKeysOrSigns)
{
    Make();
    LogIn("seven-token-a");
    plugin->OnConnectServerSuccess();
    plugin->RequestPay("goods-1", "Gold", 6, 1, "extra");
    ASSERT_TRUE(Settle([this] { return !channel->orders.empty(); }));
    const std::string sign = channel->orders.back().sign;
    for (const std::string& line : capture.Texts())
    {
        for (const std::string& secret : {std::string("seven-token-a"), std::string("buspara"), std::string(kAgentKey),
                                          std::string("app-key-secret"), sign})
        {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// The service takes the token in a GET query, and the query never reaches the log: not when the
// exchange is answered, not in the error lines of a failed one, and a prefix that would put the
// parameters in the path (where a logged address shows them) is refused before anything is sent.
TEST_F(SmallSevenSDKPluginTest, NoLineHoldsTheVerificationQuery)
{
    struct Case
    {
        std::string base;
        std::string path;
        bool sent;
    };
    const Case cases[] = {
        {"", "channel/login?", true},
        {"", "status/500?", true},
        {"https://127.0.0.1:1/", "verify?", true},
        {"", "channel/login", false},
        {"", "channel/login&", false},
        {"", "channel/login?x=1", false},
    };
    for (const Case& c : cases)
    {
        const std::string where = c.base + c.path;
        Make(c.path, "channel/pay?", c.base);
        capture.Clear();
        const size_t requests = peer.RequestLog().size();
        plugin->OnSDKLoginSuccess({"sdk-uid", "sdk-name", "seven-token-a", ""});
        if (c.sent)
        {
            ASSERT_TRUE(CorvaTest::PollUntil([this] { return Logged("本次web请求结束！"); })) << where;
        }
        else
        {
            EXPECT_EQ(capture.Errors().size(), 1u) << where;
            EXPECT_EQ(peer.RequestLog().size(), requests) << where;
        }
        for (const std::string& line : capture.Texts())
        {
            for (const char* secret : {"seven-token-a", "buspara", "platform=", "%7b"})
            {
                EXPECT_EQ(line.find(secret), std::string::npos) << where << ": " << line;
            }
        }
    }
    // The answered one went as a GET with the token in its query.
    size_t carried = 0;
    for (const std::string& line : peer.RequestLog())
    {
        carried += line.rfind("GET /channel/login?platform=seven&appid=7&buspara=", 0) == 0 &&
                           line.find("seven-token-a") != std::string::npos
                       ? 1
                       : 0;
    }
    EXPECT_EQ(carried, 1u);
}

// The SDK's callbacks: a failed channel login and a logout return to the server list, a failed payment
// shows only the short bubble; the plugin is made by its full class name.
TEST_F(SmallSevenSDKPluginTest, CallbacksAndRegistration)
{
    Make();
    plugin->OnSDKLoginFailed("cancelled");
    EXPECT_TRUE(game.changeAccount);
    EXPECT_EQ(game.bubbles, std::vector<std::string>{"cancelled"});
    plugin->OnSDKLogoutSuccess();
    EXPECT_FALSE(game.changeAccount);
    EXPECT_EQ(game.fired, (std::vector<GameState>{GameState::SelectServer, GameState::SelectServer}));
    game.bubbles.clear();
    plugin->OnSDKPayFailed("detail");
    EXPECT_EQ(game.bubbles, std::vector<std::string>{"支付失败"});
    EXPECT_EQ(plugin->GetUserName(), "");

    RegisterSmallSevenPlugin();
    const auto made = SDKPluginRegistry::Instance().Create("CorvaGame.SmallSevenSDKPlugin");
    EXPECT_NE(dynamic_cast<SmallSevenSDKPlugin*>(made.get()), nullptr);
}

// The reader's limits and member types, without a peer.
TEST(SmallSevenReplyTest, ReaderChecksMemberTypes)
{
    struct Case
    {
        const char* text;
        bool read;
        int64_t state;
    };
    const Case cases[] = {
        {R"({"state":1,"msg":"ok","busdata":{"guid":"1","username":"u"}})", true, 1},
        {R"({"state":"1","busdata":{"guid":5}})", true, 1},
        {R"({"msg":"none"})", true, 0},
        {R"({"state":"one"})", false, 0},
        {R"({"state":[1]})", false, 0},
        {R"({"state":1,"busdata":"text"})", false, 0},
        {R"({"state":1,"busdata":{"game_sign":{}}})", false, 0},
        {R"([1,2])", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases)
    {
        std::string error;
        const auto reply = SmallSevenSDKPlugin::ReadReply(c.text, error);
        EXPECT_EQ(reply.has_value(), c.read) << c.text << " " << error;
        if (reply)
        {
            EXPECT_EQ(reply->state, c.state) << c.text;
        }
    }
    EXPECT_EQ(SmallSevenSDKPlugin::AmountText(6), "6.00");
    EXPECT_EQ(SmallSevenSDKPlugin::AmountText(0.5), "0.50");
}

} // namespace
