#include "platform/engine/CameraProjection.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>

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

// A camera on the engine's 1280 x 720 screen (each engine starts with it).
class CameraProjectionTest : public EngineTest
{
protected:
    SceneObject* cameraObject = SceneObject::Create("camera");
    Transform& view = cameraObject->GetTransform();
    CameraProjection camera{&view};
};

TEST_F(CameraProjectionTest, PerspectiveProjectsThroughTheFieldOfView)
{
    // A 90 degree vertical field of view: tan(45) = 1, so at distance d the view is 2d high and
    // 2d * 1280 / 720 = 32d / 9 wide. At d = 9 that is 18 high and 32 wide: x from -16 to 16, y from -9 to 9.
    // screen x = 640 + 640 * x / 16, screen y = 360 + 360 * y / 9 (at d = 9; scaled by 9 / d elsewhere).
    camera.fieldOfView = 90.0f;
    const struct
    {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 9}, {640, 360, 9}},            // on the axis: the centre
        {{16, 9, 9}, {1280, 720, 9}},          // the top-right corner
        {{-16, -9, 9}, {0, 0, 9}},             // the bottom-left corner
        {{-8, 4.5f, 9}, {320, 540, 9}},        // half way left and up: 640 - 320, 360 + 180
        {{4, -2.25f, 4.5f}, {960, 180, 4.5f}}, // at d = 4.5 the half width is 8: 4 / 8 = 0.5 right, 0.5 down
        {{32, 0, 18}, {1280, 360, 18}},        // twice as far, twice as wide: the right edge
    };
    for (const auto& test : cases)
    {
        ExpectNear(camera.WorldToScreenPoint(test.world), test.screen, "to screen " + test.world.ToString());
        ExpectNear(camera.ScreenToWorldPoint(test.screen), test.world, "to world " + test.screen.ToString());
    }

    // Looking along +x from (1, 2, 3) (turned 90 degrees about y): the camera's right is world -z, so the
    // world point 9 ahead, 4.5 up and 8 towards -z is (0.5, 0.5) of the half width and height: (960, 540).
    view.SetPosition({1, 2, 3});
    view.SetRotation(Quaternion::Euler(0, 90, 0));
    ExpectNear(camera.WorldToScreenPoint({10, 6.5f, -5}), {960, 540, 9}, "turned camera");
    ExpectNear(camera.ScreenToWorldPoint({960, 540, 9}), {10, 6.5f, -5}, "turned camera, back");
}

// A camera set up as the UI's: 100 units in front of a plane where one world unit shows as one pixel,
// with a near plane a few hundredths from the eye, far from the origin.
TEST_F(CameraProjectionTest, APerspectiveRayRunsExactlyThroughItsScreenPoint)
{
    view.SetPosition({640, 360, -100});
    camera.fieldOfView = 2.0f * std::atan(360.0f / 100.0f) * 57.29578f;
    camera.nearClipPlane = 0.03f;
    const Vector2 points[] = {{0, 0},     {1280, 0},         {0, 720}, {1280, 720},
                              {640, 360}, {123.5f, 601.25f}, {1279, 1}};
    for (const Vector2 point : points)
    {
        const std::string what = "through " + Vector3(point).ToString();
        const Ray ray = camera.ScreenPointToRay(Vector3(point));
        // It begins on the near plane and meets the plane 100 ahead where that plane shows the point.
        EXPECT_NEAR(ray.origin.z, -100.0f + 0.03f, 1e-4f) << what;
        const float along = (0.0f - ray.origin.z) / ray.direction.z;
        const Vector3 met = ray.GetPoint(along);
        EXPECT_NEAR(met.x, point.x, 1e-3f) << what;
        EXPECT_NEAR(met.y, point.y, 1e-3f) << what;
        // Every point along it shows at the same screen point (near the eye, far from the origin, a
        // float world point itself holds the screen point less finely).
        for (const float depth : {30.0f, 100.0f, 109.0f})
        {
            const Vector3 shown = camera.WorldToScreenPoint(ray.GetPoint(depth));
            EXPECT_NEAR(shown.x, point.x, 2e-3f) << what << " at " << depth;
            EXPECT_NEAR(shown.y, point.y, 2e-3f) << what << " at " << depth;
        }
    }
    // An orthographic ray runs along the camera's axis from the near plane.
    camera.orthographic = true;
    camera.orthographicSize = 360.0f;
    const Ray flat = camera.ScreenPointToRay({0, 0, 0});
    ExpectNear(flat.origin, {0, 0, -100.0f + 0.03f}, "orthographic origin");
    ExpectNear(flat.direction, {0, 0, 1}, "orthographic direction", 1e-6f);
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
