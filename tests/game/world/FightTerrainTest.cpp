// The fight stage against real bundles through the resource module: the pre-load builds the quad with
// the map's background, a stopped pre-load ignores its late background, the unload removes the quad and
// hands its picture back, and the scene manager's fight stage moves the cameras to the fight placement
// and back.

#include <memory>
#include <string>

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/model/CGameObject.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneFightTerrainPreLoadAction.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Material.h"
#include "platform/engine/MeshCollider.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Shader.h"
#include "platform/engine/Texture2D.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/ImageFiles.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/resource/ResourceTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::Managers;
using CorvaGame::SceneDefine;
using CorvaGame::TaskState;
using Platform::Engine::Vector3;

// Runs the fight stage's pre-load and unload actions inside a started framework, with a shader and
// a background picture served from bundles. The fixture starts the framework in its constructor
// and the client in SetUp, then gives the scene manager a current map whose row names the
// background. Tests start an action directly, step frames until its state or a log line changes,
// and look at the quad through the scene manager's fight scene. The last two tests also update the
// client each frame, because they go through the scene manager's own map change and fight entry.
constexpr uint16_t kMap = 3;
constexpr int32_t kBackground = 7001;

// The client's managers updated once a frame, as the game's frame routine does.
class ClientUpdater : public Platform::Engine::Behaviour
{
protected:
    // The fixture does not add this behaviour itself; a test that needs the managers to run from
    // frame to frame creates it before anything else.
    void Update() override { CorvaGame::Client::Instance().Update(); }
};

class FightTerrainTest : public ResourceTest::BundleFixture
{
protected:
    // Brings the framework up completely before SetUp runs. The order matters: modules are
    // registered first, then the framework is initialised, then its asynchronous creation is
    // stepped to the end.
    FightTerrainTest()
    {
        CorvaFramework::RegisterKernelModules();
        // Registered under the resource module's name before the framework is initialised, so that
        // the framework gets the test's module from this factory.
        CorvaFramework::FrameworkFactory::RegisterModule(
            "CorvaFramework.ResourceModule",
            []
            {
                return std::unique_ptr<CorvaFramework::IModule>(
                    std::make_unique<ResourceTest::BudgetedResourceModule>());
            });
        CorvaFramework::Framework::Instance().OnInitialization();
        // OnCreate has to be awaited, which a constructor cannot do, so a routine awaits it and
        // sets the flag that the harness waits for.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                started = true;
            });
        harness.RunUntil([this] { return started; }, 20);
        // A fatal gtest assertion cannot be used in a constructor, so a missing module is only
        // skipped here; SetUp asserts that it exists.
        if (auto* resources = CorvaFramework::Modules::Resource())
        {
            resources->SetBundleModule(module.get());
        }
    }

    void SetUp() override
    {
        BundleFixture::SetUp();
        ASSERT_NE(CorvaFramework::Modules::Resource(), nullptr);
        // Comes before the client's initialisation, after which the scene manager is expected to
        // exist.
        CorvaGame::RegisterWorldServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Scene(), nullptr);
        AddBundle(SceneDefine::TERRAIN_SHAER_RES_KEY, "shader/terrainslice", "",
                  {{"shader", "TerrainSlice", "renderQueue=2000\n"}});
        // The 8 by 4 size lets the first test recognise this picture by its width of 8.
        const auto png = CorvaTest::PngFile(8, 4, {20, 40, 60, 255});
        AddBundle(kBackground, "scene/fight_harbour", "",
                  {{"texture", "fight_harbour", std::string(png.begin(), png.end())}});
        auto row = std::make_shared<map>();
        row->Id = kMap;
        row->KeyName = "map_harbour";
        // The same key as the bundle added above; this link is how the pre-load gets from the
        // current map to its picture.
        row->Background = kBackground;
        row->FightMusic = "fight_sea";
        mapDataPool::Instance().Add(kMap, row);
        // The map id comes from the load of the map's row; the load itself goes no further here.
        Managers::Scene()->LoadScene("map_harbour", {});
        // Set by hand because the load does not get that far. The map-change test depends on it:
        // leaving a running map has to go through the unload.
        Managers::Scene()->SetState(SceneDefine::SceneState::Running);
    }
    // Takes things down roughly in reverse: the roles go while the client's managers still exist,
    // the client goes before the framework, and the registrations and table rows are removed so
    // that the next test starts without them.
    void TearDown() override
    {
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::Client::Instance().Release();
        CorvaTest::OwnRole::Forget();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        mapDataPool::Instance().Clear();
        CorvaFramework::Framework::Instance().Release();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        CorvaTest::UnregisterKernelModules();
        BundleFixture::TearDown();
    }

    // Starts an action outside a task loader, with the empty rule. The caller keeps the returned
    // pointer to follow the action's state.
    template <class Action> std::shared_ptr<Action> Start()
    {
        auto action = std::make_shared<Action>();
        action->Init(nullptr, CorvaGame::TaskRuleFactory::Instance().EmptyRule());
        action->Start();
        return action;
    }
    // Null as long as the scene manager has no fight scene, which is why tests can wait on it to
    // learn that the quad was built.
    static Platform::Engine::SceneObject* Quad()
    {
        const auto& fight = Managers::Scene()->FightScene();
        return fight ? fight->Go() : nullptr;
    }
    // Null when there is no quad or it has no renderer, so tests assert the result before they ask
    // for the texture.
    static std::shared_ptr<Platform::Engine::Material> QuadMaterial()
    {
        Platform::Engine::SceneObject* quad = Quad();
        auto* renderer = quad != nullptr ? quad->GetComponent<Platform::Engine::Renderer>() : nullptr;
        return renderer != nullptr ? renderer->GetMaterial() : nullptr;
    }
    // Counts matching lines, not matches: a line holding the text twice counts once.
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The own role is the role manager's, asked through the production scene hooks.
    CorvaTest::OwnRole ownRole;
    CorvaTest::CDebugCapture log;
    // Initialised before the constructor's body runs, so the routine started there can safely set
    // it.
    bool started = false;
};

TEST_F(FightTerrainTest, ThePreLoadBuildsTheQuadWithTheMapsBackground)
{
    const auto action = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    EXPECT_EQ(Logged("开始预加载战斗场景信息"), 1u);
    ASSERT_TRUE(StepUntil([&] { return action->State == TaskState::TS_NOTIFYEND; }));
    EXPECT_EQ(Logged("战斗场景预加载完成！"), 1u);

    Platform::Engine::SceneObject* quad = Quad();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Name(), "FightScene");
    EXPECT_EQ(quad->Layer(), 20);
    EXPECT_TRUE(quad->IsStatic());
    EXPECT_EQ(quad->GetComponent<Platform::Engine::MeshCollider>(), nullptr);
    const Vector3 position = quad->GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(position.x, -1000.0f);
    EXPECT_FLOAT_EQ(position.y, -8.03f);
    EXPECT_NEAR(position.z, -982.78f, 0.01f);
    EXPECT_EQ(quad->GetTransform().LocalScale(), (Vector3{20.0f, 10.0f, 1.0f}));
    EXPECT_NEAR(quad->GetTransform().localEulerAngles().x, 30.0f, 1e-3f);

    const auto material = QuadMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->ShaderName(), "TerrainSlice");
    // The shader in the bundle states 2000, so 1950 shows that the material was given its own
    // queue.
    EXPECT_EQ(material->RenderQueue(), 1950);
    ASSERT_NE(material->MainTexture(), nullptr);
    EXPECT_EQ(material->MainTexture()->Name(), "fight_harbour");
    EXPECT_EQ(material->MainTexture()->Width(), 8);
}

TEST_F(FightTerrainTest, AStoppedPreLoadIgnoresItsLateBackgroundAndAMapWithoutARowNeverEnds)
{
    // Stopped once the quad stands and its background is asked for.
    auto stopped = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    // The quad appears before its picture arrives, and this gap is where the stop has to fall.
    ASSERT_TRUE(StepUntil([] { return Quad() != nullptr; }));
    stopped->Stop();
    // Gives the background already asked for enough frames to arrive, so that the missing texture
    // below means it was ignored.
    harness.Step(30);
    EXPECT_EQ(Logged("战斗场景预加载完成！"), 0u);
    ASSERT_NE(QuadMaterial(), nullptr);
    EXPECT_EQ(QuadMaterial()->MainTexture(), nullptr);
    EXPECT_EQ(stopped->State, TaskState::TS_FINISH);

    // No row for the current map: the quad without a background, and no end.
    mapDataPool::Instance().Clear();
    // Drops the first quad; otherwise the next wait would end at once on the old one instead of
    // waiting for the new pre-load.
    Managers::Scene()->SetFightScene(nullptr);
    auto rowless = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    ASSERT_TRUE(StepUntil([] { return Quad() != nullptr; }));
    harness.Step(30);
    // Still only started after 30 frames: without a row the action does not report its end.
    EXPECT_EQ(rowless->State, TaskState::TS_START);
    EXPECT_EQ(QuadMaterial()->MainTexture(), nullptr);
}

TEST_F(FightTerrainTest, TheUnloadRemovesTheQuadAndHandsItsPictureBack)
{
    const auto preload = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    ASSERT_TRUE(StepUntil([&] { return preload->State == TaskState::TS_NOTIFYEND; }));
    const auto material = QuadMaterial();
    // A reference that turns false once the object is destroyed, which a plain pointer could not
    // show.
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> quad(Quad());

    const auto unload = Start<CorvaGame::SceneFightTerrainUnloadAction>();
    EXPECT_EQ(Logged("开始卸载战斗场景"), 1u);
    EXPECT_EQ(material->MainTexture(), nullptr) << "the picture is taken off at once";
    // One frame is enough for both the destruction and the end of the action.
    harness.Step();
    EXPECT_FALSE(quad) << "destroyed at the end of the frame";
    EXPECT_EQ(unload->State, TaskState::TS_NOTIFYEND);
    EXPECT_EQ(Managers::Scene()->FightScene(), nullptr);
    EXPECT_EQ(Logged("战斗卸载完成"), 1u);

    // Without a fight scene nothing is destroyed and the action still ends after one frame.
    const auto empty = Start<CorvaGame::SceneFightTerrainUnloadAction>();
    EXPECT_EQ(empty->State, TaskState::TS_START);
    harness.Step();
    EXPECT_EQ(empty->State, TaskState::TS_NOTIFYEND);
}

TEST_F(FightTerrainTest, AChangeFromARunningMapClearsTheStageThoughTheNextMapReplacesTheUnload)
{
    Platform::Engine::SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
    const auto preload = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    ASSERT_TRUE(StepUntil([&] { return preload->State == TaskState::TS_NOTIFYEND; }));
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> quad(Quad());
    ASSERT_TRUE(quad);
    auto field = std::make_shared<map>();
    // Id 4 beside the current map's 3, so the change really goes to another map.
    field->Id = kMap + 1;
    field->KeyName = "map_field";
    mapDataPool::Instance().Add(field->Id, field);

    // The running map's unload starts; the next frame drops its stopped load task, which starts the
    // field's load and so replaces the unload task.
    Managers::Scene()->LoadScene("map_field", {});
    // The unload begins within the LoadScene call, before any frame is stepped.
    ASSERT_EQ(Managers::Scene()->State(), SceneDefine::SceneState::Unload);
    ASSERT_TRUE(StepUntil(
        []
        {
            return Managers::Scene()->KeyName() == "map_field" &&
                   Managers::Scene()->State() != SceneDefine::SceneState::Unload;
        }));
    harness.Step();
    EXPECT_FALSE(quad);
    EXPECT_EQ(Managers::Scene()->FightScene(), nullptr);
    // Exactly one line shows that the clean-up ran to its end, and did so once, although its task
    // had been replaced.
    EXPECT_EQ(Logged("战斗卸载完成"), 1u);
}

TEST_F(FightTerrainTest, EnteringTheFightPlacesTheCamerasAndLeavingRestoresThem)
{
    Platform::Engine::SceneObject::Create("ClientUpdater")->AddComponent<ClientUpdater>();
    CorvaGame::GameScene& scene = *Managers::Scene()->Scene();
    // The sizes are set by hand, and before InitMapData, which prepares the map from the scene's
    // data.
    scene.Data().LogicData().SetTileXZ(1000, 1000);
    scene.Data().LogicData().SetMapTileXZ(1000, 1000);
    scene.InitMapData(SceneDefine::CAMERA_SIZE);
    CorvaGame::Role* self = CorvaTest::OwnRole::Make();
    ASSERT_NE(self, nullptr);
    CorvaGame::RoleCamera* camera = self->Camera();
    // The restored camera is computed from this position, so 50 and 40 return in the expectations
    // after the exit.
    self->Model()->SetLocalPositionXZ(50.0f, 40.0f);
    const auto preload = Start<CorvaGame::SceneFightTerrainPreLoadAction>();
    ASSERT_TRUE(StepUntil([&] { return preload->State == TaskState::TS_NOTIFYEND; }));

    Managers::Scene()->OnEnterFightScene();
    // Entering takes several frames: first the log line of the stage's load, then the camera's
    // move. Waiting for each in turn shows which step failed.
    ASSERT_TRUE(StepUntil([&] { return Logged("开始加载战斗场景地图") == 1; }));
    ASSERT_TRUE(StepUntil([&] { return camera->RoleCameraLocalPosition() == camera->FIGHT_CAMERA_POS(); }));
    EXPECT_EQ(camera->LocalPosition(), (Vector3{-100000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, -50000.0f}));
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, CorvaGame::RoleCamera::FIGHT_CAMERA_SIZE());
    EXPECT_NE(Quad(), nullptr) << "the fight looks at the quad the pre-load built";

    Managers::Scene()->OnExitFightScene();
    // No frame is stepped after the exit, so the cameras must be back when the call returns. The
    // role camera takes x straight from the role, 50, and z from 40 divided by the scale, less the
    // camera distance.
    EXPECT_EQ(camera->RoleCameraLocalPosition(), (Vector3{50.0f, SceneDefine::CAMERA_ROLE_HEIGHT_DISTANCE,
                                                          40.0f / SceneDefine::SCALE_Z - camera->CAM_DIS()}));
    // The outer position is the role's times 100: 50 gives 5000 and 40 gives 4000.
    EXPECT_EQ(camera->LocalPosition(), (Vector3{5000.0f, SceneDefine::CAMERA_HEIGHT_DISTANCE, 4000.0f}));
    EXPECT_FLOAT_EQ(camera->RoleCam()->orthographicSize, SceneDefine::CAMERA_SIZE);
}

} // namespace
