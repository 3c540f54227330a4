// The second channel over the channel bridge: the activity answers the listener object the plugin
// names, one frame later, and a plugin that is gone hears nothing.

#include "game/channel/SmallSevenBridge.h"

#include "game/channel/SDKPluginControl.h"
#include "game/channel/SmallSevenSDKPlugin.h"
#include "platform/android/MainActivity.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace CorvaTest
{
namespace
{

using Platform::Android::MainActivity;

class SmallSevenBridgeTest : public EngineTest
{
protected:
    void SetUp() override
    {
        MainActivity::SetInFront(activity);
        CorvaGame::RegisterSmallSevenPlugin();
        CorvaGame::InstallSmallSevenBridge();
    }
    void TearDown() override
    {
        CorvaGame::SetSmallSevenChannel(nullptr);
        MainActivity::SetInFront(nullptr);
        EngineTest::TearDown();
    }

    CDebugCapture log;
    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.corva.MainActivity");
};

TEST_F(SmallSevenBridgeTest, AnswersReachThePluginThroughItsListenerObjectUntilThePluginGoes)
{
    auto plugin = CorvaGame::SDKPluginRegistry::Instance().Create("CorvaGame.SmallSevenSDKPlugin");
    ASSERT_NE(plugin, nullptr);
    plugin->InitializationPlugin();
    EXPECT_EQ(activity->ReceiverObjectName(), "SmallSevenSDKPlugin");
    CorvaFramework::CDebug::IsTestState = true; // the success line is a test-level line

    ASSERT_TRUE(activity->Answer("onPaySuccess", "order 9"));
    EXPECT_FALSE(log.Contains("支付成功-------------:order 9")) << "never inside the call";
    Step();
    EXPECT_TRUE(log.Contains("支付成功-------------:order 9"));

    plugin.reset();
    activity->Answer("onPaySuccess", "order 10");
    Step();
    EXPECT_FALSE(log.Contains("order 10"));
}

// The pay success line is written in test mode only, with the activity's text escaped onto one line.
TEST_F(SmallSevenBridgeTest, ThePaySuccessLineIsATestLineWithTheAnswerOnOneLine)
{
    auto plugin = CorvaGame::SDKPluginRegistry::Instance().Create("CorvaGame.SmallSevenSDKPlugin");
    ASSERT_NE(plugin, nullptr);
    plugin->InitializationPlugin();
    ASSERT_TRUE(activity->Answer("onPaySuccess", "order 11"));
    Step();
    EXPECT_FALSE(log.Contains("order 11"));

    CorvaFramework::CDebug::IsTestState = true;
    ASSERT_TRUE(activity->Answer("onPaySuccess", "order 12\nforged line"));
    Step();
    EXPECT_TRUE(log.Contains("支付成功-------------:order 12\\nforged line"));
    EXPECT_FALSE(log.Contains("order 12\nforged"));

    // The failed and cancelled answers are ordinary lines, as safe.
    ASSERT_TRUE(activity->Answer("onPayFailed", "order 13\nforged line"));
    ASSERT_TRUE(activity->Answer("onPayCancel", "order 14\nforged line"));
    Step();
    EXPECT_TRUE(log.Contains("支付失败------------:order 13\\nforged line"));
    EXPECT_TRUE(log.Contains("支付取消------------:order 14\\nforged line"));
    EXPECT_FALSE(log.Contains("\nforged"));
}

} // namespace
} // namespace CorvaTest
