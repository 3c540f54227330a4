// The scene collider on the own role over a registry of dynamic scene items built here: the registry
// appearing forces a test, the bounds are inclusive, leaving the last item brings the role back once,
// a fight stops the tests, a reference point on an axis is worked out again on every test, and the
// interval follows the frame rate.

#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/ProfilerModule.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleModel.h"
#include "game/role/core/RoleSceneCollider.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/SceneDynamicObjsFlag.h"
#include "game/world/SceneTool.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::DynamicSceneObj;
using CorvaGame::eRoleEleInternalMessage;
using CorvaGame::Role;
using CorvaGame::RoleSceneCollider;
using CorvaGame::SceneDefine;
using CorvaGame::SceneDynamicObjsFlag;
using CorvaGame::SceneTool;
using CorvaTest::RoleMap;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// The transparency the model reports to the other elements.
class AlphaRecorder : public CorvaGame::RoleElement
{
public:
    void OnInitialization() override
    {
        RegisterInternalMessage(eRoleEleInternalMessage::MaterialAlphaChange);
    }
    void OnInternalMessage(eRoleEleInternalMessage /*id*/, const std::string& data) override
    {
        alphas.push_back(data);
    }

    std::vector<std::string> alphas;
};

// An item whose rectangle runs from the reference cell to the far corner.
DynamicSceneObj Item(Vector2 refCell, Vector2 corner)
{
    DynamicSceneObj item;
    item.ItemRefPoint = refCell;
    item.m_Scale = {2.0f, 2.0f, 1.0f};
    item.m_Position = {corner.x - 1.0f, 0.0f, corner.y - 1.0f};
    return item;
}

int32_t Zone(float x, float z)
{
    return SceneTool::GetRoleStandZoneIndex({x, 0.0f, z});
}

class RoleSceneColliderTest : public CorvaTest::EngineTest
{
protected:
    void SetUp() override
    {
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        self = RoleMap::Open();
        ASSERT_NE(self, nullptr);
        collider = self->SceneCollider();
        ASSERT_NE(collider, nullptr);
        recorder = self->AddElement<AlphaRecorder>();
        ASSERT_TRUE(SceneTool::IsInMySceneView(RoleMap::SelfX, RoleMap::SelfZ));
    }
    void TearDown() override
    {
        RoleMap::Close();
        modules.reset();
        EngineTest::TearDown();
    }

    // A registry on the map's node with the items, each listed in the zone of the own role's place.
    SceneDynamicObjsFlag& Registry(std::vector<DynamicSceneObj> items)
    {
        auto* flag =
            Platform::Engine::SceneObject::Create("DynamicObjs")->AddComponent<SceneDynamicObjsFlag>();
        EXPECT_EQ(SceneDynamicObjsFlag::Instance(), flag);
        flag->m_Objs = std::move(items);
        for (int32_t i = 0; i < static_cast<int32_t>(flag->m_Objs.size()); ++i)
        {
            flag->m_Zone2ItemIndex[Zone(RoleMap::SelfX, RoleMap::SelfZ)].push_back(i);
        }
        return *flag;
    }

    // Moves the role and runs one test.
    void TestAt(float x, float z)
    {
        self->Model()->SetLocalPositionXZ(x, z);
        collider->OnFrameUpdate();
    }
    bool Hidden() const { return self->Model()->IsHideInSceneItem(); }

    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    Role* self = nullptr;
    RoleSceneCollider* collider = nullptr;
    AlphaRecorder* recorder = nullptr;
};

TEST_F(RoleSceneColliderTest, BoundsAreInclusiveAndLeavingTheLastItemBringsTheRoleBackOnce)
{
    const float x = RoleMap::SelfX;
    const float z = RoleMap::SelfZ;
    // Two items side by side, the first ending exactly where the role stands.
    const Vector2 cell{x / SceneDefine::GRID_SIZE_DISTANCE - 20.0f,
                       z / SceneDefine::GRID_SIZE_DISTANCE - 20.0f};
    collider->OnFrameUpdate();
    EXPECT_FALSE(Hidden()) << "no registry yet";
    Registry({Item(cell, {x, z}), Item({cell.x + 20.0f, cell.y}, {x + 0.5f, z})});
    struct Step
    {
        const char* name;
        float x;
        float z;
        bool hidden;
    };
    const Step steps[] = {
        {"on the first item's far corner", x, z, true},
        {"into the second item", x + 0.25f, z, true},
        {"on the second item's far corner", x + 0.5f, z, true},
        {"out of the last item", x + 0.5f, z + 0.01f, false},
        {"further out", x + 0.5f, z + 0.5f, false},
        {"still out", x + 0.25f, z + 0.5f, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        ASSERT_EQ(Zone(step.x, step.z), Zone(x, z));
        TestAt(step.x, step.z);
        EXPECT_EQ(Hidden(), step.hidden);
    }
    EXPECT_EQ(recorder->alphas, (std::vector<std::string>{"0.6", "1"}));
    EXPECT_EQ(collider->RoleValidMapZone(), Zone(x, z));
}

TEST_F(RoleSceneColliderTest, AStandingRoleIsTestedAgainOnlyWhenSwitchedAndNotAtAllInAFight)
{
    const float x = RoleMap::SelfX;
    const float z = RoleMap::SelfZ;
    const Vector2 cell{x / SceneDefine::GRID_SIZE_DISTANCE - 10.0f,
                       z / SceneDefine::GRID_SIZE_DISTANCE - 10.0f};
    SceneDynamicObjsFlag& flag = Registry({Item(cell, {x + 0.5f, z + 0.5f})});
    TestAt(x, z);
    ASSERT_TRUE(Hidden());

    // The item shrinks away from the standing role: no test until the switch asks for one.
    flag.m_Objs[0].m_RTAnglePosition = {x - 0.5f, z - 0.5f};
    collider->OnFrameUpdate();
    EXPECT_TRUE(Hidden());
    collider->Switcher(true);
    collider->OnFrameUpdate();
    EXPECT_FALSE(Hidden());
    EXPECT_FALSE(collider->Switcher());

    // In a fight nothing is tested, whatever the role does, and its look stays.
    flag.m_Objs[0].m_RTAnglePosition = {x + 0.5f, z + 0.5f};
    self->Data()->SetIsFight(true);
    collider->Switcher(true);
    TestAt(x + 0.25f, z);
    EXPECT_FALSE(Hidden());
    self->Data()->SetIsFight(false);
    collider->OnFrameUpdate();
    EXPECT_TRUE(Hidden());
    EXPECT_EQ(recorder->alphas, (std::vector<std::string>{"0.6", "1", "0.6"}));
}

TEST_F(RoleSceneColliderTest, AReferencePointOnAnAxisIsWorkedOutOnEveryTestAndAnyOtherOnce)
{
    const float x = RoleMap::SelfX;
    const float z = RoleMap::SelfZ;
    struct Case
    {
        const char* name;
        Vector2 refCell;
        bool hiddenAfterTheItemMoved;
    };
    for (const Case& c :
         {Case{"on the x axis", {0.0f, 300.0f}, false}, Case{"on the z axis", {400.0f, 0.0f}, false},
          Case{"off the axes", {400.0f, 300.0f}, true}})
    {
        SCOPED_TRACE(c.name);
        SceneDynamicObjsFlag& flag = Registry({Item(c.refCell, {x, z})});
        collider->Switcher(true);
        TestAt(x, z);
        ASSERT_TRUE(Hidden());
        const DynamicSceneObj& item = flag.m_Objs[0];
        EXPECT_EQ(item.ItemRefPointPixPos.x, c.refCell.x * SceneDefine::GRID_SIZE_DISTANCE);
        EXPECT_EQ(item.ItemRefPointPixPos.y, c.refCell.y * SceneDefine::GRID_SIZE_DISTANCE);
        EXPECT_EQ(item.m_RTAnglePosition, (Vector2{x, z}));

        // The item moves back; only a point worked out again sees its new corner.
        flag.m_Objs[0].m_Position = {x - 2.0f, 0.0f, z - 2.0f};
        collider->Switcher(true);
        collider->OnFrameUpdate();
        EXPECT_EQ(Hidden(), c.hiddenAfterTheItemMoved);

        self->Model()->RecoverInSceneItem();
        Platform::Engine::Object::DestroyImmediate(&flag.GetSceneObject());
        EXPECT_EQ(SceneDynamicObjsFlag::Instance(), nullptr);
    }
}

TEST_F(RoleSceneColliderTest, TheIntervalIsHalfTheFrameRateAndOneFrameBelowThree)
{
    struct Case
    {
        double frameDelta;
        int fps;
        int interval;
    };
    for (const Case c : {Case{0.5, 2, 1}, Case{1.0 / 60.0, 60, 30}, Case{1.0 / 7.0, 7, 3}})
    {
        SCOPED_TRACE(c.fps);
        harness.Clock().SetFrameDelta(c.frameDelta);
        CorvaFramework::ProfilerModule& profiler = CorvaFramework::ProfilerModule::Instance();
        profiler.Init();
        for (int i = 0; i < 40; ++i)
        {
            harness.Step();
            profiler.Update();
        }
        ASSERT_EQ(profiler.NowFPS(), c.fps);
        Role::Ptr npc = Role::Create(CorvaGame::eRoleType::Npc, 77, false);
        ASSERT_NE(npc->SceneCollider(), nullptr);
        EXPECT_EQ(npc->SceneCollider()->UpdateMode(), CorvaGame::RoleElement::UpdateType::Frame);
        EXPECT_EQ(npc->SceneCollider()->IntervalUpdateFrame(), c.interval);
        Role::Delete(npc);
    }
}

} // namespace
