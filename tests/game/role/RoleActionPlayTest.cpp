// One movement played on a fighter through its animation element at fight speed, on the 1/32 s frames
// of the manual clock: looping or once by movement, the facing and follow-up movement at its end, and the
// one pending callback, called once on every way out and dropped without a call when replaced or cleared.

#include "game/role/core/RoleActionPlay.h"

#include "framework/model/CGameObject.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleFight.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Animation.h"
#include "tests/game/role/RoleActionTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace RoleActionTesting;
using CorvaGame::OnActionPlayEnd;
using CorvaGame::RoleActionPlay;
using CorvaGame::RoleAnimation;
using CorvaGame::SceneDefine;
using Platform::Engine::Vector3;
using Platform::Engine::WrapMode;

// Plays movements on a loaded fighter and checks the speed, wrap mode, end state and callbacks
// that result. A play is set up through fields of the element, such as ActionId and EndToActionId,
// and begun by Execute, which has the animation element play the movement and the fight element
// show it as its current action. Execute first calls a callback still pending from before; the end
// of the movement and Stop call it too, while AddCallback replaces it and removing the element
// drops it. The tests write these calls into one list and compare its order.
class RoleActionPlayTest : public RoleActionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleActionFixture::SetUp());
        role = Fighter(7);
        animation = role->Animation();
        play = role->AddElement<RoleActionPlay>();
    }

    Platform::Engine::AnimationState* State(eRoleMovement m) const
    {
        return animation->animation()->GetState(Clip(m));
    }

    // A callback that writes its name into the calls.
    OnActionPlayEnd Named(const std::string& name)
    {
        // The sender is compared with play at the time of the call, so a callback handed another
        // element adds a suffix and fails the exact comparison.
        return OnActionPlayEnd([this, name](CorvaGame::RoleElement* sender)
                               { calls.push_back(name + (sender == play ? "" : " from another")); });
    }

    Role* role = nullptr;
    RoleAnimation* animation = nullptr;
    RoleActionPlay* play = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RoleActionPlayTest, AMovementLoopsOrPlaysOnceAtFightSpeedByItsKind)
{
    struct Case
    {
        eRoleMovement movement;
        float fightSpeed;
        float factor;
        float speed; // the animation element walks 1.1 times faster
        WrapMode wrap;
    };
    // Speed is fight speed times factor for the attack, hurt and walk movements, 1.0 * 0.5 = 0.5
    // for HURT_W1, with WalkSpeed on top for the walk. ATTSTAND_W1 stays at 1.0 although 2.0 * 1.5
    // would give 3.0. The walk loops and is still scaled, so looping does not decide the speed.
    for (const Case c : {Case{eRoleMovement::ATTSTAND_W1, 2.0f, 1.5f, 1.0f, WrapMode::Loop},
                         Case{eRoleMovement::PHYATT_W1, 2.0f, 1.0f, 2.0f, WrapMode::Once},
                         Case{eRoleMovement::HURT_W1, 1.0f, 0.5f, 0.5f, WrapMode::Once},
                         Case{eRoleMovement::WALK_W1, 1.5f, 1.0f, 1.5f * RoleAnimation::WalkSpeed, WrapMode::Loop},
                         Case{eRoleMovement::STAND_W1, 1.0f, 1.0f, 1.0f, WrapMode::Loop}})
    {
        SCOPED_TRACE(static_cast<int>(c.movement));
        CorvaGame::FightState::SetFightSpeed(c.fightSpeed);
        play->ActionId = c.movement;
        play->Execute(nullptr, c.factor);
        EXPECT_TRUE(play->IsRunning);
        ASSERT_TRUE(animation->IsMovementPlaying(c.movement));
        EXPECT_FLOAT_EQ(State(c.movement)->speed, c.speed);
        EXPECT_EQ(State(c.movement)->wrapMode, c.wrap);
        EXPECT_EQ(role->Fight()->CurrentAction(), c.movement);
    }
}

TEST_F(RoleActionPlayTest, AtTheEndTheRoleTurnsPlaysTheFollowUpAndCallsBackOnce)
{
    struct Case
    {
        int32_t endToDirection;
        eRoleMovement endTo;
        Vector3 euler;
        CorvaGame::eDirection8 direction;
    };
    // 7 and 3 turn the model object to a fixed rotation and leave its direction Down, -1 turns
    // nothing, and 2 is taken as a direction and leaves the angles zero.
    for (const Case c :
         {Case{7, eRoleMovement::ATTSTAND_W1, SceneDefine::OUR_ROTATION, CorvaGame::eDirection8::Down},
          Case{3, eRoleMovement::NONE, SceneDefine::ENEMY_ROTATION, CorvaGame::eDirection8::Down},
          Case{-1, eRoleMovement::STAND_W1, {}, CorvaGame::eDirection8::Down},
          Case{2, eRoleMovement::NONE, {}, CorvaGame::eDirection8::Right}})
    {
        SCOPED_TRACE(c.endToDirection);
        // The cases share one model, and the third expects zero angles right after the second has
        // turned it, so the facing is set back first.
        role->Model()->SetDir(CorvaGame::eDirection8::Down);
        // Moved off PHYATT_W1, so that finding it after a case without a follow-up proves this
        // play recorded it.
        role->Fight()->SetCurrentAction(eRoleMovement::ATTSTAND_W1);
        play->ActionId = eRoleMovement::PHYATT_W1;
        play->EndToDirection = c.endToDirection;
        play->EndToActionId = c.endTo;
        play->Execute(Named("end"), 1.0f);
        Frames(8);
        EXPECT_TRUE(calls.empty()) << "a 1 s movement is still playing";
        ASSERT_TRUE(FrameUntil([&] { return !calls.empty(); }));
        EXPECT_EQ(calls, (std::vector<std::string>{"end"}));
        EXPECT_FALSE(play->IsRunning);
        EXPECT_FALSE(play->HasCallback());
        EXPECT_EQ(role->Model()->Go()->EulerAngles(), c.euler);
        EXPECT_EQ(role->Model()->CurrentDirection(), c.direction);
        if (c.endTo != eRoleMovement::NONE)
        {
            EXPECT_TRUE(animation->IsMovementPlaying(c.endTo));
            EXPECT_EQ(State(c.endTo)->wrapMode, WrapMode::Loop);
            EXPECT_EQ(role->Fight()->CurrentAction(), c.endTo);
        }
        else
        {
            EXPECT_EQ(role->Fight()->CurrentAction(), eRoleMovement::PHYATT_W1) << "only the facing changes";
        }
        // 40 frames are 1.25 s, longer than the 1 s movement, so a second call after another round
        // would show.
        Frames(40);
        EXPECT_EQ(calls.size(), 1u);
        calls.clear();
    }
}

TEST_F(RoleActionPlayTest, APendingCallbackIsCalledOnceByTheNextPlayAndDroppedWhenReplaced)
{
    play->ActionId = eRoleMovement::PHYATT_W1;
    play->Execute(Named("first"), 1.0f);
    play->Execute(Named("second"), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "before the second play";
    play->AddCallback(Named("third"));
    // Kept in a variable because a callable equals its copies; a second Named("fourth") would not
    // match it in RemoveAllCallback.
    const OnActionPlayEnd fourth = Named("fourth");
    play->RemoveCallback(fourth);
    EXPECT_TRUE(play->HasCallback()) << "another callback stays";
    play->Stop();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"})) << "the second was dropped uncalled";
    play->AddCallback(fourth);
    play->RemoveAllCallback(fourth);
    EXPECT_FALSE(play->HasCallback());
    play->Stop();
    EXPECT_EQ(calls.size(), 2u);

    // A movement the animation refuses calls back at once.
    play->ActionId = eRoleMovement::NUM;
    play->Execute(Named("refused"), 1.0f);
    EXPECT_EQ(calls.back(), "refused");
    EXPECT_FALSE(play->IsRunning);
}

TEST_F(RoleActionPlayTest, AStartedPlayAsksTheScriptsForItsSoundByMovementAndModel)
{
    struct Case
    {
        std::string probability;
        eRoleMovement movement;
        std::string asked;
    };
    // The probability is asked first. With "1" the sound id is asked next; "0" and "often", which
    // is no number, end after the first question. The script gets the movement by name and the
    // model as 1.
    const std::vector<Case> cases = {
        {"1", eRoleMovement::PHYATT_W1, "p PHYATT_W1 1;s PHYATT_W1 1;"},
        {"0", eRoleMovement::HURT_W1, "p HURT_W1 1;"},
        {"often", eRoleMovement::PHYATT_W1, "p PHYATT_W1 1;"},
        {"1", eRoleMovement::NUM, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.probability);
        ASSERT_NO_FATAL_FAILURE(StartSoundScript(c.probability));
        play->ActionId = c.movement;
        play->Execute(nullptr, 1.0f);
        EXPECT_EQ(Asked(), c.asked) << "a refused play asks nothing";
    }
}

TEST_F(RoleActionPlayTest, ACallbackMayRemoveTheElementThatCallsIt)
{
    play->ActionId = eRoleMovement::PHYATT_W1;
    play->Execute(OnActionPlayEnd([this](CorvaGame::RoleElement*) { role->RemoveElement<RoleActionPlay>(); }), 1.0f);
    // This call runs the pending callback, which removes the element while its own Execute is
    // still under way, so Execute must end there without starting the second play. From here on
    // play must not be used.
    play->Execute(Named("never"), 1.0f);
    EXPECT_EQ(role->Ele<RoleActionPlay>(), nullptr);
    EXPECT_TRUE(calls.empty()) << "the second play went with its element";
    Frames(48);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoleActionPlayTest, WithoutAnAnimationTheCallbackWaitsAndAClearDropsIt)
{
    // With no animation element, nothing refuses or finishes the movement, so the callback stays
    // pending, whereas a refused movement calls back at once. The fixture's animation pointer must
    // not be used after this.
    role->RemoveElement<RoleAnimation>();
    play->ActionId = eRoleMovement::PHYATT_W1;
    play->Execute(Named("waits"), 1.0f);
    Frames(64);
    EXPECT_TRUE(calls.empty());
    play->Execute(Named("dropped"), 1.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"waits"}));
    // Set away from the defaults, so the checks below show that the newly added element starts
    // from -1 and NONE.
    play->Direction = 5;
    play->EndToActionId = eRoleMovement::STAND_W1;
    role->RemoveElement<RoleActionPlay>();
    EXPECT_EQ(calls.size(), 1u) << "a clear drops the pending callback uncalled";
    play = role->AddElement<RoleActionPlay>();
    EXPECT_EQ(play->Direction, -1);
    EXPECT_EQ(play->ActionId, eRoleMovement::NONE);
    EXPECT_EQ(play->EndToActionId, eRoleMovement::NONE);
    EXPECT_FALSE(play->HasCallback());
}

} // namespace
