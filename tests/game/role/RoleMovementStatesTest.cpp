// The standing and walking states on a real model with its clips: walking plays its clip only once the
// mover is past getting ready, a special idle movement plays looped for one stay in the standing state,
// and the role stands again when the path finder stops.

#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/resource/AnimationClipPool.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RolePathfinding.h"
#include "platform/engine/Animation.h"
#include "tables/scenes.h"

namespace
{

using namespace RoleModelTesting;
using CorvaGame::eRoleState;
using CorvaGame::MoveState;
using CorvaGame::RoleAnimation;
using CorvaGame::RoleController;
using Platform::Engine::WrapMode;

// Stands in for the role's path finder with answers a test sets by hand: both overrides return
// plain fields, so a test writes `state` and `moving` to take the role from getting ready to under
// way to stopped.
class MovingPathfinding : public CorvaGame::RolePathfinding
{
public:
    bool IsMoving() const override { return moving; }
    MoveState MoverState() const override { return state; }

    bool moving = true;
    MoveState state = MoveState::ReadyMove;
};

class RoleMovementStatesTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        AddClips(1, {{eRoleMovement::STAND_W1, 200}, {eRoleMovement::WALK_W1, 202}, {eRoleMovement::DANCE, 206}});
        self = AddSelf();
        // The role's own path finder is removed first, so the scripted one takes its place before
        // any walk is requested.
        self->RemoveElement<CorvaGame::RolePathfinding>();
        pathfinding = self->AddElement<MovingPathfinding>();
        self->Model()->SetModel(1);
        animation = self->Animation();
        controller = self->Controller();
        // Each test starts from a role whose standing clip already plays, so a later wait measures
        // the state change and not the loading.
        ASSERT_TRUE(FrameUntil([&] { return animation->IsMovementPlaying(eRoleMovement::STAND_W1); }));
    }
    void TearDown() override
    {
        // The clip pool is static and would otherwise carry this test's clips into the next one.
        CorvaFramework::AnimationClipPool::Clear();
        RoleModelFixture::TearDown();
    }

    // An animation state is named by its movement's number in decimal. The result can be null,
    // which `Plays` checks for.
    Platform::Engine::AnimationState* State(eRoleMovement m) const
    {
        return animation->animation()->GetState(std::to_string(static_cast<int>(m)));
    }
    // Waits for the engine state as well as the movement, because a test may dereference
    // `State(m)` right afterwards.
    bool Plays(eRoleMovement m)
    {
        return FrameUntil([&] { return animation->IsMovementPlaying(m) && State(m) != nullptr; });
    }

    Role* self = nullptr;
    MovingPathfinding* pathfinding = nullptr;
    RoleAnimation* animation = nullptr;
    RoleController* controller = nullptr;
};

TEST_F(RoleMovementStatesTest, WalkingPlaysItsClipOnceTheMoverIsUnderWay)
{
    controller->Walk(3, 4);
    EXPECT_EQ(pathfinding->Requests(), (std::vector<std::string>{"StartAutoMove(3, 4, False)"}));
    // Four frames in `ReadyMove` give a walking clip that starts too early the chance to show
    // itself.
    for (int i = 0; i < 4; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::STAND_W1)) << "the mover is getting ready";
    pathfinding->state = MoveState::OnMove;
    ASSERT_TRUE(Plays(eRoleMovement::WALK_W1));

    // `state` stays at `OnMove`, so the return to `Idle` comes from `IsMoving` alone.
    pathfinding->moving = false;
    Frame();
    EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
    ASSERT_TRUE(Plays(eRoleMovement::STAND_W1));
}

TEST_F(RoleMovementStatesTest, ASpecialIdleMovementPlaysLoopedForOneStay)
{
    // Leaving the standing state, never entered, already puts the idle movement back.
    animation->MovementWhenIdle(eRoleMovement::DANCE);
    controller->Walk(3, 4);
    EXPECT_EQ(animation->MovementWhenIdle(), eRoleMovement::STAND_W1);

    // The walk above dropped the special movement, so it is set again while walking; the stop then
    // enters the standing state with it.
    animation->MovementWhenIdle(eRoleMovement::DANCE);
    pathfinding->moving = false;
    ASSERT_TRUE(Plays(eRoleMovement::DANCE));
    EXPECT_EQ(controller->CurrentState(), eRoleState::Idle);
    EXPECT_EQ(State(eRoleMovement::DANCE)->EffectiveWrapMode(), WrapMode::Loop);
    // A clip played only once would have ended within these frames.
    for (int i = 0; i < 64; ++i)
    {
        Frame();
    }
    EXPECT_TRUE(animation->IsMovementPlaying(eRoleMovement::DANCE)) << "two lengths of the clip later";
    EXPECT_EQ(animation->MovementWhenIdle(), eRoleMovement::DANCE) << "for the whole stay";

    pathfinding->moving = true;
    // Leaving the standing state drops DANCE at once, before a frame runs, so the next stop finds
    // STAND_W1.
    controller->Walk(5, 6);
    EXPECT_EQ(animation->MovementWhenIdle(), eRoleMovement::STAND_W1);
    pathfinding->moving = false;
    ASSERT_TRUE(Plays(eRoleMovement::STAND_W1));
}

} // namespace
