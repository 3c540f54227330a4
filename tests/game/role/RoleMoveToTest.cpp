// A fighter carried in a straight line by its move-to element on the 1/32 s frames of the manual clock:
// the frame of arrival by fight speed and set speed, the rule for speeds of 0 and below, the facing and
// movement on the way and on arrival, the way back, and the callback called once on every way out.

#include "game/role/core/RoleMoveTo.h"

#include "framework/model/CGameObject.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleFight.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/runtime/NumberText.h"
#include "tests/game/role/RoleActionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace RoleActionTesting;
using CorvaGame::OnMoveToArrial;
using CorvaGame::RoleMoveTo;
using CorvaGame::SceneDefine;
using Platform::Engine::Vector3;

// Gives each test one fighter at the origin with a fresh move-to element, and a list in which the
// callbacks leave their names in the order they come. The tests read from that list both whether a
// callback ran and how often.
class RoleMoveToTest : public RoleActionFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only leaves that function, so it is checked here
        // before the fighter is created.
        ASSERT_NO_FATAL_FAILURE(RoleActionFixture::SetUp());
        role = Fighter(9);
        role->Model()->SetLocalPosition({});
        moveTo = role->AddElement<RoleMoveTo>();
        // The role must find the added element through its own accessor; a later test relies on
        // the same accessor to see that the element is gone.
        ASSERT_EQ(role->MoveTo(), moveTo);
    }

    // Makes a callback that writes down its name, with a suffix if the sender is not this
    // fixture's element. The sender is only compared and never read, so a call without an element
    // can be recorded too.
    OnMoveToArrial Named(const std::string& name)
    {
        return OnMoveToArrial([this, name](CorvaGame::RoleElement* sender)
                              { calls.push_back(name + (sender == moveTo ? "" : " from another")); });
    }

    // Frames until the callback named `name` came (at most `limit`); the number of the frame it came in.
    int FramesUntilCalled(const std::string& name, int limit = 200)
    {
        // A frame is run before the list is searched, so the smallest answer is 1. The whole list
        // is searched, not just new entries: a name left over from an earlier move would be found
        // at once, so tests clear the list or use new names.
        for (int frame = 1; frame <= limit; ++frame)
        {
            Frame();
            if (std::find(calls.begin(), calls.end(), name) != calls.end())
            {
                return frame;
            }
        }
        // Also of use on purpose: waiting for a name that never comes runs exactly `limit` frames.
        return -1;
    }

    Vector3 Position() const { return role->Model()->LocalPosition(); }

    Role* role = nullptr;
    RoleMoveTo* moveTo = nullptr;
    std::vector<std::string> calls;
};

TEST_F(RoleMoveToTest, TheArrivalFrameFollowsTheSetSpeedAndTheFightSpeed)
{
    // One unit from the origin; the element steps before each frame's clock moves, so the frame of
    // arrival is 1 + 32 x (seconds of the move), with t = elapsed / fight speed / (distance / stored speed).
    struct Case
    {
        // Speed is multiplied by the fight speed at the moment it is set, and the move's time is
        // divided by the fight speed while it runs. Equal values cancel out: 2 set at 2 is stored
        // as 4, giving 0.25 s, stretched to 0.5 s, so arrival is at 1 + 16 = 17. Stored at 1 and
        // run at 2, the 0.5 s become 1 s and the frame is 33.
        float speedBefore; // fight speed when Speed is set
        float setSpeed;
        float speedDuring; // fight speed while moving
        int arrivalFrame;
    };
    // A speed of 0 or below moves one unit a second, quietly.
    for (const Case c : {Case{1.0f, 2.0f, 1.0f, 17}, Case{2.0f, 2.0f, 2.0f, 17}, Case{1.0f, 2.0f, 2.0f, 33},
                         Case{1.0f, 0.0f, 1.0f, 33}, Case{2.0f, -3.0f, 2.0f, 65}})
    {
        SCOPED_TRACE(std::to_string(c.setSpeed) + " at fight speed " + std::to_string(c.speedDuring));
        role->Model()->SetLocalPosition({});
        calls.clear();
        CorvaGame::FightState::SetFightSpeed(c.speedBefore);
        moveTo->Speed(c.setSpeed);
        EXPECT_FLOAT_EQ(moveTo->Speed(), c.setSpeed * c.speedBefore);
        CorvaGame::FightState::SetFightSpeed(c.speedDuring);
        // Remembers where the log stands, so that only lines written by the start of this move are
        // searched for a complaint about the speed.
        const std::size_t lines = log.Texts().size();
        moveTo->MoveToBySpeed({1, 0, 0}, true, Named("arrived"));
        const std::vector<std::string> texts = log.Texts();
        EXPECT_TRUE(std::none_of(texts.begin() + static_cast<std::ptrdiff_t>(lines), texts.end(),
                                 [](const std::string& line)
                                 { return line.find("RoleMoveTo") != std::string::npos; }));
        EXPECT_TRUE(moveTo->IsRunning());
        // The first frame steps with no time elapsed, so the middle is reached one frame later
        // than half the count. For arrival at 17, half is 8 and the role is at 0.5 after 9 frames;
        // the remaining 8 bring the total back to 17.
        const int half = (c.arrivalFrame - 1) / 2;
        Frames(half + 1);
        EXPECT_NEAR(Position().x, 0.5f, 1e-6f) << "half way";
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(FramesUntilCalled("arrived") + half + 1, c.arrivalFrame);
        // Compared exactly: on arrival the role is put on the target itself, not left at the last
        // interpolated point.
        EXPECT_EQ(Position(), Vector3(1, 0, 0));
        EXPECT_FALSE(moveTo->IsRunning());
        // Further frames must not bring the callback a second time.
        Frames(3);
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(RoleMoveToTest, OnArrivalTheRoleTakesItsEndFacingAndMovement)
{
    struct Case
    {
        int32_t endToDirection;
        eRoleMovement endTo;
        Vector3 euler;
        CorvaGame::eDirection8 direction;
    };
    // The end values 7 and 3 give the fixed rotations of the two sides and leave the facing at
    // Down, as on the way. 5 is taken as a direction, LeftDown, and -1 changes nothing.
    for (const Case c :
         {Case{7, eRoleMovement::ATTSTAND_W1, SceneDefine::OUR_ROTATION, CorvaGame::eDirection8::Down},
          Case{3, eRoleMovement::STAND_W1, SceneDefine::ENEMY_ROTATION, CorvaGame::eDirection8::Down},
          Case{5, eRoleMovement::NONE, {}, CorvaGame::eDirection8::LeftDown},
          Case{-1, eRoleMovement::NONE, {}, CorvaGame::eDirection8::Down}})
    {
        SCOPED_TRACE(c.endToDirection);
        role->Model()->SetLocalPosition({});
        // Puts the action back to standing, since a pass without an end movement leaves it at
        // walking and the check for the walk below would then prove nothing.
        role->Fight()->SetCurrentAction(eRoleMovement::ATTSTAND_W1);
        moveTo->Direction = static_cast<int32_t>(CorvaGame::eDirection8::Down);
        moveTo->EndToDirection = c.endToDirection;
        moveTo->EndToActionId = c.endTo;
        moveTo->Speed(4.0f);
        moveTo->MoveToBySpeed({0, 0, 1}, true, Named("arrived"));
        EXPECT_EQ(moveTo->RoleDir(), CorvaGame::eDirection8::Down);
        EXPECT_EQ(role->Model()->CurrentDirection(), CorvaGame::eDirection8::Down);
        EXPECT_EQ(role->Fight()->CurrentAction(), eRoleMovement::WALK_W1);
        // The current action changes within the call that starts the move, but the animation may
        // need some frames before it plays.
        ASSERT_TRUE(FrameUntil([&] { return role->Animation()->IsMovementPlaying(eRoleMovement::WALK_W1); }));
        // If the role already arrived during the wait above, the callback is still found, as the
        // whole list is searched.
        ASSERT_GT(FramesUntilCalled("arrived"), 0);
        // The next pass uses the same name and would otherwise find this entry in its first frame.
        calls.clear();
        EXPECT_EQ(role->Model()->Go()->EulerAngles(), c.euler);
        EXPECT_EQ(role->Model()->CurrentDirection(), c.direction);
        if (c.endTo != eRoleMovement::NONE)
        {
            EXPECT_EQ(role->Fight()->CurrentAction(), c.endTo);
            EXPECT_TRUE(FrameUntil([&] { return role->Animation()->IsMovementPlaying(c.endTo); }));
        }
        else
        {
            // Without an end movement the role keeps its walk action after arriving; stopping the
            // walk is left to the caller.
            EXPECT_EQ(role->Fight()->CurrentAction(), eRoleMovement::WALK_W1);
        }
    }
}

TEST_F(RoleMoveToTest, EveryWayOutCallsTheHeldCallbackOnce)
{
    moveTo->Speed(4.0f);
    // With no distance to cover, the move ends inside the call itself: the callback has come
    // before the next line runs, and no frame is needed.
    moveTo->MoveToBySpeed({}, true, Named("here"));
    EXPECT_EQ(calls, (std::vector<std::string>{"here"})) << "a target where the role stands";
    EXPECT_FALSE(moveTo->IsRunning());

    moveTo->MoveToBySpeed({2, 0, 0}, true, Named("first"));
    // The move of 2 units at speed 4 takes 0.5 s, or 16 frames, so after two frames it is still
    // under way when the next one replaces it.
    Frames(2);
    // Starting a new move first closes the old one, whose callback comes during this call. A
    // caller waiting for "first" is thus told, although the role never reached that target.
    moveTo->MoveToBySpeed({0, 0, 2}, true, Named("second"));
    EXPECT_EQ(calls.back(), "first") << "an earlier move's callback is not lost";
    moveTo->Stop();
    EXPECT_EQ(calls.back(), "second");
    const Vector3 stopped = Position();
    Frames(4);
    EXPECT_EQ(Position(), stopped) << "a stopped move stays where it was";
    EXPECT_EQ(calls.size(), 3u);

    // With the way back the callback comes at the turning point, and the role ends where it started.
    role->Model()->SetLocalPosition({});
    moveTo->NeedReturn = true;
    moveTo->LockDirection = true;
    role->Model()->SetDir(CorvaGame::eDirection8::Up);
    moveTo->MoveToBySpeed({1, 0, 0}, true, Named("turned"));
    // One unit at speed 4 takes 0.25 s: 1 + 32 x 0.25 = 9.
    EXPECT_EQ(FramesUntilCalled("turned"), 9);
    EXPECT_EQ(Position(), Vector3(1, 0, 0));
    EXPECT_TRUE(moveTo->IsRunning());
    // Runs the nine frames of the way back under a name that is never called. Reaching the start
    // again brings no second callback, which the total of four at the end confirms.
    EXPECT_EQ(FramesUntilCalled("never", 9), -1);
    EXPECT_EQ(Position(), Vector3(0, 0, 0));
    EXPECT_FALSE(moveTo->IsRunning());
    // The wish to return holds for one move and is taken back at its end, so a caller has to set
    // it again for the next.
    EXPECT_FALSE(moveTo->NeedReturn);
    EXPECT_EQ(role->Model()->CurrentDirection(), CorvaGame::eDirection8::Up) << "the facing was locked";
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(RoleMoveToTest, OnlyAWalkThatStartsPlayingAsksForItsSound)
{
    ASSERT_NO_FATAL_FAILURE(StartSoundScript("1"));
    moveTo->Speed(1.0f);
    // A move may be started without a callback; being replaced and being stopped, as happens
    // below, must cope with that as well.
    moveTo->MoveToBySpeed({2, 0, 0}, true, nullptr);
    EXPECT_EQ(Asked(), "p WALK_W1 1;s WALK_W1 1;");
    ASSERT_TRUE(FrameUntil([&] { return role->Animation()->IsMovementPlaying(eRoleMovement::WALK_W1); }));
    // The unchanged list shows that a new move does not restart a walk that is already playing, so
    // neither the movement nor its sound is asked for again. The wait above is needed to make sure
    // that it does play.
    moveTo->MoveToBySpeed({0, 0, 2}, true, nullptr);
    EXPECT_EQ(Asked(), "p WALK_W1 1;s WALK_W1 1;") << "the walk plays already";
    moveTo->Stop();
}

// Guards the case in which the element goes away in the middle of its own method: the second start
// calls the first move's callback, which removes the element, and control then returns into the
// start that is still running. From there on it must not touch the element's fields.
TEST_F(RoleMoveToTest, ACallbackMayRemoveTheElementThatCallsIt)
{
    moveTo->Speed(4.0f);
    moveTo->MoveToBySpeed({1, 0, 0}, true,
                          OnMoveToArrial([this](CorvaGame::RoleElement*) { role->RemoveElement<RoleMoveTo>(); }));
    moveTo->MoveToBySpeed({0, 0, 1}, true, Named("gone"));
    EXPECT_EQ(role->MoveTo(), nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"gone from another"})) << "ends at once, without its element";
    // Long enough for the second move to have finished had it been started, so a late call would
    // show up in the count.
    Frames(16);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(RoleMoveToTest, ClearEndsTheMoveWithItsCallbackAndRestoresTheDefaults)
{
    // Set before the rest because the default speed is restored through the same setter and so
    // depends on it: 1 x 2 = 2 at the end, not 1.
    CorvaGame::FightState::SetFightSpeed(2.0f);
    // Each field is given a value other than its default, so that one forgotten by Clear is
    // noticed below.
    moveTo->ActionId = eRoleMovement::STAND_W1;
    moveTo->EndToActionId = eRoleMovement::ATTSTAND_W1;
    moveTo->Direction = 2;
    moveTo->EndToDirection = 7;
    moveTo->LockDirection = true;
    moveTo->ChangeStartTime = 0.2f;
    moveTo->ChangeEndTime = 0.5f;
    moveTo->ActionSetSpeed = 3.0f;
    moveTo->AnimationSpeed = 2.0f;
    moveTo->NeedCameraFollow = true;
    moveTo->NeedReturn = true;
    moveTo->RotateSpeed = 10.0f;
    moveTo->Speed(5.0f);
    moveTo->MoveToBySpeed({3, 0, 0}, true, Named("cleared"));
    // The stored speed is 5 x 2 = 10, so 3 units take 0.3 s, stretched to 0.6 s by the fight
    // speed. Two frames leave the role well before its target, and Clear meets a running move.
    Frames(2);
    moveTo->Clear();
    EXPECT_EQ(calls, (std::vector<std::string>{"cleared"}));
    EXPECT_FALSE(moveTo->IsRunning());
    // With the move over, the element asks for no more frame updates.
    EXPECT_EQ(moveTo->UpdateMode(), CorvaGame::RoleElement::UpdateType::Not);
    EXPECT_EQ(moveTo->ActionId, eRoleMovement::WALK_W1);
    EXPECT_EQ(moveTo->EndToActionId, eRoleMovement::NONE);
    EXPECT_EQ(moveTo->Direction, -1);
    EXPECT_EQ(moveTo->EndToDirection, -1);
    EXPECT_FALSE(moveTo->LockDirection);
    EXPECT_EQ(moveTo->ChangeStartTime, 0.0f);
    EXPECT_EQ(moveTo->ChangeEndTime, 1.0f);
    EXPECT_EQ(moveTo->ActionSetSpeed, 1.0f);
    EXPECT_EQ(moveTo->AnimationSpeed, 1.0f);
    EXPECT_FALSE(moveTo->NeedCameraFollow);
    EXPECT_FALSE(moveTo->NeedReturn);
    EXPECT_EQ(moveTo->RotateSpeed, 0.0f);
    EXPECT_EQ(moveTo->Speed(), 2.0f) << "set through the setter at fight speed 2";
    EXPECT_EQ(moveTo->StartPos(), Vector3());
    EXPECT_EQ(moveTo->EndPos(), Vector3());
    // Removing the element would end a running move too, but the callback was used up by Clear and
    // must not come again.
    role->RemoveElement<RoleMoveTo>();
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
