#include "platform/android/MainActivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Platform::Android::ActivityError;
using Platform::Android::MainActivity;
using Call = MainActivity::Call;

class MainActivityTest : public ::testing::Test
{
protected:
    // The member initializer has already built the activity when this runs, so lookups find it
    // from the test's first line.
    void SetUp() override { MainActivity::SetRunning(activity); }
    void TearDown() override { MainActivity::SetRunning(nullptr); }

    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>("com.ralto.tavrel.MainActivity");
};

TEST_F(MainActivityTest, RunningActivityIsFoundByItsClassOnly)
{
    // The lookup returns the very object that was set running, not a copy, and a null pointer for
    // another name or when nothing runs.
    EXPECT_EQ(MainActivity::mainActivity("com.ralto.tavrel.MainActivity"), activity);
    EXPECT_EQ(MainActivity::mainActivity("com.ralto.tavrel.Other"), nullptr);
    MainActivity::SetRunning(nullptr);
    EXPECT_EQ(MainActivity::mainActivity("com.ralto.tavrel.MainActivity"), nullptr);
}

TEST_F(MainActivityTest, EveryCallIsLoggedWithItsArguments)
{
    // Setting folders and answers is not itself recorded: the expected list starts with doRestart.
    activity->SetAssets("/pkg/assets");
    activity->SetFilesDir("/data/files");
    activity->SetAnswer("getMacAddress", "02:00:00:00:00:01");
    activity->SetAnswer("getChannelName", "own");

    activity->doRestart(10);
    activity->copyTextToClipboard("copied");
    activity->CallExternalMethod_Alipay("order-a");
    activity->CallExternalMethod_Wechatpay("order-w");
    EXPECT_EQ(activity->getMacAddress(), "02:00:00:00:00:01");
    EXPECT_EQ(activity->CallMethod("getChannelName", {}), std::optional<std::string>("own"));
    // A generic call with no answer set gives nullopt, yet it is recorded with both arguments.
    EXPECT_EQ(activity->CallMethod("requestLogin", {"a", "b"}), std::nullopt);
    EXPECT_EQ(activity->getAssets(), "/pkg/assets");
    EXPECT_EQ(activity->getFilesDirAbsolutePath(), "/data/files");
    // The intent is recorded as three arguments in this order: action, data URI, MIME type.
    Platform::Android::Intent intent(Platform::Android::Intent::ACTION_VIEW);
    intent.setDataAndType("file:///x.apk", "application/vnd.android.package-archive");
    activity->startActivity(intent);

    const std::vector<Call> expected{
        {"doRestart", {"10"}},
        {"copyTextToClipboard", {"copied"}},
        {"CallExternalMethod_Alipay", {"order-a"}},
        {"CallExternalMethod_Wechatpay", {"order-w"}},
        {"getMacAddress", {}},
        {"getChannelName", {}},
        {"requestLogin", {"a", "b"}},
        {"getAssets", {}},
        {"getFilesDirAbsolutePath", {}},
        {"startActivity",
         {"android.intent.action.VIEW", "file:///x.apk", "application/vnd.android.package-archive"}},
    };
    EXPECT_EQ(activity->Calls(), expected);
    EXPECT_TRUE(activity->RestartRequested());
    // Clears only the record, after the comparison has used it.
    activity->ClearCalls();
    EXPECT_TRUE(activity->Calls().empty());
}

TEST_F(MainActivityTest, RefusedCallRaisesAndIsStillLogged)
{
    activity->SetRefusal("copyTextToClipboard", "no clipboard");
    activity->SetRefusal("doRestart", "no restart");
    // The call is recorded before the refusal raises, which is why the count below is 2. The
    // restart flag is set only by a call that goes through.
    EXPECT_THROW(activity->copyTextToClipboard("x"), ActivityError);
    EXPECT_THROW(activity->doRestart(10), ActivityError);
    EXPECT_FALSE(activity->RestartRequested());
    EXPECT_EQ(activity->Calls().size(), 2u);
    EXPECT_EQ(activity->getMacAddress(), ""); // no answer set: the empty text
}

TEST_F(MainActivityTest, BrightnessIsSetOnlyByPostedUiWork)
{
    // Posting runs nothing: the brightness stays at its initial -1 until RunUiThread, which
    // returns how many pieces of work it ran. The second run returns 0 because the queue was
    // emptied.
    activity->runOnUiThread([this] { activity->setScreenBrightness(0.5f); });
    EXPECT_FLOAT_EQ(activity->getScreenBrightness(), -1.0f);
    EXPECT_EQ(activity->RunUiThread(), 1);
    EXPECT_FLOAT_EQ(activity->getScreenBrightness(), 0.5f);
    EXPECT_EQ(activity->RunUiThread(), 0);
}

} // namespace
