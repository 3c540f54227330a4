/*
 * Checks how a window's canvas helper fits the "SafeArea" child to the device's safe rectangle,
 * lends a wanted camera to canvases that lack one, and keeps a list of live helpers. The tests set
 * screen size and safe rectangle first, then build windows, and read the resulting anchors as
 * fractions of the screen. Screen, safe area, wanted camera and helper list are static state
 * shared by all windows. An orientation change reaches the helpers when the next frame is stepped.
 */
#include "framework/gui/CanvasHelper.h"
#include "framework/device/DeviceUtility.h"
#include "framework/device/SafeArea.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasScaler.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace CorvaTest
{
namespace
{

using CorvaFramework::CanvasHelper;
using CorvaFramework::DeviceUtility;
using CorvaFramework::SafeArea;
using CorvaFramework::ScreenOrientation;
using namespace Platform::Engine;

class CanvasHelperTest : public EngineTest
{
protected:
    // A window object with a canvas, a scaler and (optionally) its "SafeArea" child, then the helper.
    CanvasHelper* MakeWindow(const char* name, bool withSafeArea = true)
    {
        SceneObject* window = SceneObject::Create(name);
        window->AddComponent<Canvas>();
        window->AddComponent<CanvasScaler>();
        if (withSafeArea)
        {
            SceneObject* safe = SceneObject::Create("SafeArea");
            safe->AddRectTransform();
            safe->SetParent(window);
        }
        // Added last, because the tests read its canvas, scaler and safe-area transform right
        // after creation, so these must already be in place for it to find.
        return window->AddComponent<CanvasHelper>();
    }
};

TEST_F(CanvasHelperTest, ALandscapeLeftCutOutTrimsOnlyTheLeftSide)
{
    Screen::SetResolution(2340, 1080);
    // Leaves a margin on all four sides: 80 left, 2340 - 80 - 2180 = 80 right, 40 below and 1080 -
    // 40 - 1000 = 40 above. Only the left one may show up in the anchors, as 80 / 2340, about
    // 0.034.
    DeviceUtility::SetSafeArea(Rect(80.0f, 40.0f, 2180.0f, 1000.0f));
    SafeArea::SetOrientation(ScreenOrientation::LandscapeLeft);
    CanvasHelper* helper = MakeWindow("Wnd");
    ASSERT_NE(helper->safeAreaTransform, nullptr);
    EXPECT_EQ(helper->scaler->ReferenceResolution(), CanvasHelper::GetReferenceResolution());
    helper->ApplySafeArea();
    EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMin().x, 80.0f / 2340.0f);
    EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMin().y, 0.0f);
    EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMax().y, 1.0f);
    // With a zero size delta the rectangle is exactly as large as the area between its anchors.
    EXPECT_EQ(helper->safeAreaTransform->SizeDelta(), Vector2(0.0f, 0.0f));
}

TEST_F(CanvasHelperTest, TheWantedCanvasCameraGoesOnlyToACanvasWithoutOne)
{
    EXPECT_EQ(CanvasHelper::WantedCanvasCamera(), nullptr);
    EXPECT_EQ(MakeWindow("Plain")->canvas->WorldCamera(), nullptr) << "none wanted, none given";
    Camera* wanted = SceneObject::Create("wanted")->AddComponent<Camera>();
    Camera* own = SceneObject::Create("own")->AddComponent<Camera>();
    CanvasHelper::SetWantedCanvasCamera(wanted);
    EXPECT_EQ(MakeWindow("Bare")->canvas->WorldCamera(), wanted);
    SceneObject* window = SceneObject::Create("Held");
    // The camera is set before the helper is added, since the helper hands out the wanted camera
    // as it is created.
    window->AddComponent<Canvas>()->SetWorldCamera(own);
    EXPECT_EQ(window->AddComponent<CanvasHelper>()->canvas->WorldCamera(), own);
    // The wanted camera is remembered beyond the windows, so once its object is destroyed it must
    // read as null rather than as a stale pointer.
    Object::DestroyImmediate(&wanted->GetSceneObject());
    EXPECT_EQ(CanvasHelper::WantedCanvasCamera(), nullptr);
    CanvasHelper::SetWantedCanvasCamera(nullptr);
}

TEST_F(CanvasHelperTest, WithoutASafeAreaChildNothingIsFitted)
{
    CanvasHelper* helper = MakeWindow("Wnd", false);
    EXPECT_EQ(helper->safeAreaTransform, nullptr);
    // Must return quietly with a null transform; the helper is still listed.
    helper->ApplySafeArea();
    EXPECT_EQ(CanvasHelper::Helpers().size(), 1u);
}

TEST_F(CanvasHelperTest, AnOrientationChangeRefitsEveryHelperInTheNextFrameAndTellsTheListeners)
{
    Screen::SetResolution(2340, 1080);
    DeviceUtility::SetSafeArea(Rect(80.0f, 0.0f, 2260.0f, 1080.0f));
    CanvasHelper* first = MakeWindow("First");
    CanvasHelper* second = MakeWindow("Second");
    first->ApplySafeArea();
    second->ApplySafeArea();
    int heard = 0;
    SafeArea::AddOrientationListener([&](ScreenOrientation) { ++heard; });
    Step();
    EXPECT_EQ(heard, 0) << "nothing changed";

    // The rectangle itself stays the same. Its 80 pixel margin now trims the other side, so the
    // right anchor is 2260 / 2340, about 0.966, and the left one returns to 0.
    SafeArea::SetOrientation(ScreenOrientation::LandscapeRight);
    Step();
    EXPECT_EQ(heard, 1);
    for (CanvasHelper* helper : {first, second})
    {
        EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMin().x, 0.0f);
        EXPECT_FLOAT_EQ(helper->safeAreaTransform->AnchorMax().x, 2260.0f / 2340.0f);
    }
}

TEST_F(CanvasHelperTest, ADestroyedHelperLeavesTheListAndTheNextOneWatches)
{
    Screen::SetResolution(2340, 1080);
    DeviceUtility::SetSafeArea(Rect(80.0f, 0.0f, 2260.0f, 1080.0f));
    CanvasHelper* first = MakeWindow("First");
    CanvasHelper* second = MakeWindow("Second");
    // Removes the helper created first. Watching the orientation must not end with it, or the
    // second window would keep its old anchors after the step below.
    Object::DestroyImmediate(&first->GetSceneObject());
    // An assertion, because front() on an empty list would be undefined behaviour.
    ASSERT_EQ(CanvasHelper::Helpers().size(), 1u);
    EXPECT_EQ(CanvasHelper::Helpers().front(), second);
    SafeArea::SetOrientation(ScreenOrientation::LandscapeRight);
    Step();
    EXPECT_FLOAT_EQ(second->safeAreaTransform->AnchorMax().x, 2260.0f / 2340.0f);
}

} // namespace
} // namespace CorvaTest
