/*
 * Checks that InstallDeviceServices connects the general device and environment interfaces to
 * their Android implementations. Calls go in through AppServices or DeviceUtility and are observed
 * at the far end, in the preference store or in the activity's call record. The services must be
 * installed before the first call, and teardown takes the environment service out again before the
 * engine goes down.
 */
#include "framework/app/DeviceServices.h"
#include "framework/android/AndroidToolkit.h"
#include "framework/android/SystemEnvVariablesUtility.h"
#include "framework/device/DeviceUtility.h"
#include "framework/kernel/AppServices.h"
#include "platform/android/MainActivity.h"
#include "platform/engine/Preferences.h"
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

using CorvaFramework::AppServices;
using CorvaFramework::DeviceUtility;
using Platform::Android::ActivityError;
using Platform::Android::MainActivity;
using Call = MainActivity::Call;

class DeviceServicesTest : public EngineTest
{
protected:
    void SetUp() override
    {
        MainActivity::SetRunning(activity);
        CorvaFramework::InstallDeviceServices();
    }
    void TearDown() override
    {
        // AppServices outlives the fixture, so an empty pointer replaces the service that SetUp
        // installed.
        AppServices::Install(std::shared_ptr<CorvaFramework::ISystemEnvVariables>());
        MainActivity::SetRunning(nullptr);
        EngineTest::TearDown();
    }

    std::shared_ptr<MainActivity> activity =
        std::make_shared<MainActivity>(CorvaFramework::AndroidUtility::AndroidToolkit::DefaultJavaClass);
    CDebugCapture log;
};

TEST_F(DeviceServicesTest, TheApplicationsEnvironmentServiceIsTheEnvironmentStore)
{
    AppServices::SystemEnvVariables().Initialization("com.corva.test");
    // The value is set on the concrete store, while the prefix and the save go through the
    // interface. It reaches the preferences under the new prefix only if both are the same object.
    CorvaFramework::SystemEnvVariablesUtility::Instance().SetString("k", "v");
    AppServices::SystemEnvVariables().Save();
    EXPECT_EQ(Platform::Engine::Preferences::GetString("com.corva.test_k"), "v");
}

TEST_F(DeviceServicesTest, TheDeviceUtilitysAndroidOperationsReachTheMainActivity)
{
    activity->SetAnswer("getMacAddress", "02:00:00:00:00:09");
    EXPECT_EQ(DeviceUtility::GetMACInfo(), "02:00:00:00:00:09");
    EXPECT_TRUE(DeviceUtility::CopyTextToClipboard("hello"));
    DeviceUtility::Restart(10);
    // Only posts work: the activity records runOnUiThread without arguments, and 0.25 takes effect
    // when the queue is run.
    DeviceUtility::SetScreenBright(0.25f);
    const std::vector<Call> expected{{"getMacAddress", {}},
                                     {"copyTextToClipboard", {"hello"}},
                                     {"doRestart", {"10"}},
                                     {"runOnUiThread", {}}};
    EXPECT_EQ(activity->Calls(), expected);
    EXPECT_EQ(activity->getScreenBrightness(), -1.0f) << "set on the UI thread only";
    EXPECT_EQ(activity->RunUiThread(), 1);
    EXPECT_EQ(activity->getScreenBrightness(), 0.25f);
    // The reading stays 0.5 although the activity now holds 0.25, so it is not taken from the
    // value just set.
    EXPECT_EQ(DeviceUtility::GetScreenBright(), 0.5f);
}

TEST_F(DeviceServicesTest, OffAndroidTheMacIsGeneratedAndBrightnessAndRestartFail)
{
    MainActivity::SetRunning(nullptr);
    const std::string id = DeviceUtility::GetMACInfo();
    // Checked separately because an empty id would also pass the character check below, where
    // nothing outside the set is found.
    EXPECT_FALSE(id.empty());
    // The generated id is lowercase hex digits only, without the colons of a real address.
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_TRUE(log.Errors().empty()) << "no activity is no address, not an error";
    // With no activity, brightness and restart throw, while the clipboard copy reports the same
    // condition by returning false.
    EXPECT_THROW(DeviceUtility::SetScreenBright(0.25f), ActivityError);
    EXPECT_THROW(DeviceUtility::Restart(10), ActivityError);
    EXPECT_FALSE(DeviceUtility::CopyTextToClipboard("x"));
    // The fixture's activity still exists but is no longer the running one, so none of these calls
    // may reach it.
    EXPECT_TRUE(activity->Calls().empty());
}

} // namespace
} // namespace CorvaTest
