// Staged movements from "CL" against real LuaJIT on roles over real bundles and clips, on 1/32 s frames
// of the manual clock: the movement with the weapon hidden, its fade into the return movement and the
// weapon shown again, and the own role left alone.

#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/resource/AnimationClipPool.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/RoleAnimation.h"
#include "game/script/GameBindings.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Time.h"
#include "platform/lua/LuaState.h"

#include <memory>

namespace
{

using namespace RoleModelTesting;
using Platform::Engine::WrapMode;

constexpr float kFrame = 1.0f / 32.0f;
constexpr uint64_t kPuppet = 1001;

// Clips of model 1: (movement, resource key, length in seconds).
const std::vector<ClipRow> kClips = {
    {eRoleMovement::STAND_W1, 200, 2.0f},
    {eRoleMovement::WAVE, 204, 2.0f},
    {eRoleMovement::DANCE, 206, 2.0f},
};

// Finds the fixture's roles by id, as the role manager would, with the own role's id.
struct Registry : CorvaGame::IRoleRegistry
{
    std::vector<Role::Ptr>* roles = nullptr;
    uint64_t self = 0;
    Role* FindRole(uint64_t guid) const override
    {
        for (const auto& role : *roles)
        {
            if (role != nullptr && role->ID() == guid)
            {
                return role.get();
            }
        }
        return nullptr;
    }
    uint64_t SelfID() const override { return self; }
    bool IsRoleTypeVisible(eRoleType) const override { return true; }
    void OnSelfNameChange(const std::string&, const std::string&) override {}
};

class StagedMovementScriptTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        AddClips(1, kClips);
        self = AddSelf();
        puppet = Add(eRoleType::Puppet, kPuppet);
        registry.roles = &roles;
        registry.self = self->ID();
        CorvaGame::IRoleRegistry::Install(&registry);
        for (Role* role : {self, puppet})
        {
            role->Model()->SetModel(1);
            ASSERT_TRUE(
                FrameUntil([&] { return role->Animation()->IsMovementPlaying(eRoleMovement::STAND_W1); }));
            // The clips load through a first play, so the staged plays start at once.
            for (eRoleMovement m : {eRoleMovement::WAVE, eRoleMovement::DANCE})
            {
                ASSERT_TRUE(role->Animation()->Play(m));
                ASSERT_TRUE(FrameUntil([&] { return State(role, m) != nullptr; }));
            }
            role->Animation()->Play(eRoleMovement::STAND_W1);
        }
        CorvaGame::BindGameDescription(lua);
    }

    void TearDown() override
    {
        CorvaGame::IRoleRegistry::Uninstall(&registry);
        CorvaFramework::AnimationClipPool::Clear();
        RoleModelFixture::TearDown();
    }

    void Run(const std::string& chunk) { ASSERT_TRUE(lua.DoString(chunk, "test")) << chunk; }

    static Platform::Engine::AnimationState* State(const Role* role, eRoleMovement m)
    {
        return role->Animation()->animation()->GetState(std::to_string(static_cast<int>(m)));
    }
    static float Now() { return static_cast<float>(Platform::Engine::Time::GameTime()); }

    Registry registry;
    Platform::Lua::LuaState lua;
    Role* self = nullptr;
    Role* puppet = nullptr;
};

// Once with a return movement: the movement plays with the weapon hidden, 0.4 s before its end (on the
// tenth-second checks) the return movement takes over in its wrap mode and the weapon shows again.
TEST_F(StagedMovementScriptTest, AMovementPlayedOnceFadesIntoTheReturnMovementAndShowsTheWeapon)
{
    Run("CL.SetPuppetRoleAction(1001, eRoleMovement.WAVE, 1, 0, WrapMode.Once, eRoleMovement.DANCE, "
        "WrapMode.Loop)");
    const float start = Now();
    CorvaGame::RoleAnimation* animation = puppet->Animation();
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::WAVE));
    EXPECT_EQ(State(puppet, eRoleMovement::WAVE)->wrapMode, WrapMode::Once);
    EXPECT_FALSE(puppet->Data()->IsShowingWeapon());

    ASSERT_TRUE(FrameUntil([&] { return animation->IsMovementPlaying(eRoleMovement::DANCE); }));
    const float took = Now() - start;
    EXPECT_GE(took, 2.0f - 0.4f);
    EXPECT_LE(took, 2.0f - 0.4f + 0.1f + 2 * kFrame);
    EXPECT_EQ(State(puppet, eRoleMovement::DANCE)->EffectiveWrapMode(), WrapMode::Loop);
    EXPECT_TRUE(puppet->Data()->IsShowingWeapon());
}

// The defaults (speed 1, from the start, Once, no return movement): the movement plays, nothing follows
// it and the weapon stays hidden; a looped movement takes its speed and start.
TEST_F(StagedMovementScriptTest, WithoutAReturnMovementTheWeaponStaysHidden)
{
    CorvaGame::RoleAnimation* animation = puppet->Animation();
    Run("CL.SetPuppetRoleAction(1001, eRoleMovement.WAVE)");
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::WAVE));
    EXPECT_EQ(State(puppet, eRoleMovement::WAVE)->wrapMode, WrapMode::Once);
    for (int frame = 0; frame < 32 * 3; ++frame)
    {
        Frame();
    }
    EXPECT_FALSE(animation->IsMovementPlaying(eRoleMovement::DANCE));
    EXPECT_FALSE(puppet->Data()->IsShowingWeapon());

    Run("CL.SetPuppetRoleAction(1001, eRoleMovement.DANCE, 2, 0.5, WrapMode.Loop, eRoleMovement.WAVE)");
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::DANCE));
    EXPECT_FLOAT_EQ(State(puppet, eRoleMovement::DANCE)->speed, 2.0f);
    EXPECT_EQ(State(puppet, eRoleMovement::DANCE)->wrapMode, WrapMode::Loop);
    for (int frame = 0; frame < 32 * 3; ++frame)
    {
        Frame();
    }
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::DANCE)) << "a loop has no end to return from";
}

TEST_F(StagedMovementScriptTest, TheOwnRoleIsLeftAlone)
{
    Run("CL.SetPuppetRoleAction(" + std::to_string(self->ID()) +
        ", eRoleMovement.WAVE, 1, 0, WrapMode.Once, eRoleMovement.DANCE) "
        "CL.SetPuppetRoleAction(424242, eRoleMovement.WAVE)");
    EXPECT_TRUE(self->Animation()->IsMovementPlaying(eRoleMovement::STAND_W1));
    EXPECT_TRUE(self->Data()->IsShowingWeapon());
}

} // namespace
