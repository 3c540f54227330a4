#include "platform/engine/CameraProjection.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what, float tolerance = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << ": x of " << actual.ToString();
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << ": y of " << actual.ToString();
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << ": z of " << actual.ToString();
}

// A camera on a 1280 x 720 screen; the screen is set back after each test.
class CameraProjectionTest : public EngineTest
{
protected:
    void TearDown() override
    {
        Screen::SetResolution(Screen::DefaultWidth, Screen::DefaultHeight);
        EngineTest::TearDown();
    }

    SceneObject* cameraObject = SceneObject::Create("camera");
    Transform& view = cameraObject->GetTransform();
    CameraProjection camera{&view};
};

TEST_F(CameraProjectionTest, PerspectiveProjectsThroughTheFieldOfView)
{
    camera.fieldOfView = 90.0f;
    EXPECT_NEAR(camera.aspect(), 16.0f / 9.0f, 1e-6f);
    const struct
    {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{0, 10, 10}, {640, 720, 10}},                  // at the top edge: tan 45 = 1
        {{-160.0f / 9.0f, -10, 10}, {0, 0, 10}},        // bottom-left corner
        {{10, 10, 10}, {640 + 640 * 0.5625f, 720, 10}}, // x at 10 / (10 * 16 / 9) of the half width
        {{0, 0, 2}, {640, 360, 2}},
    };
    for (const auto& test : cases)
    {
        ExpectNear(camera.WorldToScreenPoint(test.world), test.screen, "to screen " + test.world.ToString());
        ExpectNear(camera.ScreenToWorldPoint(test.screen), test.world, "to world " + test.screen.ToString());
    }
}

TEST_F(CameraProjectionTest, OrthographicProjectsThroughTheSize)
{
    camera.orthographic = true;
    camera.orthographicSize = 5.0f;
    view.SetPosition({0, 0, -10});
    const float halfWidth = 5.0f * 16.0f / 9.0f;
    ExpectNear(camera.WorldToScreenPoint({halfWidth, 5, 0}), {1280, 720, 10}, "top-right");
    ExpectNear(camera.WorldToScreenPoint({0, 0, 90}), {640, 360, 100}, "depth does not shrink");
    ExpectNear(camera.ViewportToWorldPoint({0, 0, 1}), {-halfWidth, -5, -9}, "viewport corner");
    ExpectNear(camera.WorldToViewportPoint({-halfWidth, -5, -9}), {0, 0, 1}, "and back");
}

TEST_F(CameraProjectionTest, WorldScreenRoundTripsForTurnedCamerasAndPartViewports)
{
    view.SetPosition({3, -2, 7});
    view.SetRotation(Quaternion::Euler(20, 135, -10));
    const Rect viewports[] = {{0, 0, 1, 1}, {0.5f, 0.25f, 0.5f, 0.5f}};
    const Vector3 screens[] = {{0, 0, 1}, {640, 360, 5}, {1279, 719, 250}, {100, 600, 0.5f}, {-50, 900, 20}};
    for (const bool orthographic : {false, true})
    {
        for (const Rect viewport : viewports)
        {
            camera.orthographic = orthographic;
            camera.rect = viewport;
            for (const Vector3 screen : screens)
            {
                const std::string what = std::string(orthographic ? "orthographic " : "perspective ") +
                                         viewport.ToString() + " " + screen.ToString();
                const Vector3 world = camera.ScreenToWorldPoint(screen);
                ExpectNear(camera.WorldToScreenPoint(world), screen, what, 2e-2f);
                ExpectNear(camera.ScreenToViewportPoint(camera.ViewportToScreenPoint({0.3f, 0.6f, 4})),
                           {0.3f, 0.6f, 4}, what, 1e-5f);
            }
        }
    }
}

TEST_F(CameraProjectionTest, ViewportAndScreenFollowTheResolution)
{
    Screen::SetResolution(800, 600);
    camera.rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera.pixelRect(), Rect(400, 0, 400, 600));
    EXPECT_NEAR(camera.aspect(), 400.0f / 600.0f, 1e-6f);
    ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.5f, 3}), {600, 300, 3}, "viewport centre");

    Screen::SetResolution(0, 600);
    EXPECT_EQ(Screen::Width(), 800) << "refused";
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "screen resolution"), 1u);
}

TEST_F(CameraProjectionTest, WithoutAViewTransformLooksFromTheOrigin)
{
    CameraProjection lens;
    lens.fieldOfView = 90.0f;
    EXPECT_EQ(lens.ViewTransform(), nullptr);
    ExpectNear(lens.WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, "centre");
    lens.SetViewTransform(&view);
    view.SetPosition({0, 0, -10});
    ExpectNear(lens.WorldToScreenPoint({0, 0, 10}), {640, 360, 20}, "moved back");
}

} // namespace
} // namespace CorvaTest
