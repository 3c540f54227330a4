#include "framework/device/SafeArea.h"
#include "framework/device/DeviceUtility.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::DeviceUtility;
using CorvaFramework::SafeArea;
using CorvaFramework::ScreenOrientation;
using Platform::Engine::Rect;

class SafeAreaTest : public EngineTest
{
};

TEST_F(SafeAreaTest, OnlyTheSidesAreTrimmedAndOnlyInLandscape)
{
    const Rect device(80.0f, 30.0f, 2200.0f, 1000.0f);
    struct Case
    {
        ScreenOrientation orientation;
        Rect expected;
    };
    const Case cases[] = {
        {ScreenOrientation::LandscapeLeft, Rect(80.0f, 0.0f, 2260.0f, 1080.0f)},
        {ScreenOrientation::LandscapeRight, Rect(0.0f, 0.0f, 2260.0f, 1080.0f)},
        {ScreenOrientation::Portrait, Rect(80.0f, 0.0f, 2200.0f, 1080.0f)},
        {ScreenOrientation::Unknown, Rect(80.0f, 0.0f, 2200.0f, 1080.0f)},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(SafeArea::SideTrimmed(device, 2340, 1080, c.orientation), c.expected)
            << static_cast<int>(c.orientation);
    }
}

TEST_F(SafeAreaTest, TheDeviceReportsTheWholeScreenUntilThePlatformGivesItsArea)
{
    Platform::Engine::Screen::SetResolution(1920, 1080);
    EXPECT_EQ(DeviceUtility::SafeArea(), Rect(0.0f, 0.0f, 1920.0f, 1080.0f));
    DeviceUtility::SetSafeArea(Rect(80.0f, 0.0f, 1840.0f, 1080.0f));
    EXPECT_EQ(DeviceUtility::SafeArea(), Rect(80.0f, 0.0f, 1840.0f, 1080.0f));
}

TEST_F(SafeAreaTest, LandscapeFollowsTheOrientationOrElseTheScreenShape)
{
    EXPECT_EQ(SafeArea::Orientation(), ScreenOrientation::LandscapeLeft);
    SafeArea::SetOrientation(ScreenOrientation::Portrait);
    SafeArea::UpdateLandscape();
    EXPECT_FALSE(SafeArea::IsLandscape());
    SafeArea::SetOrientation(ScreenOrientation::Unknown);
    Platform::Engine::Screen::SetResolution(720, 1280);
    SafeArea::UpdateLandscape();
    EXPECT_FALSE(SafeArea::IsLandscape());
    Platform::Engine::Screen::SetResolution(1280, 720);
    SafeArea::UpdateLandscape();
    EXPECT_TRUE(SafeArea::IsLandscape());
}

TEST_F(SafeAreaTest, AListenerThatRemovesItselfIsCalledOnceAndTheOthersStillHear)
{
    std::vector<int> heard;
    int first = 0;
    first = SafeArea::AddOrientationListener(
        [&](ScreenOrientation)
        {
            heard.push_back(1);
            SafeArea::RemoveOrientationListener(first);
        });
    SafeArea::AddOrientationListener([&](ScreenOrientation o) { heard.push_back(static_cast<int>(o)); });
    SafeArea::NotifyOrientation(ScreenOrientation::LandscapeRight);
    SafeArea::NotifyOrientation(ScreenOrientation::Portrait);
    EXPECT_EQ(heard, (std::vector<int>{1, 4, 1}));
}

} // namespace
} // namespace CorvaTest
