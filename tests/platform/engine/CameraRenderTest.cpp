/*
 * Checks how cameras clear and draw into render textures, how temporary targets are counted, and
 * how camera paths and damped motion behave under a manual clock. The drawing tests build cameras
 * and models through the fixture's helpers, draw, then read whole pixel rows back. The path tests
 * parse key text, directly or by way of an in-memory bundle, and compare poses, key counts and
 * logged errors. Frames advance through Step, so a pose can be tied to an exact frame number. Time
 * scale, skybox and the temporary count are reached through static calls, so a value set in one
 * part of a test carries on into the next.
 */
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraPath.h"
#include "platform/engine/DampedFollow.h"
#include "platform/engine/Material.h"
#include "platform/engine/RenderSettings.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/testkit/RenderDriver.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
using namespace Platform::Engine;
using Platform::Testkit::RenderDriver;

class CameraRenderTest : public CorvaTest::EngineTest
{
protected:
    // Takes every property that decides clearing and order, so a call site shows them all. The
    // culling mask and target stay at their defaults until a test sets them.
    static Camera* MakeCamera(const std::string& name, float depth, CameraClearFlags flags, Color background)
    {
        Camera* camera = SceneObject::Create(name)->AddComponent<Camera>();
        camera->SetDepth(depth);
        camera->SetClearFlags(flags);
        camera->SetBackgroundColor(background);
        return camera;
    }
    // The renderer gets a material and no mesh, which is enough here: the pixel checks below find
    // each drawn model as a flat band in its material's colour.
    static void MakeModel(const std::string& name, int layer, Color color)
    {
        SceneObject* object = SceneObject::Create(name);
        object->SetLayer(layer);
        auto material = std::make_shared<Material>(name + "Material");
        material->SetColor("_Color", color);
        object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    }
    // Row `row` of the target, as one colour when the whole row is that colour.
    static Color32 RowColor(const RenderTexture& target, int row)
    {
        // Pixels are stored row after row, so pixel x of a row is at row * width + x. The checked
        // at() turns an empty or short pixel store into an exception instead of a stray read.
        const Color32 first = target.Pixels().at(static_cast<std::size_t>(row * target.Width()));
        for (int x = 1; x < target.Width(); ++x)
        {
            const Color32 pixel = target.Pixels().at(static_cast<std::size_t>(row * target.Width() + x));
            // A mismatch is recorded without stopping, so a mixed row reports each differing pixel
            // and the caller still gets the row's first colour to compare.
            EXPECT_TRUE(pixel == first) << "row " << row << " is not one colour";
        }
        return first;
    }
};

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Green{0, 255, 0, 255};
constexpr Color32 Blue{0, 0, 255, 255};
// Any layer other than 0 would do; the two cameras' masks must not overlap, or each would draw the
// other's model.
constexpr int RoleLayer = 8;

TEST_F(CameraRenderTest, ADepthOnlyRoleCameraDrawsAfterTheSceneCameraIntoTheSameTarget)
{
    // Made first, so only the depth order puts it second.
    Camera* role = MakeCamera("RoleCamera", 1.0F, CameraClearFlags::Depth, Color(1, 1, 0, 1));
    // The mask has one bit per layer: 1 << 8 is 256, so this camera draws the hero and skips the
    // ground on layer 0.
    role->SetCullingMask(1 << RoleLayer);
    Camera* scene = MakeCamera("SceneCamera", 0.0F, CameraClearFlags::SolidColor, Color(1, 0, 0, 1));
    scene->SetCullingMask(1 << 0);
    MakeModel("Ground", 0, Color(0, 1, 0, 1));
    MakeModel("Hero", RoleLayer, Color(0, 0, 1, 1));
    auto target = std::make_shared<RenderTexture>(4, 16, 24);
    // Both cameras share one target, so what the second one clears or keeps shows up in the same
    // pixels.
    role->SetTargetTexture(target);
    scene->SetTargetTexture(target);
    Step();

    // DrawCameras draws as well as returning names, so it has to run before the target's record
    // and pixels are read.
    EXPECT_EQ(RenderDriver::DrawCameras(), (std::vector<std::string>{"SceneCamera", "RoleCamera"}));
    EXPECT_EQ(target->DrawnBy(), (std::vector<std::string>{"SceneCamera", "RoleCamera"}));
    // The role camera's hero covers the scene camera's ground in the first band (two rows of sixteen);
    // the depth-only camera kept the scene camera's red everywhere else.
    EXPECT_TRUE(RowColor(*target, 0) == Blue);
    EXPECT_TRUE(RowColor(*target, 1) == Blue);
    // A band is an eighth of the height, 16 / 8 = 2 rows, so rows 2 to 15 hold only what the
    // clears left.
    for (int row = 2; row < 16; ++row)
    {
        EXPECT_TRUE(RowColor(*target, row) == Red) << row;
    }

    // Drawn the other way round, the scene camera's clear would have wiped the hero.
    role->SetDepth(-1.0F);
    EXPECT_EQ(RenderDriver::DrawCameras(), (std::vector<std::string>{"RoleCamera", "SceneCamera"}));
    // Each camera starts its bands at row 0, so ground and hero compete for the same two rows and
    // the last camera drawn wins them.
    EXPECT_TRUE(RowColor(*target, 0) == Green);
    EXPECT_TRUE(RowColor(*target, 2) == Red);
}

TEST_F(CameraRenderTest, ClearFlagsDecideWhatAnEarlierFillKeeps)
{
    // One clear mode, with the colour expected in a target that was grey beforehand.
    struct Case
    {
        const char* name;
        CameraClearFlags flags;
        bool skyboxTint;
        Color32 expected;
    };
    // Grey is neither the tint nor the background, so finding it afterwards means the clear left
    // the colour alone.
    const Color32 grey{128, 128, 128, 255};
    const Case cases[] = {
        {"skybox with a tinted skybox material", CameraClearFlags::Skybox, true, Green},
        {"skybox without a skybox material", CameraClearFlags::Skybox, false, Blue},
        {"solid colour", CameraClearFlags::SolidColor, true, Blue},
        {"depth only", CameraClearFlags::Depth, true, grey},
        {"nothing", CameraClearFlags::Nothing, true, grey},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto skybox = std::make_shared<Material>("Sky", "Skybox/Procedural");
        skybox->SetColor("_Tint", Color(0, 1, 0, 1));
        // The skybox is a global setting, so each case writes it, null included; otherwise the
        // second case would still see the first one's green sky.
        RenderSettings::SetSkybox(c.skyboxTint ? skybox : nullptr);
        Camera* camera = MakeCamera("Camera", 0.0F, c.flags, Color(0, 0, 1, 1));
        auto target = std::make_shared<RenderTexture>(2, 2, 0);
        // The fill comes before the render and must succeed, since the two cases that expect grey
        // depend on it.
        ASSERT_TRUE(target->Fill(grey));
        camera->SetTargetTexture(target);
        // No model exists in this scene, so the clear alone decides every pixel.
        camera->Render();
        EXPECT_TRUE(RowColor(*target, 0) == c.expected);
        EXPECT_TRUE(RowColor(*target, 1) == c.expected);
        // Removes the camera before the next case makes its own, so cases do not pile up in the
        // scene.
        Object::DestroyImmediate(&camera->GetSceneObject());
    }
}

TEST_F(CameraRenderTest, AllCamerasLeavesOutDisabledOnesAndKeepsCreationOrderAtEqualDepth)
{
    MakeCamera("A", 2.0F, CameraClearFlags::Skybox, Color());
    MakeCamera("B", 0.0F, CameraClearFlags::Skybox, Color());
    MakeCamera("C", 2.0F, CameraClearFlags::Skybox, Color());
    // Depth -5 would put this camera and the next at the front of the list if either were let in.
    // One is switched off through its component, the other through its object.
    MakeCamera("Off", -5.0F, CameraClearFlags::Skybox, Color())->SetEnabled(false);
    MakeCamera("Hidden", -5.0F, CameraClearFlags::Skybox, Color())->GetSceneObject().SetActive(false);
    std::string order;
    for (const Camera* camera : Camera::AllCameras())
    {
        order += camera->GetSceneObject().Name();
    }
    // B has depth 0 and comes first; A and C tie at 2 and stay in the order they were made.
    EXPECT_EQ(order, "BAC");
    const std::string dump = SceneManager::Dump();
    // A culling mask of -1 has all bits set, which is the value of a camera whose mask was never
    // changed.
    EXPECT_NE(dump.find("Camera {depth=2, clearFlags=Skybox, cullingMask=-1}"), std::string::npos) << dump;
}

TEST_F(CameraRenderTest, TemporaryTargetsAreCountedUntilReleasedAndASecondReleaseChangesNothing)
{
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
    auto a = RenderTexture::GetTemporary(256, 256, 24);
    auto b = RenderTexture::GetTemporary(256, 256, 24);
    // Asks for a side above the maximum and one of zero, to show both ends of the clamp: the width
    // is cut to MaxTemporarySide and the height raised to 1.
    auto huge = RenderTexture::GetTemporary(100000, 0);
    EXPECT_NE(a, b) << "every request is its own target";
    EXPECT_EQ(huge->Width(), RenderTexture::MaxTemporarySide);
    EXPECT_EQ(huge->Height(), 1);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 3);
    // Released in a different order from the requests, so the count cannot rely on last in, first
    // out.
    RenderTexture::ReleaseTemporary(b);
    RenderTexture::ReleaseTemporary(huge);
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning), 0u);

    // The pointer is still valid because the test holds a share of it, but the target is no longer
    // on loan: the call warns and the count stays at 0 instead of going negative.
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "ReleaseTemporary"), 1u);
    auto notTemporary = std::make_shared<RenderTexture>(8, 8, 0);
    // One real loan is kept open, so a wrong decrement by either of the next two releases would
    // show as 0 instead of 1.
    auto kept = RenderTexture::GetTemporary(8, 8);
    RenderTexture::ReleaseTemporary(notTemporary);
    RenderTexture::ReleaseTemporary(nullptr);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 1) << "a release of another target takes none away";
    // One warning from the repeated release, one for the target that was never temporary and one
    // for null.
    EXPECT_EQ(harness.Logs().Count(LogType::Warning, "ReleaseTemporary"), 3u);
    RenderTexture::ReleaseTemporary(kept);
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0);
}

// Keys at 0, 0.25 and 0.5 s; at 1/32 s frames every frame lands on an exact binary fraction.
constexpr const char* PathText = "name=intro\n"
                                 "key=0;0,0,0;0,0,0\n"
                                 "key=0.25;4,0,0;0,90,0\n"
                                 "key=0.5;4,2,-8;0,90,0\n";

// Packs the text into a bundle, reads it back and parses the asset, so the path goes through the
// same steps as shipped data. A failure to load the bundle or find the asset gives null, which
// callers must check.
std::shared_ptr<CameraPath> LoadPath()
{
    AssetBundleContents contents;
    contents.bundleId = 7;
    // The asset name and kind here must match the LoadAsset call below. The byte range stops
    // before the string's terminating zero, so no stray byte follows the last key.
    contents.entries.push_back(
        {"Assets/Camera/intro.campath", AssetKind::CameraPath,
         std::vector<std::uint8_t>(PathText, PathText + std::string_view(PathText).size())});
    auto bundle = AssetBundle::LoadFromMemory(AssetBundleFormat::Write(contents));
    auto asset = bundle ? bundle->LoadAsset("Assets/Camera/intro.campath", AssetKind::CameraPath) : nullptr;
    return asset ? CameraPath::FromAsset(*asset) : nullptr;
}

TEST_F(CameraRenderTest, ACameraPathPlaysItsKeyframesOnScaledTimeAndReportsItsEnd)
{
    for (const float scale : {1.0F, 2.0F})
    {
        SCOPED_TRACE(scale);
        // At scale 2 each frame covers 1/16 s of path time, so the same path takes 8 frames
        // instead of 16.
        Time::SetTimeScale(scale);
        const std::shared_ptr<CameraPath> path = LoadPath();
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(path->Name(), "intro");
        EXPECT_EQ(path->Length(), 0.5F);
        ASSERT_EQ(path->Keys().size(), 3u);
        SceneObject* camera = SceneObject::Create("FightCamera");
        camera->AddComponent<Camera>();
        auto* player = camera->AddComponent<CameraPathPlayer>();
        std::vector<std::string> ended;
        // The listener holds a reference to this pass's list and adds the frame number, so both
        // the number of reports and their timing can be checked. It is attached before Play so
        // that no report can be missed.
        player->Finished.Add([&](const CameraPath& done)
                             { ended.push_back(done.Name() + "@" + std::to_string(Time::FrameCount())); });
        player->Play(path);
        // Read before the first Step, so the end is expected at start plus the number of frames
        // played.
        const std::int64_t start = Time::FrameCount();
        const Transform& transform = camera->GetTransform();
        EXPECT_EQ(transform.Position(), Vector3::zero()) << "the first pose at once";

        const int framesToEnd = static_cast<int>(16 / scale);
        for (int frame = 1; frame <= framesToEnd; ++frame)
        {
            Step();
            // Path time after this frame. At scale 1, frame 12 gives 0.375 s: x has reached 4, y
            // is 8 * 0.125 = 1 and z is -32 * 0.125 = -4.
            const float t = static_cast<float>(frame) * scale / 32.0F;
            const Vector3 expected =
                t <= 0.25F ? Vector3{16.0F * t, 0, 0} : Vector3{4, 8.0F * (t - 0.25F), -32.0F * (t - 0.25F)};
            EXPECT_NEAR(transform.Position().x, expected.x, 1e-5F) << "frame " << frame;
            EXPECT_NEAR(transform.Position().y, expected.y, 1e-5F) << "frame " << frame;
            EXPECT_NEAR(transform.Position().z, expected.z, 1e-5F) << "frame " << frame;
            // Yaw turns 90 degrees in the first 0.25 s, or 360 a second, and then holds because
            // the last two keys share it. At 0.125 s it is 45.
            const float yaw = std::fmin(t, 0.25F) * 360.0F;
            EXPECT_NEAR(transform.Rotation().eulerAngles().y, yaw, 1e-2F) << "frame " << frame;
            // Playing turns false in the same frame that reaches the last key, not one frame
            // later.
            EXPECT_EQ(player->IsPlaying(), frame < framesToEnd) << "frame " << frame;
        }
        EXPECT_EQ(ended, (std::vector<std::string>{"intro@" + std::to_string(start + framesToEnd)}));
        // Extra frames past the end show that the pose stays on the last key.
        Step(3);
        EXPECT_EQ(ended.size(), 1u) << "the end is reported once";
        EXPECT_EQ(transform.Position(), (Vector3{4, 2, -8}));
        const std::string dump = SceneManager::Dump();
        EXPECT_NE(dump.find("CameraPathPlayer {path=\"intro\", playing=False, time=0.5}"), std::string::npos)
            << dump;
        // Takes the player and its listener away while the list that the listener refers to still
        // exists.
        Object::DestroyImmediate(camera);
    }
}

TEST_F(CameraRenderTest, ACameraPathRefusesWhatItCannotReadAndStopsWithoutAnyKey)
{
    const auto path = CameraPath::FromText("bad", "key=0;0,0,0;0,0,0\n"
                                                  "key=0.5;1,2;0,0,0\n" // a position short of a value
                                                  "key=1;2,0,0;0,0,0\n"
                                                  "key=0.25;1,1,1;0,0,0\n"  // back in time
                                                  "key=1;1,1,1;0,0,0;9\n"   // a trailing part
                                                  "key=-1;0,0,0;0,0,0\n"    // before zero
                                                  "key=2;1e9,0,0;0,0,0\n"); // out of range
    ASSERT_NE(path, nullptr);
    // Only the keys at 0 and 1 s survive. A refused line is skipped and reading goes on, so the
    // key at 1 s is kept although the line before it was bad.
    EXPECT_EQ(path->Keys().size(), 2u);
    EXPECT_EQ(path->Length(), 1.0F);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "unreadable setting 'key'"), 5u);
    // A length setting does not stand in for keys: without a single one the result is null, not an
    // empty path.
    EXPECT_EQ(CameraPath::FromText("empty", "name=empty\nlength=2\n"), nullptr);
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "has no keyframes"), 1u);
    std::string many;
    for (int i = 0; i < 300; ++i)
    {
        // Times rise by one second, so every key is valid by itself and only the cap can reduce
        // the 300.
        many += "key=" + std::to_string(i) + ";0,0,0;0,0,0\n";
    }
    EXPECT_EQ(CameraPath::FromText("many", many)->Keys().size(), CameraPath::MaxKeys);
}

TEST_F(CameraRenderTest, DampedFollowApproachesWithoutOvershootAndRepeatsUnderTheManualClock)
{
    // Each call starts again from zero position and speed, so two runs differ only in the clock's
    // absolute time.
    const auto run = [this]
    {
        float value = 0.0F;
        float speed = 0.0F;
        Vector3 point = Vector3::zero();
        Vector3 velocity = Vector3::zero();
        std::vector<float> values;
        for (int frame = 0; frame < 64; ++frame)
        {
            Step();
            // The speed is passed by reference and carries over to the next frame; resetting it
            // inside the loop would restart the motion each time.
            value = DampedFollow(value, 10.0F, speed, 0.3F);
            point = DampedFollow(point, Vector3{10.0F, 0, 0}, velocity, 0.3F);
            EXPECT_EQ(point.x, value) << "the vector form moves each axis as the number form";
            EXPECT_EQ(point.y, 0.0F);
            values.push_back(value);
        }
        return values;
    };
    const std::vector<float> first = run();
    for (std::size_t i = 1; i < first.size(); ++i)
    {
        EXPECT_GE(first[i], first[i - 1]);
        EXPECT_LE(first[i], 10.0F);
    }
    // The 64 frames of 1/32 s make two seconds, enough to come within 0.01 of the target.
    EXPECT_NEAR(first.back(), 10.0F, 0.01F);
    EXPECT_EQ(run(), first) << "seeded by the manual clock alone, a run repeats exactly";
    float value = 0.0F;
    float speed = 0.0F;
    Time::SetTimeScale(0.0F);
    // One frame has to pass after the scale change, so that the frame's delta becomes zero before
    // the follow reads it.
    Step();
    EXPECT_EQ(DampedFollow(value, 10.0F, speed, 0.3F), 0.0F) << "no time, no move";
    // Capped speed: never more than maxSpeed * delta a step.
    const float capped = DampedFollow(0.0F, 100.0F, speed, 0.1F, 2.0F, 0.5F);
    EXPECT_GT(capped, 0.0F);
    // The call passes its own delta of 0.5, so the stopped clock does not matter: 2 * 0.5 = 1 is
    // the furthest it may move, plus a little for rounding.
    EXPECT_LE(capped, 1.0F + 1e-5F);
}

} // namespace
