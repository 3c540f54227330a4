/*
 * Checks that a Camera component projects through the transform of the object it sits on, and that
 * a far clip plane set through its setter can be read back.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace Platform::Engine;

class CameraComponentTest : public CorvaTest::EngineTest
{
};

TEST_F(CameraComponentTest, ProjectsThroughItsOwnObjectsTransform)
{
    Screen::SetResolution(1280, 720);
    SceneObject* object = SceneObject::Create("Camera");
    Camera* camera = object->AddComponent<Camera>();
    object->GetTransform().SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    // A point straight ahead of the moved camera lands in the middle of the screen.
    Vector3 screen = camera->WorldToScreenPoint(Vector3{10.0f, 0.0f, 5.0f});
    // Half of 1280 x 720. If the camera's move to x = 10 were ignored, the point would show right
    // of the centre.
    EXPECT_NEAR(screen.x, 640.0f, 1e-3f);
    EXPECT_NEAR(screen.y, 360.0f, 1e-3f);
    EXPECT_NEAR(screen.z, 5.0f, 1e-4f);
    camera->SetFarClipPlane(1.0f);
    EXPECT_EQ(camera->farClipPlane, 1.0f);
}

} // namespace
