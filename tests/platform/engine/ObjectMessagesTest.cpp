// Messages platform code posts to named objects: delivered in the next frame to the method a behaviour
// registered, from any thread, in order and at most 64 a frame; unknown targets cost one log line.

#include "platform/engine/ObjectMessages.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/testkit/InputDriver.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace Platform::Engine;
using Platform::Testkit::InputDriver;

namespace CorvaTest
{
namespace
{

// Takes "OnLogin" and "OnPay" messages; writes "<method>(<text>)@<frame>" for each one.
class SdkReceiver : public Behaviour
{
public:
    // One entry per delivered message, in order of delivery; the frame number at the end shows
    // when it arrived.
    std::vector<std::string> got;
    // Optional hook run inside the delivery of "OnLogin", which lets a test post from within a
    // frame.
    std::function<void(const std::string&)> onLogin;

protected:
    void Awake() override
    {
        for (const char* method : {"OnLogin", "OnPay"})
        {
            // The lambda copies the `method` pointer, which stays valid after the loop because it
            // points to a string literal.
            ObjectMessages::RegisterMethod(*this, method,
                                           [this, method](const std::string& text)
                                           {
                                               // Recorded before the hook runs, so the entry is
                                               // there whatever the hook does.
                                               got.push_back(std::string(method) + "(" + text + ")@" +
                                                             std::to_string(Time::FrameCount()));
                                               // `method` is a char pointer; making it a
                                               // std::string compares the text instead of the
                                               // address.
                                               if (onLogin && std::string(method) == "OnLogin")
                                               {
                                                   onLogin(text);
                                               }
                                           });
        }
    }
};

class ObjectMessagesTest : public EngineTest
{
protected:
    // Messages find their target by the object name "SDKManager"; the tests have to post to
    // exactly this name.
    SdkReceiver* receiver = SceneObject::Create("SDKManager")->AddComponent<SdkReceiver>();
};

TEST_F(ObjectMessagesTest, APostedMessageReachesItsMethodInTheNextFrame)
{
    Step();
    // The driver posts and runs the delivering frame itself: after the Step above that is frame 2,
    // and the next post arrives in frame 3.
    InputDriver::PostObjectMessage("SDKManager", "OnLogin", "{\"uid\":7}");
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"OnLogin({\"uid\":7})@2"}));
    // Posted inside a frame (here by the method itself): the next frame delivers it.
    receiver->onLogin = [](const std::string& text)
    {
        if (text == "again")
        {
            ObjectMessages::SendToObject("SDKManager", "OnPay", "after");
        }
    };
    InputDriver::PostObjectMessage("SDKManager", "OnLogin", "again");
    EXPECT_EQ(receiver->got.back(), "OnLogin(again)@3");
    // The hook posted during frame 3, after that frame's delivery had begun, so "OnPay" has to
    // wait for frame 4.
    Step();
    EXPECT_EQ(receiver->got.back(), "OnPay(after)@4");
    EXPECT_EQ(harness.Logs().Count(LogType::Warning), 0u) << harness.Logs().Text();
}

TEST_F(ObjectMessagesTest, MessagesPostedFromOtherThreadsArriveInTheNextFrameInTheirOrder)
{
    std::thread poster(
        []
        {
            for (int i = 0; i < 3; ++i)
            {
                ObjectMessages::SendToObject("SDKManager", "OnPay", std::to_string(i));
            }
        });
    // Joining first makes sure that all three posts are queued before the count is read and the
    // frame is stepped.
    poster.join();
    EXPECT_EQ(ObjectMessages::WaitingCount(), 3u);
    // Nothing may be delivered on the posting thread; the method runs only when the engine steps.
    EXPECT_TRUE(receiver->got.empty());
    Step();
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"OnPay(0)@1", "OnPay(1)@1", "OnPay(2)@1"}));
    EXPECT_EQ(ObjectMessages::WaitingCount(), 0u);
}

TEST_F(ObjectMessagesTest, AnUnknownObjectOrMethodCostsOneLogLineAndChangesNothing)
{
    struct Case
    {
        const char* object;
        const char* method;
        const char* logged;
    };
    const Case cases[] = {
        {"Nobody", "OnLogin", "no active object 'Nobody' takes messages"},
        {"SDKManager", "OnLogout", "object 'SDKManager' has no method 'OnLogout'"},
    };
    for (const Case& c : cases)
    {
        // With an empty log, the record count of 1 below shows that the warning is the only line
        // written.
        harness.Logs().Clear();
        InputDriver::PostObjectMessage(c.object, c.method, "x");
        EXPECT_EQ(harness.Logs().Count(LogType::Warning, c.logged), 1u) << harness.Logs().Text();
        EXPECT_EQ(harness.Logs().Records().size(), 1u) << harness.Logs().Text();
    }
    EXPECT_TRUE(receiver->got.empty());
    // An inactive object and a destroyed receiver take nothing either.
    receiver->GetSceneObject().SetActive(false);
    InputDriver::PostObjectMessage("SDKManager", "OnLogin", "x");
    receiver->GetSceneObject().SetActive(true);
    EXPECT_TRUE(receiver->got.empty());
    Object::Destroy(&receiver->GetSceneObject());
    // Completes the destruction. From here on `receiver` must not be used, so the last check reads
    // only the log.
    Step();
    harness.Logs().Clear();
    InputDriver::PostObjectMessage("SDKManager", "OnLogin", "x");
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "no active object 'SDKManager'"), 1u);
}

TEST_F(ObjectMessagesTest, AtMostSixtyFourAFrameTheRestWaitInOrder)
{
    for (int i = 0; i < 70; ++i)
    {
        ObjectMessages::SendToObject("SDKManager", "OnPay", std::to_string(i));
    }
    Step();
    ASSERT_EQ(receiver->got.size(), 64u);
    EXPECT_EQ(receiver->got.back(), "OnPay(63)@1");
    // 70 posted - 64 delivered = 6 left, and they go out in the next frame as numbers 64 to 69.
    EXPECT_EQ(ObjectMessages::WaitingCount(), 6u);
    Step();
    ASSERT_EQ(receiver->got.size(), 70u);
    EXPECT_EQ(receiver->got[64], "OnPay(64)@2");
    EXPECT_EQ(receiver->got.back(), "OnPay(69)@2");
}

TEST_F(ObjectMessagesTest, PostsBeyondTheBoundsAreDroppedAndLogged)
{
    // Fills the queue to its limit without a step, since a step would deliver some and make room.
    for (std::size_t i = 0; i < ObjectMessages::MaxWaiting; ++i)
    {
        ASSERT_TRUE(ObjectMessages::SendToObject("SDKManager", "OnPay", "p"));
    }
    EXPECT_FALSE(ObjectMessages::SendToObject("SDKManager", "OnPay", "over"));
    EXPECT_FALSE(ObjectMessages::SendToObject("SDKManager", "OnPay", "over"));
    // Two posts were dropped but only one warning is written, so a flood of messages does not
    // flood the log.
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "further ones are dropped"), 1u);
    EXPECT_FALSE(ObjectMessages::SendToObject("SDKManager", "OnPay",
                                              std::string(ObjectMessages::MaxTextBytes + 1, 'x')));
    EXPECT_FALSE(ObjectMessages::SendToObject(std::string(300, 'n'), "OnPay", ""));
    // The queue is still full here, yet the overlong text and the 300 character name each log an
    // error of their own: sizes are judged whether or not there is room.
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "SendToObject"), 2u);
    EXPECT_EQ(ObjectMessages::WaitingCount(), ObjectMessages::MaxWaiting);
}

TEST(ObjectMessagesEngineTest, MessagesDieWithTheirEngine)
{
    {
        EngineHarness harness;
        // Accepted but never delivered, because this engine ends without a step.
        EXPECT_TRUE(ObjectMessages::SendToObject("SDKManager", "OnPay", "left"));
    }
    // Between two engines there is no queue to post to, so the call reports false.
    EXPECT_FALSE(ObjectMessages::SendToObject("SDKManager", "OnPay", "nowhere"));
    EngineHarness next;
    auto* receiver = SceneObject::Create("SDKManager")->AddComponent<SdkReceiver>();
    next.Step();
    // The receiver has the name the first message was sent to, so a message that outlived its
    // engine would show up here.
    EXPECT_TRUE(receiver->got.empty());
    EXPECT_EQ(ObjectMessages::WaitingCount(), 0u);
    next.Engine().Shutdown();
}

} // namespace
} // namespace CorvaTest
