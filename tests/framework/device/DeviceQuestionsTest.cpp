#include "framework/config/FrameworkConfig.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/PlatformUtility.h"
#include "platform/engine/Application.h"
#include "platform/engine/QualitySettings.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SystemInfo.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace CorvaTest
{
namespace
{

using CorvaFramework::DeviceUtility;
using QualityLv = CorvaFramework::DeviceUtility::QualityLv;
using namespace Platform::Engine;

class DeviceQuestionsTest : public EngineTest
{
protected:
    DeviceQuestionsTest() : EngineTest({.start = {2024, 3, 5, 7, 4, 9, 30}}) {}
    void TearDown() override
    {
        SystemInfo::SimulateDevice(std::nullopt);
        EngineTest::TearDown();
    }

    CDebugCapture log;
};

TEST_F(DeviceQuestionsTest, OnlyTheLevelsTheClientKnowsReadBackAndNegativeLevelsAreIgnored)
{
    const QualityLv expected[QualitySettings::LevelCount] = {QualityLv::Fast,   QualityLv::UNKnow,
                                                             QualityLv::Simple, QualityLv::UNKnow,
                                                             QualityLv::UNKnow, QualityLv::UNKnow};
    for (int level = 0; level < QualitySettings::LevelCount; ++level)
    {
        QualitySettings::SetQualityLevel(level, false);
        EXPECT_EQ(DeviceUtility::GetQualityLevel(), expected[level]) << "engine level " << level;
    }
    DeviceUtility::SetQualityLevel(QualityLv::Simple);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 1) << "costly changes applied at once";
    DeviceUtility::SetQualityLevel(QualityLv::UNKnow);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(QualitySettings::ExpensiveChangeCount(), 1);
}

TEST_F(DeviceQuestionsTest, FewerThanFourCoresOrBelow2500MHzIsLowEnd)
{
    struct Case
    {
        int cores;
        int mhz;
        bool low;
    };
    for (const Case c : {Case{3, 3000, true}, Case{8, 2499, true}, Case{4, 2500, false}, Case{0, 0, true},
                         Case{16, 4000, false}})
    {
        SystemInfoValues device;
        device.processorCount = c.cores;
        device.processorFrequency = c.mhz;
        SystemInfo::SimulateDevice(device);
        EXPECT_EQ(DeviceUtility::IsLowComputer(), c.low) << c.cores << " cores at " << c.mhz << " MHz";
    }
}

TEST_F(DeviceQuestionsTest, BatteryFolderTimeAndScreenComeFromTheEngine)
{
    SystemInfoValues device;
    device.batteryLevel = 0.5f;
    device.batteryStatus = BatteryStatus::NotCharging;
    SystemInfo::SimulateDevice(device);
    EXPECT_EQ(DeviceUtility::GetBatteryLevel(), 0.5f);
    EXPECT_EQ(DeviceUtility::GetBatteryState(), 3);
    EXPECT_EQ(DeviceUtility::GetPersistentDataPath(), harness.PersistentDataPath().generic_string());
    EXPECT_EQ(DeviceUtility::GetNowTime("yyyy-MM-dd HH:mm:ss"), "2024-03-05 07:04:09");
    Advance(1000);
    EXPECT_EQ(DeviceUtility::GetNowTime("HH:mm:ss"), "07:04:10");

    Screen::SetResolution(1920, 1080);
    const Rect area = DeviceUtility::SafeArea();
    EXPECT_EQ(area, Rect(0, 0, 1920, 1080));
    Screen::SetResolution(800, 600);
    EXPECT_EQ(DeviceUtility::SafeArea(), area) << "kept from the first call";
    EXPECT_EQ(DeviceUtility::HIGH_FRAME_RATE(), 40);
    EXPECT_EQ(DeviceUtility::LOW_FRAME_RATE, 20);
}

// One letter names a standard pattern of the invariant culture; the zone specifiers write the device's
// offset, as for the runtime's local time.
TEST_F(DeviceQuestionsTest, TheNowTimeTakesStandardPatternsAndTheDevicesOffset)
{
    harness.Clock().SetUtcOffset(8 * 60); // the instant stays: 07:04:09.030 UTC is 15:04:09.030 here
    struct Case
    {
        std::string format;
        std::string text;
    };
    const Case cases[] = {
        {"d", "03/05/2024"},
        {"D", "Tuesday, 05 March 2024"},
        {"f", "Tuesday, 05 March 2024 15:04"},
        {"F", "Tuesday, 05 March 2024 15:04:09"},
        {"g", "03/05/2024 15:04"},
        {"G", "03/05/2024 15:04:09"},
        {"", "03/05/2024 15:04:09"},
        {"m", "March 05"},
        {"o", "2024-03-05T15:04:09.0300000+08:00"},
        {"r", "Tue, 05 Mar 2024 15:04:09 GMT"},
        {"s", "2024-03-05T15:04:09"},
        {"t", "15:04"},
        {"T", "15:04:09"},
        {"u", "2024-03-05 15:04:09Z"},
        {"U", "Tuesday, 05 March 2024 07:04:09"},
        {"Y", "2024 March"},
        {"%d", "5"},
        {"%z", "+8"},
        {"zz", "+08"},
        {"HH:mm zzz", "15:04 +08:00"},
        {"%K", "+08:00"},
        {"yyyy-MM-dd", "2024-03-05"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(DeviceUtility::GetNowTime(c.format), c.text) << '"' << c.format << '"';
    }
    for (const std::string format : {"z", "K", "x", "1"})
    {
        EXPECT_THROW(DeviceUtility::GetNowTime(format), Platform::Runtime::FormatException) << format;
    }
}

TEST_F(DeviceQuestionsTest, WithoutAnAndroidSideTheAndroidOperationsFail)
{
    EXPECT_EQ(DeviceUtility::GetScreenBright(), 0.5f);
    EXPECT_THROW(DeviceUtility::SetScreenBright(0.9f), std::runtime_error);
    EXPECT_EQ(DeviceUtility::GetScreenBright(), 0.5f) << "the platform is never asked";
    EXPECT_THROW(DeviceUtility::Restart(10), std::runtime_error);
    EXPECT_FALSE(DeviceUtility::CopyTextToClipboard("text"));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(DeviceQuestionsTest, TheAndroidSideTakesWhatItIsHanded)
{
    std::string copied;
    int restartDelay = 0;
    float brightness = 0.0f;
    DeviceUtility::SetAndroidSide({
        .copyTextToClipboard =
            [&](const std::string& text)
        {
            copied = text;
            return true;
        },
        .restart = [&](int32_t delay) { restartDelay = delay; },
        .setScreenBright = [&](float value) { brightness = value; },
    });
    EXPECT_TRUE(DeviceUtility::CopyTextToClipboard("role 42"));
    DeviceUtility::Restart(10);
    DeviceUtility::SetScreenBright(1.5f);
    EXPECT_EQ(copied, "role 42");
    EXPECT_EQ(restartDelay, 10);
    EXPECT_EQ(brightness, 1.5f) << "not clamped here";
}

TEST(PlatformNameTest, TheRunningPlatformNamesTheResourceFolder)
{
    struct Case
    {
        RuntimePlatform platform;
        const char* name;
    };
    for (const Case c :
         {Case{RuntimePlatform::Android, "Android"}, Case{RuntimePlatform::LinuxPlayer, "Platform"},
          Case{RuntimePlatform::LinuxEditor, "Platform"}, Case{RuntimePlatform::OSXEditor, "OSX"},
          Case{RuntimePlatform::OSXPlayer, "OSX"}, Case{RuntimePlatform::OSXWebPlayer, "Platform"},
          Case{RuntimePlatform::OSXDashboardPlayer, "Platform"},
          Case{RuntimePlatform::WindowsPlayer, "Windows"}, Case{RuntimePlatform::WindowsEditor, "Windows"},
          Case{RuntimePlatform::WindowsWebPlayer, "Platform"}, Case{RuntimePlatform::IPhonePlayer, "iOS"},
          Case{RuntimePlatform::WebGLPlayer, "WebGL"}})
    {
        EngineHarness harness({.platform = c.platform});
        EXPECT_EQ(CorvaFramework::PlatformUtility::GetPlatformName(), c.name) << static_cast<int>(c.platform);
        EXPECT_EQ(DeviceUtility::GetPlatformName(), c.name);
        EXPECT_EQ(CorvaFramework::FrameworkConfig::PlatformName(), c.name);
    }
    EngineHarness byDefault;
    EXPECT_EQ(DeviceUtility::GetPlatformName(), "Android") << "the headless client stands in for the phone";
}

} // namespace
} // namespace CorvaTest
