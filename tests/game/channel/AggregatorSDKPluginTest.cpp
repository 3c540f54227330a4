// The aggregation channel plugin over the SDK stand-in: the channel login becomes the outside-account
// login with its token text, the account lands in the archives, refused payments reach no SDK, the
// role uploads reach it, the provider id is asked of the loopback peer over https only, and no token
// reaches the log.

#include "game/channel/AggregatorSDKPlugin.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/download/WebRequestModule.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/Modules.h"
#include "framework/net/NetModule.h"
#include "framework/net/WireReader.h"
#include "game/archive/ChannelDataArchiver.h"
#include "platform/sdk/AggregatorSdk.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/fixtures/gameserver/GameServer.h"
#include "tests/fixtures/gameserver/ServerScript.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/net/NetModuleTestSupport.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/game/channel/AnalyticsTestSupport.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using namespace CorvaGame;
using Platform::Sdk::AggregatorSdk;
using Platform::Sdk::AggregatorUser;

// The log checks search for the piece "5ecret" of this text, so a line that carries the token
// inside a longer text is found too.
constexpr const char* kToken = "tok-5ecret-77";
using namespace std::chrono_literals;

class AggregatorSDKPluginTest : public AnalyticsTest
{
protected:
    // Parameters come before InitializationPlugin, since a plugin takes its product code, platform
    // and provider address from them. The SDK is reset before the plugin is initialised, because a
    // reset afterwards could take away what the initialisation set up in it.
    void SetUp() override
    {
        AnalyticsTest::SetUp();
        AggregatorSdk::Reset();
        // The first entry is the class name; after it the list runs in pairs of key and value, so
        // "ProductCode" is followed by its value "PC9".
        plugin.SetParams({"CorvaGame.AggregatorSDKPlugin", "ProductCode", "PC9", "platform", "agg",
                          "Callback_Url", "https://127.0.0.1:1/agency"});
        plugin.InitializationPlugin();
        // Calls() hands over the recorded SDK calls and empties the record, so a test starts
        // without the lines of the set-up.
        Calls();
    }

    // AggregatorSdk is driven through static functions, so a channel type or login answer chosen
    // by a test lives outside the fixture and has to be reset by hand.
    void TearDown() override
    {
        AggregatorSdk::Reset();
        AnalyticsTest::TearDown();
    }

    // The SDK answers a login for uid "u42" on channel type 0 (provider "C15").
    void LogIn()
    {
        // RequestLogin only asks. The answer is then given by hand through the listener, so it has
        // arrived when this helper returns and no frame has to pass.
        plugin.RequestLogin();
        const AggregatorUser user{"u42", "Player", kToken, ""};
        // A failed ASSERT leaves only this helper, not the test that called it; it keeps the next
        // line from calling through a null listener.
        ASSERT_NE(AggregatorSdk::Listener(), nullptr);
        AggregatorSdk::Listener()->onLoginSuccess(&user);
    }

    ChannelDataArchiver* Channel() const { return Managers::Archiver()->Get<ChannelDataArchiver>(); }

    AggregatorSDKPlugin plugin;
};

TEST_F(AggregatorSDKPluginTest, TheTokenTextJoinsTheSdkTokenCodeAgentTypeAndChannel)
{
    // The parts are joined with '^'. An empty SDK token stays an empty text and does not become
    // "^PC9^0^8^0", while a missing product code gives no text at all, so the two cases can be
    // told apart.
    EXPECT_EQ(plugin.MakeSdkToken("abc"), std::optional<std::string>("abc^PC9^0^8^0"));
    EXPECT_EQ(plugin.MakeSdkToken(""), std::optional<std::string>(""));
    // This plugin is never initialised: the token text needs only the parameters, and the
    // fixture's plugin remains the SDK's listener.
    AggregatorSDKPlugin noCode;
    noCode.SetParams({"CorvaGame.AggregatorSDKPlugin", "platform", "agg"});
    EXPECT_EQ(noCode.MakeSdkToken("abc"), std::nullopt);
}

TEST_F(AggregatorSDKPluginTest, TheChannelLoginBecomesTheOutsideAccountLoginWithItsTokenBytes)
{
    // The capture opens before the login, so the final loop sees the lines of the SDK answer as
    // well as those written while the request is built.
    CDebugCapture log;
    LogIn();
    EXPECT_EQ(plugin.Appproviderid(), "C15");
    // The user name is the provider id, an underscore and the SDK's uid: "C15" and "u42" give
    // "C15_u42".
    EXPECT_EQ(plugin.GetUserName(), std::optional<std::string>("C15_u42"));
    auto request = plugin.MakeLoginReq();
    ASSERT_TRUE(request);
    const std::string token = std::string(kToken) + "^PC9^0^8^0";
    EXPECT_EQ(request->user_name, "C15_u42");
    EXPECT_EQ(std::string(request->token.begin(), request->token.end()), token);
    // The token has 13 characters and "^PC9^0^8^0" has 10, so the length here is 23.
    EXPECT_EQ(request->token_len, token.size());
    EXPECT_EQ(request->platform, "agg");
    EXPECT_EQ(request->login_ip, 0u);
    for (const std::string& line : log.Texts())
        EXPECT_EQ(line.find("5ecret"), std::string::npos) << line;
}

TEST_F(AggregatorSDKPluginTest, AMissingTokenOrProductCodeSendsNoLogin)
{
    // Initialising this second plugin makes it the SDK's listener in place of the fixture's, so
    // the answer below reaches noCode.
    AggregatorSDKPlugin noCode;
    noCode.SetParams({"CorvaGame.AggregatorSDKPlugin"});
    noCode.InitializationPlugin();
    const AggregatorUser user{"u42", "Player", kToken, ""};
    AggregatorSdk::Listener()->onLoginSuccess(&user);
    // Opened after the login answer, so the expected line can only come from MakeLoginReq. That
    // line names the provider id and leaves the token out.
    CDebugCapture log;
    EXPECT_FALSE(noCode.MakeLoginReq());
    EXPECT_TRUE(log.Contains("_LoginToken == null , C15"));
    EXPECT_FALSE(log.Contains("5ecret"));
}

TEST_F(AggregatorSDKPluginTest, TheGameServersAcceptanceStoresTheChannelAccount)
{
    LogIn();
    // The channel's answer alone stores nothing that a payment can use; this call, made when the
    // game server accepts the login, writes the account to the archives.
    plugin.OnLoginSucessed();
    // The user archive holds the bare uid, without the provider prefix that GetUserName adds; the
    // provider id is kept apart in the channel archive.
    EXPECT_EQ(user->GetAccount(), "u42");
    EXPECT_EQ(user->GetLoginType(), "2");
    EXPECT_EQ(Channel()->GetAggregatorUserId(), "u42");
    EXPECT_EQ(Channel()->GetAggregatorApproiveid(), "C15");

    // Login type "0" is also what a fresh user archive answers, so after this call no channel
    // login counts as saved.
    plugin.ClearSavedSdkData();
    EXPECT_EQ(user->GetLoginType(), "0");
}

TEST_F(AggregatorSDKPluginTest, PaymentsOutOfRangeOrBeforeAChannelLoginReachNoSdk)
{
    {
        // The inner block ends this capture before the login and the cases below, which count
        // errors in captures of their own.
        CDebugCapture log;
        plugin.RequestPay("g1", "Gold", 6, 1, "x");
        EXPECT_TRUE(Calls().empty()) << "no channel login stored";
    }
    LogIn();
    // Without this step each case would be refused for want of a stored login, and the checks of
    // amount, count and extra would not be what is tested.
    plugin.OnLoginSucessed();
    Calls();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double amount;
        int32_t count;
        std::string extra;
    };
    // Each row breaks one rule and keeps the other values good. The amount must be finite and
    // above zero, and a count of 0 is refused. The extra may not be empty, 31 characters long, or
    // hold a line break, '^' or '_'; the last two are the separators in the parameter text
    // "C15_u42^3^8^0^agg^x".
    for (const Case& c : std::vector<Case>{{nan, 1, "x"},
                                           {inf, 1, "x"},
                                           {0, 1, "x"},
                                           {-6, 1, "x"},
                                           {6, 0, "x"},
                                           {6, 1, "a^b"},
                                           {6, 1, "a\nb"},
                                           {6, 1, "a_b"},
                                           {6, 1, ""},
                                           {6, 1, std::string(31, 'a')}})
    {
        // A capture for each row starts the error count at zero, so the check for exactly one
        // error holds for that row alone.
        CDebugCapture log;
        plugin.RequestPay("g1", "Gold", c.amount, c.count, c.extra);
        EXPECT_TRUE(Calls().empty()) << c.amount << " " << c.count << " " << c.extra.size();
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    // The good request comes last and shows that the refusals left the plugin able to pay. On this
    // channel type the fraction is kept: 6.9 arrives as 6.9, and the order id is still "1".
    plugin.RequestPay("g1", "Gold", 6.9, 2, "x");
    const auto order = AggregatorSdk::LastOrder();
    ASSERT_TRUE(order);
    EXPECT_DOUBLE_EQ(order->amount, 6.9);
    EXPECT_EQ(order->count, 2);
    EXPECT_EQ(order->cpOrderID, "1");
    EXPECT_EQ(order->extrasParams, "C15_u42^3^8^0^agg^x");
}

TEST_F(AggregatorSDKPluginTest, ChannelType761PaysWholeAmounts)
{
    // The channel type is chosen before RequestLogin, the same order as in the other tests that
    // change it.
    AggregatorSdk::SetChannelType(761);
    plugin.RequestLogin();
    // No login answer is given here. The provider id and the account are put straight into the
    // archives, and the payment builds "P7_u42" from them, so it relies on the stored login and
    // not on an answer in this session.
    Channel()->SetData(ChannelDataArchiver::ProviderIdKey, ChannelDataArchiver::Boxed(std::string("P7")));
    SaveAccount("u42");
    // "0" is the callers' text for no extra.
    plugin.RequestPay("g1", "Gold", 6.9, 1, "0");
    const auto order = AggregatorSdk::LastOrder();
    ASSERT_TRUE(order);
    // The fraction is cut off, not rounded: 6.9 becomes 6.0, where rounding would give 7.0.
    EXPECT_DOUBLE_EQ(order->amount, 6.0);
    EXPECT_EQ(order->extrasParams, "P7_u42^3^8^0^agg^0");
}

TEST_F(AggregatorSDKPluginTest, RoleUploadsReachTheSdkWithTheOffsetRoleId)
{
    UpRoleInfo_Aggregator info;
    // The upload adds 1000000 to the role id, so 123 is reported as 1000123.
    info.roleId = 123;
    info.roleName = "Hero";
    info.roleLevel = "7";
    plugin.UpRoleInfo_CreateRole(info);
    plugin.UpRoleInfo_EnterGame(info);
    // The same object is used again with only its level changed, so the third expected line
    // differs from the second in the call's name and the level.
    info.roleLevel = "8";
    plugin.UpRoleInfo_LevelUp(info);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"AggregatorSdk.CreateRole(3,1000123,Hero,7,无)",
                                                 "AggregatorSdk.EnterGame(3,1000123,Hero,7,无)",
                                                 "AggregatorSdk.UpdateRole(3,1000123,Hero,8,无)"}));
    // The test never set a server name or a friend list on `info`; the plugin fills both in.
    const auto role = AggregatorSdk::LastRole();
    ASSERT_TRUE(role);
    EXPECT_EQ(role->serverName, "East");
    EXPECT_EQ(role->friendlist, "无");
}

TEST_F(AggregatorSDKPluginTest, LogoutIsSkippedOnTheChannelsWithoutOne)
{
    // Each pair holds a channel type and the number of SDK calls a logout may make there: none for
    // the first three, one for type 5.
    for (const auto& [type, calls] :
         std::vector<std::pair<int32_t, size_t>>{{478, 0}, {24, 0}, {4267, 0}, {5, 1}})
    {
        AggregatorSdk::SetChannelType(type);
        plugin.RequestLogin();
        // Drops the calls of RequestLogin, so the count below is that of the logout alone.
        Calls();
        plugin.OnLogoutAccount();
        EXPECT_EQ(Calls().size(), calls) << type;
    }
}

TEST_F(AggregatorSDKPluginTest, TheProviderIdReplyIsCheckedBeforeItIsTaken)
{
    CDebugCapture log;
    // Four replies that must be refused: well-formed but with a state other than 1, an array where
    // an object is expected, cut-off JSON, and a text one byte over the size limit. The first
    // carries a usable "data" value, so it shows that the state is checked before the id is taken.
    for (const std::string& reply :
         {std::string(R"({"state":2,"msg":"busy","data":"P9"})"), std::string("[1,2]"), std::string("{"),
          std::string(AggregatorSDKPlugin::MaxReplyBytes + 1, ' ')})
    {
        plugin.OnGetAppprovideridCallBack(reply);
        // Only the first 40 characters go into the failure message, because the last reply is
        // longer than MaxReplyBytes.
        EXPECT_EQ(plugin.Appproviderid(), "") << reply.substr(0, 40);
    }
    EXPECT_TRUE(log.Contains("网关信息：busy"));
    // Here the state is the text "1"; the file served by the peer further down has the number 1.
    // Both forms are accepted.
    plugin.OnGetAppprovideridCallBack(R"({"state":"1","msg":"","data":"P9"})");
    EXPECT_EQ(plugin.Appproviderid(), "P9");
}

TEST_F(AggregatorSDKPluginTest, APlainHttpProviderAddressIsNeverAsked)
{
    AggregatorSDKPlugin plain;
    plain.SetParams(
        {"CorvaGame.AggregatorSDKPlugin", "ProductCode", "PC9", "Callback_Url", "http://127.0.0.1:1/"});
    plain.InitializationPlugin();
    // On type 0 the provider id "C15" is known without a request; type 5 makes the login ask the
    // address, which is what has to be refused.
    AggregatorSdk::SetChannelType(5);
    plain.RequestLogin();
    // Opened just before the SDK's answer, because the provider id is asked for while that answer
    // is handled. The single error must therefore be the refusal.
    CDebugCapture log;
    const AggregatorUser user{"u42", "Player", kToken, ""};
    AggregatorSdk::Listener()->onLoginSuccess(&user);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("refused an address that is not https: http://127.0.0.1:1/"));
    EXPECT_EQ(plain.Appproviderid(), "");
}

TEST_F(AggregatorSDKPluginTest, TheSdksOtherCallbacksReachThePlugin)
{
    LogIn();
    plugin.OnLoginSucessed();
    const AggregatorUser other{"u7", "Other", "tok-2", ""};
    // Switching the account replaces the login held in memory and forgets the saved one, so the
    // login type falls from "2" to "0" until the game server accepts the new account.
    AggregatorSdk::Listener()->onSwitchAccountSuccess(&other);
    ASSERT_TRUE(plugin.Info());
    EXPECT_EQ(plugin.Info()->uid, "u7");
    EXPECT_EQ(user->GetLoginType(), "0") << "the saved channel login is forgotten";

    CDebugCapture log;
    const Platform::Sdk::AggregatorPayResult result{"o1", "1", "extra-9"};
    AggregatorSdk::Listener()->onPayCancel(&result);
    // The SDK may report a failed payment without a result; the line is then logged with nothing
    // after the colon.
    AggregatorSdk::Listener()->onPayFailed(nullptr);
    EXPECT_TRUE(log.Contains("支付取消------------:extra-9"));
    EXPECT_TRUE(log.Contains("支付失败------------:"));

    Calls();
    // With the exit dialog on, quitting the application is passed on to the SDK, and that is the
    // one call expected.
    AggregatorSdk::SetExitDialog(true);
    plugin.OnApplicationQuit();
    EXPECT_EQ(Calls(), std::vector<std::string>{"AggregatorSdk.Exit()"});
}

// The provider-id request against the loopback peer: asked over https only, its reply taken; a plain
// address is never asked (unless the development setting allows it) and an https exchange never follows
// a redirect to one.
class AggregatorProviderRoadTest : public AggregatorSDKPluginTest
{
protected:
    // The members are built before this body runs, so the folder already exists when the reply
    // file is written into it. The peer serves that folder, and the file has to be there before
    // the first login asks for it.
    AggregatorProviderRoadTest()
    {
        CorvaFramework::LoomUtility::Initialize();
        std::ofstream(root.Path() / "agency.json", std::ios::binary) << R"({"state":1,"msg":"","data":"P9"})";
    }
    // Requests are stopped first, while the peer, the log and the rest of the fixture still exist;
    // the members are destroyed only after TearDown.
    void TearDown() override
    {
        CorvaFramework::WebRequestModule::Instance().Stop();
        AggregatorSDKPluginTest::TearDown();
    }
    // A plugin on channel type 5, so a channel login asks the provider id at `address`.
    std::unique_ptr<AggregatorSDKPlugin> LogInAt(const std::string& address)
    {
        // The caller gets ownership and has to keep the plugin alive while it waits, because the
        // reply is taken several frames after the login.
        auto made = std::make_unique<AggregatorSDKPlugin>();
        made->SetParams({"CorvaGame.AggregatorSDKPlugin", "ProductCode", "PC9", "Callback_Url", address});
        made->InitializationPlugin();
        AggregatorSdk::SetChannelType(5);
        made->RequestLogin();
        const AggregatorUser user{"u42", "Player", kToken, ""};
        AggregatorSdk::Listener()->onLoginSuccess(&user);
        return made;
    }
    // Steps frames until the condition holds (the reply is handed to the main thread).
    bool Settle(const std::function<bool()>& condition)
    {
        // Each round steps one frame before it looks. Waiting without frames would never show the
        // reply, since it is handed over on the thread that runs this test.
        return PollUntil(
            [&]
            {
                Step(1);
                return condition();
            });
    }
    // Counts the request lines that begin with `start`; rfind with position 0 matches only at the
    // start of a line.
    size_t Asked(const std::string& start) const
    {
        size_t count = 0;
        for (const std::string& line : peer.RequestLog())
        {
            count += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    // The folder stands before the peer because the peer is built from its path; members are
    // destroyed in reverse order, so the peer goes first.
    TempFolder root{"corva-aggregator-peer"};
    HttpPeer peer{root.Path().string()};
    // Held in an optional so that a test can end these settings and put others in their place.
    std::optional<DownloadTest::Settings> settings{DownloadTest::TrustPeer()};
    CDebugCapture log;
};

TEST_F(AggregatorProviderRoadTest, AnHttpsAddressIsAskedWithTheChannelCodeAndItsProviderIdTaken)
{
    const auto asking = LogInAt(peer.HttpsBase() + "agency.json");
    ASSERT_TRUE(Settle([&] { return asking->Appproviderid() == "P9"; }));
    // Over https the parameters travel in the body of a POST. The channelcode is the type 5 set in
    // LogInAt, and comparing the whole list also proves that the address was asked once.
    EXPECT_EQ(peer.BodyLog(),
              std::vector<std::string>{"POST /agency.json act=getchannelcode&appproviderid=6&channelcode=5"});
    EXPECT_EQ(asking->GetUserName(), std::optional<std::string>("P9_u42"));
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AggregatorProviderRoadTest, APlainAddressIsNeverAskedUnlessTheDevelopmentSettingAllowsIt)
{
    // The query "?key=v" is there to show that the logged address stops before it.
    const auto refused = LogInAt(peer.HttpBase() + "agency.json?key=v");
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"refused an address that is not https: " + peer.HttpBase() +
                                                     "agency.json"});
    // A few frames give an unwanted request the chance to appear before the peer's log is checked
    // to be empty.
    Step(3);
    EXPECT_TRUE(peer.RequestLog().empty());
    EXPECT_EQ(refused->Appproviderid(), "");

    settings.reset();
    // The same settings as before with one line added, so the only difference from the refused
    // login is the permission for plain http.
    settings.emplace(DownloadTest::TrustPeer() + "download.allow.http = true\n");
    // A plain GET carries the parameters right after the address.
    const auto allowed = LogInAt(peer.HttpBase() + "agency.json?");
    ASSERT_TRUE(Settle([&] { return allowed->Appproviderid() == "P9"; }));
    EXPECT_EQ(peer.RequestLog(),
              std::vector<std::string>{"GET /agency.json?act=getchannelcode&appproviderid=6&channelcode=5"});
}

TEST_F(AggregatorProviderRoadTest, AnHttpsExchangeNeverFollowsARedirectToAPlainAddress)
{
    const auto redirected = LogInAt(peer.HttpsBase() + "tohttp/agency.json");
    // This login never gets a provider id to wait for, so the test waits for the line logged when
    // a web request ends.
    ASSERT_TRUE(Settle([&] { return log.Contains("本次web请求结束！"); }));
    Step(3);
    // One request for the redirecting address and one request in total mean that the redirect's
    // target was not asked.
    EXPECT_EQ(Asked("POST /tohttp/agency.json"), 1u);
    EXPECT_EQ(peer.RequestLog().size(), 1u) << "the plain listener was never asked";
    EXPECT_EQ(redirected->Appproviderid(), "");

    // Within https a redirect is followed.
    const auto followed = LogInAt(peer.HttpsBase() + "redirect/307/agency.json");
    ASSERT_TRUE(Settle([&] { return followed->Appproviderid() == "P9"; }));
}

TEST(AggregatorSDKPluginRegistry, TheClassIsMadeByItsFullName)
{
    // No fixture registers the class here, so the name can be found only through this call. The
    // cast gives null both for an unknown name and for a wrong class.
    RegisterAggregatorSDKPlugin();
    auto plugin = SDKPluginRegistry::Instance().Create("CorvaGame.AggregatorSDKPlugin");
    EXPECT_NE(dynamic_cast<AggregatorSDKPlugin*>(plugin.get()), nullptr);
}

// Given a user, the SDK answers a login the way its login screen would: in the next frame, never inside
// the call.
TEST_F(AggregatorSDKPluginTest, TheSdkAnswersALoginWithItsGivenUserInTheNextFrame)
{
    AggregatorSdk::SetLoginAnswer(AggregatorUser{"u42", "Player", kToken, ""});
    AggregatorSdk::Login();
    // GetUserName answers an empty text, not nullopt, while no login has been answered.
    EXPECT_EQ(plugin.GetUserName(), std::optional<std::string>("")) << "no answer inside Login()";
    Step();
    EXPECT_EQ(plugin.GetUserName(), std::optional<std::string>("C15_u42"));

    // Without a given user a login waits for its answer.
    AggregatorSdk::SetLoginAnswer(std::nullopt);
    // A new plugin starts without a login and becomes the listener, so its name staying empty
    // after a frame proves that no answer came; the first plugin would still hold "C15_u42".
    AggregatorSDKPlugin second;
    second.SetParams({"CorvaGame.AggregatorSDKPlugin", "ProductCode", "PC9"});
    second.InitializationPlugin();
    AggregatorSdk::Login();
    Step();
    EXPECT_EQ(second.GetUserName(), std::optional<std::string>(""));
}

} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// The login road on a real connection: the loopback game server receives the outside-account login.
class AggregatorLoginRoadTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // The factory has to be registered before the modules start, or the net module could not
        // be made by its name.
        CorvaFramework::NetModule::RegisterFactory();
        modules = std::make_unique<StartedKernelModules>(harness);
        CorvaFramework::CDebug::IsTestState = true;
        AggregatorSdk::Reset();
    }

    void TearDown() override
    {
        AggregatorSdk::Reset();
        // The modules end before the factory of one of them is taken away, and the engine goes
        // last.
        modules.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.NetModule");
        EngineTest::TearDown();
    }

    void ConnectToServer()
    {
        CorvaFramework::NetModule* net = CorvaFramework::Modules::Net();
        ASSERT_TRUE(net->Connect("127.0.0.1", server_.Port()));
        // The clock is frozen, so time passes only when a test moves it; without this step the
        // connection would wait on a clock that stands still.
        clock.Advance(1001);
        ASSERT_TRUE(NetModuleTest::PumpUntil(
            harness, waitLog, [&] { return net->IsConnected(); }, CorvaTest::kSoon));
    }

    // Waits for a frame with the ids of message type M and decodes its body. It uses EXPECT
    // because ASSERT cannot stand in a function that returns a value, so a timeout is reported and
    // null is returned.
    template <class M> typename M::Ptr Received()
    {
        std::optional<ClientFrame> frame;
        EXPECT_TRUE(NetModuleTest::PumpUntil(
            harness, waitLog,
            [&] { return (frame = server_.WaitForFrame(M::moudleid, M::protocolid, 0ms)).has_value(); },
            CorvaTest::kSoon));
        if (!frame)
            return nullptr;
        CorvaFramework::WireReader reader(frame->body);
        return M::FromStream(reader);
    }

    NetModuleTest::WaitingLog waitLog;
    NetModuleTest::FrozenUtcClock clock;
    GameServer server_;
    // A pointer, so that TearDown can end the modules at a chosen moment, before the factory is
    // unregistered.
    std::unique_ptr<StartedKernelModules> modules;
};

TEST_F(AggregatorLoginRoadTest, TheServerReceivesTheTokenTextAndItsByteCountAndTheLogNoToken)
{
    CDebugCapture log;
    CorvaGame::AggregatorSDKPlugin plugin;
    // The product code holds a character outside ASCII on purpose: with plain letters a count of
    // characters and a count of bytes would be equal.
    plugin.SetParams({"CorvaGame.AggregatorSDKPlugin", "ProductCode", "码9", "platform", "agg"});
    plugin.InitializationPlugin();
    AggregatorSdk::SetChannelType(0);
    plugin.RequestLogin();
    const AggregatorUser user{"u42", "Player", kToken, ""};
    AggregatorSdk::Listener()->onLoginSuccess(&user);
    ConnectToServer();
    // Called by hand once the connection stands; this is the step that sends the login, so the
    // SDK's answer and the connection must both be there before it.
    plugin.OnConnectServerSuccess();

    auto request = Received<NetworkProtocol::LoginReq3rd>();
    ASSERT_TRUE(request);
    // In bytes this is 13 for the token, 1 for '^', 4 for the code and 6 for "^0^8^0", 24 in all;
    // counted in characters it would be 22.
    const std::string token = std::string(kToken) + "^码9^0^8^0";
    EXPECT_EQ(request->user_name, "C15_u42");
    EXPECT_EQ(std::string(request->token.begin(), request->token.end()), token);
    // Bytes, not characters: the code's one character is three UTF-8 bytes.
    EXPECT_EQ(request->token_len, token.size());
    EXPECT_EQ(request->platform, "agg");
    for (const std::string& line : log.Texts())
        EXPECT_EQ(line.find("5ecret"), std::string::npos) << line;
}
} // namespace
} // namespace CorvaTest

namespace CorvaTest
{
namespace
{

// The loopback server's login and road scripts answer the outside-account login as the account login.
TEST(AggregatorLoginScripts, TheOutsideAccountLoginIsAnsweredLikeTheAccountLogin)
{
    for (const char* name : {"login.script", "road.script"})
    {
        const auto script =
            ServerScript::Load(std::string(CORVA_SOURCE_DIR) + "/tests/fixtures/gameserver/" + name);
        ASSERT_TRUE(script) << name;
        // Module 1 with protocol 17 is the outside-account login and protocol 0 the account login.
        // Both are asked with an empty body, so only the ids choose the script's answer.
        const std::vector<WireFrame> outside = script->Answer(1, 17, {});
        const std::vector<WireFrame> account = script->Answer(1, 0, {});
        ASSERT_EQ(outside.size(), 1u) << name;
        ASSERT_EQ(account.size(), 1u) << name;
        EXPECT_EQ(outside[0].protocolId, 1) << name;
        EXPECT_EQ(outside[0].body, account[0].body) << name;
        // Equal bodies could also be two equal refusals, so the answer is decoded and its error
        // code has to be 0.
        CorvaFramework::WireReader reader(outside[0].body);
        const auto ack = NetworkProtocol::LoginAck::FromStream(reader);
        ASSERT_TRUE(ack) << name;
        EXPECT_EQ(ack->errcode, 0) << name;
    }
}
} // namespace
} // namespace CorvaTest
