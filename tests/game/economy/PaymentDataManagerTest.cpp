// Recharge orders against the loopback HTTPS peer's order service: the signature it accepts, the form
// values it reads back, the extra-parameter rule, replies handed to their own order's pay app, refusals
// and undecodable replies, the addresses refused, the channel road, and what the log never holds.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/android/AndroidToolkit.h"
#include "framework/crypto/CryptoUtility.h"
#include "framework/download/WebRequestModule.h"
#include "framework/gui/GUIPanel.h"
#include "framework/gui/script/GUIServices.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/LoomUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "game/app/GameDataManager.h"
#include "game/economy/PaymentDataManager.h"
#include "platform/android/MainActivity.h"
#include "platform/runtime/BoxedDictionary.h"
#include "tables/launcher.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/fixtures/PollUntil.h"
#include "tests/fixtures/TempFolder.h"
#include "tests/fixtures/httppeer/HttpPeer.h"
#include "tests/framework/download/DownloadTestSupport.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::PaymentDataManager;
using PayType = PaymentDataManager::PayType;
using Platform::Android::MainActivity;
using Platform::Runtime::Boxed;

// The key the loopback game server hands out, which the peer signs with by default.
constexpr const char* kOperatorKey = "agent-key-sample";

std::string Repeat(const std::string& part, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += part;
    return text;
}

std::string UpperMd5(const std::string& text)
{
    std::string hex = CorvaFramework::CryptoUtility::LowerHex(CorvaFramework::CryptoUtility::Md5(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
    for (char& c : hex)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

class PaymentDataManagerTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        // The window layer closes the order window itself, so it runs with the order window made.
        CorvaFramework::InstallGUIServices();
        kernel = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        orderWindow = CorvaFramework::GUIPanel::CreateWnd(PaymentDataManager::OrderWindow,
                                                          PaymentDataManager::OrderWindow, 0, 0,
                                                          CorvaFramework::eCanvasGroup::Normal, true, 0, 0);
        CorvaFramework::LoomUtility::Initialize();
        MainActivity::SetRunning(activity);
        CorvaFramework::Modules::Message()->Register(
            static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble),
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& message)
                                      { bubbles.push_back(message.Get<std::string>(0)); }));
        CorvaFramework::Modules::Message()->Register(
            static_cast<int32_t>(CorvaGame::GM::CloseWnd),
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& message)
                                      { closed.push_back(message.Get<std::string>(0)); }));
        CorvaFramework::Modules::Message()->Register(
            static_cast<int32_t>(CorvaGame::NOTIFY::CloseWnd),
            CorvaFramework::OnMessage(this, [this](const CorvaFramework::BaseMessage& message)
                                      { askedToClose.push_back(message.Get<std::string>(0)); }));
        CorvaGame::GameDataManager::ResetInstanceForTests();
        CorvaGame::GameDataManager& data = CorvaGame::GameDataManager::Instance();
        data.SetAreaID(5);
        data.LoginUserID = 7;
        data.ServerSecretKey = kOperatorKey;
        PaymentDataManager::ResetInstanceForTests();
        CorvaGame::RegisterPaymentServices();
        Pay().IPAddresses = [] { return std::vector<std::string>{"10.0.0.9", "10.0.0.10"}; };
        Pay().RoleLevel = [] { return 31; };
        Pay().PlatformName = [] { return std::string("seven"); };
        Pay().RequestPay = [this](const std::string& id, const std::string& name, double amount,
                                  int32_t count, const std::string& param)
        {
            sdkPays.push_back(id + "|" + name + "|" + std::to_string(amount) + "|" + std::to_string(count) +
                              "|" + param);
        };
        Pay().Initialization();
        SetPayUrl(peer.HttpsBase() + "pay/order");
    }
    void TearDown() override
    {
        CorvaFramework::WebRequestModule::Instance().Stop();
        PaymentDataManager::ResetInstanceForTests();
        CorvaGame::GameDataManager::ResetInstanceForTests();
        GameGlobalConfigDataPool::Instance().Clear();
        BootConfigDataPool::Instance().Clear();
        MainActivity::SetRunning(nullptr);
        orderWindow.reset();
        kernel.reset();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.GUIModule");
        CorvaTest::EngineTest::TearDown();
    }

    static PaymentDataManager& Pay() { return PaymentDataManager::Instance(); }

    static void SetPayUrl(const std::optional<std::string>& url)
    {
        GameGlobalConfigDataPool::Instance().Clear();
        if (!url)
            return;
        auto row = std::make_shared<GameGlobalConfig>();
        row->ID = "PayURL";
        row->Value = *url;
        GameGlobalConfigDataPool::Instance().Add(row->ID, row);
    }

    // Steps frames until the condition holds (replies reach the main thread at a frame).
    bool Settle(const std::function<bool()>& condition)
    {
        return CorvaTest::PollUntil(
            [&]
            {
                Step(1);
                return condition();
            });
    }

    std::vector<MainActivity::Call> PayApps() const
    {
        std::vector<MainActivity::Call> calls;
        for (const MainActivity::Call& call : activity->Calls())
            if (call.method.rfind("CallExternalMethod_", 0) == 0)
                calls.push_back(call);
        return calls;
    }

    // The forms the peer checked ("pay order sign OK {json}"), with the decoded form of each.
    struct Checked
    {
        bool signOk = false;
        std::shared_ptr<Platform::Runtime::BoxedDictionary> form;
        std::string Field(const char* name) const
        {
            const Boxed* value = form ? form->Find(Boxed(std::string(name))) : nullptr;
            return value != nullptr && value->AsString() != nullptr ? *value->AsString()
                                                                    : std::string("<none>");
        }
    };
    std::vector<Checked> PeerOrders() const
    {
        std::vector<Checked> orders;
        for (const std::string& line : peer.ReportLog())
        {
            const std::string prefix = "pay order sign ";
            if (line.rfind(prefix, 0) != 0)
                continue;
            Checked checked;
            checked.signOk = line.compare(prefix.size(), 3, "OK ") == 0;
            const size_t json = line.find('{');
            checked.form = CorvaFramework::JsonSerializerUtility::Decode(
                               std::optional<std::string_view>(std::string_view(line).substr(json)))
                               .AsDictionary();
            orders.push_back(checked);
        }
        return orders;
    }

    bool LogHolds(const std::string& fragment) const
    {
        for (const std::string& line : capture.Texts())
            if (line.find(fragment) != std::string::npos)
                return true;
        return false;
    }

    CorvaTest::CDebugCapture capture;
    CorvaTest::TempFolder root{"corva-pay-peer"};
    CorvaTest::HttpPeer peer{root.Path().string()};
    DownloadTest::Settings settings{DownloadTest::TrustPeer()};
    std::unique_ptr<CorvaTest::StartedKernelModules> kernel;
    std::shared_ptr<MainActivity> activity =
        std::make_shared<MainActivity>(CorvaFramework::AndroidUtility::AndroidToolkit::DefaultJavaClass);
    std::vector<std::string> bubbles;
    std::shared_ptr<CorvaFramework::GUIPanel> orderWindow;
    std::vector<std::string> closed;       // by the window layer
    std::vector<std::string> askedToClose; // of the window driver
    std::vector<std::string> sdkPays;
};

// The signed text of zone 5, user 7, alipay, android, bundle x, amount 6 and time 100 is those values run
// together with the key last; the peer recomputes the signature of a real order and accepts it.
TEST_F(PaymentDataManagerTest, PeerAcceptsTheSignatureOfTheSignedFields)
{
    PaymentDataManager::Order order;
    order.m_ZoneID = 5;
    order.m_UserID = 7;
    order.m_StrPayType = "alipay";
    order.m_ClientType = "android";
    order.m_BundleID = "x";
    order.m_PayAmount = 6;
    order.m_Time = 100;
    order.m_IP = "10.1.1.1";
    order.m_ExtraParam = "unsigned";
    EXPECT_EQ(PaymentDataManager::GetSign(order, kOperatorKey),
              UpperMd5(std::string("57alipayandroidx6100") + kOperatorKey));

    ASSERT_TRUE(Pay().StartPay(PayType::Alipay, 6, std::optional<std::string>("abc")));
    ASSERT_TRUE(Settle([this] { return PayApps().size() == 1; }));
    const std::vector<Checked> orders = PeerOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].signOk);
    const PaymentDataManager::Order& sent = Pay().LastOrder();
    EXPECT_EQ(orders[0].Field("act"), "apppay");
    EXPECT_EQ(orders[0].Field("zoneid"), "5");
    EXPECT_EQ(orders[0].Field("userid"), "7");
    EXPECT_EQ(orders[0].Field("paytype"), "alipay");
    EXPECT_EQ(orders[0].Field("clienttype"), "android");
    EXPECT_EQ(orders[0].Field("bundleid"), sent.m_BundleID);
    EXPECT_EQ(orders[0].Field("rechargeamount"), "6");
    EXPECT_EQ(orders[0].Field("clientip"), "10.0.0.9");
    EXPECT_EQ(orders[0].Field("unixtime"), std::to_string(sent.m_Time));
    EXPECT_EQ(orders[0].Field("customparameter"), "abc");
    EXPECT_EQ(orders[0].Field("sign"), PaymentDataManager::GetSign(sent, kOperatorKey));
    EXPECT_EQ(PayApps()[0],
              (MainActivity::Call{"CallExternalMethod_Alipay", {"order=1&paytype=alipay&amount=6"}}));
    EXPECT_EQ(closed, std::vector<std::string>{"OrderConfirmUI"});
    EXPECT_FALSE(orderWindow->Visible());
    EXPECT_TRUE(askedToClose.empty());
}

// On channel 17 a goods name holding "&" and "=" travels inside the custom parameter as one value; the
// signature still holds, since the custom parameter is unsigned.
TEST_F(PaymentDataManagerTest, GoodsNameWithFormSignsArrivesAsOneValue)
{
    BootConfigDataPool::Instance().GetBoot(-1, true)->Channel = "17";
    ASSERT_TRUE(Pay().StartPay(PayType::Alipay, 30, std::optional<std::string>("gems&x=1"),
                               std::optional<std::string>("tag")));
    ASSERT_TRUE(Settle([this] { return PayApps().size() == 1; }));
    const std::vector<Checked> orders = PeerOrders();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_TRUE(orders[0].signOk);
    const std::string custom = orders[0].Field("customparameter");
    ASSERT_EQ(custom.rfind("tag,", 0), 0u) << custom;
    const auto json = CorvaFramework::JsonSerializerUtility::Decode(
                          std::optional<std::string_view>(std::string_view(custom).substr(4)))
                          .AsDictionary();
    ASSERT_NE(json, nullptr) << custom;
    EXPECT_EQ(*json->Find(Boxed(std::string("iapID")))->AsString(), "gems&x=1");
    EXPECT_EQ(*json->Find(Boxed(std::string("extraPara")))->AsString(), "tag");
    EXPECT_EQ(*json->Find(Boxed(std::string("partner")))->AsString(), "seven");
    EXPECT_EQ(*json->Find(Boxed(std::string("OS")))->AsString(), "android");
    EXPECT_EQ(*json->Find(Boxed(std::string("dataType")))->AsString(), "TD");
}

// The extra-parameter rule: 1 to 30 characters without "^", "_" or a blank.
TEST_F(PaymentDataManagerTest, ExtraParameterRule)
{
    const struct
    {
        std::optional<std::string> extra;
        bool accepted;
    } cases[] = {
        {std::string(30, 'a'), true},  {std::string(29, 'a') + "中", true},
        {std::string(31, 'a'), false}, {std::string("a_b"), false},
        {std::string("a^b"), false},   {std::string("a b"), false},
        {std::string(), false},        {std::nullopt, false},
    };
    for (const auto& c : cases)
    {
        capture.Clear();
        EXPECT_EQ(PaymentDataManager::IsExtraParamValid(c.extra), c.accepted) << c.extra.value_or("<null>");
        EXPECT_EQ(capture.Errors().size(), c.accepted ? 0u : 1u) << c.extra.value_or("<null>");
    }
    EXPECT_FALSE(Pay().StartPay(PayType::Alipay, 6, std::optional<std::string>("a b")));
    Step(2);
    EXPECT_TRUE(PeerOrders().empty());
}

// Two orders in flight: each reply opens its own order's pay app, and the WeChat one carries the channel
// id suffix. The two exchanges run side by side, so the service may number and answer them in either
// order: the pay apps are compared without the service's order number.
TEST_F(PaymentDataManagerTest, TwoOrdersInFlightOpenTheirOwnPayApps)
{
    ASSERT_TRUE(Pay().StartPay(PayType::Wechat, 6, std::optional<std::string>("one")));
    ASSERT_TRUE(Pay().StartPay(PayType::Alipay, 12, std::optional<std::string>("two")));
    ASSERT_TRUE(Settle([this] { return PayApps().size() == 2; }));
    std::vector<std::string> opened;
    for (const MainActivity::Call& call : PayApps())
    {
        ASSERT_EQ(call.args.size(), 1u) << call.method;
        ASSERT_EQ(call.args[0].rfind("order=", 0), 0u) << call.args[0];
        opened.push_back(call.method + " " + call.args[0].substr(call.args[0].find('&') + 1));
    }
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened,
              (std::vector<std::string>{
                  "CallExternalMethod_Alipay paytype=alipay&amount=12",
                  "CallExternalMethod_Wechatpay paytype=wechatpay&amount=6&channelidOfQVWebService=17"}));
}

// Replies that open no pay app: a refusal shows its msg, a text that is no JSON, an object nested past
// the decoder's limit, a state 1 without data and a state given as text show "发起支付失败".
TEST_F(PaymentDataManagerTest, RepliesThatOpenNoPayApp)
{
    const struct
    {
        std::string path;
        std::string bubble;
    } cases[] = {
        {"pay/order/refuse/%E4%BD%99%E9%A2%9D%E4%B8%8D%E8%B6%B3", "余额不足"},
        {"pay/order/text", "发起支付失败"},
        {"pay/order/answer/%7B%22state%22%3A1%2C%22data%22%3A" + Repeat("%5B", 300) + Repeat("%5D", 300) +
             "%7D",
         "发起支付失败"},
        {"pay/order/answer/%7B%22state%22%3A1%7D", "发起支付失败"},
        {"pay/order/answer/%7B%22state%22%3A%221%22%2C%22data%22%3A%22d%22%7D", "发起支付失败"},
    };
    for (const auto& c : cases)
    {
        bubbles.clear();
        SetPayUrl(peer.HttpsBase() + c.path);
        ASSERT_TRUE(Pay().StartPay(PayType::Alipay, 6, std::optional<std::string>("x")));
        ASSERT_TRUE(Settle([this] { return !bubbles.empty(); })) << c.path;
        EXPECT_EQ(bubbles, std::vector<std::string>{c.bubble}) << c.path;
    }
    EXPECT_TRUE(PayApps().empty());

    // A reply over 64 KiB is dropped before it is decoded.
    bubbles.clear();
    const std::string big =
        "{\"state\":1,\"data\":\"" + std::string(PaymentDataManager::MaxReplyBytes, 'd') + "\"}";
    Pay().OnOrderReply(PaymentDataManager::Order{}, big);
    Step(1);
    EXPECT_EQ(bubbles, std::vector<std::string>{"发起支付失败"});
    EXPECT_TRUE(PayApps().empty());
}

// No address, a plain one and no operator key answer false and send nothing.
TEST_F(PaymentDataManagerTest, OrdersThatAreNotSent)
{
    const struct
    {
        std::optional<std::string> url;
        std::string key;
        int32_t amount;
    } cases[] = {
        {std::nullopt, kOperatorKey, 6},
        {"http://127.0.0.1:1/pay/order", kOperatorKey, 6},
        // "https" further on in a plain address admits nothing: the leading scheme decides.
        {"http://127.0.0.1:1/https/pay/order", kOperatorKey, 6},
        {"", kOperatorKey, 6},
        {"https://127.0.0.1:1/pay/order", "", 6},
    };
    for (const auto& c : cases)
    {
        capture.Clear();
        SetPayUrl(c.url);
        CorvaGame::GameDataManager::Instance().ServerSecretKey = c.key;
        EXPECT_FALSE(Pay().StartPay(PayType::Alipay, c.amount, std::optional<std::string>("x")))
            << c.url.value_or("<none>");
        EXPECT_EQ(capture.Errors().size(), 1u) << c.url.value_or("<none>");
    }
    Step(2);
    EXPECT_TRUE(PeerOrders().empty());
}

// The amount goes out as the window gave it: the order service, not the client, refuses a recharge of
// nothing.
TEST_F(PaymentDataManagerTest, AnAmountOfNothingIsTheOrderServicesToRefuse)
{
    ASSERT_TRUE(Pay().StartPay(PayType::Alipay, 0, std::optional<std::string>("x")));
    ASSERT_TRUE(Settle([this] { return PeerOrders().size() == 1; }));
    EXPECT_EQ(PeerOrders()[0].Field("rechargeamount"), "0");
    EXPECT_TRUE(capture.Errors().empty());
}

// The channel road: id, name, amount and count reach the channel SDK with param "0" by default; a
// missing or bad count or amount answers false; a refused param answers false.
TEST_F(PaymentDataManagerTest, ChannelRoad)
{
    const struct
    {
        std::vector<std::string> texts;
        bool answer;
        std::string call;
    } cases[] = {
        {{"id:g1", "name:Gems", "amount:6.0", "count:1"}, true, "g1|Gems|6.000000|1|0"},
        {{"id:g1", "name:Gems", "amount:6", "count:2", "param:tag:extra", "noise"},
         true,
         "g1|Gems|6.000000|2|tag"},
        {{"id:g1", "name:Gems", "amount:6.0"}, false, ""},
        {{"id:g1", "name:Gems", "amount:six", "count:1"}, false, ""},
        {{"id:g1", "name:Gems", "amount:NaN", "count:1"}, false, ""},
        {{"id:g1", "name:Gems", "amount:6", "count:0"}, false, ""},
        {{"id:g1", "name:Gems", "amount:0", "count:1"}, false, ""},
        // A negative amount or count is the channel's to refuse.
        {{"id:g1", "name:Gems", "amount:-6", "count:-1"}, true, "g1|Gems|-6.000000|-1|0"},
        {{"name:Gems", "amount:6", "count:1"}, false, ""},
        {{"id:g1", "name:Gems", "amount:6", "count:1", "param:a_b"}, false, ""},
    };
    for (const auto& c : cases)
    {
        sdkPays.clear();
        EXPECT_EQ(Pay().StartSdkPay(c.texts), c.answer) << c.texts.back();
        EXPECT_EQ(sdkPays, c.answer ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << c.texts.back();
    }
}

// The channel road's line names the whole purchase handed to the SDK.
TEST_F(PaymentDataManagerTest, ChannelRoadLogsThePurchase)
{
    ASSERT_TRUE(Pay().StartSdkPay({"id:g1", "name:Gems", "amount:6", "count:2", "param:tag"}));
    EXPECT_TRUE(LogHolds("RequestSDKPay，g1，Gems，6，2，tag"));
}

// No log line holds the operator key, the signature or the request text.
TEST_F(PaymentDataManagerTest, LogHoldsNoKeyNoSignatureNoRequest)
{
    ASSERT_TRUE(Pay().StartPay(PayType::Wechat, 6, std::optional<std::string>("tag")));
    ASSERT_TRUE(Settle([this] { return PayApps().size() == 1; }));
    const PaymentDataManager::Order& sent = Pay().LastOrder();
    const std::string sign = PaymentDataManager::GetSign(sent, kOperatorKey);
    EXPECT_TRUE(LogHolds("发起支付请求：wechatpay, 数量：6, 额外参数：tag"));
    for (const std::string& secret : {std::string(kOperatorKey), sign, std::string("act=apppay"),
                                      std::string("zoneid="), std::string("57wechatpay")})
        EXPECT_FALSE(LogHolds(secret)) << secret;
}

} // namespace
