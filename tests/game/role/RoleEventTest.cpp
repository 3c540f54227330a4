// Touches on role models through the world taps of the testkit: the triggers the event element installs
// on a loaded model, the approach walk of the own role, the pass to the roles under the finger and the
// click and use messages on the bus.

#include "game/role/core/RoleEvent.h"

#include "framework/app/KernelModules.h"
#include "framework/base/CoroutineUtility.h"
#include "framework/gui/UIEventTrigger.h"
#include "framework/kernel/FrameworkFactory.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/FightState.h"
#include "game/role/core/IMover.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RolePathfinding.h"
#include "game/role/core/RoleStates.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/testkit/WorldDriver.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using Platform::Testkit::WorldDriver;
using role_attr = CorvaGame::Logic_define::role_attr;

constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kGuide = 3458764513820540929ull;
constexpr uint64_t kGuard = 3458764513820540930ull;

class Registry final : public CorvaGame::IRoleRegistry
{
public:
    explicit Registry(const std::vector<Role::Ptr>& roles) : m_Roles(roles) {}
    Role* FindRole(uint64_t guid) const override
    {
        for (const Role::Ptr& role : m_Roles)
        {
            if (role != nullptr && role->ID() == guid)
            {
                return role.get();
            }
        }
        return nullptr;
    }
    uint64_t SelfID() const override { return kSelf; }
    bool IsRoleTypeVisible(eRoleType) const override { return true; }
    void OnSelfNameChange(const std::string&, const std::string&) override {}

private:
    const std::vector<Role::Ptr>& m_Roles;
};

// The kernel's modules (the bus among them) are made with the resource module of the fixture.
class RoleEventTest : private CorvaTest::KernelModulesFirst, public RoleModelTesting::RoleModelFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleModelFixture::SetUp());
        ASSERT_TRUE(CorvaTest::StartFramework(harness));
        ASSERT_NE(CorvaFramework::Modules::Message(), nullptr);
        CorvaGame::IRoleRegistry::Install(&registry);
        Platform::Engine::Screen::SetResolution(1280, 720);
        for (CorvaGame::GM id : {CorvaGame::GM::ClickRole, CorvaGame::GM::RoleUceEvent})
        {
            CorvaFramework::Modules::Message()->Register(
                id, CorvaFramework::OnMessage(
                        this,
                        [this, id](const CorvaFramework::BaseMessage& m)
                        {
                            heard.push_back(std::string(id == CorvaGame::GM::ClickRole ? "click " : "use ") +
                                            m.Get<std::string>(0) + " [" + m.Get<std::string>(1) + "] " +
                                            std::to_string(m.Get<int32_t>(2)));
                        }));
        }
        self = Place(AddSelf(), 0.0f, 0.0f);
        ASSERT_NE(self->Camera(), nullptr);
        // The role camera looks at the origin, where the roles stand, from ten units away.
        Platform::Engine::Transform& camera = self->Camera()->RoleCam()->GetSceneObject().GetTransform();
        camera.SetPosition(Platform::Engine::Vector3{} - camera.forward() * 10.0f);
    }
    void TearDown() override
    {
        CorvaGame::IRoleRegistry::Uninstall(&registry);
        CorvaGame::FightState::SetFighting(false);
        CorvaGame::RoleEvent::Shared() = {};
        RoleModelFixture::TearDown();
        CorvaTest::UnregisterKernelModules();
    }

    // A role with model 1 at a logic position, loaded, its click box in place.
    Role* Place(Role* role, float x, float z)
    {
        role->Model()->SetModel(1);
        EXPECT_TRUE(
            FrameUntil([&] { return role->Model()->ModelCompleted() && role->Model()->Box() != nullptr; }));
        role->Model()->SetLocalPositionXZ(x, z);
        return role;
    }
    Role* Npc(uint64_t guid, float x, float z, int32_t job)
    {
        Role* role = Add(eRoleType::Npc, guid);
        role->SetTemplateID(7);
        role->Attribute()->Set(role_attr::role_job, job);
        role->Data()->SetIsLimitVisible(true);
        return Place(role, x, z);
    }
    // A touch on the click box of a role, through the role camera; what the bus carried after it.
    std::vector<std::string> Tap(const Role& role)
    {
        const Platform::Engine::BoxCollider* box = role.Model()->Box();
        const Platform::Engine::Vector3 centre =
            box->GetSceneObject().GetTransform().TransformPoint(box->Center());
        const auto hit = WorldDriver::Tap(*self->Camera()->RoleCam(), centre);
        EXPECT_FALSE(hit.hits.empty()) << "the tap reaches the box";
        Step(3);
        return std::exchange(heard, {});
    }
    bool Walking() const { return self->Controller()->CurrentState() == CorvaGame::eRoleState::Walk; }

    Registry registry{roles};
    Role* self = nullptr;
    std::vector<std::string> heard;
};

TEST_F(RoleEventTest, ATapOnAFarNpcWalksUpToItAndANearOneOnlyClicks)
{
    Role* guide = Npc(kGuide, 3.0f, 0.0f, 1);
    EXPECT_EQ(Tap(*guide),
              (std::vector<std::string>{"use 3458764513820540929 [] 3", "use 3458764513820540929 [] 4",
                                        "click 3458764513820540929 [] 5"}));
    EXPECT_TRUE(Walking());
    EXPECT_EQ(self->Pathfinding()->PendingMoveEndAction(), CorvaGame::MoveEndAction::SelectNpc);

    self->Controller()->Idle();
    guide->Model()->SetLocalPositionXZ(1.0f, 0.0f);
    EXPECT_EQ(Tap(*guide),
              (std::vector<std::string>{"use 3458764513820540929 [] 3", "use 3458764513820540929 [] 4",
                                        "click 3458764513820540929 [] 5"}));
    EXPECT_FALSE(Walking());
}

// The approach ends five tiles in front of the NPC, on the side it faces.
TEST_F(RoleEventTest, TheApproachWalkHeadsForTheTileInFrontOfTheNpc)
{
    struct Case
    {
        CorvaGame::eDirection8 facing;
        int32_t dx;
    };
    for (const Case& c : {Case{CorvaGame::eDirection8::Right, 5}, Case{CorvaGame::eDirection8::Left, -5}})
    {
        Role* guide = Npc(kGuide + static_cast<uint64_t>(c.dx + 5), 3.0f, 0.0f, 1);
        guide->Model()->SetDir(c.facing);
        Tap(*guide);
        ASSERT_TRUE(Walking());
        const CorvaGame::IMover* mover = self->Pathfinding()->Mover();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->TargetPos(),
                  (CorvaFramework::Tile{guide->Model()->LogicPosX() + c.dx, guide->Model()->LogicPosZ()}));
        self->Controller()->Idle();
        guide->Model()->SetLocalPositionXZ(60.0f, 60.0f); // out of the next tap's way
    }
}

TEST_F(RoleEventTest, ARoleWithoutAJobNeverWalksAndStackedRolesAreListedInPassOrder)
{
    Role* guard = Npc(kGuard, 3.0f, 0.0f, 0);
    EXPECT_EQ(Tap(*guard),
              (std::vector<std::string>{"use 3458764513820540930 [] 3", "use 3458764513820540930 [] 4",
                                        "click 3458764513820540930 [] 5"}));
    EXPECT_FALSE(Walking());

    // A second role right behind the first: the front one delivers with the other's id.
    Role* guide = Npc(kGuide, 1.0f, 0.0f, 1);
    guard->Model()->SetLocalPositionXZ(1.0f, 0.0f);
    const std::vector<std::string> heardNow = Tap(*guide);
    ASSERT_EQ(heardNow.size(), 3u) << testing::PrintToString(heardNow);
    // Whichever box is in front delivers; the one behind it was recorded by the pass.
    EXPECT_TRUE(heardNow.back() == "click 3458764513820540929 [3458764513820540930] 5" ||
                heardNow.back() == "click 3458764513820540930 [3458764513820540929] 5")
        << heardNow.back();
    EXPECT_TRUE(CorvaGame::RoleEvent::Shared().clickHostId.empty());
    EXPECT_FALSE(CorvaGame::RoleEvent::Shared().isPassEvent);
}

} // namespace

namespace
{

TEST_F(RoleEventTest, ScriptedScenesPileTheIdsUpForTheFirstTouchAfterThemAndFightsTakeNoSceneRoles)
{
    Role* guide = Npc(kGuide, 3.0f, 0.0f, 1);
    CorvaGame::RoleEvent::Shared().IsStoryMode = [] { return true; };
    EXPECT_TRUE(Tap(*guide).empty());
    EXPECT_TRUE(Tap(*guide).empty());
    EXPECT_EQ(CorvaGame::RoleEvent::Shared().clickHostId, "3458764513820540929");
    EXPECT_FALSE(Walking());

    // In a fight only fighters take touches: the scene's roles neither record nor deliver.
    CorvaGame::RoleEvent::Shared().IsStoryMode = nullptr;
    CorvaGame::FightState::SetFighting(true);
    EXPECT_TRUE(Tap(*guide).empty());
    CorvaGame::FightState::SetFighting(false);
    guide->Model()->SetLocalPositionXZ(10.0f, 0.0f);
    Role* guard = Npc(kGuard, 1.0f, 0.0f, 0);
    EXPECT_EQ(Tap(*guard),
              (std::vector<std::string>{"use 3458764513820540930 [3458764513820540929] 3",
                                        "use 3458764513820540930 [] 4", "click 3458764513820540930 [] 5"}));
}

} // namespace

namespace
{

// Fighters stand at small ids; the two lower ones right behind the top one, seen from the role camera.
TEST_F(RoleEventTest, InAFightATapOnStackedFightersGivesTheTopOneWithTheLowerOnesAndNeverWalks)
{
    const Platform::Engine::Vector3 ahead =
        self->Camera()->RoleCam()->GetSceneObject().GetTransform().forward();
    const float length = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    ASSERT_GT(length, 0.0f);
    const auto fighter = [&](uint64_t id, float behind)
    {
        Role* role = Add(eRoleType::Actor, id);
        role->Attribute()->Set(role_attr::role_job, 1);
        role->Data()->SetIsLimitVisible(true);
        return Place(role, 3.0f + behind * ahead.x / length, behind * ahead.z / length);
    };
    Role* top = fighter(101, 0.0f);
    fighter(102, 0.2f);
    fighter(103, 0.4f);
    ASSERT_GT(top->Model()->LocalPosition().x - self->Model()->LocalPosition().x, 1.6f);

    EXPECT_TRUE(Tap(*top).empty()) << "outside a fight fighters take no touches";
    CorvaGame::FightState::SetFighting(true);
    EXPECT_EQ(Tap(*top), (std::vector<std::string>{"use 101 [102,103] 3", "use 101 [102,103] 4",
                                                   "click 101 [102,103] 5"}));
    EXPECT_FALSE(Walking());
    EXPECT_TRUE(CorvaGame::RoleEvent::Shared().clickHostId.empty());
}

} // namespace

namespace
{

// The cameras where the follow step puts them for the own role at the origin (the role camera at its
// 30-degree slant), not where the fixture moved them: roles away from the screen centre and near its
// edges are each the one a tap on them reaches.
TEST_F(RoleEventTest, UnderTheFollowStepsCamerasATapOffCentreReachesTheRoleStandingThere)
{
    self->Camera()->OnMoveCamera({0.0f, 0.0f});
    const Platform::Engine::Camera* camera = self->Camera()->RoleCam();
    ASSERT_TRUE(camera->orthographic);
    EXPECT_NEAR(camera->GetSceneObject().GetTransform().localEulerAngles().x, 30.0f, 1e-3f);
    struct Case
    {
        uint64_t guid;
        float x;
        float z;
    };
    const std::vector<Case> cases = {
        {kGuide, 4.5f, 1.8f}, {kGuard, -5.5f, -2.6f}, {kGuide + 7, 2.0f, -2.9f}, {kGuide + 8, -4.0f, 2.2f}};
    std::vector<Role*> placed;
    for (const Case& c : cases)
    {
        placed.push_back(Npc(c.guid, c.x, c.z, 0));
    }
    const Platform::Engine::Vector2 centre{640.0f, 360.0f};
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(std::to_string(cases[i].guid));
        const Platform::Engine::BoxCollider* box = placed[i]->Model()->Box();
        const Platform::Engine::Vector2 point = WorldDriver::ScreenPoint(
            *camera, box->GetSceneObject().GetTransform().TransformPoint(box->Center()));
        ASSERT_GT((point - centre).magnitude(), 200.0f) << "away from the centre";
        ASSERT_TRUE(point.x > 0.0f && point.x < 1280.0f && point.y > 0.0f && point.y < 720.0f);
        const std::vector<std::string> clicks = Tap(*placed[i]);
        ASSERT_FALSE(clicks.empty());
        EXPECT_EQ(clicks.back(), "click " + std::to_string(cases[i].guid) + " [] 5");
    }
    // Between the roles lies only ground.
    EXPECT_TRUE(WorldDriver::Tap(
                    WorldDriver::ScreenPoint(*camera, {0.5f, 0.0f, -1.0f / CorvaGame::SceneDefine::SCALE_Z}))
                    .hits.empty());
    Step(3);
    EXPECT_TRUE(heard.empty());
}

} // namespace
