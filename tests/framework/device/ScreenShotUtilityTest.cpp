/*
 * Checks which cameras end up in a screenshot and when pixels may be read back from a render
 * target. The tests build cameras or textures in the engine harness, run the call, and then
 * compare the names recorded by whatever was drawn into the result. Screen resolution and the
 * active target are global state, so the test that activates a target also clears it.
 */
#include "framework/device/ScreenShotUtility.h"
#include "platform/engine/Camera.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture2D.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace CorvaTest
{
namespace
{

using CorvaFramework::ScreenShotUtility;
using namespace Platform::Engine;

class ScreenShotUtilityTest : public EngineTest
{
protected:
    Camera* MakeCamera(const std::string& name) { return SceneObject::Create(name)->AddComponent<Camera>(); }
};

TEST_F(ScreenShotUtilityTest, EnabledCamerasDrawInListOrderAndKeepTheirOwnTargets)
{
    Screen::SetResolution(960, 540);
    Camera* ui = MakeCamera("UICamera");
    Camera* off = MakeCamera("OffCamera");
    off->SetEnabled(false);
    Camera* scene = MakeCamera("SceneCamera");
    auto own = std::make_shared<RenderTexture>(64, 64, 16);
    scene->SetTargetTexture(own);

    // The null entry and the disabled camera are passed over without an error. SceneCamera owns a
    // 64x64 target, yet the picture is 960x540: it is drawn into another target for the shot, and
    // its own is back in place afterwards.
    const auto shot = ScreenShotUtility::ScreenShoot({scene, nullptr, off, ui});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Width(), 960);
    EXPECT_EQ(shot->Height(), 540);
    EXPECT_EQ(shot->Format(), TextureFormat::RGB24);
    EXPECT_FALSE(shot->MipChain());
    EXPECT_TRUE(shot->Applied());
    EXPECT_EQ(shot->DrawnBy(), (std::vector<std::string>{"SceneCamera", "UICamera"}));
    EXPECT_EQ(scene->TargetTexture(), own);
    EXPECT_EQ(ui->TargetTexture(), nullptr);
    EXPECT_TRUE(own->DrawnBy().empty()) << "the camera's own target is not drawn into";
    EXPECT_EQ(RenderTexture::Active(), nullptr) << "no target is left active";
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 0u) << harness.Logs().Text();
}

TEST_F(ScreenShotUtilityTest, AnEmptyListGivesAnUndrawnPictureOfTheScreensSize)
{
    const auto shot = ScreenShotUtility::ScreenShoot({});
    EXPECT_EQ(shot->Width(), Screen::DefaultWidth);
    EXPECT_EQ(shot->Height(), Screen::DefaultHeight);
    EXPECT_TRUE(shot->DrawnBy().empty());
}

TEST_F(ScreenShotUtilityTest, ReadingOutsideTheActiveTargetIsRefused)
{
    Texture2D texture(100, 100, TextureFormat::RGB24, false);
    texture.ReadPixels(Rect(0, 0, 10, 10), 0, 0);
    auto target = std::make_shared<RenderTexture>(50, 50, 0);
    target->Draw("Camera");
    RenderTexture::SetActive(target);
    texture.ReadPixels(Rect(0, 0, 60, 10), 0, 0);
    texture.ReadPixels(Rect(0, 0, 50, 50), 60, 0);
    EXPECT_TRUE(texture.DrawnBy().empty());
    // One error for each refused read: the first had no active target, the second asked for 60
    // columns of a 50 wide target, and the third would have written columns 60 to 109 of a 100
    // wide texture.
    EXPECT_EQ(harness.Logs().Count(LogType::Error), 3u) << harness.Logs().Text();
    // From 50, a block of 50 ends exactly at the edge of 100, which is still allowed.
    texture.ReadPixels(Rect(0, 0, 50, 50), 50, 50);
    EXPECT_EQ(texture.DrawnBy(), std::vector<std::string>{"Camera"});
    RenderTexture::SetActive(nullptr);
}

} // namespace
} // namespace CorvaTest
