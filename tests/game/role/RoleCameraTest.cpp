// The camera element on the own role: the two cameras it makes, the pixel parity of the screen's height,
// following the role's plane position, the cut-off of the pixel step on a far jump, the fight placement
// and its way back, and the shake on the injected clock.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/model/CGameObject.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/RoleServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneRoleHooks.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "tables/settings_game.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Managers;
using CorvaGame::Role;
using CorvaGame::RoleCamera;
using CorvaGame::SceneDefine;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// Both ids lie above 32 bits (2^32 + 1 and 2^32 + 2), so an id cut to 32 bits would become 1 or 2
// and no longer match.
constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;

// Gives each case a running map and an own role with its camera element. The cases mostly call the
// element's steps by hand, so a position can be checked right after the call that caused it; the
// shake cases let frames pass instead.
class RoleCameraTest : public CorvaTest::EngineTest
{
protected:
    // The order matters: the services are registered before the client initializes, and both
    // managers are asserted straight afterwards because the rest goes through them. The own role
    // comes last, when the resolution, the map and the scene state already stand.
    void SetUp() override
    {
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Scene(), nullptr);
        ASSERT_NE(Managers::Role(), nullptr);
        Platform::Engine::Screen::SetResolution(1280, 720);
        // 1000 by 1000 tiles: the camera rectangle leaves the middle of the map unclamped.
        CorvaGame::GameScene& scene = *Managers::Scene()->Scene();
        scene.Data().LogicData().SetTileXZ(1000, 1000);
        scene.Data().LogicData().SetMapTileXZ(1000, 1000);
        scene.InitMapData(SceneDefine::CAMERA_SIZE);
        // The follow step does nothing unless the map is running, so without this state PlaceSelf
        // would leave the cameras where they are.
        Managers::Scene()->SetState(SceneDefine::SceneState::Running);
        self = Managers::Role()->CreateSelf(eRoleType::Player, kSelf);
        ASSERT_NE(self, nullptr);
        camera = self->Camera();
        ASSERT_NE(camera, nullptr);
    }
    // The roles go while their manager still exists, then the client, then the two factory
    // entries, so the next SetUp can register them anew. The configuration pool is a process-wide
    // instance, and rows left in it would reach later cases.
    void TearDown() override
    {
        Managers::Role()->DeleteAllRole(false);
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        GameGlobalConfigDataPool::Instance().Clear();
        modules.reset();
        EngineTest::TearDown();
    }

    // Scene camera positions are in pixels, 100 to a world unit: a role at x 50 puts this camera
    // at x 5000. The role camera below stays in world units.
    static Vector3 ScenePixels() { return RoleCamera::SceneCameraObject()->LocalPosition(); }
    static Vector3 RoleCameraAt() { return RoleCamera::RoleCameraObject()->LocalPosition(); }
    // Where the role camera stands for a plane position it looks at.
    Vector3 RoleCameraFor(Vector2 p) const
    {
        // Dividing by SCALE_Z turns the plane's depth into the role world's depth. The camera then
        // stands CAM_DIS further back, so that its slanted view meets the ground at p.
        return {p.x, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE,
                p.y / SceneDefine::SCALE_Z - camera->CAM_DIS()};
    }
    // Places the own role and lets the element's follow step run once.
    void PlaceSelf(float x, float z)
    {
        // The model has to be placed first, since the update takes its target from the role's
        // position. Calling the update directly gives one follow step without running a frame.
        self->Model()->SetLocalPositionXZ(x, z);
        camera->OnUpdate();
    }

    CorvaTest::CDebugCapture log;
    // Held by pointer because the modules need the harness to start and have to be gone before the
    // base class tears down.
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    // The role and its element are borrowed from the role manager; both pointers are dead after
    // DeleteAllRole in TearDown.
    Role* self = nullptr;
    RoleCamera* camera = nullptr;
};

TEST_F(RoleCameraTest, TheOwnRoleMakesBothCamerasOnceAndDropsThem)
{
    const auto& scene = RoleCamera::SceneCameraObject();
    const auto& role = RoleCamera::RoleCameraObject();
    ASSERT_TRUE(scene && role);
    EXPECT_EQ(scene->Go()->Tag(), "MainCamera");
    EXPECT_EQ(role->Go()->Tag(), "Player");
    EXPECT_FLOAT_EQ(scene->Go()->GetComponent<Platform::Engine::Camera>()->orthographicSize, 360.0f);
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, SceneDefine::CAMERA_SIZE);
    EXPECT_FLOAT_EQ(camera->RoleCam()->Depth(), 1.0f);
    EXPECT_NE(camera->SceneCamRaycaster(), nullptr);
    EXPECT_NE(camera->RoleCamRaycaster(), nullptr);
    EXPECT_EQ(camera->UpdateMode(), CorvaGame::RoleElement::UpdateType::Normal);

    camera->SetName("Sailor");
    EXPECT_EQ(role->Name(), "Sailor_Camera");
    // The scene manager's size reaches both cameras through the hook the role layer installs.
    Managers::Scene()->SetCameraSize(4.0f);
    // The role camera takes the size in world units and the scene camera the same size in pixels:
    // 4 x 100 = 400.
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, 4.0f);
    EXPECT_FLOAT_EQ(scene->Go()->GetComponent<Platform::Engine::Camera>()->orthographicSize, 400.0f);

    // Another role's element reuses the pair and leaves it when it goes.
    Role* other = Managers::Role()->CreateRole(eRoleType::Player, kOther);
    RoleCamera* second = other->AddElement<RoleCamera>();
    EXPECT_EQ(RoleCamera::SceneCameraObject(), scene);
    // This element found the pair already made, so clearing it must not take the cameras away from
    // the own role.
    second->Clear();
    EXPECT_TRUE(RoleCamera::SceneCameraObject() != nullptr);
    // The own role's element made the pair, so its Clear drops both objects, and the static
    // accessors return null from here on.
    camera->Clear();
    EXPECT_EQ(RoleCamera::SceneCameraObject(), nullptr);
    EXPECT_EQ(RoleCamera::RoleCameraObject(), nullptr);
    // With the cameras gone the position reads as zero instead of being taken from a dropped
    // object.
    EXPECT_EQ(camera->LocalPosition(), Vector3{});
}

TEST_F(RoleCameraTest, PositionsLandOnThePixelParityOfTheScreenHeight)
{
    struct Case
    {
        const char* name;
        int height;
        Vector2 in;
        Vector2 out;
    };
    // The parity comes from the height without its trailing zeros. In even mode 10.0031 and
    // 10.0029 are both nearest to the odd 10.003; the first lies above it and goes to 10.004, the
    // second lies below and goes to 10.002. In odd mode a z of 10.0004 becomes 10.000, then
    // 10.001, and the rule for a last digit of 1 makes it 10.003.
    const Case cases[] = {
        {"1080 is even: x to even thousandths, a z ending in 0 gets 0.002",
         1080,
         {10.0015f, 10.0f},
         {10.002f, 10.002f}},
        {"1080: odd thousandths step toward the value", 1080, {10.0031f, 10.0029f}, {10.004f, 10.002f}},
        {"1125 is odd: x to odd thousandths", 1125, {10.0021f, 10.0004f}, {10.003f, 10.003f}},
        {"1125: a z ending in 1 becomes one ending in 3", 1125, {10.001f, 10.001f}, {10.001f, 10.003f}},
        {"720 strips to 72: even", 720, {10.0015f, 10.0f}, {10.002f, 10.002f}},
        {"a negative odd thousandth stays in even mode", 1080, {-10.001f, -10.001f}, {-10.001f, -10.001f}},
    };
    for (const Case& c : cases)
    {
        Platform::Engine::Screen::SetResolution(1920, c.height);
        Vector2 v = c.in;
        // The vector is adapted in place, so each case works on a copy and leaves its input row
        // unchanged.
        camera->OnScreenAdapterModify(v);
        EXPECT_FLOAT_EQ(v.x, c.out.x) << c.name;
        EXPECT_FLOAT_EQ(v.y, c.out.y) << c.name;
    }

    struct IntCase
    {
        int height;
        int32_t ix, iz, outX, outZ;
    };
    // The whole-number form takes thousandths and moves a value of the wrong parity up by one:
    // 10001 to 10002, and -10002 to -10001. It has no special rule for the last digit of z, so 0
    // stays 0 in even mode where the float form would give 2.
    const IntCase ints[] = {
        {1080, 10001, -10001, 10002, -10001},
        {1080, 10002, 0, 10002, 0},
        {1125, 10002, -10002, 10003, -10001},
        {1125, 10001, -10001, 10001, -10001},
        {720, 7, 8, 8, 8},
    };
    for (const IntCase& c : ints)
    {
        Platform::Engine::Screen::SetResolution(1920, c.height);
        int32_t ix = c.ix;
        int32_t iz = c.iz;
        camera->OnScreenAdapterModify2(ix, iz);
        EXPECT_EQ(ix, c.outX) << c.height << ": " << c.ix;
        EXPECT_EQ(iz, c.outZ) << c.height << ": " << c.iz;
    }

    // Placement: the scene camera on adapted tenths of a pixel, the role camera on the position itself.
    Platform::Engine::Screen::SetResolution(1920, 1125);
    camera->OnMoveCamera({10.0f, 5.0f});
    // Direct placement follows the whole-number form: 10.0 is 10000 thousandths, made odd as
    // 10001, which is 1000.1 pixels. Likewise 5.0 becomes 5001 and 500.1 pixels, without the float
    // form's step from 1 to 3.
    EXPECT_EQ(ScenePixels(), (Vector3{1000.1f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 500.1f}));
    EXPECT_EQ(RoleCameraAt(), RoleCameraFor({10.0f, 5.0f}));
}

TEST_F(RoleCameraTest, TheCamerasFollowTheRoleThePixelCutOnlyForNearMoves)
{
    // Far from the camera at the origin: shown at once on the adapted target.
    PlaceSelf(50.0f, 40.0f);
    EXPECT_FALSE(camera->CameraSmoothFlag());
    // At height 720 the mode is even. 50.000 stays as it is, while 40.000 ends in 0 and becomes
    // 40.002, which is 4000.2 pixels.
    EXPECT_EQ(ScenePixels(), (Vector3{5000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 4000.2f}));
    EXPECT_EQ(RoleCameraAt(), RoleCameraFor({50.0f, 40.002f}));
    EXPECT_EQ(camera->TargetMovePos(), (Vector2{50.0f, 40.002f})) << "the stored target itself is adapted";
    EXPECT_EQ(self->Model()->LogicPosX(), 312) << "50 / 0.16 = 312.5 goes to the even tile";

    // Near: the target cut to whole pixels toward the current position, then adapted.
    PlaceSelf(50.0157f, 40.0349f);
    EXPECT_TRUE(camera->CameraSmoothFlag());
    // The wanted step along x is about 1.6 pixels and is cut to 1, from 5000 to 5001. Along z it
    // is about 3.3 pixels and is cut to 3, from 4000.2 to 4003.2. Both results are already even in
    // thousandths, so the adaptation leaves them.
    EXPECT_NEAR(ScenePixels().x, 5001.0f, 1e-2f);
    EXPECT_NEAR(ScenePixels().z, 4003.2f, 1e-2f);

    // On the target to the pixel: nothing moves.
    const Vector3 before = ScenePixels();
    // 0.004 units are 0.4 pixels, less than one whole pixel, so the cut leaves a step of zero.
    camera->Move(before.x / 100.0f + 0.004f, before.z / 100.0f, true, true);
    camera->OnUpdate();
    EXPECT_EQ(ScenePixels(), before);

    struct Jump
    {
        const char* name;
        Vector2 target;
        bool smooth;
    };
    // From the camera over (10, 10); a tile is 0.16.
    const Jump jumps[] = {
        {"15 tiles along x", {12.4f, 10.0f}, true},   {"16 tiles along x", {12.56f, 10.0f}, false},
        {"16 tiles along z", {10.0f, 12.56f}, false}, {"16 tiles back along x", {7.44f, 10.0f}, false},
        {"15 tiles on both", {12.4f, 12.4f}, true},
    };
    for (const Jump& j : jumps)
    {
        // Each Move may shift the camera, so every case starts again from (10, 10). Placed
        // directly, z lands on exactly 1000.0 and not on 1000.2.
        camera->OnMoveCamera({10.0f, 10.0f});
        ASSERT_EQ(ScenePixels(), (Vector3{1000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 1000.0f}));
        camera->Move(j.target.x, j.target.y, true, true);
        EXPECT_EQ(camera->CameraSmoothFlag(), j.smooth) << j.name;
    }
}

TEST_F(RoleCameraTest, TheFollowStepWaitsForTheRunningMapTheOverlayAndTheFollowedRole)
{
    // The cases share one fixture, so each reset has to undo its set completely, or the next case
    // would be blocked for the wrong reason.
    struct Case
    {
        const char* name;
        std::function<void()> set;
        std::function<void()> reset;
    };
    CorvaGame::GameSceneManager& scene = *Managers::Scene();
    const Case cases[] = {
        {"manual control", [] { RoleCamera::SetManualControl(true); },
         [] { RoleCamera::SetManualControl(false); }},
        {"the map not running", [&] { scene.SetState(SceneDefine::SceneState::LoadFirstView); },
         [&] { scene.SetState(SceneDefine::SceneState::Running); }},
        {"a transfer within the map", [&] { scene.SetIsSameMapTransDelay(true); },
         [&] { scene.SetIsSameMapTransDelay(false); }},
        {"the camera follows another role", [] { Managers::Role()->CameraFollowID = kOther; },
         [] { Managers::Role()->CameraFollowID = 0; }},
    };
    for (const Case& c : cases)
    {
        // Starting at (1, 1) makes the move to (60, 60) plain to see, both when it is held back
        // and when it is let through.
        camera->OnMoveCamera({1.0f, 1.0f});
        const Vector3 before = ScenePixels();
        c.set();
        PlaceSelf(60.0f, 60.0f);
        EXPECT_EQ(ScenePixels(), before) << c.name;
        c.reset();
        // The role already stands at its new place, so one more update is enough to bring the
        // camera there after the block is lifted.
        camera->OnUpdate();
        EXPECT_NE(ScenePixels(), before) << c.name << ": moves once it is over";
    }

    // Followed by id: the self role's moves only change its own element's target.
    Role* other = Managers::Role()->CreateRole(eRoleType::Player, kOther);
    RoleCamera* followed = other->AddElement<RoleCamera>();
    // While an id is set, the cameras obey that role's element; with 0 they follow the own role
    // again.
    Managers::Role()->CameraFollowID = kOther;
    other->Model()->SetLocalPositionXZ(30.0f, 30.0f);
    followed->OnUpdate();
    const Vector3 onOther = ScenePixels();
    EXPECT_NEAR(onOther.x, 3000.0f, 1e-2f);
    PlaceSelf(90.0f, 90.0f);
    // The target keeps its plain 90.0 and is not turned into 90.002, because the adaptation
    // belongs to the step that moves the cameras, and that step did not run.
    EXPECT_EQ(camera->TargetMovePos(), (Vector2{90.0f, 90.0f}));
    EXPECT_EQ(ScenePixels(), onOther);
    Managers::Role()->CameraFollowID = 0;
}

TEST_F(RoleCameraTest, TheFightPlacementAndTheWayBackToTheRole)
{
    PlaceSelf(50.0f, 40.0f);
    camera->SetFightCamera(true);
    const Vector3 fightPos = camera->FIGHT_CAMERA_POS();
    EXPECT_FLOAT_EQ(fightPos.x, -1000.0f);
    EXPECT_FLOAT_EQ(fightPos.y, 8.03f);
    // The fight spot lies at depth -1000 and the camera stands 17.2204 behind it. That distance is
    // the height over the tangent of the tilt: 8.03 / tan 25 degrees = 17.2204.
    EXPECT_NEAR(fightPos.z, -1017.2204f, 1e-3f);
    EXPECT_NEAR(RoleCamera::FIGHT_CAM_DIS(), 17.2204f, 1e-4f);
    // The normal distance keeps its value during a fight; the fight has its own, so the way back
    // has nothing to restore here.
    EXPECT_NEAR(camera->CAM_DIS(), 17.3205f, 1e-4f);
    EXPECT_EQ(RoleCameraAt(), fightPos);
    EXPECT_NEAR(RoleCamera::RoleCameraObject()->LocalEulerAngles().x, 25.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, RoleCamera::FIGHT_CAMERA_SIZE());
    // The scene camera goes to the same spot in pixels: x is -1000 x 100, and z is half of that,
    // since the plane's depth is the role world's depth times SCALE_Z.
    EXPECT_EQ(ScenePixels(), (Vector3{-100000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, -50000.0f}));

    // Leaving the fight puts the cameras back on the role within this call, with no update in
    // between. It is a direct placement, so z returns as 40.0 and 4000.0 pixels and not as the
    // follow step's 40.002.
    camera->SetFightCamera(false);
    EXPECT_EQ(camera->TargetMovePos(), (Vector2{50.0f, 40.0f}));
    EXPECT_FALSE(camera->CameraSmoothFlag());
    EXPECT_EQ(RoleCameraAt(), RoleCameraFor({50.0f, 40.0f}));
    EXPECT_NEAR(RoleCamera::RoleCameraObject()->LocalEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, SceneDefine::CAMERA_SIZE);
    EXPECT_EQ(ScenePixels(), (Vector3{5000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 4000.0f}));
}

TEST_F(RoleCameraTest, TheFightSizeFollowsTheScreenShape)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        const char* arg1;
        const char* arg2;
        float size;
    };
    // The sizes lie on a straight line over height / width: 0.5625 x 6.4 + 0.2 = 3.8 and 0.75 x
    // 6.4 + 0.2 = 5.0. At 2560 by 720 the line gives 2.0, so the lower bound applies. The square
    // screen has the ratio 1, and 2 + 3 = 5 whichever factor is the slope.
    const Case cases[] = {
        {"1280 by 720", 1280, 720, nullptr, nullptr, 3.8f},
        {"1024 by 768", 1024, 768, nullptr, nullptr, 5.0f},
        {"never below the fight size", 2560, 720, nullptr, nullptr, SceneDefine::FIGHT_CAMERA_SIZE},
        {"the configured factors", 1000, 1000, "2", "3", 5.0f},
        {"a factor that does not read keeps its default", 1024, 768, "wide", nullptr, 5.0f},
    };
    for (const Case& c : cases)
    {
        // Rows of the case before would otherwise still supply its factors.
        GameGlobalConfigDataPool::Instance().Clear();
        for (const auto& [key, value] :
             {std::pair{"FightCameraSizeArg1", c.arg1}, {"FightCameraSizeArg2", c.arg2}})
        {
            // A null stands for no row at all, which is a different case from a row whose text
            // cannot be read as a number.
            if (value != nullptr)
            {
                auto row = std::make_shared<GameGlobalConfig>();
                row->ID = key;
                row->Value = value;
                GameGlobalConfigDataPool::Instance().Add(key, row);
            }
        }
        Platform::Engine::Screen::SetResolution(c.width, c.height);
        // The size is worked out in this call, so the resolution and the rows must be in place
        // before it.
        camera->InitFightCameraSize();
        EXPECT_NEAR(RoleCamera::FIGHT_CAMERA_SIZE(), c.size, 1e-5f) << c.name;
    }
}

TEST_F(RoleCameraTest, AShakeMovesOnlyTheRoleCameraAndPutsItBack)
{
    camera->OnMoveCamera({5.0f, 5.0f});
    const Vector3 rest = RoleCameraAt();
    const Vector3 scene = ScenePixels();
    // Ten offsets a second of exactly (0.5, 0.2 x SCALE_Z) for half a second.
    const Platform::RoutineHandle handle = camera->ShakeCamera(0.5f, 0.5f, 0.2f, 0.2f, 10.0f, 0.5f);
    EXPECT_TRUE(camera->IsShaking());
    // At ten offsets a second one lasts 100 ms, so after 150 ms an offset has been applied and the
    // half second is far from over.
    Advance(150);
    const Vector3 moved = RoleCameraAt();
    EXPECT_NEAR(moved.x, rest.x + 0.5f, 1e-4f);
    EXPECT_NEAR(moved.y, rest.y + 0.2f * SceneDefine::SCALE_Z, 1e-4f);
    EXPECT_EQ(ScenePixels(), scene) << "the scene camera stays";
    ASSERT_TRUE(RunUntil([&] { return !camera->IsShaking(); }, 100));
    EXPECT_NEAR(RoleCameraAt().x, rest.x, 1e-4f);
    EXPECT_NEAR(RoleCameraAt().y, rest.y, 1e-4f);
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(RoleCameraTest, AShakeOfFrequencyZeroNeverMovesTheCameraButLastsItsTime)
{
    camera->OnMoveCamera({5.0f, 5.0f});
    const Vector3 rest = RoleCameraAt();
    // The range from -1 to 1 is wide enough that an offset applied by mistake would show in the
    // comparison with the rest position.
    const Platform::RoutineHandle handle = camera->ShakeCamera(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f, 1.0f);
    // Frames of 1/32 s: 750 ms of the second pass in six steps.
    for (int i = 0; i < 6; ++i)
    {
        // 100 ms take four frames of 31.25 ms, which is 125 ms. Six rounds make 750 ms, still
        // inside the shake's one second.
        Advance(100);
        EXPECT_EQ(RoleCameraAt(), rest);
        EXPECT_TRUE(camera->IsShaking()) << "the fight placement waits for the shake";
    }
    ASSERT_TRUE(RunUntil([&] { return !camera->IsShaking(); }, 100));
    EXPECT_EQ(RoleCameraAt(), rest);
    EXPECT_FALSE(handle.IsRunning());

    // A stopped shake leaves its offset and the flag where they stand.
    const Platform::RoutineHandle stopped = camera->ShakeCamera(1.0f, 1.0f, 0.0f, 0.0f, 100.0f, 10.0f);
    // A hundred offsets a second are 10 ms each, so one is in force by now, and equal bounds make
    // it exactly 1.0 along x.
    Advance(50);
    camera->StopShake(stopped);
    Step();
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_TRUE(camera->IsShaking());
    EXPECT_NEAR(RoleCameraAt().x, rest.x + 1.0f, 1e-4f);
}

} // namespace
