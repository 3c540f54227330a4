// The content of a running map against real bundles through the resource module and the model pool: the
// dynamic-object flag and its zone index, the shelter test, the scene effects with their class-wide
// switch, the jump point markers on open ground and under shelter, and the items on the ground with
// their binding, their click passed on and the walk to a pick-up.

#include <algorithm>
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/LayerModule.h"
#include "framework/model/CGameObject.h"
#include "framework/model/ModelPool.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RolePathfinding.h"
#include "game/settings/SettingsServices.h"
#include "game/settings/SystemSettingManager.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneDynamicLoadAction.h"
#include "game/world/SceneEffectLoadAction.h"
#include "game/world/SceneItem.h"
#include "game/world/SceneLoadJumpPointAction.h"
#include "game/world/SceneTool.h"
#include "game/world/WorldServices.h"
#include "game/world/scene/GameScene.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneData.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/scene/SceneEffectObjsFlag.h"
#include "game/world/scene/TaskAdapter.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/testkit/WorldDriver.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/framework/resource/ResourceTestSupport.h"
#include "tests/game/world/OwnRoleSupport.h"
#include "tests/platform/testkit/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaFramework::ModelPool;
using CorvaFramework::Tile;
using CorvaGame::DynamicSceneObj;
using CorvaGame::Managers;
using CorvaGame::SceneDefine;
using CorvaGame::SceneEffectLoadAction;
using CorvaGame::SceneTool;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector3;

// The map's row id. SetUp puts a row with this id and the name "map_harbour" in the map pool, and
// LoadScene then asks for it by that name.
constexpr uint16_t kMap = 3;
// The effect and dynamic-object rows are keyed by this scene name, not by the map's row id, so
// SetUp writes it into the scene data. A row added under another name would count as no row.
constexpr const char* kScene = "harbour_scene";
// Resource keys of the test bundles. The scene records and items carry them as text, so the code
// under test has to parse them back to numbers before it can load.
constexpr int32_t kFountain = 8101;
constexpr int32_t kLamp = 8102;
constexpr int32_t kDrop = 8201;
// 48 by 32 tiles: 3 by 2 picture zones.
constexpr int32_t kTilesX = 48;
// Map rows count from the top and grid rows from the bottom, so the tests turn one into the other
// with kTilesZ - 1 - row. Map row 4 is grid row 31 - 4 = 27.
constexpr int32_t kTilesZ = 32;

// Builds a whole client around a map forced into the running state, with bundles served by the
// base fixture. The framework comes up in the constructor and the game in SetUp; TearDown takes
// them down in the opposite order. Much of the state is class-wide or held in singletons, so
// whatever a test adds there must also be cleared in TearDown.
class SceneContentLoadTest : public ResourceTest::BundleFixture
{
protected:
    SceneContentLoadTest()
    {
        CorvaFramework::RegisterKernelModules();
        // The budgeted module has to be registered before OnInitialization and OnCreate bring the
        // modules up. Resources() depends on this concrete type: with another resource module its
        // cast would give null.
        CorvaFramework::FrameworkFactory::RegisterModule(
            "CorvaFramework.ResourceModule",
            []
            {
                return std::unique_ptr<CorvaFramework::IModule>(
                    std::make_unique<ResourceTest::BudgetedResourceModule>());
            });
        CorvaFramework::Framework::Instance().OnInitialization();
        // OnCreate is a coroutine, so it needs the harness to step it. The flag is set after the
        // co_await, which means it turns true once creation has run to its end and not when it was
        // merely started.
        CorvaFramework::CoroutineUtility::Instance()->StartRoutine(
            [this]() -> Platform::Routine
            {
                co_await CorvaFramework::Framework::Instance().OnCreate();
                started = true;
            });
        harness.RunUntil([this] { return started; }, 20);
        // A constructor cannot use the ASSERT macros, so a missing resource module is passed over
        // here and reported by the assertion at the start of SetUp.
        if (auto* resources = CorvaFramework::Modules::Resource())
        {
            resources->SetBundleModule(module.get());
        }
    }
    // The order matters: services are registered before the client starts, the bundles and the map
    // row exist before LoadScene, and the tile sizes are set before InitMapData. A failed
    // assertion leaves SetUp early, so later members such as self may still be null then.
    void SetUp() override
    {
        BundleFixture::SetUp();
        ASSERT_NE(CorvaFramework::Modules::Resource(), nullptr);
        CorvaGame::RegisterWorldServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(Managers::Scene(), nullptr);
        for (const auto& [key, name] :
             std::vector<std::pair<int32_t, std::string>>{{kFountain, "fountain"},
                                                          {kLamp, "lamp"},
                                                          {kDrop, "drop"},
                                                          {SceneDefine::JUMP_POINT_RESKEY, "jump_open"},
                                                          {SceneDefine::JUMP_POINT_RESKEY2, "jump_shelter"}})
        {
            // Each template is a root with one child. Key 8101 gives the asset
            // "Assets/Effect/fountain.template" with the nodes "fountain" and "fountain/glow". The
            // child is there for the layer checks, which tell the instance's root from the objects
            // below it.
            AddBundle(key, "Effect/" + name, "Assets/Effect/" + name + ".template",
                      {{"template", name, name + "|Transform\n" + name + "/glow|Transform"}});
        }
        auto row = std::make_shared<map>();
        row->Id = kMap;
        row->KeyName = "map_harbour";
        mapDataPool::Instance().Add(kMap, row);
        // The row's load goes no further without files; the map is made running by hand.
        Managers::Scene()->LoadScene("map_harbour", {});
        // The scene data is reached through the scene that LoadScene has just made current, so
        // these lines cannot move above that call.
        CorvaGame::SceneData& data = Managers::Scene()->Scene()->Data();
        data.SetSceneName(kScene);
        data.LogicData().SetTileXZ(kTilesX, kTilesZ);
        data.LogicData().SetMapTileXZ(kTilesX, kTilesZ);
        // Takes the sizes set just above, so it has to follow them. 48 by 32 tiles at 16 tiles a
        // zone side give the zones 0 to 2 in the lower row and 3 to 5 in the upper one.
        Managers::Scene()->Scene()->InitMapData(Managers::Scene()->CameraSize());
        Managers::Scene()->SetState(SceneDefine::SceneState::Running);
        // The own role is placed at tile (1, 1) once the scene is running. Tests that need another
        // role state call Into again and use the pointer it returns.
        self = CorvaTest::OwnRole::Into(CorvaTest::OwnRole::State::Placed, Tile{1, 1});
        ASSERT_NE(self, nullptr);
    }
    // The effect list and its switch are class-wide and would reach the next test, so they are
    // reset first, the switch back to shown. Roles go while the client still lives, the client
    // before the framework, and the base fixture with its bundles last.
    void TearDown() override
    {
        SceneEffectLoadAction::ClearEffectData();
        SceneEffectLoadAction::SetIsShowEffect(true);
        CorvaTest::OwnRole::DeleteRoles();
        CorvaGame::Client::Instance().Release();
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaTest::OwnRole::Forget();
        ModelPool::Clear();
        // The table pools are singletons. A row left here would be found by the next test, which
        // uses the same scene name and may count on there being no row.
        for (CorvaFramework::IDataPool* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &mapDataPool::Instance(), &jumpDataPool::Instance(),
                 &SceneEffectItemConfigDataPool::Instance(), &SceneDynamicItemConfigDataPool::Instance()})
        {
            pool->Clear();
        }
        CorvaFramework::Framework::Instance().Release();
        CorvaFramework::FrameworkFactory::UnregisterModule("CorvaFramework.ResourceModule");
        CorvaTest::UnregisterKernelModules();
        BundleFixture::TearDown();
    }

    // Starts an action on its own, outside the map's task list, with no owning task. Without a
    // rule it gets the shared empty one. Nothing is stepped here, so an asset the action asks for
    // arrives during the caller's later steps, and the caller keeps the pointer if it wants to
    // stop or update the action.
    template <class Action>
    std::shared_ptr<Action> Start(std::shared_ptr<CorvaGame::ITaskRule> rule = nullptr)
    {
        auto action = std::make_shared<Action>();
        action->Init(nullptr, rule != nullptr ? rule : CorvaGame::TaskRuleFactory::Instance().EmptyRule());
        action->Start();
        return action;
    }
    // Gives access to the load budget. Tests set it to 0 to hold assets back and to 100 to let
    // them through, which makes "still loading" a state they can rely on.
    static ResourceTest::BudgetedResourceModule* Resources()
    {
        return dynamic_cast<ResourceTest::BudgetedResourceModule*>(CorvaFramework::Modules::Resource());
    }
    // Searches the top level of the scene and returns the first match, or null. Models hanging
    // below a parent are not found, which the tests use to tell a bound model from a loose one.
    static SceneObject* Root(std::string_view name)
    {
        for (SceneObject* root : Platform::Engine::SceneManager::RootObjects())
        {
            if (root->Name() == name)
            {
                return root;
            }
        }
        return nullptr;
    }
    // Finds or creates, so a second call with the same name gives the same root again and not a
    // twin. StartDynamic counts on this when a test calls it twice.
    static SceneObject* Node(std::string_view name)
    {
        SceneObject* node = Root(name);
        return node != nullptr ? node : SceneObject::Create(std::string(name));
    }
    // The key is text on purpose, so that a test can pass one that is no number. Position (1, 0,
    // 2) and scale (2, 2, 1) are fixed values which the effect test reads back from the loaded
    // object.
    static std::shared_ptr<SceneDynamicItemData> Record(const std::string& name, const std::string& key,
                                                        std::vector<int32_t> zones, int32_t layer = -1)
    {
        auto record = std::make_shared<SceneDynamicItemData>();
        record->m_ObjName = name;
        record->m_Active = true;
        record->m_Layer = layer;
        record->m_Position = {1.0f, 0.0f, 2.0f};
        record->m_Scale = {2.0f, 2.0f, 1.0f};
        record->m_TemplateKey = key;
        record->m_ZoneIndex = std::move(zones);
        return record;
    }
    // Stores one row for the scene, with the records in the given order. That order is also the
    // index under which DynamicShowItems is asked later.
    static void AddEffects(const std::vector<std::shared_ptr<SceneDynamicItemData>>& records)
    {
        auto row = std::make_shared<SceneEffectItemConfig>();
        row->SceneName = kScene;
        row->TerrainDynData = records;
        SceneEffectItemConfigDataPool::Instance().Add(row->SceneName, row);
    }
    // A dynamic object whose footprint is the ground rectangle [x0, x1] by [z0, z1] in zones `zones`.
    static void AddShelterObject(float x0, float x1, float z0, float z1, std::vector<int32_t> zones)
    {
        auto record = std::make_shared<SceneDynamicItemData>();
        record->m_ObjName = "house";
        // The record holds the centre and the extent, with the depth in the scale's second
        // component. The rectangle [1, 2] by [1, 2] becomes position (1.5, 0, 1.5) and scale (1,
        // 1, 1).
        record->m_Position = {(x0 + x1) * 0.5f, 0.0f, (z0 + z1) * 0.5f};
        record->m_Scale = {x1 - x0, z1 - z0, 1.0f};
        // The reference point is the lower-left corner, not the centre, and is multiplied by the
        // grid constant, unlike the position above it.
        record->ItemRefPoint = {x0 * SceneDefine::GRID_SIZE_DISTANCE_X,
                                z0 * SceneDefine::GRID_SIZE_DISTANCE_X};
        record->m_ZoneIndex = std::move(zones);
        auto row = std::make_shared<SceneDynamicItemConfig>();
        row->SceneName = kScene;
        row->TerrainDynData.push_back(record);
        // Clearing first makes a second call replace the object instead of adding one. The running
        // flag keeps its old items until StartDynamic is called again, so both calls belong
        // together.
        SceneDynamicItemConfigDataPool::Instance().Clear();
        SceneDynamicItemConfigDataPool::Instance().Add(row->SceneName, row);
    }
    // Makes sure the root for dynamic objects exists before the action starts, and passes a
    // DynamicObjRule with default data in place of the empty rule. Afterwards the shelter tests
    // see the rows that are in the pool at this moment.
    std::shared_ptr<CorvaGame::SceneDynamicLoadAction> StartDynamic()
    {
        Node(SceneDefine::DYNAMIC_NODE_NAME);
        return Start<CorvaGame::SceneDynamicLoadAction>(
            CorvaGame::TaskRuleFactory::Instance().Create<CorvaGame::DynamicObjRule>(
                CorvaGame::TerrainDynamicObjRuleData{}));
    }
    // Keeps the order of the children, since some tests check the order of creation through it. A
    // null node gives an empty list.
    static std::vector<std::string> ChildNames(SceneObject* node)
    {
        std::vector<std::string> names;
        for (std::size_t i = 0; node != nullptr && i < node->ChildCount(); ++i)
        {
            names.push_back(node->Child(i)->Name());
        }
        return names;
    }
    // Counts the lines that contain the text, not the occurrences: a line holding it twice counts
    // once. Tests compare with exact counts to show that a message was not repeated.
    size_t Logged(const std::string& text) const
    {
        size_t count = 0;
        for (const auto& line : log.Lines())
        {
            count += line.text.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    // The own role comes from the role manager and is asked through the production scene hooks.
    CorvaTest::OwnRole ownRole;
    // Members are built before the constructor's body runs, so the capture also covers the start
    // of the framework and SetUp. Counts from Logged therefore span the whole test up to the call.
    CorvaTest::CDebugCapture log;
    bool started = false;
    // Borrowed, not owned: TearDown deletes the roles, and a test that calls Into again should use
    // the newly returned role.
    CorvaGame::Role* self = nullptr;
};

// The task is taken from the scene as LoadScene built it. Names are checked as one list, so a
// swapped or added action fails here even if each action still works alone.
TEST_F(SceneContentLoadTest, AMapsSecondTaskHoldsItsSixActionsInOrderAndSharesTwoRules)
{
    CorvaGame::ISceneTask* task = Managers::Scene()->Scene()->Adapter().Task("AfterLoadTerrain");
    ASSERT_NE(task, nullptr);
    std::vector<std::string> names;
    for (const auto& action : task->Actions())
    {
        names.push_back(action->Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"DynamicLoadAction", "EffectLoadAction",
                                               "DynamicTerrainLoadAction", "LoadJumpPointAction",
                                               "ShelterLoadAction", "FightTerrainPreLoadAction"}));
    const auto& actions = task->Actions();
    // Guards the fixed indexes below; a shorter list would otherwise be read past its end.
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_NE(std::dynamic_pointer_cast<CorvaGame::DynamicObjRule>(actions[0]->TaskRule()), nullptr);
    // Compares the pointers, not the contents. Two equal but separate rules would fail, because
    // the two actions are meant to work on the same rule state.
    EXPECT_EQ(actions[0]->TaskRule(), actions[1]->TaskRule()) << "the same rule object";
    EXPECT_NE(std::dynamic_pointer_cast<CorvaGame::TerrainLoadRule>(actions[2]->TaskRule()), nullptr);
    EXPECT_EQ(actions[2]->TaskRule(), actions[4]->TaskRule()) << "the same rule object";
    EXPECT_EQ(actions[3]->TaskRule(), CorvaGame::TaskRuleFactory::Instance().EmptyRule());
    EXPECT_EQ(actions[5]->TaskRule(), CorvaGame::TaskRuleFactory::Instance().EmptyRule());
}

TEST_F(SceneContentLoadTest, TheDynamicFlagIndexesItsItemsByZoneAndAMapWithoutARowHasNone)
{
    auto row = std::make_shared<SceneDynamicItemConfig>();
    row->SceneName = kScene;
    // "tree" is item 0 and lies in zones 3 and 4, "house" is item 1 and lies in zone 4. The index
    // thus maps 3 to {0} and 4 to {0, 1}: positions in the item list, in record order, with an
    // item repeated for each of its zones.
    row->TerrainDynData = {Record("tree", "1", {3, 4}), Record("house", "2", {4})};
    SceneDynamicItemConfigDataPool::Instance().Add(row->SceneName, row);
    const auto action = StartDynamic();
    CorvaGame::SceneDynamicObjsFlag* flag = CorvaGame::SceneDynamicObjsFlag::Instance();
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(action->DynamicObjFlag(), flag);
    EXPECT_EQ(flag->m_Zone2ItemIndex, (std::map<int32_t, std::vector<int32_t>>{{3, {0}}, {4, {0, 1}}}));
    ASSERT_EQ(flag->m_Objs.size(), 2u);
    EXPECT_EQ(flag->m_Objs[1].m_ObjName, "house");
    EXPECT_EQ(flag->m_Objs[0].GO.Get(), nullptr) << "the action loads no models";
    EXPECT_EQ(Logged("SceneDynamicLoadAction 跳过动态物件加载..."), 1u);
    // A quarter turn about x lays the flag's local x-y plane on the ground, which fits records
    // that keep their depth in the scale's y.
    EXPECT_EQ(flag->GetSceneObject().GetTransform().localEulerAngles().x, 90.0f);

    // The new flag may take the freed one's address: replaced is gone or another object.
    const Platform::Engine::ObjectRef<CorvaGame::SceneDynamicObjsFlag> old(flag);
    // With the pool empty, the second start finds no row for the scene. It still has to leave a
    // flag, only one without items, so that the old map's objects are not used for the new one.
    SceneDynamicItemConfigDataPool::Instance().Clear();
    StartDynamic();
    ASSERT_NE(CorvaGame::SceneDynamicObjsFlag::Instance(), nullptr);
    EXPECT_TRUE(!old.IsAlive() || CorvaGame::SceneDynamicObjsFlag::Instance() != flag)
        << "the old flag was replaced";
    EXPECT_TRUE(CorvaGame::SceneDynamicObjsFlag::Instance()->m_Objs.empty());
    EXPECT_EQ(Logged(std::string("读取场景物件配置失败：") + kScene), 1u);
    // The skip message comes on both starts, with a row and without one, so the total is now two
    // while the failure to read the row was logged once.
    EXPECT_EQ(Logged("SceneDynamicLoadAction 跳过动态物件加载..."), 2u);
}

TEST_F(SceneContentLoadTest, AShelterCoversAPointInsideItsFootprintInItsZonesOnly)
{
    // No dynamic action has run yet, so there is nothing to ask. The answer has to be "not
    // sheltered" and not a failure.
    EXPECT_FALSE(SceneTool::IsUnderSceneShelter(Vector3{1.0f, 0.0f, 1.0f}, 0.8f)) << "no flag";
    // Zone 0 is ground [0, 2.56) by [0, 2.56).
    AddShelterObject(1.0f, 2.0f, 1.0f, 2.0f, {0});
    StartDynamic();
    struct Case
    {
        const char* name;
        Vector3 point;
        float radius;
        bool sheltered;
    };
    // The points are in ground units and the footprint is [1, 2] by [1, 2]. The edge counts as
    // inside, as the corner with radius 0 shows. From x = 0.5 the gap to the left edge is 0.5, so
    // a radius of 0.1 falls short and 0.6 reaches it.
    const std::vector<Case> cases = {
        {"inside", {1.5f, 0, 1.5f}, 0.0f, true},
        {"on the lower-left corner", {1.0f, 0, 1.0f}, 0.0f, true},
        {"left of it", {0.5f, 0, 1.5f}, 0.1f, false},
        {"left of it, reached by the radius", {0.5f, 0, 1.5f}, 0.6f, true},
        {"below it, reached diagonally", {0.9f, 0, 0.9f}, 0.09f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SceneTool::IsUnderSceneShelter(c.point, c.radius), c.sheltered);
    }
    EXPECT_TRUE(SceneTool::IsUnderSceneShelter(Tile{9, 9}, 0.0f)) << "tile (9, 9) is at ground (1.44, 1.44)";
    // Tile (20, 9) is at ground x = 20 * 0.16 = 3.2, beyond the right edge at 2 and already in
    // zone 1, where nothing is listed.
    EXPECT_FALSE(SceneTool::IsUnderSceneShelter(Tile{20, 9}, 0.0f));

    // The same footprint listed for another zone shelters nothing here.
    AddShelterObject(1.0f, 2.0f, 1.0f, 2.0f, {1});
    // Needed for the change to count: the flag is rebuilt from the new row. The point (1.5, 1.5)
    // is in zone 0, whose list is now empty, so the footprint is not considered although it covers
    // the point.
    StartDynamic();
    EXPECT_FALSE(SceneTool::IsUnderSceneShelter(Vector3{1.5f, 0.0f, 1.5f}, 0.0f));
}

TEST_F(SceneContentLoadTest, EffectsSwitchedOffBeforeTheLoadAppearWhenSwitchedOn)
{
    // The three records test three things: an explicit layer of 7, the default of -1, and a key
    // that starts like a number but is not one. "12ab" must be refused as a whole and not read as
    // 12.
    AddEffects({Record("fountain", std::to_string(kFountain), {0}, 7),
                Record("lamp", std::to_string(kLamp), {0}), Record("broken", "12ab", {0})});
    // The system settings' switch reaches the scene manager.
    CorvaGame::RegisterSettingsServices();
    ASSERT_TRUE(CorvaGame::SystemSettingHooks::Current().SetShowSceneEffect);
    // Goes through the settings hook and not straight to the scene manager, so the test also
    // covers the wiring between the two. The later switches call the manager directly.
    CorvaGame::SystemSettingHooks::Current().SetShowSceneEffect(false);
    EXPECT_FALSE(SceneEffectLoadAction::IsShowEffect());
    SceneObject* node = Node(SceneDefine::EFFECT_NODE_NAME);
    const auto action = Start<SceneEffectLoadAction>();
    EXPECT_EQ(Logged("SceneEffectLoadAction 开始加载特效..."), 1u);
    EXPECT_EQ(Logged("特效模板键不是整数"), 1u) << "the broken key is skipped with one line";
    // The list has an entry for each record, the broken one included, so its size is 3 even though
    // two objects arrive. Both valid entries are waited for because the loads may finish in
    // different steps.
    ASSERT_TRUE(StepUntil(
        []
        {
            return SceneEffectLoadAction::DynamicShowItems().size() == 3 &&
                   SceneEffectLoadAction::DynamicShowItems().at(1).Obj.Get() != nullptr &&
                   SceneEffectLoadAction::DynamicShowItems().at(0).Obj.Get() != nullptr;
        }));
    EXPECT_EQ(ChildNames(node), (std::vector<std::string>{"fountain", "lamp"}));
    SceneObject* fountain = SceneEffectLoadAction::DynamicShowItems().at(0).Obj.Get();
    SceneObject* lamp = SceneEffectLoadAction::DynamicShowItems().at(1).Obj.Get();
    // Switched off, the effects are still loaded and attached, just inactive. That is why
    // switching on below needs no new load and can be checked without a step in between.
    EXPECT_FALSE(fountain->ActiveSelf());
    EXPECT_FALSE(lamp->ActiveSelf());
    EXPECT_EQ(SceneEffectLoadAction::DynamicShowItems().at(2).Obj.Get(), nullptr);
    EXPECT_EQ(fountain->GetTransform().LocalPosition(), (Vector3{1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(fountain->GetTransform().LocalScale(), (Vector3{2.0f, 2.0f, 1.0f}));
    // A layer of 0 or more goes to the objects below the instance only; -1 keeps the asset's layers.
    ASSERT_EQ(fountain->ChildCount(), 1u);
    // The fountain's child takes layer 7 while its root stays on 0; the lamp's record has -1, so
    // its child stays on 0 as well.
    EXPECT_EQ(fountain->Child(0)->Layer(), 7);
    EXPECT_EQ(fountain->Layer(), 0);
    EXPECT_EQ(lamp->Child(0)->Layer(), 0);

    // The switch acts at once on the objects already in the list, which the two checks after it
    // rely on.
    Managers::Scene()->SetShowSceneEffect(true);
    EXPECT_TRUE(fountain->ActiveSelf());
    EXPECT_TRUE(lamp->ActiveSelf());

    // The unload forgets them; the switch outlives the map.
    Managers::Scene()->SetShowSceneEffect(false);
    SceneEffectLoadAction::ClearEffectData();
    EXPECT_TRUE(SceneEffectLoadAction::DynamicShowItems().empty());
    EXPECT_FALSE(SceneEffectLoadAction::IsShowEffect());
    action->Stop();
}

// Covers the two moments at which a load can be overtaken: by the switch, where the late object
// must follow the newest value, and by Stop, where the late asset must not create an object.
TEST_F(SceneContentLoadTest, EffectsFollowASwitchMadeWhileLoadingAndAStoppedLoadLeavesNothing)
{
    AddEffects({Record("fountain", std::to_string(kFountain), {0})});
    SceneObject* node = Node(SceneDefine::EFFECT_NODE_NAME);
    // A budget of 0 holds the asset back, so the switch below surely happens after the start and
    // before the arrival.
    Resources()->budget = 0;
    const auto action = Start<SceneEffectLoadAction>();
    Step(3);
    Managers::Scene()->SetShowSceneEffect(false);
    Resources()->budget = 100;
    // The entry exists from the start of the action and its object follows later. Index 0 can
    // therefore be read with at() before anything has arrived.
    ASSERT_TRUE(
        StepUntil([] { return SceneEffectLoadAction::DynamicShowItems().at(0).Obj.Get() != nullptr; }));
    EXPECT_FALSE(SceneEffectLoadAction::DynamicShowItems().at(0).Obj.Get()->ActiveSelf());

    // The unload stops the map's action and clears the data; the next map's action is stopped before
    // its asset arrives.
    action->Stop();
    SceneEffectLoadAction::ClearEffectData();
    // Destroyed objects leave their parent during a later step, so the children are looked at
    // after stepping and not straight after the clear.
    Step(2);
    EXPECT_TRUE(ChildNames(node).empty()) << "the cleared object was destroyed";
    const auto stopped = Start<SceneEffectLoadAction>();
    // A precondition of the rest: had the asset arrived already, Stop would come too late and the
    // checks below would test something else.
    ASSERT_TRUE(ChildNames(node).empty()) << "the asset is on its way";
    stopped->Stop();
    // Gives the stopped load time to come in. The record's entry is still in the list afterwards,
    // but its object stays null.
    Step(30);
    EXPECT_TRUE(ChildNames(node).empty());
    EXPECT_EQ(SceneEffectLoadAction::DynamicShowItems().at(0).Obj.Get(), nullptr);
}

TEST_F(SceneContentLoadTest, JumpPointsGetMarkersFromTheHighestIdDownUnderShelterInShelterSpace)
{
    // Point 7: left 10, top 20, 5 by 3: marked at cell (12, 21), tested with a radius of 5 cells. The house
    // lies 4.5 cells right of that point, so only the radius reaches it.
    const float g = SceneDefine::GRID_SIZE_DISTANCE;
    // The marked cell is the origin plus half the size in whole numbers: 10 + 5 / 2 = 12 across
    // and 20 + 3 / 2 = 21 down. Half a cell more gives the middle, 12.5 cells, and the flipped row
    // gives 32 - 21 - 1.5 = 9.5 cells.
    const float px = 12.5f * g;
    const float pz = (kTilesZ - 21 - 1.5f) * g;
    // In cells the house spans 17 to 18.5 across and 9 to 10 up. From 12.5 a radius of 5 reaches
    // 17.5, just inside. Points 8 and 9 are marked at 4.5 and 32.5 across, too far away to be
    // reached. Listing all six zones keeps the zone index out of this test.
    AddShelterObject(px + 4.5f * g, px + 6.0f * g, pz - 0.5f * g, pz + 0.5f * g, {0, 1, 2, 3, 4, 5});
    StartDynamic();
    // The ids are added as 7, 9, 8, so a result of 9, 8, 7 can come neither from the order of
    // adding nor from ascending ids.
    for (const auto& [id, left, top] :
         std::vector<std::tuple<uint16_t, uint16_t, uint16_t>>{{7, 10, 20}, {9, 30, 4}, {8, 2, 4}})
    {
        auto row = std::make_shared<jump>();
        row->Id = id;
        row->FromLeft = left;
        row->FromTop = top;
        row->FromWidth = 5;
        row->FromHeight = 3;
        jumpDataPool::Instance().Add(id, row);
    }
    SceneObject* effects = Node(SceneDefine::EFFECT_NODE_NAME);
    effects->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    // The states are reported before the action starts, so it has to pick up what the scene
    // manager remembers. Point 9 is reported closed and still gets a marker.
    Managers::Scene()->OnJumpPointNtf(7, true);
    Managers::Scene()->OnJumpPointNtf(8, true);
    Managers::Scene()->OnJumpPointNtf(9, false);
    const auto action = Start<CorvaGame::SceneLoadJumpPointAction>();
    // The action was started outside the map's task, so the test has to call its Update in every
    // step.
    const auto update = [&] { action->Update(); };
    ASSERT_TRUE(StepUntil(
        [&]
        {
            update();
            return action->JumpPointEffect(7) != nullptr && action->HaveNewLst();
        }));
    // Markers from the highest id down; the two templates are parked inactive with the first.
    const std::vector<std::string> names = ChildNames(effects);
    // Three markers and two templates. The order is marker 9, the two templates, marker 8, marker
    // 7, which the child indexes below spell out.
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "jump_open(Clone)");
    SceneObject* point9 = action->JumpPointEffect(9);
    SceneObject* point8 = action->JumpPointEffect(8);
    SceneObject* point7 = action->JumpPointEffect(7);
    ASSERT_NE(point9, nullptr);
    ASSERT_NE(point8, nullptr);
    EXPECT_EQ(effects->Child(0), point9);
    EXPECT_EQ(effects->Child(3), point8);
    EXPECT_EQ(effects->Child(4), point7);
    EXPECT_FALSE(point9->ActiveSelf()) << "a closed point's marker is off";
    EXPECT_TRUE(point8->ActiveSelf());
    EXPECT_EQ(names[1], "jump_open");
    EXPECT_EQ(names[2], "jump_shelter");
    EXPECT_FALSE(effects->Child(1)->ActiveSelf());
    EXPECT_FALSE(effects->Child(2)->ActiveSelf());

    EXPECT_EQ(point7->Name(), "jump_shelter(Clone)");
    EXPECT_EQ(point7->Child(0)->Layer(), 0);
    const Vector3 shelter = point7->GetTransform().LocalPosition();
    // Shelter space is a hundred times the ground scale, so the 12.5 cells of point 7 appear
    // multiplied by 100, and the marker is raised to half the shelter height and tilted by 60
    // degrees.
    EXPECT_FLOAT_EQ(shelter.x, px * 100.0f);
    EXPECT_FLOAT_EQ(shelter.y, SceneDefine::SHELTER_HEIGHT_DISTANCE * 0.5f);
    EXPECT_NEAR(shelter.z, pz * 100.0f, 1e-2f);
    EXPECT_NEAR(point7->GetTransform().localEulerAngles().x, 60.0f, 1e-3f);
    EXPECT_EQ(point8->Name(), "jump_open(Clone)");
    EXPECT_EQ(point8->Child(0)->Layer(), 20);
    const Vector3 open = point8->GetTransform().LocalPosition();
    // Point 8 stays in ground units: 2 + 5 / 2 = 4, with half a cell 4.5 across. Down it is 4 + 3
    // / 2 = 5, which flips to 32 - 5 - 1.5 = 25.5 rows.
    EXPECT_FLOAT_EQ(open.x, 4.5f * g);
    EXPECT_FLOAT_EQ(open.y, 0.0f);
    EXPECT_FLOAT_EQ(open.z, SceneTool::PosZ(static_cast<float>(kTilesZ - 5) - 1.5f));

    // Closing and reopening switches the same marker.
    Managers::Scene()->OnJumpPointNtf(8, false);
    ASSERT_TRUE(StepUntil(
        [&]
        {
            update();
            return !point8->ActiveSelf() && action->HaveNewLst();
        }));
    Managers::Scene()->OnJumpPointNtf(8, true);
    ASSERT_TRUE(StepUntil(
        [&]
        {
            update();
            return point8->ActiveSelf() && action->HaveNewLst();
        }));
    // The same object and the same number of children show that the marker was switched and not
    // made again for the reopened point.
    EXPECT_EQ(action->JumpPointEffect(8), point8);
    EXPECT_EQ(ChildNames(effects).size(), 5u);
    action->Stop();
}

// Items on the ground, the own role and its walk asked through the production scene hooks.
class SceneItemTest : public SceneContentLoadTest
{
protected:
    // The row is given as a map row counted from the top, as the item's own conversion expects.
    // The guid is fixed at 77, which the walk texts end with.
    std::unique_ptr<CorvaFramework::SceneItem> Item(const std::string& key, int32_t x, int32_t row)
    {
        return std::make_unique<CorvaFramework::SceneItem>(key, "Shell", x, row, 77, 5, 0, 0.8f);
    }
    // The walks to a pick-up the own role's path-finding was asked: "x,z guid".
    static std::vector<std::string> Walks(const CorvaGame::Role* role)
    {
        std::vector<std::string> walks;
        // A test state may have no own role at all; that counts as no walks and lets the caller
        // compare every state in the same way.
        if (role == nullptr || role->Pathfinding() == nullptr)
        {
            return walks;
        }
        const CorvaGame::RolePathfinding& path = *role->Pathfinding();
        for (const std::string& request : path.Requests())
        {
            // rfind with position 0 is a test for the prefix. A move counts as a pick-up walk when
            // the pending end action is PickUpItem with one parameter, so a plain move to the same
            // tile is not reported.
            if (request.rfind("StartAutoMove(", 0) == 0 &&
                path.PendingMoveEndAction() == CorvaGame::MoveEndAction::PickUpItem &&
                path.PendingMoveEndParams().size() == 1)
            {
                // The any_cast asks for exactly uint64_t and throws for any other type, so a guid
                // stored as another integer type fails the test. A result looks like
                // "StartAutoMove(10, 27, False) 77".
                walks.push_back(request + " " +
                                std::to_string(std::any_cast<uint64_t>(path.PendingMoveEndParams()[0])));
            }
        }
        return walks;
    }
};

// Binding needs two things, the effect root with its flag and a running scene. The test supplies
// them one after the other and checks that the model stays unbound until the second is there.
TEST_F(SceneItemTest, AModelLoadedBeforeTheMapRunsIsBoundOnceWithItsRowConvertedOnce)
{
    Managers::Scene()->SetState(SceneDefine::SceneState::LoadFirstView);
    const auto item = Item(std::to_string(kDrop), 10, 4);
    ASSERT_TRUE(StepUntil([&] { return item->ItemObj() != nullptr; }));
    Step(3);
    EXPECT_FALSE(item->IsBound()) << "no effect root, no running scene";
    SceneObject* effects = Node(SceneDefine::EFFECT_NODE_NAME);
    effects->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    Step(3);
    EXPECT_FALSE(item->IsBound());
    Managers::Scene()->SetState(SceneDefine::SceneState::Running);
    Step();
    ASSERT_TRUE(item->IsBound());
    // Map row 4 becomes grid row 32 - 1 - 4 = 27. Converting again would give 31 - 27 = 4, which
    // is what the check after the second BindParent would catch.
    EXPECT_EQ(item->LogicPos(), (Tile{10, kTilesZ - 1 - 4}));
    SceneObject* model = item->ItemObj()->Go();
    EXPECT_EQ(model->GetTransform().Parent(), &effects->GetTransform());
    EXPECT_EQ(model->Layer(), 20);
    EXPECT_EQ(model->GetTransform().LocalPosition(), SceneTool::ChangeLogicToRolePos(10, kTilesZ - 5, 0));
    EXPECT_TRUE(item->IsRoleCamera());
    // The scene manager binds every item again after a map was entered: nothing changes.
    item->BindParent();
    Step(2);
    EXPECT_EQ(item->LogicPos(), (Tile{10, kTilesZ - 1 - 4}));

    // Destroyed, the model goes back to the pool.
    item->Destroy();
    EXPECT_EQ(item->ItemObj(), nullptr);
    // The order of the two tests matters: the model is looked into only if the pool still has it,
    // since otherwise the pointer may no longer be valid.
    EXPECT_FALSE(ModelPool::Has(kDrop, model) && model->ActiveSelf());
}

// The opposite of the open case: the item stays on layer 0, is scaled by 100 and placed in shelter
// space at half the shelter height, tilted by 60 degrees like the sheltered jump marker. The
// shelter has to be in place before the item binds, because binding decides which camera shows it.
TEST_F(SceneItemTest, AnItemUnderAShelterIsShownByTheSceneCameraInShelterSpace)
{
    // Tile (10, 27) in grid rows: ground (1.6, 4.32), zone 3.
    AddShelterObject(1.0f, 2.5f, 4.0f, 4.8f, {3});
    StartDynamic();
    Node(SceneDefine::EFFECT_NODE_NAME)->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    const auto item = Item(std::to_string(kDrop), 10, 4);
    ASSERT_TRUE(StepUntil([&] { return item->IsBound(); }));
    SceneObject* model = item->ItemObj()->Go();
    EXPECT_FALSE(item->IsRoleCamera());
    EXPECT_EQ(model->Layer(), 0);
    EXPECT_EQ(model->GetTransform().LocalScale(), (Vector3{100, 100, 100}));
    EXPECT_EQ(model->GetTransform().LocalPosition(),
              SceneTool::ChangeLogicToScenePos(10, 27, SceneDefine::SHELTER_HEIGHT_DISTANCE * 0.5f));
    EXPECT_NEAR(model->GetTransform().localEulerAngles().x, 60.0f, 1e-3f);
}

TEST_F(SceneItemTest, AClickWalksToTheItemOnlyWhileTheRoleMayMoveAndAKeyThatIsNoNumberLoadsNothing)
{
    Node(SceneDefine::EFFECT_NODE_NAME)->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    const auto item = Item(std::to_string(kDrop), 10, 4);
    ASSERT_TRUE(StepUntil([&] { return item->IsBound(); }));
    auto* trigger = item->ItemObj()->Go()->GetComponent<CorvaFramework::PointerClickTrigger>();
    ASSERT_NE(trigger, nullptr);
    Platform::Engine::PointerEventData click;
    // Holds the converted row: for map row 4 the text is "StartAutoMove(10, 27, False) 77".
    const std::string walk = "StartAutoMove(10, " + std::to_string(kTilesZ - 5) + ", False) 77";
    using State = CorvaTest::OwnRole::State;
    struct Case
    {
        State state;
        bool mayMove;
        bool walks;
    };
    // Each line is a role state, whether its own walking is allowed, and whether a walk is
    // expected. A role that is not yet placed still walks; a missing or deleted one does not, and
    // the click must come through without failing.
    for (const Case& c : {Case{State::Placed, true, true}, Case{State::Placed, false, false},
                          Case{State::NotPlaced, true, true}, Case{State::None, true, false},
                          Case{State::Deleted, true, false}})
    {
        SCOPED_TRACE(std::string(CorvaTest::Name(c.state)) + (c.mayMove ? "" : ", own walking off"));
        CorvaGame::Role* own = CorvaTest::OwnRole::Into(c.state);
        if (own != nullptr && !c.mayMove)
        {
            // Setting this attribute to 1 is what "own walking off" means here: the same placed
            // role that walked in the first case must now refuse.
            own->Attribute()->Set(CorvaGame::RoleAttribute::role_attr::role_off_active_move, 1);
        }
        trigger->OnPointerClick(click);
        EXPECT_EQ(Walks(own), c.walks ? std::vector<std::string>{walk} : std::vector<std::string>{});
    }

    // The key is text without a number, so nothing is requested and one line is logged. The steps
    // give a wrongly started load the time to show itself.
    const auto broken = Item("drop", 1, 1);
    Step(5);
    EXPECT_EQ(broken->ItemObj(), nullptr);
    EXPECT_EQ(Logged("场景物品模型键不是整数"), 1u);
    broken->Destroy();
}

TEST_F(SceneItemTest, AModelArrivingForADestroyedItemGoesBackToThePool)
{
    Resources()->budget = 0;
    auto item = Item(std::to_string(kDrop), 10, 4);
    Step(3);
    // Destroys the item while its model is held back by the budget. The callback that comes later
    // must not touch the item any more.
    item.reset();
    Resources()->budget = 100;
    Step(30);
    // No effect root is made in this test, so a model that was wrongly shown would stand at the
    // top level. An inactive "drop" is allowed there, since the pool may keep it.
    for (SceneObject* root : Platform::Engine::SceneManager::RootObjects())
    {
        EXPECT_FALSE(root->Name() == "drop" && root->ActiveSelf()) << "nothing of the item is shown";
    }
}

// Items on the ground under the client's own world cameras: the own role made by the role manager, its
// camera element's scene and role cameras where the follow step puts them, the production scene hooks.
// A tap where the scene camera shows an item's tile, away from the screen centre, reaches the item
// (shown by the role camera, or by the scene camera under a shelter) and walks there to pick it up.
class SceneItemCameraTest : public SceneContentLoadTest
{
protected:
    // This template carries a box collider, unlike the plain drop, so that a ray from a camera can
    // hit the model.
    static constexpr int32_t kBoxedDrop = 8203;

    // Fixes the screen at 1280 by 720, which the tests use for the centre (640, 360) and the
    // borders. It is set before SetUp places the cameras.
    SceneItemCameraTest() { Platform::Engine::Screen::SetResolution(1280, 720); }
    void SetUp() override
    {
        // A fatal failure inside the base SetUp leaves only that function, so it is passed on
        // here; otherwise the lines below would use a null role.
        ASSERT_NO_FATAL_FAILURE(SceneContentLoadTest::SetUp());
        AddBundle(kBoxedDrop, "Effect/boxed_drop", "Assets/Effect/boxed_drop.template",
                  {{"template", "boxed", "boxed|Transform\nboxed|BoxCollider"}});
        ASSERT_NE(self->Camera(), nullptr);
        // The middle of the 48 by 32 tile map.
        self->Model()->SetLocalPositionXZ(3.84f, 2.56f);
        self->Camera()->OnUpdate();
        scene = Platform::Testkit::WorldDriver::TaggedCamera("MainCamera");
        ASSERT_NE(scene, nullptr);
        Node(SceneDefine::EFFECT_NODE_NAME)->AddComponent<CorvaGame::SceneEffectObjsFlag>();
    }
    void TearDown() override
    {
        // Items hand their models back when destroyed, so they go while the client and the model
        // pool are still up.
        items.clear();
        SceneContentLoadTest::TearDown();
    }
    // Two bound items: one in the open at map (40, 3), guid 77, and one under a shelter at (45, 30), 78.
    void PlaceItems()
    {
        // Map row 30 is grid row 1, so tile (45, 1) is at ground (7.2, 0.16), inside this
        // footprint and in zone 2. The open item at map row 3 is grid row 28, ground (6.4, 4.48),
        // well outside it.
        AddShelterObject(6.9f, 7.5f, 0.05f, 0.5f, {2});
        StartDynamic();
        for (const auto& [x, row, guid] : {std::tuple{40, 3, 77ull}, std::tuple{45, 30, 78ull}})
        {
            items.push_back(std::make_unique<CorvaFramework::SceneItem>(std::to_string(kBoxedDrop), "Shell",
                                                                        x, row, guid, 5, 0, 0.8f));
        }
        // Both items are waited for together, because the camera flag and the final position are
        // settled by the binding.
        ASSERT_TRUE(StepUntil([&] { return items[0]->IsBound() && items[1]->IsBound(); }));
    }
    // Where the scene camera shows a grid tile's ground.
    Platform::Engine::Vector2 TilePoint(Tile grid) const
    {
        return Platform::Testkit::WorldDriver::ScreenPoint(
            *scene, SceneTool::ChangeLogicToScenePos(grid.x, grid.z, 0.0f));
    }

    // Borrowed from the scene and null until SetUp has found it by its tag.
    Platform::Engine::Camera* scene = nullptr;
    std::vector<std::unique_ptr<CorvaFramework::SceneItem>> items;
};

TEST_F(SceneItemCameraTest, ATapWhereTheSceneCameraShowsAnItemsTileReachesItAndWalksThereToPickItUp)
{
    // The camera stands clamped at (1.28, 1.52) over this small map. Map rows 3 and 30 are grid rows 28
    // and 1: the open item shows up right of the screen centre, the sheltered one down right.
    ASSERT_NO_FATAL_FAILURE(PlaceItems());
    const CorvaFramework::SceneItem* open = items[0].get();
    const CorvaFramework::SceneItem* sheltered = items[1].get();
    ASSERT_TRUE(open->IsRoleCamera());
    ASSERT_FALSE(sheltered->IsRoleCamera()) << "under the shelter";
    struct Case
    {
        const CorvaFramework::SceneItem* item;
        uint64_t guid;
    };
    for (const Case& c : {Case{open, 77}, Case{sheltered, 78}})
    {
        SCOPED_TRACE(c.guid);
        const Platform::Engine::Vector2 point = TilePoint(c.item->LogicPos());
        // The tap must be away from the centre, where a wrong camera or projection could still hit
        // by chance. The check after it makes sure that the point is on the screen at all.
        ASSERT_GT((point - Platform::Engine::Vector2{640.0f, 360.0f}).magnitude(), 250.0f);
        ASSERT_TRUE(point.x > 0.0f && point.x < 1280.0f && point.y > 0.0f && point.y < 720.0f);
        // Without this the front request in the second case would still be the first item's walk.
        self->Pathfinding()->ClearRequests();
        const Platform::Testkit::WorldHit hit = Platform::Testkit::WorldDriver::Tap(point);
        EXPECT_TRUE(hit.Reached(*c.item->ItemObj()->Go()));
        ASSERT_FALSE(self->Pathfinding()->Requests().empty());
        EXPECT_EQ(self->Pathfinding()->Requests().front(),
                  "StartAutoMove(" + std::to_string(c.item->LogicPos().x) + ", " +
                      std::to_string(c.item->LogicPos().z) + ", False)");
        EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::PickUpItem);
    }
}

// The click an item takes goes on to what lies behind it on the ray of the own role camera's camera that
// shows it: the role camera's for an item in the open, the scene camera's for one under a shelter. What
// lies in front of the item, and the other camera's hits at the same point, take none.
TEST_F(SceneItemCameraTest, AClickIsPassedOnToWhatLiesBehindTheItemThroughItsCameraOnly)
{
    ASSERT_NO_FATAL_FAILURE(PlaceItems());
    const CorvaFramework::SceneItem* open = items[0].get();
    const CorvaFramework::SceneItem* sheltered = items[1].get();
    Platform::Engine::Camera* role = self->Camera()->RoleCam();
    ASSERT_NE(role, nullptr);
    struct Case
    {
        const CorvaFramework::SceneItem* item;
        bool roleCamera;
    };
    for (const Case& c : {Case{open, true}, Case{sheltered, false}})
    {
        SCOPED_TRACE(c.roleCamera ? "in the open" : "under the shelter");
        ASSERT_EQ(c.item->IsRoleCamera(), c.roleCamera);
        Platform::Engine::Camera& shows = c.roleCamera ? *role : *scene;
        Platform::Engine::Camera& other = c.roleCamera ? *scene : *role;
        const int showsLayer =
            static_cast<int>(c.roleCamera ? CorvaFramework::eLayer::Role : CorvaFramework::eLayer::Default);
        const int otherLayer =
            static_cast<int>(c.roleCamera ? CorvaFramework::eLayer::Default : CorvaFramework::eLayer::Role);
        SceneObject* model = c.item->ItemObj()->Go();
        const Vector3 at = model->GetTransform().Position();
        const Vector3 size = model->GetTransform().LossyScale();
        // Each camera's boxes take the size of the item that camera shows.
        const Vector3 otherSize =
            (c.roleCamera ? sheltered : open)->ItemObj()->Go()->GetTransform().LossyScale();
        // The point is computed with the camera that shows the item. The two cameras can put the
        // same model at different places on the screen.
        const Platform::Engine::Vector2 point = Platform::Testkit::WorldDriver::ScreenPoint(shows, at);
        // Boxes the item's size along the ray: halfway to the camera, and as far behind the item.
        const Vector3 forward = shows.GetSceneObject().GetTransform().forward();
        // The distance along the viewing direction, not the straight distance. Half of it is used
        // as the offset to both sides of the item.
        const float depth = Vector3::Dot(at - shows.GetSceneObject().GetTransform().Position(), forward);
        // Keeps the boxes clear of the item and of each other: with a largest size of 1 the depth
        // must be over 3, so the centres are more than 1.5 apart.
        ASSERT_GT(depth, 3.0f * std::max({size.x, size.y, size.z}));
        const auto box = [&](const char* name, Vector3 position, int layer)
        {
            SceneObject* object = CorvaTest::NewBox(name, position);
            object->GetTransform().SetLocalScale(layer == showsLayer ? size : otherSize);
            object->SetLayer(layer);
            return object;
        };
        SceneObject* behind = box("behind", at + forward * (depth * 0.5f), showsLayer);
        SceneObject* before = box("before", at - forward * (depth * 0.5f), showsLayer);
        // The third box goes where the other camera's ray through the same screen point meets
        // height 0, so both cameras have something to hit under one click.
        const std::optional<Vector3> ground = Platform::Testkit::WorldDriver::GroundPoint(other, point, 0.0f);
        ASSERT_TRUE(ground.has_value());
        SceneObject* elsewhere = box("other camera", *ground, otherLayer);
        // Every box is hit at the point, each through its own camera's ray caster.
        const Platform::Testkit::WorldHit aimed = Platform::Testkit::WorldDriver::Aim(point);
        for (const SceneObject* object :
             std::initializer_list<const SceneObject*>{behind, before, elsewhere, model})
        {
            EXPECT_TRUE(std::any_of(aimed.hits.begin(), aimed.hits.end(),
                                    [&](const Platform::Engine::RaycastResult& hit)
                                    { return hit.sceneObject.Get() == object; }))
                << object->Name();
        }

        self->Pathfinding()->ClearRequests();
        Platform::Engine::PointerEventData click;
        click.position = point;
        // The event is filled in by hand with the item as the current hit and handed straight to
        // its trigger. A click counted on a box can therefore only have come through the item
        // passing it on.
        click.pointerCurrentRaycast.sceneObject = model;
        model->GetComponent<CorvaFramework::PointerClickTrigger>()->OnPointerClick(click);
        EXPECT_EQ(CorvaTest::Clicks(behind), 1);
        EXPECT_EQ(CorvaTest::Clicks(before), 0) << "what lies in front of the item is not behind it";
        EXPECT_EQ(CorvaTest::Clicks(elsewhere), 0) << "the other camera's hit";
        // Passing the click on must not replace the item's own reaction: the walk to the pick-up
        // is still asked for.
        ASSERT_FALSE(self->Pathfinding()->Requests().empty());
        EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::PickUpItem);
        for (SceneObject* object : {behind, before, elsewhere})
        {
            // Removed at once and not at the end of a step, since the next case follows directly
            // and its rays could still hit these boxes.
            Platform::Engine::Object::DestroyImmediate(object);
        }
    }
}

} // namespace
