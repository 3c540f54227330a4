#include "framework/android/AndroidToolkit.h"
#include "framework/android/APKInstallUtility.h"
#include "framework/base/ClassState.h"
#include "platform/android/MainActivity.h"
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

using CorvaFramework::AndroidUtility::AndroidToolkit;
using CorvaFramework::AndroidUtility::APKInstallUtility;
using Platform::Android::ActivityError;
using Platform::Android::MainActivity;
using Call = MainActivity::Call;

// The activity carries the toolkit's default class name because the toolkit finds the running
// activity by that name; one of another class counts as none.
class AndroidToolkitTest : public EngineTest
{
protected:
    void SetUp() override { MainActivity::SetRunning(activity); }
    void TearDown() override
    {
        // Both pointers outlive the fixture, so they are cleared here or the next test would start
        // with this test's activity.
        MainActivity::SetRunning(nullptr);
        MainActivity::SetInFront(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<MainActivity> activity = std::make_shared<MainActivity>(AndroidToolkit::DefaultJavaClass);
    CDebugCapture log;
};

TEST_F(AndroidToolkitTest, ThePayTypePicksTheActivityMethod)
{
    // The flag alone picks the method: true goes to Alipay, false to Wechatpay, and the order text
    // is passed on unchanged.
    AndroidToolkit::OnEvokePayApp("order=1", true);
    AndroidToolkit::OnEvokePayApp("order=2", false);
    const std::vector<Call> expected{{"CallExternalMethod_Alipay", {"order=1"}},
                                     {"CallExternalMethod_Wechatpay", {"order=2"}}};
    EXPECT_EQ(activity->Calls(), expected);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(AndroidToolkitTest, APayCallWithoutAnActivityOrRefusedIsLoggedAndReturns)
{
    // The refusal's text becomes the logged error, and the pay call still returns normally.
    activity->SetRefusal("CallExternalMethod_Alipay", "no pay app");
    AndroidToolkit::OnEvokePayApp("order=1", true);
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"no pay app"});

    CorvaFramework::ClassState::ResetAll(); // a fresh run, with no activity
    MainActivity::SetRunning(nullptr);
    AndroidToolkit::OnEvokePayApp("order=2", false);
    // The log is not cleared between the two halves, so the count is the refusal plus the missing
    // activity. The activity's own count stays at 1: the refused call was recorded, the second
    // never reached it.
    EXPECT_EQ(log.Errors().size(), 2u) << "one line for the missing activity";
    EXPECT_EQ(activity->Calls().size(), 1u);
}

TEST_F(AndroidToolkitTest, TheNativeLibraryFolderIsFoundOnceUnderTheFilesFolder)
{
    activity->SetFilesDir("/data/user/0/com.ralto.tavrel/files");
    EXPECT_EQ(AndroidToolkit::SoDir(), "/data/user/0/com.ralto.tavrel/files/jniLibs/");
    EXPECT_EQ(AndroidToolkit::SoDir(), "/data/user/0/com.ralto.tavrel/files/jniLibs/");
    // Two lookups but one recorded call: the second answer comes from the kept folder.
    const std::vector<Call> asked{{"getFilesDirAbsolutePath", {}}};
    EXPECT_EQ(activity->Calls(), asked);
}

// There is no fallback on shared storage: without the files folder the directory stays empty, so the
// patch that needs it fails, and the next use asks again.
TEST_F(AndroidToolkitTest, WithoutTheFilesFolderTheLibraryFolderStaysEmptyAndIsAskedAgain)
{
    // One way for the lookup to fail. A null refusal lets the call through, and with running false
    // the files folder is never asked for.
    struct Case
    {
        const char* what;
        bool running;
        const char* refusal;
        const char* filesDir;
    };
    for (const Case c : {Case{"no activity", false, nullptr, "/files"},
                         Case{"refused", true, "denied", "/files"}, Case{"no folder", true, nullptr, ""}})
    {
        // Drops the activity and folder kept by the previous round, which would otherwise answer
        // in place of this round's.
        CorvaFramework::ClassState::ResetAll();
        auto tried = std::make_shared<MainActivity>(AndroidToolkit::DefaultJavaClass);
        tried->SetFilesDir(c.filesDir);
        if (c.refusal != nullptr)
        {
            tried->SetRefusal("getFilesDirAbsolutePath", c.refusal);
        }
        MainActivity::SetRunning(c.running ? tried : nullptr);
        EXPECT_EQ(AndroidToolkit::SoDir(), "") << c.what;
        EXPECT_FALSE(log.Errors().empty()) << c.what;

        auto working = std::make_shared<MainActivity>(AndroidToolkit::DefaultJavaClass);
        // The same process recovers once a working activity is there: "/files" gives
        // "/files/jniLibs/".
        working->SetFilesDir("/files");
        MainActivity::SetRunning(working);
        CorvaFramework::ClassState::ResetAll(); // the kept context goes, the folder is looked for again
        EXPECT_EQ(AndroidToolkit::SoDir(), "/files/jniLibs/") << c.what;
        // Without this, one round's errors would satisfy the next round's check that something was
        // logged.
        log.Clear();
    }
}

TEST_F(AndroidToolkitTest, TheClipboardCopyIsLoggedOnTheEngineLogAndCountsWhenTheCallSucceeds)
{
    EXPECT_TRUE(AndroidToolkit::CopyTextToClipboard("guild 7"));
    const std::vector<Call> copied{{"copyTextToClipboard", {"guild 7"}}};
    EXPECT_EQ(activity->Calls(), copied);
    // The first line joins the method name and the text with no space between; the second reports
    // success as 1.
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "CopyTextToClipboardguild 7"), 1u);
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "CopyTextToClipboard 1"), 1u);

    activity->SetRefusal("copyTextToClipboard", "no clipboard");
    EXPECT_FALSE(AndroidToolkit::CopyTextToClipboard("x"));
    EXPECT_EQ(log.Errors(), std::vector<std::string>{"no clipboard"});
}

TEST_F(AndroidToolkitTest, OffAndroidTheClipboardCopyFailsWithAnError)
{
    // The failed copy returns false and logs an error, and the success line is absent.
    MainActivity::SetRunning(nullptr);
    EXPECT_FALSE(AndroidToolkit::CopyTextToClipboard("x"));
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_EQ(harness.Logs().Count(Platform::Engine::LogType::Log, "CopyTextToClipboard 1"), 0u);
}

TEST_F(AndroidToolkitTest, RestartAndTheMacAddressGoToTheRunningActivity)
{
    activity->SetAnswer("getMacAddress", "02:00:00:00:00:07");
    // The number is recorded as the text "10", since recorded arguments are strings.
    AndroidToolkit::Restart(10);
    EXPECT_EQ(AndroidToolkit::GetMacAddress(), "02:00:00:00:00:07");
    const std::vector<Call> expected{{"doRestart", {"10"}}, {"getMacAddress", {}}};
    EXPECT_EQ(activity->Calls(), expected);
    EXPECT_TRUE(activity->RestartRequested());

    // The activity is swapped with no ClassState reset, and both calls notice it at once, so they
    // look up the running activity anew and do not use an earlier one. Restart lets the error out,
    // while the address lookup turns it into empty text.
    MainActivity::SetRunning(std::make_shared<MainActivity>("com.ralto.tavrel.Other"));
    EXPECT_THROW(AndroidToolkit::Restart(10), ActivityError) << "unguarded";
    EXPECT_EQ(AndroidToolkit::GetMacAddress(), "") << "no activity is no address, not an error";
    // A refusal by the right activity also leaves Restart as an exception, unlike the clipboard
    // copy, which logs it and returns false.
    activity->SetRefusal("doRestart", "refused");
    MainActivity::SetRunning(activity);
    EXPECT_THROW(AndroidToolkit::Restart(10), ActivityError);
}

TEST_F(AndroidToolkitTest, APackageIsHandedToTheInstallerAsAViewIntentOnTheActivityInFront)
{
    // A second activity, of an unrelated class name, tells the two roles apart: the installer uses
    // the one in front, whatever its class, and the running one receives nothing.
    auto front = std::make_shared<MainActivity>("host");
    MainActivity::SetInFront(front);
    APKInstallUtility::Instance().InstallAPP("/data/files/update 2.apk");
    // The path becomes a file URI, so the space in "update 2.apk" is written as %20.
    const std::vector<Call> expected{{"startActivity",
                                      {"android.intent.action.VIEW", "file:///data/files/update%202.apk",
                                       "application/vnd.android.package-archive"}}};
    EXPECT_EQ(front->Calls(), expected);
    EXPECT_TRUE(activity->Calls().empty());

    // The running activity is still set here, but the installer does not fall back on it.
    MainActivity::SetInFront(nullptr);
    EXPECT_THROW(APKInstallUtility::Instance().InstallAPP("/data/files/update.apk"), ActivityError);
}

} // namespace
} // namespace CorvaTest
