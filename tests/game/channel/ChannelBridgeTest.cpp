// The channel bridge over the recording activity: named methods with their arguments, answers that reach
// the listener's object one frame after the activity sends them, and hostile answers dropped with one
// error line.

#include "game/channel/ChannelSdk.h"

#include "platform/android/MainActivity.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using namespace CorvaGame::ChannelSdk;
using Platform::Android::MainActivity;
using Platform::Engine::LogType;
using Platform::Engine::SceneObject;

// Puts a recording activity in front and a listener in the scene, and turns each answer that
// reaches a handler into one line of text, so tests can compare what arrived and in which order.
class ChannelBridgeTest : public EngineTest
{
protected:
    void SetUp() override
    {
        // Comes before setListener, which needs a current activity to tell the listener's object
        // name to.
        MainActivity::SetInFront(activity);
        // The object's name is the address for answers: the activity reports it back as its
        // receiver once the listener is set.
        listener = SceneObject::Create("ChannelListener")->AddComponent<ChannelSDKListenerPlugin>();
        // A dash stands for a member that has no value, which keeps it apart from an empty text.
        listener->Call_LoginSuccess = [this](const UserInfo& user)
        { got.push_back("login " + user.uid.value_or("-") + " " + user.userName.value_or("-")); };
        listener->Call_PayFailed = [this](const PayResult& result)
        { got.push_back("payFailed " + result.extraParam.value_or("-")); };
        listener->Call_LogoutSuccess = [this] { got.push_back("logout"); };
        ChannelSDKImp::getInstance().setListener(listener);
    }
    void TearDown() override
    {
        // The activity in front is class-wide state, so it is taken away here rather than left for
        // the next test.
        MainActivity::SetInFront(nullptr);
        EngineTest::TearDown();
    }

    CDebugCapture log;
    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.corva.MainActivity");
    ChannelSDKListenerPlugin* listener = nullptr;
    std::vector<std::string> got;
};

TEST_F(ChannelBridgeTest, TheActivityAnswersTheListenersObjectInTheNextFrameNeverInsideTheCall)
{
    EXPECT_EQ(activity->ReceiverObjectName(), "ChannelListener");
    // The activity answers while the login call is still running: nothing arrives inside it.
    activity->SetAnswer("requestLogin", "");
    ChannelSDKImp::getInstance().login();
    // The answer is accepted at once, but the handler runs only when Step() plays the next frame,
    // so got is still empty after this line.
    ASSERT_TRUE(activity->Answer("onLoginSuccess", R"({"userId":"U7","userToken":"tk","userName":"ann"})"));
    EXPECT_TRUE(got.empty());
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"login U7 ann"}));

    // An answer the listener's own handler causes waits for the frame after.
    listener->Call_LogoutSuccess = [this]
    {
        got.push_back("logout");
        // Sent from inside a handler, so it misses the frame being played: the first Step() ends
        // with "logout" and only the second brings the payment failure. The plain text "order 9"
        // arrives as extraParam.
        activity->Answer("onPayFailed", "order 9");
    };
    activity->Answer("onLogoutSuccess", "");
    Step();
    EXPECT_EQ(got.back(), "logout");
    Step();
    EXPECT_EQ(got.back(), "payFailed order 9");
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ChannelBridgeTest, HostileLoginAnswersAreDroppedWithOneErrorLine)
{
    // Forty opening brackets, used twice: as real nesting, which is refused, and at the end inside
    // a quoted text, where they count as ordinary characters.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "[";
    // The first text has MaxAnswerBytes of x plus 13 bytes of JSON around them, so it is over the
    // limit. The last four are a list at the top, an object where a text belongs, a boolean id and
    // a fractional id.
    const std::string cases[] = {
        R"({"userId":")" + std::string(MaxAnswerBytes, 'x') + R"("})",
        R"({"userId":"u","extra":)" + deep + "}",
        "not json",
        R"(["a list"])",
        R"({"userId":"u","userToken":{"nested":1}})",
        R"({"userId":true})",
        R"({"userId":1.5})",
    };
    for (const std::string& text : cases)
    {
        // Cleared for each text so that the count of one belongs to it alone; got is never
        // cleared, so a single accepted answer would fail all later rounds too.
        log.Clear();
        activity->Answer("onLoginSuccess", text);
        Step();
        EXPECT_TRUE(got.empty()) << text.substr(0, 60);
        EXPECT_EQ(log.Errors().size(), 1u) << text.substr(0, 60);
    }
    // A whole number is a user id; missing and null members stay none.
    activity->Answer("onLoginSuccess", R"({"userId":123456,"userName":null})");
    Step();
    EXPECT_EQ(got, (std::vector<std::string>{"login 123456 -"}));
    // Deep nesting inside a text is no nesting.
    EXPECT_TRUE(ReadUserInfo(R"({"userId":"u","msg":")" + deep + R"("})").has_value());
}

TEST_F(ChannelBridgeTest, PayPassesTwentyTextsAndANullOrderCallsNothing)
{
    OrderInfo order;
    order.goodsID = "g1";
    order.price = 6.5;
    order.count = 2;
    order.sign = "s";
    GameRoleInfo role;
    role.serverName = "S1";
    ChannelSDKImp::getInstance().pay(&order, &role);
    order.price = 6;
    // A null role is allowed, unlike a null order: the call still goes out with the role's texts
    // empty. The price 6 is sent as "6", without decimals.
    ChannelSDKImp::getInstance().pay(&order, nullptr);
    ChannelSDKImp::getInstance().pay(nullptr, &role);

    std::vector<MainActivity::Call> pays;
    // Keeps only the payments, as the activity records its other calls in the same list.
    for (const MainActivity::Call& call : activity->Calls())
    {
        if (call.method == "requestPay")
            pays.push_back(call);
    }
    // Three calls to pay make two requests. This must be an assertion that stops the test, because
    // the lines below index both.
    ASSERT_EQ(pays.size(), 2u);
    // The position gives each text its meaning: 0 is the goods id, 7 the price, 9 the count, 10
    // the server name and 19 the sign. Unset members travel as empty texts, so the places never
    // shift.
    EXPECT_EQ(pays[0].args, (std::vector<std::string>{"g1", "", "", "", "", "", "", "6.5", "", "2",
                                                      "S1", "", "", "", "", "", "", "",    "", "s"}));
    EXPECT_EQ(pays[1].args[7], "6");
    EXPECT_EQ(pays[1].args[10], "");
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "call pay error, orderInfo is null"), 1u);
}

// A refusal must not escape to the caller: it ends as one error line that names the method.
TEST_F(ChannelBridgeTest, ACallTheActivityRefusesIsLoggedAndReturns)
{
    activity->SetRefusal("submitExtraData", "NoSuchMethodError");
    ChannelSDKImp::getInstance().SDKCall("submitExtraData", "{}");
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "submitExtraData"), 1u);
    activity->SetAnswer("getChannelType", "7");
    activity->SetAnswer("isChannelHasExitDialog", "true");
    EXPECT_EQ(ChannelSDKImp::getInstance().channelType(), 7);
    EXPECT_TRUE(ChannelSDKImp::getInstance().isChannelHasExitDialog());
    // Answers come back as text, so "7" reads as 7, while a text that is no number gives 0.
    activity->SetAnswer("getChannelType", "seven");
    EXPECT_EQ(ChannelSDKImp::getInstance().channelType(), 0);
}

// Stands outside the fixture, whose SetUp would put an activity in front, and therefore makes its
// own engine harness.
TEST(ChannelBridgeNoActivity, CallsWithoutAnActivityLogAndDoNothing)
{
    EngineHarness harness;
    CDebugCapture log;
    MainActivity::SetInFront(nullptr);
    ChannelSDKImp::getInstance().login();
    ChannelSDKImp::getInstance().setListener(nullptr);
    const std::vector<std::string> errors = log.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "setListener error, current activity is null");
    EXPECT_EQ(errors[1], "setListener error, listener is null");
}

} // namespace
} // namespace CorvaTest
