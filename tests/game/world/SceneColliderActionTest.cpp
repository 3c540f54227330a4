// The collider actions over real shader bundles: an object the own role stands behind (edges included)
// is drawn with the in-front shader and recorded once, one step out gives it the terrain shader back, an
// object of another view zone or without an engine object is never switched, and a (0, 0) reference
// point is read afresh each frame. The engine-scene action loads the scene named after the rule's map.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/GameSceneSlot.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/SceneItemColliderAction.h"
#include "game/world/scene/SceneLoadAllActionInEditor.h"
#include "game/world/SceneRoleColliderAction.h"
#include "game/world/SceneTool.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Material.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/resource/ResourceTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::DynamicSceneObj;
using CorvaGame::SceneDefine;
using CorvaGame::SceneItemColliderAction;
using Platform::Engine::MeshRenderer;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

constexpr const char* kInFront = "Item/InFront";
constexpr const char* kTerrain = "Unlit/Texture";

class SceneColliderActionTest : public ResourceTest::ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
        Platform::Engine::Screen::SetResolution(1280, 720);
        // 160 by 128 tiles: a picture grid of 10 by 8 zones of 2.56 world units.
        scene.Data().LogicData().SetTileXZ(160, 128);
        scene.Data().LogicData().SetMapTileXZ(160, 128);
        scene.InitMapData(SceneDefine::CAMERA_SIZE);
        CorvaGame::GameSceneSlot::SetCurrent(&scene);
        self = CorvaTest::OwnRole::Make();
        ASSERT_NE(self, nullptr);
        Stand(2.0F, 2.0F);
        AddShader(SceneItemColliderAction::ITEM_INFRONT_SHADER, "Shader/InFront", kInFront);
        AddShader(SceneDefine::TERRAIN_SHAER_RES_KEY, "Shader/Terrain", kTerrain);
        flag = SceneObject::Create("DynamicObjs")->AddComponent<CorvaGame::SceneDynamicObjsFlag>();
    }
    void TearDown() override
    {
        task.reset();
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::GameSceneSlot::SetCurrent(nullptr);
        CorvaGame::Client::Instance().Release();
        CorvaTest::OwnRole::Forget();
        ResourceFixture::TearDown();
    }

    void AddShader(int32_t key, const std::string& path, const std::string& name)
    {
        auto row = AddBundle(key, path, "Assets/" + path + ".shader",
                             {{"shader", name, "name=" + name + "\nrenderQueue=2000\n"}});
        row->Type = CorvaFramework::AssetType::Shader;
    }

    // An object with its engine object drawn with the terrain look; footprint from the reference point
    // (grid units) to position + scale / 2.
    DynamicSceneObj& AddItem(Vector2 refPoint, Vector3 position, Vector3 scale, std::vector<int32_t> zones,
                             bool withObject = true)
    {
        DynamicSceneObj item;
        item.ItemRefPoint = refPoint;
        item.m_Position = position;
        item.m_Scale = scale;
        item.m_ZoneIndex = std::move(zones);
        if (withObject)
        {
            SceneObject* object = SceneObject::Create("item" + std::to_string(flag->m_Objs.size()));
            auto* renderer = object->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(std::make_shared<Platform::Engine::Material>("item", kTerrain));
            item.GO = Platform::Engine::ObjectRef<SceneObject>(object);
        }
        flag->m_Objs.push_back(std::move(item));
        return flag->m_Objs.back();
    }

    static std::string ShaderOf(const DynamicSceneObj& item)
    {
        auto* renderer = item.GO.Get()->GetComponent<MeshRenderer>();
        return renderer->GetMaterial()->ShaderName();
    }

    // Starts the item action in a task of its own and waits for both shaders.
    void StartItemAction(bool waitForShaders = true)
    {
        task = std::make_shared<CorvaGame::SceneTaskLoader>();
        action = std::make_shared<SceneItemColliderAction>();
        task->AddAction(action, CorvaGame::TaskRuleFactory::Instance().EmptyRule());
        task->Start();
        if (waitForShaders)
        {
            ASSERT_TRUE(StepUntil([&] { return action->InFrontShader() && action->TerrainSliceShader(); }));
        }
    }
    // The own role's model placed at a local position (world units).
    void Stand(float x, float z) { self->Model()->SetLocalPositionXZ(x, z); }
    void Frame()
    {
        Step();
        task->OnUpdate();
    }

    // The own role as the role manager makes it, asked through the production scene hooks.
    CorvaTest::OwnRole ownRole;
    CorvaTest::CDebugCapture log;
    CorvaGame::GameScene scene;
    CorvaGame::SceneDynamicObjsFlag* flag = nullptr;
    CorvaGame::Role* self = nullptr;
    std::shared_ptr<CorvaGame::SceneTaskLoader> task;
    std::shared_ptr<SceneItemColliderAction> action;
};

TEST_F(SceneColliderActionTest, StandingBehindKeepsOneRecordAndOneStepOutSwitchesBackAtOnce)
{
    // Footprint (1.6, 1.6) to (2.4, 2.4), in zone 0; the second object is in zone 0 too but elsewhere.
    AddItem({10, 10}, {2.0F, 0.0F, 2.0F}, {0.8F, 0.8F, 1.0F}, {0});
    AddItem({0, 14}, {0.5F, 0.0F, 2.5F}, {0.4F, 0.4F, 1.0F}, {0});
    StartItemAction();
    EXPECT_TRUE(log.Contains("物件层级检测开始运行..."));
    EXPECT_TRUE(log.Contains(">>>>>>>>物件着色器加载完成1"));
    EXPECT_TRUE(log.Contains(">>>>>>>>物件着色器加载完成2"));
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        EXPECT_EQ(action->PreShowInFrontItem(), (std::vector<int32_t>{0})) << "frame " << i;
    }
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kInFront);
    EXPECT_EQ(ShaderOf(flag->m_Objs[1]), kTerrain);
    EXPECT_EQ(flag->m_Objs[0].ItemRefPointPixPos,
              (Vector2{10 * SceneDefine::GRID_SIZE_DISTANCE, 10 * SceneDefine::GRID_SIZE_DISTANCE}));

    Stand(2.5F, 2.0F);
    Frame();
    EXPECT_TRUE(action->PreShowInFrontItem().empty());
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kTerrain);

    // Without an own role nothing changes; the next own role, where its model is placed, does.
    Stand(2.0F, 2.0F);
    CorvaTest::OwnRole::DeleteRoles();
    Frame();
    EXPECT_TRUE(action->PreShowInFrontItem().empty());
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kTerrain);
    self = CorvaTest::OwnRole::Make();
    ASSERT_NE(self, nullptr);
    Frame();
    EXPECT_TRUE(action->PreShowInFrontItem().empty()) << "its model is not placed yet";
    Stand(2.0F, 2.0F);
    Frame();
    EXPECT_EQ(action->PreShowInFrontItem(), (std::vector<int32_t>{0}));
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kInFront);
}

TEST_F(SceneColliderActionTest, TheFootprintsEdgesCountAsBehindAndJustPastThemDoesNot)
{
    AddItem({10, 10}, {2.0F, 0.0F, 2.0F}, {0.8F, 0.8F, 1.0F}, {0});
    StartItemAction();
    Vector2 lower;
    CorvaGame::SceneTool::ConvertFromGridToPos2({10, 10}, lower);
    const float upper = 2.0F + 0.8F * 0.5F;
    const float above = std::nextafter(upper, std::numeric_limits<float>::infinity());
    const float below = std::nextafter(lower.x, 0.0F);
    struct Case
    {
        float x;
        float z;
        bool behind;
    };
    const Case cases[] = {
        {lower.x, lower.y, true}, {upper, upper, true},   {lower.x, upper, true}, {upper, lower.y, true},
        {2.0F, 2.0F, true},       {above, 2.0F, false},   {2.0F, above, false},   {below, 2.0F, false},
        {2.0F, below, false},     {lower.x, upper, true},
    };
    for (const Case& c : cases)
    {
        Stand(c.x, c.z);
        Frame();
        EXPECT_EQ(ShaderOf(flag->m_Objs[0]), c.behind ? kInFront : kTerrain) << c.x << ", " << c.z;
        EXPECT_EQ(action->PreShowInFrontItem().size(), c.behind ? 1u : 0u) << c.x << ", " << c.z;
    }
}

TEST_F(SceneColliderActionTest, AZeroReferencePointIsReadAfreshOtherZonesAndBareObjectsAreNeverSwitched)
{
    // Footprint (0, 0) to (0.8, 0.8) in zone 0.
    AddItem({0, 0}, {0.4F, 0.0F, 0.4F}, {0.8F, 0.8F, 1.0F}, {0});
    // The same footprint, but listed in a zone far from the role's view.
    AddItem({0, 0}, {0.4F, 0.0F, 0.4F}, {0.8F, 0.8F, 1.0F}, {79});
    // The same again, without an engine object.
    AddItem({0, 0}, {0.4F, 0.0F, 0.4F}, {0.8F, 0.8F, 1.0F}, {0}, false);
    StartItemAction();
    Stand(0.3F, 0.3F);
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        EXPECT_EQ(flag->m_Objs[0].ItemRefPointPixPos, Vector2{}) << "recomputed, and still (0, 0)";
    }
    EXPECT_EQ(action->PreShowInFrontItem(), (std::vector<int32_t>{0}));
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kInFront);
    EXPECT_EQ(ShaderOf(flag->m_Objs[1]), kTerrain);
}

TEST_F(SceneColliderActionTest, BeforeTheShadersArriveTheSwitchIsSkippedWithALineButTheRecordKept)
{
    AddItem({10, 10}, {2.0F, 0.0F, 2.0F}, {0.8F, 0.8F, 1.0F}, {0});
    StartItemAction(false);
    ASSERT_EQ(action->InFrontShader(), nullptr) << "the shaders arrive in a later frame";
    task->OnUpdate();
    EXPECT_TRUE(log.Contains("m_InFrontShader 为空！！！！！！"));
    EXPECT_EQ(action->PreShowInFrontItem(), (std::vector<int32_t>{0}));
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kTerrain);

    // A stopped action takes no shader that arrives later and switches nothing.
    task->Stop();
    ASSERT_TRUE(StepUntil([&] { return resources->PendingCount() == 0; }));
    task->OnUpdate();
    EXPECT_EQ(action->InFrontShader(), nullptr);
    EXPECT_EQ(ShaderOf(flag->m_Objs[0]), kTerrain);
}

TEST_F(SceneColliderActionTest, TheRoleColliderAnnouncesItselfAndTheEditorActionLoadsTheMapsEngineScene)
{
    auto roleTask = std::make_shared<CorvaGame::SceneTaskLoader>();
    auto roleCollider = std::make_shared<CorvaGame::SceneRoleColliderAction>();
    roleTask->AddAction(roleCollider, CorvaGame::TaskRuleFactory::Instance().EmptyRule());
    roleTask->Start();
    roleTask->OnUpdate();
    EXPECT_TRUE(log.Contains("人物-物件层级检测开始运行..."));
    EXPECT_EQ(roleCollider->DynamicObjFlag(), flag);
    EXPECT_EQ(roleCollider->State, CorvaGame::TaskState::TS_START);

    auto editorTask = std::make_shared<CorvaGame::SceneTaskLoader>();
    auto editor = std::make_shared<CorvaGame::SceneLoadAllActionInEditor>();
    editorTask->AddAction(editor, std::make_shared<CorvaGame::SimpleSceneRule>("map_editor", ""));
    editorTask->Start();
    ASSERT_NE(editor->Operation(), nullptr);
    ASSERT_TRUE(StepUntil([&] { return editor->Operation()->IsDone(); }));
    EXPECT_EQ(Platform::Engine::SceneManager::ActiveSceneName(), "map_editor");
    editorTask->OnUpdate();
    EXPECT_EQ(editor->State, CorvaGame::TaskState::TS_START) << "it never reports its end";
}

} // namespace
